#include "FocusRing.h"

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QTabBar>
#include <QWebEngineView>
#include <QWidget>

namespace velmora {

namespace {

constexpr int RingWidth = 4;  // two black pixels outside two white ones

class TRing : public QWidget {
public:
    explicit TRing(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("FocusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    // Drawn in whole device pixels, a band a pixel wide at every scale below
    // 2: a one-pixel pen at 150 % would straddle pixels and leave grey
    // specks.
    void paintEvent(QPaintEvent*) override
    {
        QPainter canvas(this);
        const double ratio = devicePixelRatioF();
        const int band = std::max(1, static_cast<int>(ratio));
        canvas.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
        QRect edge(0, 0, qRound(width() * ratio), qRound(height() * ratio));
        for (int inset = 0; inset < RingWidth; ++inset, edge.adjust(band, band, -band, -band)) {
            const QColor color = inset < RingWidth / 2 ? Qt::black : Qt::white;
            canvas.fillRect(QRect(edge.left(), edge.top(), edge.width(), band), color);
            canvas.fillRect(QRect(edge.left(), edge.bottom() - band + 1, edge.width(), band), color);
            canvas.fillRect(QRect(edge.left(), edge.top(), band, edge.height()), color);
            canvas.fillRect(QRect(edge.right() - band + 1, edge.top(), band, edge.height()), color);
        }
    }
};

// Browser pages show the focus in the page itself.
bool InBrowser(const QWidget* widget)
{
    for (; widget; widget = widget->parentWidget())
        if (qobject_cast<const QWebEngineView*>(widget))
            return true;
    return false;
}

}  // namespace

TFocusRing::TFocusRing()
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { Follow(now); });
    qApp->installEventFilter(this);
}

TFocusRing::~TFocusRing()
{
    delete ring_;
}

void TFocusRing::Follow(QWidget* focused)
{
    if (target_)
        target_->removeEventFilter(this);
    const bool ringed = focused && focused->parentWidget() && (focused->focusPolicy() & Qt::TabFocus) &&
                        !InBrowser(focused);
    target_ = ringed ? focused : nullptr;
    if (!target_) {
        if (ring_)
            ring_->hide();
        return;
    }
    target_->installEventFilter(this);
    if (auto* tabs = qobject_cast<QTabBar*>(target_.data()))
        connect(tabs, &QTabBar::currentChanged, this, &TFocusRing::Place, Qt::UniqueConnection);
    Place();
}

// Around the control, or around the current tab of a tab bar. The ring lies
// in the nearest parent with room for it all round (a toggle's panel has
// none), and inside the window where the window's edge leaves no room.
void TFocusRing::Place()
{
    if (!keyboard_ || !target_ || !target_->isVisible()) {
        if (ring_)
            ring_->hide();
        return;
    }
    QRect around = target_->rect();
    if (auto* tabs = qobject_cast<QTabBar*>(target_.data()); tabs && tabs->currentIndex() >= 0)
        around = tabs->tabRect(tabs->currentIndex());
    around.adjust(-RingWidth, -RingWidth, RingWidth, RingWidth);
    QWidget* host = target_;
    do {
        around.translate(host->pos());
        host = host->parentWidget();
    } while (host->parentWidget() && !host->rect().contains(around));
    // What the ring leaves is drawn again a pixel beyond it: at fractional
    // scales its edge may cover part of one more device pixel.
    if (ring_ && ring_->parentWidget())
        ring_->parentWidget()->update(ring_->geometry().adjusted(-1, -1, 1, 1));
    if (!ring_)
        ring_ = new TRing(host);
    else if (ring_->parentWidget() != host)
        ring_->setParent(host);
    ring_->setGeometry(around & host->rect());
    ring_->raise();
    ring_->show();
}

bool TFocusRing::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress) {
        const bool keyboard = event->type() == QEvent::KeyPress;
        if (keyboard != keyboard_) {
            keyboard_ = keyboard;
            Place();
        }
    }
    if (watched == target_)
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ZOrderChange:
            Place();
            break;
        default:
            break;
        }
    return QObject::eventFilter(watched, event);
}

}  // namespace velmora
