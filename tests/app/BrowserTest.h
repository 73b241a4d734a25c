#pragma once
// What the tests of the two browser pages share: what the page shows, read
// back from the browser.
#include <memory>
#include <optional>

#include <QImage>
#include <QTest>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "texture/TextureBitmap.h"

namespace velmora::test {

// Whether the browser shows the texture as the page's background, tiled from
// its top-left corner: checked in the body's margins of 8 pixels at the left
// and the top, where nothing is drawn over the background, and clear of the
// scroll bars. A picture other than the texture's fails, a stale one too.
inline bool ShowsTexture(QWebEngineView* browser, const TextureBitmap& texture)
{
    constexpr int Margin = 8;
    constexpr int ScrollBar = 20;
    const QImage shown = browser->grab().toImage();
    const int width = shown.width() - ScrollBar;
    const int height = shown.height() - ScrollBar;
    if (width <= Margin || height <= Margin)
        return false;
    const auto expected = [&](int x, int y) {
        const PaletteEntry& entry = texture.Palette()[texture.Pixel(y % texture.Height(), x % texture.Width())];
        return qRgb(entry.Red, entry.Green, entry.Blue);
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < (y < Margin ? width : Margin); ++x)
            if (shown.pixel(x, y) != expected(x, y))
                return false;
    return true;
}

// The result of a script run in the page, once it has come back; nothing
// when it does not come.
inline QVariant PageScript(QWebEngineView* browser, const QString& script)
{
    auto result = std::make_shared<std::optional<QVariant>>();
    browser->page()->runJavaScript(script, [result](const QVariant& value) { *result = value; });
    return QTest::qWaitFor([&] { return result->has_value(); }, 10000) ? **result : QVariant();
}

// The page's text as the browser read it; empty when it does not come.
inline QString PageText(QWebEngineView* browser)
{
    auto text = std::make_shared<std::optional<QString>>();
    browser->page()->toPlainText([text](const QString& plain) { *text = plain; });
    return QTest::qWaitFor([&] { return text->has_value(); }, 10000) ? **text : QString();
}

}  // namespace velmora::test
