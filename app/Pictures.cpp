#include "Pictures.h"

namespace velmora {

QPixmap Picture(const QString& name)
{
    return QPixmap(QStringLiteral(":/pictures/") + name);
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
