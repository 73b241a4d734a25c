#include "Commands.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

#include "Main.h"
#include "app/ErrorDisplay.h"
#include "app/gallery/Gallery.h"
#include "app/history/TextureCommands.h"

namespace velmora {

TCommands::TCommands(QWidget* window, QTabWidget* pages) : QObject(window), window_(window), pages_(pages)
{
    connect(pages_, &QTabWidget::currentChanged, this, &TCommands::FollowPage);
}

QAction* TCommands::Command(QWidget* page, const QString& text, const QList<QKeySequence>& keys, bool ofWindow)
{
    auto* action = new QAction(text, window_);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    window_->addAction(action);
    entries_.append({page, action, ofWindow, [] { return true; }});
    FollowPage();
    return action;
}

QAction* TCommands::AddButton(QWidget* page, QAbstractButton* button, const QList<QKeySequence>& keys)
{
    QAction* action = Command(page, button->toolTip(), keys, false);
    SetCanAct(action, [button] { return button->isEnabled(); });
    if (!keys.isEmpty())
        button->setToolTip(QStringLiteral("%1 (%2)").arg(action->text(), KeysText(*action)));
    if (button->isCheckable()) {
        action->setCheckable(true);
        action->setChecked(button->isChecked());
        connect(button, &QAbstractButton::toggled, action, &QAction::setChecked);
    }
    connect(action, &QAction::triggered, button, [action, button] {
        button->click();
        if (action->isCheckable())  // a click the button refused leaves it as it was
            action->setChecked(button->isChecked());
    });
    return action;
}

QAction* TCommands::Add(QWidget* page, const QString& text, const QList<QKeySequence>& keys, std::function<void()> run)
{
    QAction* action = Command(page, text, keys, false);
    connect(action, &QAction::triggered, this, Guarded([run = std::move(run)] { run(); }));
    return action;
}

QAction* TCommands::AddWindowCommand(const QString& text, const QList<QKeySequence>& keys, std::function<void()> run)
{
    QAction* action = Command(nullptr, text, keys, true);
    connect(action, &QAction::triggered, this, Guarded([run = std::move(run)] { run(); }));
    return action;
}

void TCommands::SetCanAct(QAction* command, std::function<bool()> canAct)
{
    for (Entry& entry : entries_)
        if (entry.Action == command)
            entry.CanAct = std::move(canAct);
}

QList<QAction*> TCommands::PageCommands(const QWidget* page) const
{
    QList<QAction*> listed;
    for (const Entry& entry : entries_)
        if (entry.Page == page && !entry.OfWindow)
            listed.append(entry.Action);
    for (const Entry& entry : entries_)
        if (!entry.Page && !entry.OfWindow && page)
            listed.append(entry.Action);
    return listed;
}

QString TCommands::PageName(const QWidget* page) const
{
    return page ? pages_->tabText(pages_->indexOf(page)).trimmed() : tr("Any page");
}

// The pages in their order, then the commands of every page. The entries are
// stand-ins: their keys show, and work only while the menu is open.
void TCommands::FillMenu(QMenu& menu, const std::function<void(QMenu&, const QWidget* page)>& more)
{
    qDeleteAll(menu.findChildren<QMenu*>(Qt::FindDirectChildrenOnly));
    menu.clear();
    QList<const QWidget*> pages;
    for (int index = 0; index < pages_->count(); ++index)
        pages << pages_->widget(index);
    pages << nullptr;
    for (const QWidget* page : pages) {
        menu.addSection(PageName(page));
        for (const Entry& entry : entries_) {
            if (entry.Page != page)
                continue;
            QAction* command = entry.Action;
            QAction* item = menu.addAction(command->text());
            item->setShortcuts(command->shortcuts());
            item->setShortcutContext(Qt::WidgetShortcut);
            item->setCheckable(command->isCheckable());
            item->setChecked(command->isChecked());
            item->setEnabled(entry.CanAct());
            connect(item, &QAction::triggered, this, [this, page, command] {
                if (page)
                    pages_->setCurrentWidget(const_cast<QWidget*>(page));
                command->trigger();
            });
        }
        if (more)
            more(menu, page);
    }
}

QList<TCommands::Row> TCommands::KeyTable() const
{
    QList<Row> rows;
    for (int index = 0; index <= pages_->count(); ++index) {
        const QWidget* page = index < pages_->count() ? pages_->widget(index) : nullptr;
        for (const Entry& entry : entries_)
            if (entry.Page == page && !entry.Action->shortcuts().isEmpty())
                rows.append({PageName(page), entry.Action->text(), KeysText(*entry.Action)});
    }
    return rows;
}

// Only the shown page's commands take their keys.
void TCommands::FollowPage()
{
    for (const Entry& entry : entries_)
        entry.Action->setEnabled(!entry.Page || entry.Page == pages_->currentWidget());
}

QString KeysText(const QAction& command)
{
    QStringList keys;
    for (const QKeySequence& key : command.shortcuts())
        keys << key.toString(QKeySequence::NativeText);
    return keys.join(QStringLiteral(", "));
}

TCommands* MakeCommands(TMainForm& form)
{
    auto* commands = new TCommands(&form, form.PageControl1);
    const auto key = [](QKeyCombination combination) { return QList<QKeySequence>{QKeySequence(combination)}; };
    commands->AddButton(form.TabSheet1, form.GenerateBtn, key(Qt::CTRL | Qt::Key_G));
    commands->AddButton(form.TabSheet1, form.SaveBtn, key(Qt::CTRL | Qt::Key_S));
    commands->AddButton(form.TabSheet1, form.SizeBtn, key(Qt::CTRL | Qt::Key_R));
    commands->AddButton(form.TabSheet1, form.ColorBtn, key(Qt::CTRL | Qt::Key_K));
    commands->AddButton(form.TabSheet1, form.SmoothBtn, key(Qt::CTRL | Qt::Key_M));
    commands->AddButton(form.TabSheet1, form.TileBtn, key(Qt::CTRL | Qt::Key_T));
    // Undo, Redo, Copy Image, Copy Command, Paste and Texture Parameters, which
    // the preview's menu lists too.
    form.TextureCommands = new TTextureCommands(form, *commands);
    form.Gallery = new TGallery(form, *commands);
    form.ExportForWebAction = commands->Add(form.TabSheet1, TMainForm::tr("Export for the Web\u2026"),
                                           key(Qt::CTRL | Qt::Key_E), [&form] { form.ExportForWebClick(); });
    commands->AddButton(form.TabSheet2, form.ColorFontBtn, key(Qt::CTRL | Qt::Key_F));
    form.ReadableColorAction = commands->Add(form.TabSheet2, TMainForm::tr("Readable Text Color\u2026"), {},
                                             [&form] { form.ContrastLabelClick(); });
    commands->AddButton(form.TabSheet3, form.SeHTMLBtn, key(Qt::CTRL | Qt::Key_O));
    commands->AddButton(form.TabSheet3, form.SelBGBtn, key(Qt::CTRL | Qt::Key_B));
    // The About button lies on the first page, but About is there on every page.
    commands->AddButton(nullptr, form.AboutBtn, key(Qt::Key_F1));
    QTabWidget* pages = form.PageControl1;
    const auto turn = [pages](int by) { pages->setCurrentIndex((pages->currentIndex() + by + pages->count()) % pages->count()); };
    commands->AddWindowCommand(TMainForm::tr("Next Page"),
                               {QKeySequence(Qt::CTRL | Qt::Key_PageDown), QKeySequence(Qt::CTRL | Qt::Key_Tab)},
                               [turn] { turn(1); });
    commands->AddWindowCommand(TMainForm::tr("Previous Page"),
                               {QKeySequence(Qt::CTRL | Qt::Key_PageUp), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)},
                               [turn] { turn(-1); });
    form.DarkAction = commands->AddWindowCommand(TMainForm::tr("Dark"), key(Qt::CTRL | Qt::SHIFT | Qt::Key_D),
                                                 [&form] { form.DarkToggled(); });
    form.DarkAction->setCheckable(true);
    commands->AddWindowCommand(TMainForm::tr("Reset to Defaults"), {}, [&form] { form.ResetToDefaults(); });
    commands->AddWindowCommand(TMainForm::tr("Quit"), key(Qt::CTRL | Qt::Key_Q), [&form] { form.close(); });
    return commands;
}

}  // namespace velmora
