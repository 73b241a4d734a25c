// The textures asked for, and carrying them in and out: the history with Undo
// and Redo (its steps know no Qt), the clipboard, drag and drop, the
// parameters dialog, and the commands that tie them to the first page.
#pragma once
#include <functional>
#include <optional>

#include <QObject>
#include <QPoint>

#include "texture/TextureInputs.h"

class QAction;
class QMenu;
class QMimeData;

namespace velmora {

class TCommands;
class TMainForm;
class TTextureHistory;
struct TTransfer;

// What the first page does with the texture itself: its history (Undo,
// Redo), the clipboard (Copy Image, Copy Command, Paste), the parameters to
// read and type, the preview's menu and tooltip, dragging the texture out and
// dropping a texture in.
class TTextureCommands : public QObject {
    Q_OBJECT
public:
    TTextureCommands(TMainForm& form, TCommands& commands);

    TTextureHistory* History;
    QAction* UndoCommand;
    QAction* RedoCommand;
    QAction* CopyImageCommand;
    QAction* CopyCommandCommand;
    QAction* PasteCommand;
    QAction* ParametersCommand;

    void CopyImage();
    void CopyCommand();
    void Paste();
    void EditParameters();
    // Makes the texture that a paste or a drop describes, as one step.
    void Take(const TTransfer& transfer);
    // Brings back a texture of these inputs, as one step.
    void Restore(const TTextureInputs& inputs) { Make(inputs); }

    // The preview's menu, opened at a point of the preview.
    QMenu* ShowMenu(QPoint at);
    // What a drag out of the preview carries: the texture as a PNG file in
    // the working folder, named after what made it, the PNG itself and the
    // image.
    QMimeData* DragData();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Step(const QString& said, const std::function<void()>& step);
    // The inputs as the texture's own: one history step.
    void Make(const TTextureInputs& inputs);
    void ShowTooltip();
    bool PreviewMouse(QEvent* event);
    bool PageDrop(QEvent* event);

    TMainForm& form_;
    // The watched widgets, compared without going through the form, whose
    // filter still sees their events while it is being destroyed.
    QWidget* const preview_;
    QWidget* const page_;
    std::optional<QPoint> pressedAt_;  // where a drag out may begin
};

}  // namespace velmora
