// What the window keeps between runs: its controls' settings, read back at
// the next start; the first start as it always was; Reset to Defaults; and a
// settings file that is broken or hostile, which never harms the window.
#include <QSlider>
#include <QToolButton>

#include "AppTest.h"
#include "app/dialogs/ColorDialog.h"
#include "app/dialogs/FileDialogs.h"
#include "app/mainwindow/Commands.h"
#include "app/settings/KeptSettings.h"
#include "texture/Limits.h"

using namespace velmora;
using namespace velmora::test;

namespace {

QAction* WindowCommand(const QString& text)
{
    for (QAction* action : MainForm->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

}  // namespace

class SettingsTest : public QObject {
    Q_OBJECT

private slots:
    // With no settings the window starts as it always has.
    void firstStartAsEver()
    {
        TProgram program;
        const TTextureInputs shown = MainForm->TextureInputs();
        QCOMPARE(shown.Color, clAqua);
        QCOMPARE(QSize(shown.Width, shown.Height), QSize(100, 100));
        QCOMPARE(shown.Contrast, 20);
        QVERIFY(shown.Smooth && MainForm->TileBtn->isChecked());
        QCOMPARE(MainForm->ColorDialog2->Color(), clBlack);
    }

    // What the user set comes back at the next start, with a new texture of
    // those settings; Reset to Defaults goes back to the first start, as one
    // step that Undo takes back.
    void keptUntilTheNextStart()
    {
        QTemporaryDir home;
        const TTextureInputs set{0.25f, 0.5f, 64, 48, 35, false, 0x00C08040};
        const QString folder = QDir(home.path()).filePath(QStringLiteral("saved"));
        QVERIFY(QDir().mkpath(folder));
        {
            TProgram program(home.path());
            ShowTexture(set);
            MainForm->TileBtn->click();
            MainForm->ColorDialog2->SetColor(0x00FFFFFF);
            MainForm->FontColorChosen();
            ModalSequence dialogs({ConfirmFile(folder + QStringLiteral("/t.bmp"))});
            MainForm->SaveBtn->click();
        }
        QVERIFY(QFileInfo::exists(SettingsFileUnder(home.path())));
        {
            TProgram program(home.path());
            TTextureInputs shown = MainForm->TextureInputs();
            QVERIFY(shown.WaveGain != set.WaveGain || shown.RingFreq != set.RingFreq);
            shown.WaveGain = set.WaveGain, shown.RingFreq = set.RingFreq;
            QCOMPARE(shown, set);
            QVERIFY(!MainForm->TileBtn->isChecked());
            QCOMPARE(MainForm->ColorDialog2->Color(), TColor(0x00FFFFFF));
            QCOMPARE(MainForm->SavePictureDialog1->Folder(), folder);

            WindowCommand(QStringLiteral("Reset to Defaults"))->trigger();
            AwaitTexture();
            QCOMPARE(MainForm->TextureInputs().Color, clAqua);
            QCOMPARE(MainForm->TextureInputs().Contrast, 20);
            QVERIFY(MainForm->TileBtn->isChecked());
            MainForm->TextureCommands->UndoCommand->trigger();
            AwaitTexture();
            QCOMPARE(MainForm->TextureInputs().Color, set.Color);
        }
    }

    // Settings of the wrong type, out of range or not of the program's
    // writing are left out, said in one line; the others still count.
    void brokenOrHostileSettings_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("ignoredSome");
        const QByteArray good = "[texture]\ncontrast=33\n";
        QTest::newRow("not a number") << good + "width=abc\n" << true;
        QTest::newRow("too large") << good + "width=99999999999999999999\n" << true;
        QTest::newRow("below the least") << good + "width=4\nheight=-7\n" << true;
        QTest::newRow("above the most") << good + "width=10001\n" << true;
        QTest::newRow("a list") << good + "width=1, 2\n" << true;
        QTest::newRow("a typed value") << good + "width=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\n" << true;
        QTest::newRow("no colour") << good + "color=red\n" << true;
        QTest::newRow("no switch") << good + "smooth=1\n" << true;
        QTest::newRow("a folder not absolute") << good + "[folders]\nsave=../x\n" << true;
        QTest::newRow("garbage") << good + QByteArray("\x01\xff\xfe=\x00\x7f[[[\n", 10) << false;
        QTest::newRow("valid") << good + "width=640\nheight=480\n" << false;
    }
    void brokenOrHostileSettings()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, ignoredSome);
        QTemporaryDir home;
        TProgram::UseHome(home.path());
        QVERIFY(QDir().mkpath(QFileInfo(SettingsFile()).absolutePath()));
        WriteFile(SettingsFile(), file);
        const TKeptSettings kept = ReadSettings();
        QCOMPARE(kept.Contrast, std::optional<int>(33));
        for (const auto side : {kept.Width, kept.Height})
            QVERIFY(!side || (*side >= MinSide && *side <= MaxSide));
        QVERIFY(!ignoredSome || !kept.Width || *kept.Width == 640);
        QVERIFY(kept.SaveFolder.isEmpty());
        // The window starts on it with every control within its range.
        TProgram program(home.path());
        QCOMPARE(MainForm->ContrastBar->value(), 33);
        QVERIFY(MainForm->TexWidth >= MinSide && MainForm->TexWidth <= MaxSide);
    }

    // A settings file that cannot be read leaves the first start's settings.
    void unreadableSettings()
    {
        QTemporaryDir home;
        TProgram::UseHome(home.path());
        QVERIFY(QDir().mkpath(SettingsFile()));  // a folder where the file should be
        QCOMPARE(ReadSettings(), TKeptSettings{});
        TProgram program(home.path());
        QCOMPARE(MainForm->TextureInputs().Contrast, 20);
    }

private:
    static QString SettingsFileUnder(const QString& home)
    {
        TProgram::UseHome(home);
        return SettingsFile();
    }
};

VELMORA_APP_TEST_MAIN(SettingsTest)
#include "SettingsTest.moc"
