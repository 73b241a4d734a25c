// The Dark switch: the dark twin on show and in the working file, a step of
// the history, a text colour of its own on the test page, and the light and
// dark pair saved by Export for the Web with one rule for both.
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "AppTest.h"
#include "app/TextureImage.h"
#include "app/dialogs/ColorDialog.h"
#include "app/dialogs/ExportDialog.h"
#include "app/mainwindow/StatusLine.h"
#include "export/FileNames.h"
#include "export/WebColors.h"
#include "platform/WorkingFolder.h"
#include "texture/DarkVariant.h"

using namespace velmora;
using namespace velmora::test;

namespace {

const TTextureInputs Light{0.6f, 0.11f, 120, 90, 30, true, 0x996633};

TTextureInputs DarkOf(TTextureInputs inputs)
{
    inputs.Dark = true;
    return inputs;
}

// The dark twin as the definition has it: every index less the lowest.
TextureBitmap TwinByHand(const TTextureInputs& light)
{
    TextureBitmap twin = MadeDirectly(light);
    const int lowest = LowestIndex(ContrastOf(light.Contrast));
    for (int y = 0; y < twin.Height(); ++y)
        for (int x = 0; x < twin.Width(); ++x)
            twin.ScanLine(y)[x] = static_cast<std::uint8_t>(twin.ScanLine(y)[x] - lowest);
    return twin;
}

}  // namespace

class DarkTest : public QObject {
    Q_OBJECT

private slots:
    // On and off again: the working file holds the dark twin, then the light
    // texture; Undo takes the switch back, as any other step.
    void switchMakesTheTwin()
    {
        TProgram program;
        ShowTexture(Light);
        auto* dark = MainForm->findChild<QLabel*>(QStringLiteral("StatusDark"));
        QVERIFY(dark && !dark->isVisible());

        QTest::keySequence(MainForm, QKeySequence(QStringLiteral("Ctrl+Shift+D")));
        AwaitTexture();
        QCOMPARE(MainForm->TextureInputs(), DarkOf(Light));
        QVERIFY(dark->isVisible());
        QCOMPARE(FileBytes(MainForm->TempDir + WorkingTextureName), Bmp8Of(TwinByHand(Light)));

        MainForm->DarkAction->trigger();
        AwaitTexture();
        QCOMPARE(MainForm->TextureInputs(), Light);
        QCOMPARE(FileBytes(MainForm->TempDir + WorkingTextureName), Bmp8Of(MadeDirectly(Light)));

        MainForm->TextureCommands->UndoCommand->trigger();
        AwaitTexture();
        QCOMPARE(MainForm->TextureInputs(), DarkOf(Light));
        QVERIFY(MainForm->DarkAction->isChecked());
        QCOMPARE(MainForm->Status->Text(), QStringLiteral("Undo: the dark twin"));
        // Copy Command names it, so the renderer makes the same.
        MainForm->TextureCommands->CopyCommandCommand->trigger();
        QVERIFY(QApplication::clipboard()->text().contains(QStringLiteral(" --dark")));
    }

    // The test page has a text colour for each scheme, white over the dark
    // twin until another is chosen.
    void testPageTextFollowsTheScheme()
    {
        TProgram program;
        const QString page = MainForm->TempDir + WorkingPageName;
        const QByteArray asItComes = FileBytes(page);
        MainForm->DarkAction->trigger();
        AwaitTexture();
        QCOMPARE(MainForm->FontColorDialog(), MainForm->ColorDialog3);
        QVERIFY(FileBytes(page).contains("text=\"#FFFFFF\""));
        MainForm->DarkAction->trigger();
        AwaitTexture();
        QCOMPARE(FileBytes(page), asItComes);
    }

    // With the pair asked for, the chosen name holds the light texture and
    // "-dark" the twin, whatever is on show; the rule names both.
    void exportSavesThePair()
    {
        TProgram program;
        ShowTexture(DarkOf(Light));
        QTemporaryDir folder;
        ModalSequence steps({[&](QWidget* modal) {
            auto* dialog = qobject_cast<TExportDialog*>(modal);
            QVERIFY(dialog);
            QTRY_VERIFY_WITH_TIMEOUT(dialog->SizeOf(TextureFormat::Png) && dialog->SizeOf(TextureFormat::Gif) &&
                                         dialog->SizeOf(TextureFormat::Webp) && dialog->SizeOf(TextureFormat::Jpeg),
                                     60000);
            dialog->findChild<QRadioButton*>(QStringLiteral("PngChoice"))->click();
            dialog->findChild<QCheckBox*>(QStringLiteral("PairCheck"))->setChecked(true);
            ModalSequence save({ConfirmFile(folder.filePath(QStringLiteral("bg.png")))});
            dialog->findChild<QPushButton*>(QStringLiteral("SaveButton"))->click();
            const QString rule = dialog->findChild<QLineEdit*>(QStringLiteral("CssRule"))->text();
            const QString light = QString::fromStdString(WebColor(TextureColors(MadeDirectly(Light)).Average()));
            const QString dark = QString::fromStdString(WebColor(TextureColors(TwinByHand(Light)).Average()));
            QCOMPARE(rule, QStringLiteral("background: %1 url(\"bg.png\") repeat; @media (prefers-color-scheme: dark) { "
                                          "background: %2 url(\"bg-dark.png\") repeat; }")
                               .arg(light, dark));
            dialog->reject();
        }});
        MainForm->ExportForWebAction->trigger();
        QCOMPARE(steps.Met, 1u);
        const QImage light(folder.filePath(QStringLiteral("bg.png"))), dark(folder.filePath(QStringLiteral("bg-dark.png")));
        QCOMPARE(light.convertToFormat(QImage::Format_RGB32), TextureImage(MadeDirectly(Light)).convertToFormat(QImage::Format_RGB32));
        QCOMPARE(dark.convertToFormat(QImage::Format_RGB32), TextureImage(TwinByHand(Light)).convertToFormat(QImage::Format_RGB32));
        QVERIFY(dark.text(QStringLiteral("Comment")).endsWith(QStringLiteral(" --dark")));
        QVERIFY(!light.text(QStringLiteral("Comment")).contains(QStringLiteral("--dark")));
    }
};

VELMORA_APP_TEST_MAIN(DarkTest)
#include "DarkTest.moc"
