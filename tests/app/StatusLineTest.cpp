// The status line at the foot of the window: what each command did, in
// words, heard by screen readers; and every control named for them.
#include <QAccessible>
#include <QClipboard>
#include <QLabel>
#include <QProgressBar>
#include <QSlider>
#include <QToolButton>

#include "AppTest.h"
#include "app/browser/BackgroundLink.h"
#include "app/dialogs/ColorDialog.h"
#include "app/history/ParameterText.h"
#include "app/mainwindow/StatusLine.h"

using namespace velmora;
using namespace velmora::test;

namespace {

QString Said()
{
    return MainForm->Status->Text();
}

// What a screen reader reads of the status line.
QString Heard()
{
    return QAccessible::queryAccessibleInterface(MainForm->Status)->text(QAccessible::Description);
}

}  // namespace

class StatusLineTest : public QObject {
    Q_OBJECT

private slots:
    // Each command says what it did; Undo and Redo say what changed back.
    void commandsSayWhatTheyDid()
    {
        TProgram program;
        MainForm->TextureCommands->CopyCommandCommand->trigger();
        QCOMPARE(Said(), QStringLiteral("Copied the command"));
        QCOMPARE(Heard(), Said());
        MainForm->TextureCommands->CopyImageCommand->trigger();
        QCOMPARE(Said(), QStringLiteral("Copied the image (100 \u00D7 100)"));
        MainForm->ContrastBar->setValue(35);
        MainForm->ColorDialog1->SetColor(0xC08040);  // #4080C0
        MainForm->RebuildTexture();
        MainForm->TextureCommands->UndoCommand->trigger();
        QCOMPARE(Said(), QStringLiteral("Undo: colour #00FFFF"));
        MainForm->TextureCommands->UndoCommand->trigger();
        QCOMPARE(Said(), QStringLiteral("Undo: contrast 20"));
        MainForm->TextureCommands->RedoCommand->trigger();
        QCOMPARE(Said(), QStringLiteral("Redo: contrast 35"));
        QApplication::clipboard()->setText(QStringLiteral("velmora-render --params 0.5,0.75 --size 64x48"));
        MainForm->TextureCommands->PasteCommand->trigger();
        QCOMPARE(Said(), QStringLiteral("Pasted parameters 0.5, 0.75, size 64 \u00D7 48"));
        QCOMPARE(Heard(), Said());
    }

    // Save names the file, its size and its folder, which is a link.
    void saveNamesTheFileAndItsFolder()
    {
        TProgram program;
        const QString folder = program.StartFolder.path();
        ModalSequence dialogs({ConfirmFile(folder + QStringLiteral("/t.bmp"))});
        MainForm->SaveBtn->click();
        const qint64 size = QFileInfo(folder + QStringLiteral("/t.bmp")).size();
        QVERIFY(size > 0);
        QCOMPARE(Said(), QStringLiteral("Saved t.bmp (%1) in %2").arg(ShownSize(size), ShortFolderName(folder)));
        const QString shown = MainForm->Status->findChild<QLabel*>(QStringLiteral("StatusText"))->text();
        QVERIFY2(shown.contains(QStringLiteral("<a href=\"%1\">").arg(QUrl::fromLocalFile(folder).toString())), qPrintable(shown));
    }

    // An error's message shows in the status line too, under its box.
    void errorsShowTheirShortForm()
    {
        TProgram program;
        BoxSeen box;
        ModalSequence dialogs({ConfirmFile(program.StartFolder.path() + QStringLiteral("/none/t.bmp")),
                               Answer(box, QMessageBox::Ok)});
        MainForm->SaveBtn->click();
        QVERIFY(box.Text.startsWith(Said()));
        QVERIFY(Said().startsWith(QStringLiteral("Cannot create file")));
    }

    // Measuring the files for the web shows on the status line with its
    // bar, which goes with the dialog.
    void exportMeasuringShowsItsProgress()
    {
        TProgram program;
        // Large enough that its files take seconds to measure.
        TTextureInputs large = MainForm->Inputs();
        large.Width = large.Height = 4000;
        ShowTexture(large);
        auto* bar = MainForm->Status->findChild<QProgressBar*>(QStringLiteral("StatusProgress"));
        bool shown = false;
        ModalSequence dialogs({[&](QWidget*) {
            shown = MainForm->Status->Text() == QStringLiteral("Measuring the files for the web\u2026") && bar->isVisible();
        }});
        MainForm->ExportForWebAction->trigger();
        QCOMPARE(dialogs.Met, 1u);
        QVERIFY(shown);
        QVERIFY(!bar->isVisible());
    }

    void foldersAsPeopleReadThem_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("shown");
        QTest::newRow("home") << QDir::homePath() << "~";
        QTest::newRow("in home") << QDir::homePath() + "/Pictures/" << "~/Pictures";
        QTest::newRow("beside home") << QDir::homePath() + "x/a" << QDir::homePath() + "x/a";
        QTest::newRow("elsewhere") << "/srv/www" << "/srv/www";
    }
    void foldersAsPeopleReadThem()
    {
        QFETCH(QString, folder);
        QFETCH(QString, shown);
        QCOMPARE(ShortFolderName(folder), shown);
    }

    // Every control a person can reach has a name for screen readers, the
    // third page's line of buttons included.
    void everyControlIsNamed()
    {
        TProgram program;
        MainForm->BackgroundLink->ShowLink(QStringLiteral("Keeping bg.png up to date"), QStringLiteral("/tmp/bg.png"), true, true);
        for (int page = 0; page < 3; ++page) {
            MainForm->PageControl1->setCurrentIndex(page);
            for (QWidget* control : MainForm->findChildren<QWidget*>()) {
                if (!control->isVisible() || !(qobject_cast<QAbstractButton*>(control) || qobject_cast<QSlider*>(control)))
                    continue;
                QAccessibleInterface* seen = QAccessible::queryAccessibleInterface(control);
                QVERIFY2(seen && !seen->text(QAccessible::Name).isEmpty(), qPrintable(control->objectName()));
            }
        }
    }
};

VELMORA_APP_TEST_MAIN(StatusLineTest)
#include "StatusLineTest.moc"
