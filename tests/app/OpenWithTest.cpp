// Files given to the program, as a file manager's "Open with" gives them: a
// page opens on the third page, a PNG the program wrote makes its texture
// again, and a later start hands its files to the window already running.
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QTabWidget>

#include "AppTest.h"
#include "app/SingleInstance.h"
#include "app/browser/WebBrowser.h"
#include "app/mainwindow/StatusLine.h"

using namespace velmora;
using namespace velmora::test;

namespace {

QString Page(const QTemporaryDir& folder, const QString& name)
{
    const QString page = folder.filePath(name);
    WriteFile(page, "<html><head><title>" + name.toUtf8() + "</title></head><body>a page</body></html>");
    return page;
}

}  // namespace

class OpenWithTest : public QObject {
    Q_OBJECT

private slots:
    void pageOpensOnTheThirdPage()
    {
        TProgram program;
        QTemporaryDir site;
        const QString page = Page(site, QStringLiteral("index.html"));
        MainForm->OpenFiles({page});
        QCOMPARE(MainForm->PageControl1->currentWidget(), MainForm->TabSheet3);
        QTRY_COMPARE_WITH_TIMEOUT(MainForm->TestBrowser->title(), QStringLiteral("index.html"), 30000);
        QCOMPARE(MainForm->RecentPages, QStringList{page});
    }

    // A PNG of the program's makes its texture; any other says why not.
    void pngMakesItsTextureAgain()
    {
        TProgram program;
        const TTextureInputs wanted{0.375f, 0.625f, 60, 40, 33, false, 0x00204080};
        const QString png = program.StartFolder.filePath(QStringLiteral("t.png"));
        ShowTexture(wanted);
        {
            // The PNG a drag out of the preview carries.
            std::unique_ptr<QMimeData> dragged(MainForm->TextureCommands->DragData());
            QVERIFY(QFile::copy(dragged->urls().front().toLocalFile(), png));
        }
        MainForm->TextureCommands->UndoCommand->trigger();
        AwaitTexture();
        QVERIFY(MainForm->TextureInputs() != wanted);
        MainForm->OpenFiles({png});
        AwaitTexture();
        QCOMPARE(MainForm->TextureInputs(), wanted);
        QCOMPARE(MainForm->Status->Text(), QStringLiteral("Opened t.png"));

        const QString foreign = program.StartFolder.filePath(QStringLiteral("photo.png"));
        QImage(8, 8, QImage::Format_RGB32).save(foreign);
        BoxSeen box;
        ModalSequence dialogs({Answer(box, QMessageBox::Ok)});
        MainForm->OpenFiles({foreign});
        QVERIFY2(box.Text.startsWith(QStringLiteral("The file %1 is not a PNG written by Velmora").arg(foreign)), qPrintable(box.Text));
        QCOMPARE(MainForm->TextureInputs(), wanted);
    }

    // A later start of the real program gives its file to the running
    // window over the socket in the runtime folder, and ends.
    void laterStartHandsItsFileOver()
    {
        TProgram program;
        QTemporaryDir runtime, site;
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        TSingleInstance instance;
        QVERIFY(instance.Listen());
        QStringList arrived;
        connect(&instance, &TSingleInstance::FilesArrived, MainForm, [&](const QStringList& files) {
            arrived = files;
            MainForm->OpenFiles(files);
        });
        const QString page = Page(site, QStringLiteral("handed.htm"));
        QProcess later;
        later.setWorkingDirectory(site.path());
        later.start(QStringLiteral(VELMORA_PROGRAM), {QStringLiteral("handed.htm")});
        QTRY_VERIFY_WITH_TIMEOUT(later.state() == QProcess::NotRunning, 30000);
        QCOMPARE(later.exitStatus(), QProcess::NormalExit);
        QCOMPARE(later.exitCode(), 0);
        QCOMPARE(arrived, QStringList{page});
        QTRY_COMPARE_WITH_TIMEOUT(MainForm->TestBrowser->title(), QStringLiteral("handed.htm"), 30000);
        // Without a runtime folder nothing is shared.
        qunsetenv("XDG_RUNTIME_DIR");
        QVERIFY(TSingleInstance::SocketPath().isEmpty());
        QVERIFY(!TSingleInstance::HandOver({page}));
    }

    // The pages last shown are offered by the menu, newest first, and kept
    // for the next start.
    void recentPages()
    {
        QTemporaryDir home, site;
        QStringList pages;
        for (const char* name : {"a.html", "b.html"})
            pages.prepend(Page(site, QLatin1String(name)));
        {
            TProgram program(home.path());
            for (const QString& page : {pages[1], pages[0]})
                MainForm->OpenFiles({page});
            QCOMPARE(MainForm->RecentPages, pages);
        }
        TProgram program(home.path());
        QCOMPARE(MainForm->RecentPages, pages);
        MainForm->OpenWindowMenu();
        QMenu* recent = MainForm->WindowMenu->findChild<QMenu*>();
        QVERIFY(recent);
        QCOMPARE(recent->actions().size(), 2);
        QVERIFY(recent->actions().front()->text().startsWith(QStringLiteral("b.html")));
        MainForm->WindowMenu->hide();
        recent->actions().back()->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(MainForm->TestBrowser->title(), QStringLiteral("a.html"), 30000);
    }
};

VELMORA_APP_TEST_MAIN(OpenWithTest)
#include "OpenWithTest.moc"
