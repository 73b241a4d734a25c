#pragma once
#include <QObject>
#include <QPointer>

class QWidget;

namespace velmora {

// Draws a ring around the control that has the keyboard focus, black outside
// and white inside, so that it shows plainly on every background the windows
// use (textures of any colour, the dialogs' teal, the grey of buttons and
// tabs), where the style's own hint is a thin line in a colour of its own.
// As desktops do, it shows while the keyboard is in use: from a key press
// until the next mouse click.
class TFocusRing : public QObject {
    Q_OBJECT
public:
    TFocusRing();
    ~TFocusRing() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Follow(QWidget* focused);
    void Place();

    bool keyboard_ = false;  // a key was pressed after the last click
    QPointer<QWidget> target_;
    QPointer<QWidget> ring_;  // a child of the target's parent, which may take it along
};

}  // namespace velmora
