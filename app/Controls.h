#pragma once
#include <QDialog>
#include <QIcon>
#include <QLabel>
#include <QWidget>

class QPainter;

namespace velmora {

// Gives a control its name and its place in the layout: left, top, width,
// height in pixels of its parent.
void Place(QWidget* control, const char* name, int left, int top, int width, int height);

// Labels size themselves to their text. The layouts' places fit the layouts'
// fonts; where the font found here needs more room, the label grows away
// from the edge its text is aligned to.
void FitText(QLabel* label);

// The preview surface: its paint event hands the painter to the form, which
// draws the whole area itself.
class TPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TPaintBox(QWidget* parent);

signals:
    void Paint(QPainter& Canvas);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A picture that reports clicks and every mouse movement over it. It shows
// the drawing of its picture made for the screen's scale.
class TImage : public QLabel {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent);

    const QIcon& Picture() const { return picture_; }
    void SetPicture(const QIcon& picture);

signals:
    void Click();
    void MouseMove();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QIcon picture_;
};

// A small modal dialog with a fixed border and only the close box. Neither of
// its buttons is a cancel button, so Escape does not close it.
class TDialogForm : public QDialog {
    Q_OBJECT
public:
    TDialogForm(QWidget* parent, const QString& caption, QSize clientSize);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace velmora
