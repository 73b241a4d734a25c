#include "Pictures.h"

#include <QImageReader>
#include <QPixmap>

namespace velmora {

namespace {

QPixmap PictureFile(const QString& name, const PictureScale& scale)
{
    QString file = QStringLiteral(":/pictures/") + name;
    file.insert(file.lastIndexOf(QLatin1Char('.')), QLatin1String(scale.Suffix));
    // All of them are PNG, which Qt reads itself: told so, it loads no image
    // plugin to ask whether one of them knows the file better.
    QImageReader reader(file, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImageReader(&reader);
}

}  // namespace

QIcon Picture(const QString& name)
{
    QIcon picture;
    for (const PictureScale& scale : PictureScales)
        picture.addPixmap(PictureFile(name, scale));
    return picture;
}

QIcon ButtonPicture(const QString& name)
{
    QIcon icon;
    for (const PictureScale& scale : PictureScales) {
        const QPixmap picture = PictureFile(name, scale);
        const int side = picture.height();
        icon.addPixmap(picture.copy(0, 0, side, side));
        if (picture.width() == 2 * side)
            icon.addPixmap(picture.copy(side, 0, side, side), QIcon::Disabled);
    }
    return icon;
}

}  // namespace velmora
