#pragma once
#include <string>
#include <string_view>

#include "RenderOptions.h"
#include "texture/TextureInputs.h"

namespace velmora {

// A texture parameter as the renderer writes it: nine significant digits,
// which give the float back exactly, with a point in any locale.
std::string ParameterText(float parameter);

// The command line that makes the same texture again, output aside.
std::string ReproducingCommand(const RenderOptions& options, const TextureParameters& parameters);

// The velmora-render command that makes the texture of these inputs, its
// dark twin with --dark, exactly as the renderer writes it into its PNG's
// Comment (no output named).
std::string TextureComment(const TTextureInputs& inputs);

// The inputs of the texture that a velmora-render command line describes,
// read by the renderer's own parser. Where the file goes and in what form
// plays no part, so a PNG's Comment, which names no output, is one too. A
// seed draws the parameters from a generator of its own, as the renderer
// does, and leaves the program's sequence as it was. --dark asks for the
// dark twin. Throws with a message that says what was wrong.
TTextureInputs InputsOfCommand(std::string_view line);

}  // namespace velmora
