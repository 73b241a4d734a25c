#pragma once
#include <functional>

#include <QKeySequence>
#include <QList>
#include <QObject>

class QAbstractButton;
class QAction;
class QMenu;
class QTabWidget;
class QWidget;

namespace velmora {

class TMainForm;

// The window's commands, one QAction each, with its keys: a command's keys
// work while its page is shown, whatever control has the focus; menus list a
// page's commands with their keys, and the window's menu lists them all.
class TCommands : public QObject {
    Q_OBJECT
public:
    // The actions belong to `window`; `pages` decides which are active.
    TCommands(QWidget* window, QTabWidget* pages);

    // The command of a button: the button's hint as text, and triggering it
    // clicks the button, so the button's one handler runs. A toggle button
    // gives a checkable command that follows it. The button's tooltip names
    // the keys too. A null page: every page.
    QAction* AddButton(QWidget* page, QAbstractButton* button, const QList<QKeySequence>& keys);
    // A command that no button stands for; `run` is its handler.
    QAction* Add(QWidget* page, const QString& text, const QList<QKeySequence>& keys, std::function<void()> run);
    // A command of the window itself (quit, change pages), active on every
    // page, which the pages' own menus leave out.
    QAction* AddWindowCommand(const QString& text, const QList<QKeySequence>& keys, std::function<void()> run);
    // Whether the command can act now: the window's menu greys it otherwise.
    void SetCanAct(QAction* command, std::function<bool()> canAct);

    // The commands a menu of the page lists: the page's own in the order
    // they were added, then those of every page.
    QList<QAction*> PageCommands(const QWidget* page) const;

    // Every command under its page's name, with its keys: a command of
    // another page shows that page first. `more` adds what else a page
    // offers after its commands.
    void FillMenu(QMenu& menu, const std::function<void(QMenu&, const QWidget* page)>& more = {});

    // The commands with keys as a table for people: page, command, keys.
    struct Row {
        QString Page, Command, Keys;
    };
    QList<Row> KeyTable() const;

private:
    QAction* Command(QWidget* page, const QString& text, const QList<QKeySequence>& keys, bool ofWindow);
    void FollowPage();
    QString PageName(const QWidget* page) const;

    struct Entry {
        QWidget* Page;
        QAction* Action;
        bool OfWindow;
        std::function<bool()> CanAct;
    };
    QWidget* window_;
    QTabWidget* pages_;
    QList<Entry> entries_;
};

// A command's keys as menus and tooltips show them: "Ctrl+Shift+Z, Ctrl+Y".
QString KeysText(const QAction& command);

// The main window's commands and their keys.
TCommands* MakeCommands(TMainForm& form);

}  // namespace velmora
