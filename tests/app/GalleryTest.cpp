// What outlives a run: the history, which Undo walks back into after a
// restart; the favourites; and the "Textures" window, which shows both and
// brings a texture back, takes some out and copies their commands.
#include <QClipboard>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include "AppTest.h"
#include "app/gallery/Gallery.h"
#include "app/gallery/GalleryWindow.h"
#include "app/history/HistoryFile.h"
#include "app/mainwindow/StatusLine.h"
#include "command/TextureCommand.h"
#include "platform/WorkingFolder.h"

using namespace velmora;
using namespace velmora::test;

namespace {

const TTextureInputs First{0.25f, 0.5f, 64, 48, 35, false, 0x00C08040};
const TTextureInputs Second{0.75f, 0.125f, 40, 30, 12, true, 0x00204080};

}  // namespace

class GalleryTest : public QObject {
    Q_OBJECT

private slots:
    // Undo after a restart brings back the texture the last run showed,
    // working file and all; the run's own texture is a new one.
    void undoGoesBackIntoTheLastRun()
    {
        QTemporaryDir home;
        QByteArray lastFile;
        {
            TProgram program(home.path());
            ShowTexture(First);
            ShowTexture(Second);
            lastFile = FileBytes(MainForm->TempDir + WorkingTextureName);
        }
        TProgram program(home.path());
        QVERIFY(MainForm->TextureInputs() != Second);
        MainForm->TextureCommands->UndoCommand->trigger();
        AwaitTexture();
        QCOMPARE(MainForm->TextureInputs(), Second);
        QCOMPARE(FileBytes(MainForm->TempDir + WorkingTextureName), lastFile);
        MainForm->TextureCommands->UndoCommand->trigger();
        AwaitTexture();
        QCOMPARE(MainForm->TextureInputs(), First);
    }

    // A broken or hostile history file gives what it can and nothing else.
    void brokenHistoryFile()
    {
        QTemporaryDir home;
        TProgram::UseHome(home.path());
        QVERIFY(QDir().mkpath(StateFolder()));
        std::vector<std::uint8_t> bytes = EncodeInputs({First, Second});
        bytes[5 + 8] = 0;  // First's width 0
        bytes.push_back(0xFF);  // a record cut short
        WriteFile(TTextureLibrary::HistoryFile(), QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
        TProgram program(home.path());
        QCOMPARE(MainForm->TextureCommands->History->Steps().Steps().size(), std::size_t(2));
        QCOMPARE(MainForm->TextureCommands->History->Steps().Steps().front(), Second);
    }

    // Ctrl+D marks the texture, the mark outlives the run, and a click on
    // it in the window brings it back as one step.
    void favouriteComesBackFromTheWindow()
    {
        QTemporaryDir home;
        {
            TProgram program(home.path());
            ShowTexture(First);
            QTest::keySequence(MainForm, QKeySequence(QStringLiteral("Ctrl+D")));
            QVERIFY(MainForm->Gallery->FavouriteCommand->isChecked());
            QCOMPARE(MainForm->Status->Text(), QStringLiteral("Added to the favourites"));
            ShowTexture(Second);
            QVERIFY(!MainForm->Gallery->FavouriteCommand->isChecked());
        }
        TProgram program(home.path());
        QCOMPARE(MainForm->Gallery->Library.Favourites(), std::vector<TTextureInputs>{First});
        QTest::keySequence(MainForm, QKeySequence(QStringLiteral("Ctrl+L")));
        auto* window = MainForm->findChild<TGalleryWindow*>();
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->Favourites->count(), 1);
        QListWidgetItem* item = window->Favourites->item(0);
        QVERIFY(!item->icon().isNull());  // the thumbnail kept from the last run
        QVERIFY(item->text().startsWith(QStringLiteral("64 \u00D7 48\n#4080C0, 35")));
        const std::size_t steps = MainForm->TextureCommands->History->Steps().Steps().size();
        QTest::mouseClick(window->Favourites->viewport(), Qt::LeftButton, {}, window->Favourites->visualItemRect(item).center());
        AwaitTexture();
        QCOMPARE(MainForm->TextureInputs(), First);
        QVERIFY(MainForm->Gallery->FavouriteCommand->isChecked());
        QCOMPARE(MainForm->TextureCommands->History->Steps().Steps().size(), steps + 1);
    }

    // The recent textures, newest first: Copy Commands gives each one's
    // renderer command, one a line, and Delete takes them out of the history.
    void recentTexturesCopiedAndRemoved()
    {
        TProgram program;
        ShowTexture(First);
        ShowTexture(Second);
        TGalleryWindow* window = MainForm->Gallery->ShowWindow();
        window->Lists->setCurrentWidget(window->Recent);
        QCOMPARE(window->Recent->count(), 3);
        QVERIFY(QTest::qWaitForWindowActive(window));
        window->Recent->setFocus();
        window->Recent->item(0)->setSelected(true);
        window->Recent->item(1)->setSelected(true);
        window->CopyCommands->click();
        const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines, (QStringList{ScriptLine(Second), ScriptLine(First)}));
        QVERIFY(lines[1].startsWith(QString::fromStdString(TextureComment(First)) + QStringLiteral(" -o velmora-0.25-0.5-64x48.png")));
        // The texture on show stays; the other goes.
        QTest::keyClick(window->Recent, Qt::Key_Delete);
        QCOMPARE(MainForm->TextureCommands->History->Steps().Steps().size(), std::size_t(2));
        QCOMPARE(window->Recent->count(), 2);
        QCOMPARE(MainForm->TextureCommands->History->Steps().Current(), Second);
    }
};

VELMORA_APP_TEST_MAIN(GalleryTest)
#include "GalleryTest.moc"
