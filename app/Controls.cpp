#include "Controls.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace velmora {

void Place(QWidget* control, const char* name, int left, int top, int width, int height)
{
    control->setObjectName(QLatin1String(name));
    control->setGeometry(left, top, width, height);
}

void FitText(QLabel* label)
{
    const int needed = label->sizeHint().width();
    if (needed <= label->width())
        return;
    QRect place = label->geometry();
    if (label->alignment() & Qt::AlignRight)
        place.setLeft(place.right() + 1 - needed);
    else
        place.setWidth(needed);
    label->setGeometry(place);
}

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent)
{
    // Every paint covers the whole area, tiles or background, so Qt need not
    // clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPaintBox::paintEvent(QPaintEvent*)
{
    QPainter canvas(this);
    emit Paint(canvas);
}

TImage::TImage(QWidget* parent) : QLabel(parent)
{
    setMouseTracking(true);
}

void TImage::SetPicture(const QIcon& picture)
{
    picture_ = picture;
    update();
}

void TImage::paintEvent(QPaintEvent*)
{
    QPainter canvas(this);
    picture_.paint(&canvas, rect());
}

void TImage::mouseMoveEvent(QMouseEvent* event)
{
    QLabel::mouseMoveEvent(event);
    emit MouseMove();
}

void TImage::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
}

TDialogForm::TDialogForm(QWidget* parent, const QString& caption, QSize clientSize)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(caption);
    setFixedSize(clientSize);
}

void TDialogForm::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Cancel))
        return;
    QDialog::keyPressEvent(event);
}

}  // namespace velmora
