// What only a real desktop shows: the program's windows under an X server
// with a window manager, where popups take the mouse and frames come from
// the window manager.
#include <QAbstractItemView>
#include <QCompleter>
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

}  // namespace

class DesktopTest : public QObject {
    Q_OBJECT

private slots:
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
                TypeFileName(dialog, typed);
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
