#pragma once
#include <string>
#include <vector>

#include "texture/TintPalette.h"

namespace velmora {

// The colour as the page writes it: red, green, blue, two upper-case hex
// digits each ("FF0000" for pure red).
std::string ColorText(TColor color);

// The test page: the texture as tiled background, the sixteen named colours on
// it and the help text below. The lines are held as UTF-8 and written in the
// page's own code page, Windows-1251, each ended by CR LF.
class TestPageTemplate {
public:
    static constexpr int LineCount = 111;

    TestPageTemplate();

    const std::vector<std::string>& Lines() const { return lines_; }
    // The page's text, link and visited-link colour (lines 6 to 8).
    void SetFontColor(TColor color);
    void SaveToFile(const std::string& name) const;

private:
    std::vector<std::string> lines_;
};

}  // namespace velmora
