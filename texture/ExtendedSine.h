#pragma once

namespace velmora {

// The sine of a double argument in extended precision, within a few units in
// the last place of glibc's sinl and several times faster. Arguments far from
// the texture's range, or close to a multiple of pi/2, go to sinl itself.
long double ExtendedSine(double x);

}  // namespace velmora
