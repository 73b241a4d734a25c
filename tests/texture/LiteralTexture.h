#pragma once
#include "texture/GenerateTexture.h"

// A plain, literal, one-thread generator: the reference the program's
// generator must match bit for bit.
namespace velmora::literal {

TextureField MakeTextureField(int width, int height, bool Smooth, float WaveGain, float RingFreq);
void MapFieldToIndices(TextureField& field, TextureBitmap& bitmap, float Contrast);
void GenerateTexture(TextureBitmap& bitmap, bool Smooth, float WaveGain, float RingFreq, float Contrast);

}  // namespace velmora::literal
