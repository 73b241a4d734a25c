#pragma once
#include "TextureBitmap.h"

namespace velmora {

// The lowest index a texture of this contrast holds, its greatest field
// value's: trunc(255 * single(1 - Contrast)), 204 for the default 0.2.
int LowestIndex(float Contrast);

// Turns a texture made with this contrast into its dark twin: every index
// moved down by LowestIndex(Contrast), so that the same pattern, with the
// same shape and contrast, spans 0 to 255 - LowestIndex(Contrast) of the
// same palette. A page that follows the reader's dark scheme shows it in
// place of the light one. The padding of the rows stays as it is.
void MakeDark(TextureBitmap& bitmap, float Contrast);

// Turns the dark twin back into the texture it was made of.
void MakeLight(TextureBitmap& bitmap, float Contrast);

}  // namespace velmora
