#pragma once
#include <QIcon>

namespace velmora {

// The display scales every picture is drawn for, with the suffix of its
// file: NAME.png at 100 %, NAME@1.5x.png, NAME@2x.png, NAME@3x.png.
struct PictureScale {
    qreal Scale;
    const char* Suffix;
};
inline constexpr PictureScale PictureScales[] = {{1, ""}, {1.5, "@1.5x"}, {2, "@2x"}, {3, "@3x"}};

// A picture compiled in from resources/pictures, by the name of its file at
// 100 %, with its drawings for every scale: the screen's own is shown, so
// nothing is scaled up at 100, 150, 200 or 300 %.
QIcon Picture(const QString& name);

// A button's picture: 16 x 16 at 100 %, or twice as wide holding the normal
// picture and the disabled one side by side.
QIcon ButtonPicture(const QString& name);

}  // namespace velmora
