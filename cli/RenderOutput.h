#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "command/RenderOptions.h"
#include "platform/Stream.h"
#include "texture/TextureBitmap.h"

namespace velmora {

// Where the options send a texture: "-" is standard output, any other name
// a file that is replaced only when written whole. Opening fails at once for
// a name that cannot be written.
class TextureOutput {
public:
    explicit TextureOutput(const RenderOptions& options);

    // Writes the texture in the options' format; a PNG carries the
    // reproducing command as its comment. Returns how many bytes were
    // written, and keeps a copy of them in `copy` when given one.
    std::uint64_t Write(const TextureBitmap& texture, const TextureParameters& parameters,
                        std::vector<std::uint8_t>* copy);
    // Puts the file in its place.
    void Close();

    // Puts two files in their places, both or neither.
    friend void CloseTogether(TextureOutput& first, TextureOutput& second);

private:
    // Runs a step of the writing, naming the file where it fails.
    template <typename Step>
    void Named(Step step);

    const RenderOptions& options_;
    std::optional<TFileStream> file_;  // none for standard output
};

}  // namespace velmora
