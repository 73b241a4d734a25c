// The window in a locale that writes decimals with a comma, run twice, under
// de_DE.UTF-8 and ru_RU.UTF-8, as Qt takes the user's locale at start. What
// the window writes for a program or a file (the copied command, the PNG and
// its Comment, the parameters taken from the dialog) is byte for byte what the
// same code writes in the C locale, and reads back to the same texture; what
// it shows a person is in the user's own form, and what a person types is
// read in the user's form and the command line's alike.
#include <clocale>
#include <cstring>

#include <QClipboard>
#include <QLocale>
#include <QMimeData>
#include <QToolButton>

#include "AppTest.h"
#include "app/Controls.h"
#include "app/Translations.h"
#include "app/browser/ContrastLabel.h"
#include "app/history/ParametersDialog.h"
#include "app/history/TextureTransfer.h"
#include "export/Png.h"
#include "export/PngComment.h"
#include "platform/WorkingFolder.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// What `work` gives with the C library in the C locale, the locale put back after.
template <class Work>
auto InC(Work work)
{
    const std::string locale = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "C");
    auto result = work();
    std::setlocale(LC_ALL, locale.c_str());
    return result;
}

QByteArray PngInC(const TextureBitmap& texture, const TTextureInputs& inputs)
{
    return InC([&] {
        TMemoryStream stream;
        WritePng(texture, stream, TextureComment(inputs));
        return QByteArray(reinterpret_cast<const char*>(stream.Data().data()), qsizetype(stream.Data().size()));
    });
}

std::string CommentOf(const QByteArray& png)
{
    return ReadPngComment([&](std::uint64_t offset, void* into, std::size_t count) {
        if (offset > std::uint64_t(png.size()) || count > png.size() - offset)
            return false;
        std::memcpy(into, png.constData() + offset, count);
        return true;
    });
}

// A texture whose parameters have fractions, exponents and nine digits.
const QString Command = QStringLiteral(
    "velmora-render --size 37x29 --params 0.301583916,9.53674316e-07 --contrast 45 --color 0080FF --no-smooth");
const TTextureInputs Inputs{0.301583916f, 9.53674316e-07f, 37, 29, 45, false, 0x00FF8000};

// Pastes as Ctrl+V does; a refusal's box, which would end the paste, is a failure.
void Paste()
{
    ModalSequence boxes;
    MainForm->TextureCommands->PasteCommand->trigger();
    QCOMPARE(boxes.Met, 0u);
}

// Shows the parameters dialog, lets `act` work on it, and closes it; the
// error boxes of refusals meanwhile are closed and counted.
void WithParametersDialog(const std::function<void(TParametersForm&)>& act, std::size_t refusals = 0)
{
    ModalSequence dialog({[&](QWidget* modal) {
        auto* form = qobject_cast<TParametersForm*>(modal);
        QVERIFY(form);
        ModalSequence boxes;
        act(*form);
        QCOMPARE(boxes.Met, refusals);
    }});
    MainForm->TextureCommands->EditParameters();
    QCOMPARE(dialog.Met, 1u);
}

}  // namespace

class LocaleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        InstallTranslations(*qApp);
        // Else the tests would prove nothing.
        QCOMPARE(QString::fromLatin1(std::localeconv()->decimal_point), QStringLiteral(","));
        QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
    }

    // Copy Command writes what it writes in the C locale; pasted back, the
    // command makes the texture that was copied.
    void copyCommandRoundTrip()
    {
        TProgram program;
        QApplication::clipboard()->setText(Command);
        Paste();
        QCOMPARE(MainForm->Inputs(), Inputs);
        AwaitTexture();
        MainForm->TextureCommands->CopyCommand();
        const QString copied = QApplication::clipboard()->text();
        QCOMPARE(copied, QString::fromStdString(InC([] { return TextureComment(Inputs); }) + " -o texture.png"));
        QCOMPARE(copied, Command + QStringLiteral(" -o texture.png"));

        MainForm->GenerateBtn->click();
        QApplication::clipboard()->setText(copied);
        Paste();
        QCOMPARE(MainForm->Inputs(), Inputs);
    }

    // The PNG on the clipboard and the one dragged out as a file are the
    // bytes the C locale writes, and their Comment pastes back.
    void pngAndItsComment()
    {
        TProgram program;
        QApplication::clipboard()->setText(Command);
        Paste();
        AwaitTexture();
        const QByteArray expected = PngInC(MainForm->Texture(), Inputs);

        MainForm->TextureCommands->CopyImage();
        const QByteArray copied = QApplication::clipboard()->mimeData()->data(QStringLiteral("image/png"));
        QCOMPARE(copied, expected);
        QCOMPARE(QString::fromStdString(CommentOf(copied)), Command);
        std::unique_ptr<QMimeData> dragged(MainForm->TextureCommands->DragData());
        const QString file = dragged->urls().front().toLocalFile();
        QCOMPARE(QFileInfo(file).fileName(), QStringLiteral("velmora-0.30158392-9.536743e-07-37x29.png"));
        QCOMPARE(FileBytes(file), expected);

        MainForm->GenerateBtn->click();
        auto* png = new QMimeData;
        png->setData(QStringLiteral("image/png"), copied);
        QApplication::clipboard()->setMimeData(png);
        Paste();
        QCOMPARE(MainForm->Inputs(), Inputs);
    }

    // The dialog shows the parameters in the user's form; OK gives them back
    // exactly, and the texture's command is the C locale's.
    void parametersDialogShowsAndTakesTheUsersForm()
    {
        TProgram program;
        QApplication::clipboard()->setText(Command);
        Paste();
        QString shownWaveGain, shownRingFreq;
        WithParametersDialog([&](TParametersForm& form) {
            shownWaveGain = form.EditWaveGain->text();
            shownRingFreq = form.EditRingFreq->text();
            form.accept();
        });
        QCOMPARE(shownWaveGain, QStringLiteral("0,301583916"));
        QCOMPARE(shownRingFreq, QStringLiteral("9,53674316e-07").replace(QLatin1Char('e'), QLocale().exponential()));
        QCOMPARE(MainForm->Inputs(), Inputs);
        QCOMPARE(QString::fromStdString(TextureComment(MainForm->Inputs())), Command);
    }

    // Typed, a number is read in the user's form and in the command line's:
    // the same float either way, and the same command.
    void parametersDialogReadsBothForms_data()
    {
        QTest::addColumn<QString>("waveGain");
        QTest::addColumn<QString>("ringFreq");
        QTest::addColumn<float>("expectedWaveGain");
        QTest::addColumn<float>("expectedRingFreq");
        QTest::newRow("the user's form") << QStringLiteral("0,125") << QStringLiteral(" 3,75 ") << 0.125f << 3.75f;
        QTest::newRow("the command line's") << QStringLiteral("0.125") << QStringLiteral("3.75") << 0.125f << 3.75f;
        QTest::newRow("both, with exponents") << QStringLiteral("1e-3") << QStringLiteral("1,5E2") << 1e-3f << 150.0f;
        QTest::newRow("nine digits") << QStringLiteral("0,301583916") << QStringLiteral("960.997314") << 0.301583916f
                                     << 960.997314f;
    }

    void parametersDialogReadsBothForms()
    {
        QFETCH(QString, waveGain);
        QFETCH(QString, ringFreq);
        QFETCH(float, expectedWaveGain);
        QFETCH(float, expectedRingFreq);
        TProgram program;
        WithParametersDialog([&](TParametersForm& form) {
            form.EditWaveGain->setText(waveGain);
            form.EditRingFreq->setText(ringFreq);
            form.accept();
            QVERIFY(!form.isVisible());
        });
        QCOMPARE(MainForm->Inputs().WaveGain, expectedWaveGain);
        QCOMPARE(MainForm->Inputs().RingFreq, expectedRingFreq);
        const TTextureInputs inputs = MainForm->Inputs();
        QCOMPARE(TextureComment(inputs), InC([&] { return TextureComment(inputs); }));
    }

    // Grouped digits are never read as the user's: "1.234" is the command
    // line's 1.234 in German too, and Russian's "1 234" is no number.
    void parametersDialogReadsNoGrouping()
    {
        TProgram program;
        const QString grouped = QLocale().toString(1234);
        const bool pointGroups = QLocale().groupSeparator() == QLatin1String(".");
        int refusals = 0;
        WithParametersDialog(
            [&](TParametersForm& form) {
                form.EditWaveGain->setText(QStringLiteral("1.234"));
                form.EditRingFreq->setText(grouped);
                form.accept();
                if (form.isVisible()) {
                    ++refusals;
                    form.EditRingFreq->setText(QStringLiteral("1234"));
                    form.accept();
                }
            },
            pointGroups ? 0 : 1);
        QCOMPARE(refusals, pointGroups ? 0 : 1);
        QCOMPARE(MainForm->Inputs().WaveGain, 1.234f);
        QCOMPARE(MainForm->Inputs().RingFreq, pointGroups ? 1.234f : 1234.0f);
    }

    // Shown to a person, the contrast and the parameters are in the user's form.
    void shownInTheUsersForm()
    {
        QCOMPARE(RatioShown(4.56), QStringLiteral("4,5"));
        QVERIFY(ContrastText(21).startsWith(QStringLiteral("21,0:1")));
        TProgram program;
        QApplication::clipboard()->setText(Command);
        Paste();
        AwaitTexture();
        QVERIFY2(MainForm->PaintBox1->toolTip().contains(QStringLiteral("0,301583916")),
                 qPrintable(MainForm->PaintBox1->toolTip()));
    }
};

VELMORA_APP_TEST_MAIN(LocaleTest)
#include "LocaleTest.moc"
