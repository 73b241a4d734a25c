#pragma once
#include <cstdio>
#include <cstdlib>

namespace velmora::fuzz {

// A property every input must keep; a broken one ends the run as a crash, so
// libFuzzer keeps the input.
inline void Require(bool holds, const char* property)
{
    if (!holds) {
        std::fprintf(stderr, "broken: %s\n", property);
        std::abort();
    }
}

}  // namespace velmora::fuzz
