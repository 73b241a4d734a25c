#include "DraggedName.h"

#include <charconv>

#include "platform/WorkingFolder.h"

namespace velmora {
namespace {

template <typename Number>
std::string Text(Number number)
{
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, number).ptr);
}

}  // namespace

std::string DraggedTextureName(const TTextureInputs& inputs, std::optional<std::uint32_t> seed)
{
    const std::string what = seed ? Text(*seed) : Text(inputs.WaveGain) + "-" + Text(inputs.RingFreq);
    return DraggedTexturePrefix + what + "-" + Text(inputs.Width) + "x" + Text(inputs.Height) +
           DraggedTextureExtension;
}

}  // namespace velmora
