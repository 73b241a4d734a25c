#include "ColorDialog.h"

namespace velmora {

QColor QColorOf(TColor color)
{
    return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

TColor TColorOf(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return static_cast<TColor>(rgb.red()) | static_cast<TColor>(rgb.green()) << 8 |
           static_cast<TColor>(rgb.blue()) << 16;
}

TColorDialog::TColorDialog(QWidget* parent, const char* name, TColor initial) : QColorDialog(parent), color_(initial)
{
    setObjectName(QLatin1String(name));
    setOption(QColorDialog::DontUseNativeDialog);
}

bool TColorDialog::Execute()
{
    setCurrentColor(QColorOf(color_));
    if (exec() != QDialog::Accepted)
        return false;
    color_ = TColorOf(selectedColor());
    return true;
}

}  // namespace velmora
