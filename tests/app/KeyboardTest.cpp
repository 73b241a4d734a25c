// The window from the keyboard alone: every command's key, on its page and
// only there, Tab through every control, Escape on the About box; and the
// keys as the README and the manual page list them.
#include <QAction>
#include <QColorDialog>
#include <QFileDialog>
#include <QMenu>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include "AppTest.h"
#include "app/dialogs/About.h"
#include "app/dialogs/Size.h"
#include "app/mainwindow/Commands.h"

using namespace velmora;
using namespace velmora::test;

namespace {

QToolButton* Button(const QString& name)
{
    return MainForm->findChild<QToolButton*>(name);
}

QWidget* Page(int index)
{
    return MainForm->PageControl1->widget(index);
}

// Presses the keys where the focus is, as the keyboard does.
void Press(const QKeySequence& keys)
{
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : MainForm;
    QTest::keySequence(target, keys);
}

// The commands as the README and the manual page list them: page, button, key.
struct Listed {
    int Page;  // -1: every page
    const char* Button;
    const char* Keys;
};
constexpr Listed Commands[] = {
    {0, "GenerateBtn", "Ctrl+G"}, {0, "SaveBtn", "Ctrl+S"},     {0, "SizeBtn", "Ctrl+R"},
    {0, "ColorBtn", "Ctrl+K"},    {0, "SmoothBtn", "Ctrl+M"},   {0, "TileBtn", "Ctrl+T"},
    {-1, "AboutBtn", "F1"},       {1, "ColorFontBtn", "Ctrl+F"}, {2, "SeHTMLBtn", "Ctrl+O"},
    {2, "SelBGBtn", "Ctrl+B"},
};

// The commands that no button stands for, listed after the page's buttons in
// this order, with every key, the first as the menus show it.
struct Unbuttoned {
    int Page;
    const char* Text;
    const char* Keys;
};
constexpr Unbuttoned OtherCommands[] = {
    {0, "Undo", "Ctrl+Z"},
    {0, "Redo", "Ctrl+Shift+Z, Ctrl+Y"},
    {0, "Copy Image", "Ctrl+C"},
    {0, "Copy Command", "Ctrl+Shift+C"},
    {0, "Paste", "Ctrl+V"},
    {0, "Texture Parameters\u2026", "Ctrl+I"},
    {0, "Favourite", "Ctrl+D"},
    {0, "Export for the Web\u2026", "Ctrl+E"},
    {1, "Readable Text Color\u2026", ""},
};

QString KeysOf(const QAction* action)
{
    QStringList keys;
    for (const QKeySequence& key : action->shortcuts())
        keys << key.toString();
    return keys.join(QStringLiteral(", "));
}

QString SourceText(const char* path)
{
    return QString::fromUtf8(FileBytes(QStringLiteral(VELMORA_SOURCE "/") + QLatin1String(path)));
}

}  // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void keysRunTheirButtonOnTheirPageOnly_data()
    {
        QTest::addColumn<int>("commandPage");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("keys");
        for (const Listed& command : Commands)
            QTest::newRow(command.Button) << command.Page << command.Button << command.Keys;
    }

    // On every page, with the focus on the page tabs or on a control of the
    // page: the key clicks the button on its own page (About on all of them)
    // and does nothing on the others. A dialog it opens is cancelled.
    void keysRunTheirButtonOnTheirPageOnly()
    {
        QFETCH(int, commandPage);
        QFETCH(QString, button);
        QFETCH(QString, keys);
        TProgram program;
        QToolButton* target = Button(button);
        QSignalSpy clicks(target, &QToolButton::clicked);
        const bool wasChecked = target->isChecked();
        ModalSequence dialogs;
        int expected = 0;
        for (int page = 0; page < 3; ++page) {
            MainForm->PageControl1->setCurrentIndex(page);
            QWidget* control = nullptr;
            for (QToolButton* each : Page(page)->findChildren<QToolButton*>())
                if (!control && each->isVisible())
                    control = each;
            const QList<QWidget*> focusPlaces{MainForm->PageControl1->tabBar(), control};
            for (QWidget* place : focusPlaces) {
                Focus(place);
                Press(QKeySequence(keys));
                if (commandPage < 0 || commandPage == page)
                    ++expected;
                QCOMPARE(clicks.count(), expected);
            }
        }
        QVERIFY(expected > 0);
        if (target->isCheckable())  // toggled an even number of times
            QCOMPARE(target->isChecked(), wasChecked);
        QCOMPARE(dialogs.Met, static_cast<std::size_t>(target->isCheckable() || button == "GenerateBtn" ? 0 : expected));
    }

    // Menus list a page's commands with the button's hint and the key; a
    // toggle's command is checked as its button is down.
    void pageCommandsForMenus()
    {
        TProgram program;
        for (int page = 0; page < 3; ++page) {
            QStringList listed, expected;
            for (QAction* action : MainForm->Commands->PageCommands(Page(page)))
                listed << action->text() + QLatin1Char(' ') + action->shortcut().toString();
            for (const Listed& command : Commands)
                if (command.Page == page)
                    expected << Button(command.Button)->accessibleName() + QLatin1Char(' ') + command.Keys;
            for (const Unbuttoned& command : OtherCommands)
                if (command.Page == page)
                    expected << QString::fromUtf8(command.Text) + QLatin1Char(' ') +
                                    QString::fromUtf8(command.Keys).section(QLatin1Char(','), 0, 0);
            expected << QStringLiteral("About F1");
            QCOMPARE(listed, expected);
        }
        QAction* smooth = MainForm->Commands->PageCommands(Page(0)).at(4);
        QVERIFY(smooth->isCheckable() && smooth->isChecked());
        MainForm->SmoothBtn->click();
        QVERIFY(!smooth->isChecked());
        smooth->trigger();
        QVERIFY(smooth->isChecked() && MainForm->SmoothBtn->isChecked());
    }

    // A command added without a button runs its handler, through the
    // window's error display.
    void commandWithoutButton()
    {
        TProgram program;
        int runs = 0;
        QAction* action = MainForm->Commands->Add(Page(0), QStringLiteral("Count"), {QKeySequence(QStringLiteral("Ctrl+J"))},
                                                  [&] { ++runs; });
        Focus(MainForm->GenerateBtn);
        Press(QKeySequence(QStringLiteral("Ctrl+J")));
        QCOMPARE(runs, 1);
        MainForm->PageControl1->setCurrentIndex(1);
        Press(QKeySequence(QStringLiteral("Ctrl+J")));
        QCOMPARE(runs, 1);
        QVERIFY(MainForm->Commands->PageCommands(Page(0)).contains(action));
    }

    // Tab goes through every control of the first page, the toggles and
    // About included, and round again.
    void tabReachesEveryControl()
    {
        TProgram program;
        Focus(MainForm->GenerateBtn);
        QList<QWidget*> reached{MainForm->GenerateBtn};
        for (int step = 0; step < 8; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached << QApplication::focusWidget();
        }
        const QList<QWidget*> expected{MainForm->GenerateBtn, MainForm->SaveBtn,     MainForm->SizeBtn,
                                       MainForm->ColorBtn,    MainForm->SmoothBtn,   MainForm->TileBtn,
                                       MainForm->ContrastBar, MainForm->AboutBtn,    MainForm->PageControl1->tabBar()};
        QCOMPARE(reached, expected);
        // Space on a focused toggle switches it, as a click does.
        Focus(MainForm->TileBtn);
        QTest::keyClick(MainForm->TileBtn, Qt::Key_Space);
        QVERIFY(!MainForm->TileBtn->isChecked());
    }

    void escapeClosesTheAboutBox()
    {
        TProgram program;
        bool closed = false;
        ModalHandler escape([&](QWidget* modal) {
            QCOMPARE(modal, AboutForm);
            QTRY_VERIFY(AboutForm->isActiveWindow());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            closed = !AboutForm->isVisible();
        });
        Focus(MainForm->GenerateBtn);
        Press(QKeySequence(Qt::Key_F1));
        QVERIFY(escape.Handled);
        QVERIFY(closed);
    }

    // The README's table and the manual page's are the window's own list of
    // commands with keys, row for row; a button's tooltip names its keys.
    void keysAreListedWhereUsersLook()
    {
        TProgram program;
        QString readmeTable, manualTable;
        for (const TCommands::Row& row : MainForm->Commands->KeyTable()) {
            readmeTable += QStringLiteral("| %1 | %2 | %3 |\n").arg(row.Page, row.Command, row.Keys);
            // groff's name for the ellipsis keeps the page in ASCII.
            manualTable += QStringLiteral("%1\t%2\t%3\n")
                               .arg(row.Page, QString(row.Command).replace(QChar(0x2026), QStringLiteral("\\[u2026]")), row.Keys);
        }
        const auto between = [](const QString& text, const QString& head, const QString& end) {
            const qsizetype from = text.indexOf(head);
            return from < 0 ? QString() : text.mid(from + head.size(), text.indexOf(end, from + head.size()) + 1 - from - head.size());
        };
        QCOMPARE(between(SourceText("README.md"), QStringLiteral("| Page | Command | Key |\n|---|---|---|\n"), QStringLiteral("\n\n")),
                 readmeTable);
        QCOMPARE(between(SourceText("packaging/velmora.1"), QStringLiteral("Page\tCommand\tKey\n"), QStringLiteral("\n.TE")),
                 manualTable);
        for (const Listed& command : Commands)
            QCOMPARE(Button(command.Button)->toolTip(),
                     QStringLiteral("%1 (%2)").arg(Button(command.Button)->accessibleName(), QLatin1String(command.Keys)));
    }

    // The pages turn from any control, the slider and a browser included,
    // and round from the last to the first.
    void pageKeysWorkFromAnyControl_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("by");
        QTest::newRow("Ctrl+PgDown") << "Ctrl+PgDown" << 1;
        QTest::newRow("Ctrl+Tab") << "Ctrl+Tab" << 1;
        QTest::newRow("Ctrl+PgUp") << "Ctrl+PgUp" << -1;
        QTest::newRow("Ctrl+Shift+Tab") << "Ctrl+Shift+Tab" << -1;
    }
    void pageKeysWorkFromAnyControl()
    {
        QFETCH(QString, keys);
        QFETCH(int, by);
        TProgram program;
        Focus(MainForm->ContrastBar);
        const int contrast = MainForm->ContrastBar->value();
        for (int turn = 1; turn <= 3; ++turn) {
            Press(QKeySequence(keys));
            QCOMPARE(MainForm->PageControl1->currentIndex(), (3 + by * turn % 3) % 3);
        }
        QCOMPARE(MainForm->ContrastBar->value(), contrast);
    }

    // Ctrl+Q closes the window from any page.
    void quitKeyClosesTheWindow()
    {
        TProgram program;
        MainForm->PageControl1->setCurrentIndex(1);
        Focus(MainForm->ColorFontBtn);
        Press(QKeySequence(QStringLiteral("Ctrl+Q")));
        QVERIFY(!MainForm->isVisible());
    }

    // The window's menu lists every command of the key table under its
    // page, with its keys; it greys what cannot act, and a command of
    // another page shows that page and runs there.
    void windowMenuListsEveryCommand()
    {
        TProgram program;
        QMenu& menu = *MainForm->WindowMenu;
        MainForm->OpenWindowMenu();
        QTRY_VERIFY(menu.isVisible());
        QStringList listed, expected;
        QString section;
        QMap<QString, QAction*> items;
        for (QAction* item : menu.actions()) {
            if (item->isSeparator()) {
                section = item->text();
                continue;
            }
            listed << section + QLatin1Char('|') + item->text() + QLatin1Char('|') + KeysOf(item);
            items[item->text()] = item;
        }
        for (const TCommands::Row& row : MainForm->Commands->KeyTable())
            expected << row.Page + QLatin1Char('|') + row.Command + QLatin1Char('|') + row.Keys;
        for (const QString& row : expected)
            QVERIFY2(listed.contains(row), qPrintable(row));
        QVERIFY(listed.contains(QStringLiteral("Test Font Color|Readable Text Color\u2026|")));
        QVERIFY(!items[QStringLiteral("Undo")]->isEnabled());
        QVERIFY(items[QStringLiteral("Generate")]->isEnabled());
        menu.hide();
        ModalSequence dialogs;
        items[QStringLiteral("Font Color")]->trigger();
        QCOMPARE(MainForm->PageControl1->currentWidget(), MainForm->TabSheet2);
        QCOMPARE(dialogs.Met, std::size_t(1));
    }

    // F10 opens the menu wherever the focus is.
    void menuKey()
    {
        TProgram program;
        Focus(MainForm->ContrastBar);
        Press(QKeySequence(Qt::Key_F10));
        QTRY_VERIFY(MainForm->WindowMenu->isVisible());
        MainForm->WindowMenu->hide();
    }
};

VELMORA_APP_TEST_MAIN(KeyboardTest)
#include "KeyboardTest.moc"
