#include "Pictures.h"

#include <QImageReader>

namespace velmora {

QPixmap Picture(const QString& name)
{
    // All of them are PNG, which Qt reads itself: told so, it loads no image
    // plugin to ask whether one of them knows the file better.
    QImageReader reader(QStringLiteral(":/pictures/") + name, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImageReader(&reader);
}

QIcon ButtonPicture(const QString& name)
{
    const QPixmap picture = Picture(name);
    const int side = picture.height();
    QIcon icon(picture.copy(0, 0, side, side));
    if (picture.width() == 2 * side)
        icon.addPixmap(picture.copy(side, 0, side, side), QIcon::Disabled);
    return icon;
}

}  // namespace velmora
