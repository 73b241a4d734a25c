#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "command/RenderOptions.h"
#include "export/WebColors.h"

namespace velmora {

// A file of a render as written, with what its report needs.
struct WrittenFile {
    std::string Name;  // "-" is standard output
    std::uint64_t Bytes = 0;
    std::optional<TextureColors> Colors;  // when the report needs them
    std::vector<std::uint8_t> Copy;       // the file's bytes, for --css=data
};

// What a render leaves behind for its report.
struct RenderedTexture {
    TextureParameters Parameters{};
    WrittenFile File;
    std::optional<WrittenFile> DarkTwin;  // with --pair
};

// The line printed for a render: the parameter line "wave-gain=X ring-freq=Y";
// with --css the CSS rule instead; with --json one JSON object, which then
// carries the rule as "css". A line of a --count batch names its seed and
// file: "seed=S wave-gain=X ring-freq=Y file=NAME", the rule after a comment
// "/* seed=S file=NAME */", the object with "seed" first. With --pair the
// rule is followed by the dark twin's inside a media query for the dark
// scheme, and the object describes the twin's file as "dark_file".
std::string RenderReport(const RenderOptions& options, const RenderedTexture& rendered);

}  // namespace velmora
