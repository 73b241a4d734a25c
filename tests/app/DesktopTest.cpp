// What only a real desktop shows: the program's windows under an X server
// with a window manager, where popups take the mouse and frames come from
// the window manager.
#include <map>

#include <QAbstractItemView>
#include <QCompleter>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>

#include "AppTest.h"

using namespace velmora;
using namespace velmora::test;

namespace {

QToolButton* Button(const QString& name)
{
    return MainForm->findChild<QToolButton*>(name);
}

// A click as the window system delivers it: to the window, where an open
// popup takes it first, and not to the control itself.
void ClickInWindow(QWidget* control)
{
    QWidget* window = control->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      control->mapTo(window, control->rect().center()));
}

// A window's outer frame as the window manager has it now. The widget's own
// frame geometry is a copy taken when the window last moved or resized, which
// can come before the window manager has told the frame's size.
QRect Outer(const QWidget* window)
{
    return window->windowHandle()->frameGeometry();
}

// Where a dialog stands beside the main window, for a failure to show.
QString Placement(const QWidget* dialog)
{
    const auto text = [](const QRect& r) {
        return QStringLiteral("%1x%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
    };
    return QStringLiteral("dialog %1 in frame %2, main window frame %3")
        .arg(text(dialog->geometry()), text(Outer(dialog)), text(Outer(MainForm)));
}

}  // namespace

class DesktopTest : public QObject {
    Q_OBJECT

private slots:
    // Outside, frame included, the window is 550 x 400 and centred on the
    // desktop, and the About button's left edge stands 46 pixels short of
    // the outer width.
    void mainWindowHasItsOuterSizeCentred()
    {
        TProgram program;
        QTRY_VERIFY(MainForm->size() != Outer(MainForm).size());  // framed by the window manager
        QTRY_COMPARE(Outer(MainForm).size(), QSize(550, 400));
        const QRect desktop = MainForm->screen()->availableGeometry();
        QTRY_COMPARE(Outer(MainForm).topLeft(),
                     desktop.topLeft() + QPoint((desktop.width() - 550) / 2, (desktop.height() - 400) / 2));
        QCOMPARE(MainForm->AboutBtn->x(), 550 - 46);
    }

    void dialogsOpenCentredOverTheMainWindow_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("Size") << "Size";
        QTest::newRow("About") << "About";
        QTest::newRow("error box") << "error box";
        QTest::newRow("Save") << "Save";
    }

    // Frame over frame, at the first showing as at the next.
    void dialogsOpenCentredOverTheMainWindow()
    {
        QFETCH(QString, dialog);
        TProgram program;
        const std::map<QString, std::function<void()>> open{
            {"Size", [] { MainForm->SizeBtn->click(); }},
            {"About", [] { MainForm->AboutBtn->click(); }},
            {"error box", [] { ShowErrorBox(QStringLiteral("Cannot create file x")); }},
            {"Save", [] { MainForm->SaveBtn->click(); }},
        };
        for (int showing = 1; showing <= 2; ++showing) {
            QPoint offCentre(-1000, -1000);
            ModalSequence look({[&](QWidget* modal) {
                const auto apart = [&] { return Outer(modal).center() - Outer(MainForm).center(); };
                // Centres of frames of other parities lie half a pixel apart.
                QTRY_VERIFY2(modal->size() != Outer(modal).size() && apart().manhattanLength() <= 1,
                             qPrintable(Placement(modal)));
                offCentre = apart();
                // Closed as a user closes it, once it has come up and taken
                // the focus: closed while the window manager is still giving
                // it the focus, the focus may come back to the main window
                // without Qt hearing of it.
                QTRY_VERIFY(modal->isActiveWindow());
            }});
            // Opened from the main window, as the user does it.
            QTRY_VERIFY2(QApplication::activeWindow() == MainForm,
                         qPrintable(QStringLiteral("showing %1: the active window is %2")
                                        .arg(showing)
                                        .arg(QApplication::activeWindow() ? "another" : "none")));
            open.at(dialog)();
            QCOMPARE(look.Met, 1u);
            QVERIFY2(offCentre.manhattanLength() <= 1, qPrintable(QStringLiteral("showing %1").arg(showing)));
        }
    }

    void completionListClosesWithItsDialog_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Save") << "SaveBtn";
        QTest::newRow("Select Background") << "SelBGBtn";
        QTest::newRow("Open HTML") << "SeHTMLBtn";
    }

    // Typing a name that begins like listed files shows Qt's completion list;
    // Enter confirms the name as typed, and the list goes with the dialog, so
    // the next click reaches the window.
    void completionListClosesWithItsDialog()
    {
        QFETCH(QString, button);
        TProgram program;
        MainForm->PageControl1->setCurrentWidget(Button(button)->parentWidget());
        QTemporaryDir folder;
        for (const char* name : {"page.bmp", "page.htm", "pages.bmp", "pages.htm"})
            WriteFile(folder.filePath(QLatin1String(name)), "x");
        const QString typed = folder.filePath(QStringLiteral("pa"));
        QPointer<QWidget> list;
        {
            ModalSequence confirm({[&](QWidget* modal) {
                auto* dialog = qobject_cast<QFileDialog*>(modal);
                Focus(FileNameEdit(dialog));
                FileNameEdit(dialog)->selectAll();
                QTest::keyClicks(FileNameEdit(dialog), typed);
                list = FileNameEdit(dialog)->completer()->popup();
                QTRY_VERIFY(list->isVisible());
                QTest::keyClick(FileNameEdit(dialog), Qt::Key_Return);
                QVERIFY(!dialog->isVisible());
            }});
            Button(button)->click();
            QCOMPARE(confirm.Met, 1u);
        }
        QVERIFY(list);
        QVERIFY(!list->isVisible());
        QCOMPARE(QApplication::activePopupWidget(), nullptr);

        ModalSequence again({Cancel()});
        ClickInWindow(Button(button));
        QCOMPARE(again.Met, 1u);
    }
};

VELMORA_APP_TEST_MAIN(DesktopTest)
#include "DesktopTest.moc"
