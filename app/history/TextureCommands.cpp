#include "TextureCommands.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolButton>

#include "DraggedName.h"
#include "InputsChange.h"
#include "ParametersDialog.h"
#include "ParameterText.h"
#include "TextureHistory.h"
#include "TextureTransfer.h"
#include "app/Controls.h"
#include "app/ShownNumbers.h"
#include "app/ErrorDisplay.h"
#include "app/mainwindow/Commands.h"
#include "app/mainwindow/Main.h"
#include "app/mainwindow/StatusLine.h"
#include "command/TextureCommand.h"
#include "platform/WorkingFolder.h"

namespace velmora {

namespace {

QList<QKeySequence> Keys(std::initializer_list<QKeyCombination> combinations)
{
    QList<QKeySequence> keys;
    for (QKeyCombination combination : combinations)
        keys.append(QKeySequence(combination));
    return keys;
}

// Whether the data may hold a texture to paste.
bool Pastable(const QMimeData* data)
{
    return data && (data->hasUrls() || data->hasFormat(PngType) || data->hasText());
}

// A drop copies: a source that offers only to move would lose its file.
bool TakesCopy(QDropEvent* event)
{
    if (!(event->possibleActions() & Qt::CopyAction))
        return false;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

}  // namespace

TTextureCommands::TTextureCommands(TMainForm& form, TCommands& commands)
    : QObject(&form), History(new TTextureHistory(form)), form_(form), preview_(form.PaintBox1), page_(form.TabSheet1)
{
    QWidget* page = form.TabSheet1;
    UndoCommand = commands.Add(page, tr("Undo"), Keys({Qt::CTRL | Qt::Key_Z}), [this] {
        Step(tr("Undo: %1"), [this] { History->Undo(); });
    });
    RedoCommand = commands.Add(page, tr("Redo"), Keys({Qt::CTRL | Qt::SHIFT | Qt::Key_Z, Qt::CTRL | Qt::Key_Y}),
                               [this] { Step(tr("Redo: %1"), [this] { History->Redo(); }); });
    CopyImageCommand = commands.Add(page, tr("Copy Image"), Keys({Qt::CTRL | Qt::Key_C}), [this] { CopyImage(); });
    CopyCommandCommand = commands.Add(page, tr("Copy Command"), Keys({Qt::CTRL | Qt::SHIFT | Qt::Key_C}),
                                      [this] { CopyCommand(); });
    PasteCommand = commands.Add(page, tr("Paste"), Keys({Qt::CTRL | Qt::Key_V}), [this] { Paste(); });
    ParametersCommand = commands.Add(page, tr("Texture Parameters\u2026"), Keys({Qt::CTRL | Qt::Key_I}),
                                     [this] { EditParameters(); });

    const auto hasTexture = [this] { return !form_.Texture().Empty(); };
    commands.SetCanAct(UndoCommand, [this] { return History->CanUndo(); });
    commands.SetCanAct(RedoCommand, [this] { return History->CanRedo(); });
    commands.SetCanAct(CopyImageCommand, hasTexture);
    commands.SetCanAct(CopyCommandCommand, hasTexture);
    commands.SetCanAct(PasteCommand, [] { return Pastable(QApplication::clipboard()->mimeData()); });

    form.PaintBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(form.PaintBox1, &QWidget::customContextMenuRequested, this, [this](QPoint at) { ShowMenu(at); });
    form.PaintBox1->installEventFilter(this);
    page->setAcceptDrops(true);
    page->installEventFilter(this);
    connect(&form, &TMainForm::TextureRebuilt, this, &TTextureCommands::ShowTooltip);
}

void TTextureCommands::CopyImage()
{
    const TextureBitmap& texture = form_.Texture();
    form_.Status->Say(tr("Copying the image\u2026"));
    form_.Status->repaint();
    QApplication::clipboard()->setMimeData(TextureData(&form_, texture, form_.TextureInputs()));
    const QLocale locale = ShownNumbers();
    form_.Status->Say(tr("Copied the image (%1 \u00D7 %2)").arg(locale.toString(texture.Width()), locale.toString(texture.Height())));
}

void TTextureCommands::CopyCommand()
{
    QApplication::clipboard()->setText(QString::fromStdString(TextureComment(form_.TextureInputs()) + " -o texture.png"));
    form_.Status->Say(tr("Copied the command"));
}

void TTextureCommands::Paste()
{
    Take(TakeTransfer(QApplication::clipboard()->mimeData()));
    form_.Status->Say(tr("Pasted %1").arg(InputsSummary(form_.Inputs())));
}

// Undo or Redo, said with what it changed.
void TTextureCommands::Step(const QString& said, const std::function<void()>& step)
{
    const TTextureInputs before = form_.Inputs();
    step();
    const TTextureInputs after = form_.Inputs();
    if (after != before)
        form_.Status->Say(said.arg(InputsChange(before, after)));
}

void TTextureCommands::EditParameters()
{
    TTextureInputs inputs = form_.Inputs();
    TParametersForm dialog(&form_, {inputs.WaveGain, inputs.RingFreq});
    if (dialog.exec() != QDialog::Accepted)
        return;
    inputs.WaveGain = dialog.Parameters().WaveGain;
    inputs.RingFreq = dialog.Parameters().RingFreq;
    Make(inputs);
}

void TTextureCommands::Take(const TTransfer& transfer)
{
    Make(InputsOf(transfer));
}

void TTextureCommands::Make(const TTextureInputs& inputs)
{
    form_.ShowInputs(inputs);
    form_.RebuildTexture();
}

QMenu* TTextureCommands::ShowMenu(QPoint at)
{
    auto* menu = new QMenu(form_.PaintBox1);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // A command that cannot act is greyed while the menu shows; its keys
    // stay as they were.
    const auto add = [menu](QAction* command, bool canAct) {
        menu->addAction(command);
        if (!canAct && command->isEnabled()) {
            command->setEnabled(false);
            connect(menu, &QMenu::aboutToHide, command, [command] { command->setEnabled(true); });
        }
    };
    const QMimeData* clipboard = QApplication::clipboard()->mimeData();
    add(UndoCommand, History->CanUndo());
    add(RedoCommand, History->CanRedo());
    menu->addSeparator();
    add(CopyImageCommand, !form_.Texture().Empty());
    add(CopyCommandCommand, !form_.Texture().Empty());
    add(PasteCommand, Pastable(clipboard));
    menu->addSeparator();
    add(ParametersCommand, true);
    // The Save command, under the name a menu gives it.
    QAction* saveAs = menu->addAction(tr("Save As\u2026"), form_.SaveBtn, &QToolButton::click);
    saveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    add(form_.ExportForWebAction, true);
    menu->popup(form_.PaintBox1->mapToGlobal(at));
    return menu;
}

QMimeData* TTextureCommands::DragData()
{
    const TTextureInputs& inputs = form_.TextureInputs();
    return TextureData(&form_, form_.Texture(), inputs,
                       form_.NewWorkingFile(DraggedTextureName(inputs, form_.SeedOf(inputs))));
}

void TTextureCommands::ShowTooltip()
{
    const TTextureInputs& shown = form_.TextureInputs();
    form_.PaintBox1->setToolTip(tr("Wave gain %1, ring frequency %2\n%3 \u00D7 %4 pixels")
                                    .arg(ParameterShown(shown.WaveGain), ParameterShown(shown.RingFreq))
                                    .arg(shown.Width)
                                    .arg(shown.Height));
}

bool TTextureCommands::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == preview_)
        return PreviewMouse(event);
    if (watched == page_)
        return PageDrop(event);
    return false;
}

// A drag out begins once the mouse has gone far enough with its button down.
bool TTextureCommands::PreviewMouse(QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    switch (type) {
    case QEvent::MouseButtonPress:
        if (mouse->button() == Qt::LeftButton)
            pressedAt_ = mouse->position().toPoint();
        return false;
    case QEvent::MouseButtonRelease:
        pressedAt_.reset();
        return false;
    case QEvent::MouseMove:
        if (!pressedAt_ || !(mouse->buttons() & Qt::LeftButton) ||
            (mouse->position().toPoint() - *pressedAt_).manhattanLength() < QApplication::startDragDistance())
            return false;
        pressedAt_.reset();
        RunHandler([this] {
            auto* drag = new QDrag(form_.PaintBox1);
            drag->setMimeData(DragData());
            const QImage image = qvariant_cast<QImage>(drag->mimeData()->imageData());
            drag->setPixmap(QPixmap::fromImage(image.scaled(64, 64, Qt::KeepAspectRatio)));
            drag->exec(Qt::CopyAction);
        });
        return true;
    default:
        return false;
    }
}

// Whatever is dropped on the first page is taken, as a paste is, once the
// drop is over: its data lives only as long as the drop.
bool TTextureCommands::PageDrop(QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        if (drag->source() == preview_ || !TakesCopy(drag))
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (drop->source() == preview_ || !TakesCopy(drop))
            return true;
        const TTransfer transfer = TakeTransfer(drop->mimeData());
        QMetaObject::invokeMethod(this, [this, transfer] {
            RunHandler([&] {
                Take(transfer);
                form_.Status->Say(tr("Dropped %1").arg(InputsSummary(form_.Inputs())));
            });
        }, Qt::QueuedConnection);
        return true;
    }
    default:
        return false;
    }
}

}  // namespace velmora
