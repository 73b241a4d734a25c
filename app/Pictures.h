#pragma once
#include <QIcon>
#include <QPixmap>

namespace velmora {

// A picture compiled in from resources/pictures, by file name.
QPixmap Picture(const QString& name);

// A button's picture: 16 x 16, or 32 x 16 holding the normal picture and the
// disabled one side by side.
QIcon ButtonPicture(const QString& name);

}  // namespace velmora
