// Export for the Web: the sizes it shows against the files it writes, read
// back by decoders of their own, the byte budget, the CSS, and the work in
// the background that closing the dialog stops.
#include <cstring>

#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QRegularExpression>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QProgressBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include "AppTest.h"
#include "app/dialogs/ExportDialog.h"
#include "app/history/TextureTransfer.h"
#include "export/PngComment.h"
#include "export/WebExport.h"
#include "texture/GenerateTexture.h"

using namespace velmora;
using namespace velmora::test;

namespace {

TTextureInputs SampleInputs(int width, int height) { return {0.6f, 0.11f, width, height, 30, true, 0x996633}; }

TextureBitmap Sample(int width, int height) { return MadeDirectly(SampleInputs(width, height)); }

QRgb ColourAt(const TextureBitmap& texture, int x, int y)
{
    const PaletteEntry& e = texture.Palette()[texture.Pixel(y, x)];
    return qRgb(e.Red, e.Green, e.Blue);
}

// Each channel averaged over the pixels, rounded to the nearest, as "#RRGGBB".
QString AverageOf(const TextureBitmap& texture)
{
    qint64 sums[3] = {};
    for (int y = 0; y < texture.Height(); ++y)
        for (int x = 0; x < texture.Width(); ++x) {
            const QRgb c = ColourAt(texture, x, y);
            sums[0] += qRed(c), sums[1] += qGreen(c), sums[2] += qBlue(c);
        }
    const qint64 n = qint64(texture.Width()) * texture.Height();
    QString text = QStringLiteral("#");
    for (const qint64 sum : sums)
        text += QStringLiteral("%1").arg((2 * sum + n) / (2 * n), 2, 16, QLatin1Char('0')).toUpper();
    return text;
}

// The picture as a decoder other than the program's reads it: Qt's for PNG,
// GIF and JPEG, dwebp for WebP.
QImage Decoded(const QString& file)
{
    if (!file.endsWith(QLatin1String(".webp")))
        return QImage(file).convertToFormat(QImage::Format_RGB32);
    QProcess dwebp;
    dwebp.start(QStringLiteral("dwebp"), {file, QStringLiteral("-ppm"), QStringLiteral("-o"), file + ".ppm"});
    if (!dwebp.waitForFinished(60000) || dwebp.exitCode() != 0)
        return {};
    return QImage(file + ".ppm").convertToFormat(QImage::Format_RGB32);
}

// The largest difference of a channel between the picture and the texture.
int Difference(const QImage& image, const TextureBitmap& texture)
{
    if (image.size() != QSize(texture.Width(), texture.Height()))
        return 256;
    int worst = 0;
    for (int y = 0; y < texture.Height(); ++y)
        for (int x = 0; x < texture.Width(); ++x) {
            const QRgb a = image.pixel(x, y), b = ColourAt(texture, x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
        }
    return worst;
}

template <typename Widget>
Widget* Part(QWidget* dialog, const char* name)
{
    auto* part = dialog->findChild<Widget*>(QLatin1String(name));
    if (!part)
        qWarning("no %s in the dialog", name);
    return part;
}

const char* const Names[] = {"Png", "Webp", "Jpeg", "Gif"};
const TextureFormat FormatsShown[] = {TextureFormat::Png, TextureFormat::Webp, TextureFormat::Jpeg, TextureFormat::Gif};

// The number the size label shows.
qulonglong ShownBytes(QWidget* dialog, const char* name)
{
    const QString text = Part<QLabel>(dialog, (std::string(name) + "Size").c_str())->text();
    // In English, as in the C locale the tests run in: digits grouped by commas.
    if (!QRegularExpression(QStringLiteral("^\\d{1,3}(,\\d{3})* bytes( \u2713 (in budget|smallest))?$")).match(text).hasMatch()) {
        qWarning("not a size in English: %s", qPrintable(text));
        return 0;
    }
    return QString(text.section(QLatin1Char(' '), 0, 0)).remove(QLatin1Char(',')).toULongLong();
}

bool AllMeasured(const TExportDialog& dialog)
{
    return std::all_of(std::begin(FormatsShown), std::end(FormatsShown),
                       [&](TextureFormat f) { return dialog.SizeOf(f).has_value(); });
}

}  // namespace

class ExportDialogTest : public QObject {
    Q_OBJECT

private slots:
    // Each format saved: the file is as large as the dialog said, shows the
    // texture, and comes with its CSS rule; files up to 32 KiB also with
    // the rule that carries them.
    void sizesAreThoseOfTheFilesWritten()
    {
        // Its GIF is larger than 32 KiB, its PNG and WebP are not.
        const TextureBitmap texture = Sample(240, 200);
        TExportDialog dialog(nullptr, texture, SampleInputs(240, 200));
        dialog.show();
        QTRY_VERIFY_WITH_TIMEOUT(AllMeasured(dialog), 60000);
        QTemporaryDir folder;
        const QString average = AverageOf(texture);
        int carried = 0;
        for (int i = 0; i < 4; ++i) {
            const QString name = QStringLiteral("tile %1").arg(i);  // no extension: the format gives it
            const QString written = folder.filePath(name) + QStringList{".png", ".webp", ".jpg", ".gif"}[i];
            Part<QRadioButton>(&dialog, (std::string(Names[i]) + "Choice").c_str())->click();
            ModalSequence save({ConfirmFile(folder.filePath(name))});
            Part<QPushButton>(&dialog, "SaveButton")->click();
            QCOMPARE(save.Met, 1u);
            const QByteArray bytes = FileBytes(written);
            QCOMPARE(qulonglong(bytes.size()), ShownBytes(&dialog, Names[i]));
            QCOMPARE(qulonglong(bytes.size()), qulonglong(*dialog.SizeOf(FormatsShown[i])));
            // JPEG at the dialog's quality 90 comes close; the others are exact.
            QVERIFY2(Difference(Decoded(written), texture) <= (i == 2 ? 24 : 0), Names[i]);

            const QString fileName = QUrl::toPercentEncoding(QFileInfo(written).fileName());
            QCOMPARE(Part<QLineEdit>(&dialog, "CssRule")->text(),
                     QStringLiteral("background: %1 url(\"%2\") repeat;").arg(average, fileName));
            auto* data = Part<QLineEdit>(&dialog, "CssDataRule");
            QCOMPARE(data->isVisible(), bytes.size() <= 32 * 1024);
            if (data->isVisible()) {
                ++carried;
                const QString rule = data->text();
                const QString prefix = QStringLiteral("background: %1 url(\"data:image/%2;base64,")
                                           .arg(average, QStringList{"png", "webp", "jpeg", "gif"}[i]);
                QVERIFY2(rule.startsWith(prefix) && rule.endsWith(QStringLiteral("\") repeat;")),
                         qPrintable(rule.left(80)));
                const QString base64 = rule.mid(prefix.size()).chopped(10);
                QCOMPARE(QByteArray::fromBase64(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors), bytes);
                Part<QPushButton>(&dialog, "CopyCssDataRule")->click();
                QCOMPARE(QApplication::clipboard()->text(), rule);
            }
            Part<QPushButton>(&dialog, "CopyCssRule")->click();
            QCOMPARE(QApplication::clipboard()->text(), Part<QLineEdit>(&dialog, "CssRule")->text());
        }
        QVERIFY(carried >= 2 && carried <= 3);
    }

    // Once every size is known, the smallest file is marked and picked,
    // with no budget set; a lossless one before a lossy one of its size.
    void smallestIsMarkedAndPicked()
    {
        const TextureBitmap texture = Sample(160, 120);
        TExportDialog dialog(nullptr, texture, SampleInputs(160, 120));
        dialog.show();
        QTRY_VERIFY_WITH_TIMEOUT(AllMeasured(dialog), 60000);
        std::vector<FormatSize> sizes;
        for (const TextureFormat format : FormatsShown)
            sizes.push_back({format, *dialog.SizeOf(format)});
        const TextureFormat smallest = *SmallestWithin(sizes, UINT64_MAX);
        for (int i = 0; i < 4; ++i) {
            const bool marked = FormatsShown[i] == smallest;
            auto* size = Part<QLabel>(&dialog, (std::string(Names[i]) + "Size").c_str());
            QCOMPARE(size->text().endsWith(QStringLiteral(" \u2713 smallest")), marked);
            QCOMPARE(size->font().bold(), marked);
            QCOMPARE(Part<QRadioButton>(&dialog, (std::string(Names[i]) + "Choice").c_str())->isChecked(), marked);
        }
        QVERIFY(Part<QLabel>(&dialog, "BudgetNote")->text().isEmpty());
    }

    // The dialog keeps its size from the moment it shows, while it measures,
    // once it has measured and after every save, of a file with its CSS
    // inside and of one without.
    void sizeHoldsAcrossSaves_data()
    {
        QTest::addColumn<int>("format");
        for (int i = 0; i < 4; ++i)
            QTest::newRow(Names[i]) << i;
    }
    void sizeHoldsAcrossSaves()
    {
        QFETCH(int, format);
        // Its GIF is larger than 32 KiB, its PNG and WebP are not.
        TExportDialog dialog(nullptr, Sample(240, 200), SampleInputs(240, 200));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QSize shown = dialog.size();
        // Whatever the layout asks for is done at once.
        const auto settled = [&] {
            dialog.layout()->activate();
            return dialog.size();
        };
        QTRY_VERIFY_WITH_TIMEOUT(AllMeasured(dialog), 60000);
        QTRY_VERIFY(!Part<QProgressBar>(&dialog, "MeasureProgress")->isVisible());
        QCOMPARE(settled(), shown);
        QTemporaryDir folder;
        Part<QRadioButton>(&dialog, (std::string(Names[format]) + "Choice").c_str())->click();
        for (int save = 0; save < 2; ++save) {
            ModalSequence confirm({ConfirmFile(folder.filePath(QStringLiteral("tile%1").arg(save)))});
            Part<QPushButton>(&dialog, "SaveButton")->click();
            QCOMPARE(confirm.Met, 1u);
            QVERIFY(!Part<QLineEdit>(&dialog, "CssRule")->text().isEmpty());
            QCOMPARE(settled(), shown);
        }
        qInfo("%s: %d x %d", Names[format], shown.width(), shown.height());
    }

    // The PNG it writes carries the Comment of every PNG the program makes,
    // so the program's Paste takes the file back as the same texture.
    void exportedPngPastesBack()
    {
        TProgram program;
        const TTextureInputs exported = MainForm->TextureInputs();
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("tile.png"));
        ModalSequence exportDialog({[&](QWidget* modal) {
            auto* dialog = qobject_cast<TExportDialog*>(modal);
            QVERIFY(dialog);
            QTRY_VERIFY_WITH_TIMEOUT(AllMeasured(*dialog), 60000);
            Part<QRadioButton>(dialog, "PngChoice")->click();
            ModalSequence save({ConfirmFile(file)});
            Part<QPushButton>(dialog, "SaveButton")->click();
            QCOMPARE(save.Met, 1u);
        }});
        MainForm->ExportForWebClick();
        QCOMPARE(exportDialog.Met, 1u);
        const QByteArray written = FileBytes(file);
        QCOMPARE(PictureType(written), QStringLiteral("PNG"));

        MainForm->TextureCommands->CopyImage();
        const QByteArray copied = QApplication::clipboard()->mimeData()->data(PngType);
        const auto commentOf = [](const QByteArray& png) {
            return ReadPngComment([&](std::uint64_t offset, void* into, std::size_t count) {
                if (offset + count > std::uint64_t(png.size()))
                    return false;
                std::memcpy(into, png.constData() + offset, count);
                return true;
            });
        };
        QCOMPARE(commentOf(written), commentOf(copied));

        MainForm->GenerateBtn->click();
        AwaitTexture();
        QVERIFY(MainForm->TextureInputs() != exported);
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(file)});
        QApplication::clipboard()->setMimeData(data);
        MainForm->TextureCommands->Paste();
        AwaitTexture();
        QCOMPARE(MainForm->TextureInputs(), exported);
    }

    // A file that cannot be written says so with the system's reason, and
    // no rule is given for it.
    void unwritableFileSaysWhy()
    {
        TExportDialog dialog(nullptr, Sample(40, 30), SampleInputs(40, 30));
        dialog.show();
        QTRY_VERIFY_WITH_TIMEOUT(AllMeasured(dialog), 60000);
        QTemporaryDir folder;
        BoxSeen box;
        Part<QRadioButton>(&dialog, "PngChoice")->click();
        ModalSequence save({ConfirmFile(folder.filePath(QStringLiteral("missing/tile"))), Answer(box, QMessageBox::Ok)});
        Part<QPushButton>(&dialog, "SaveButton")->click();
        QCOMPARE(save.Met, 2u);
        QCOMPARE(box.Text, QStringLiteral("Cannot create file %1.\nNo such file or directory.")
                               .arg(folder.filePath(QStringLiteral("missing/tile.png"))));
        QCOMPARE(box.Icon, QMessageBox::Critical);
        QVERIFY(Part<QLineEdit>(&dialog, "CssRule")->text().isEmpty());
    }

    // A new quality makes the JPEG anew: a better one is larger.
    void qualityRemakesTheJpeg()
    {
        const TextureBitmap texture = Sample(200, 150);
        TExportDialog dialog(nullptr, texture, SampleInputs(200, 150));
        dialog.show();
        QTRY_VERIFY_WITH_TIMEOUT(dialog.SizeOf(TextureFormat::Jpeg), 60000);
        const auto atNinety = *dialog.SizeOf(TextureFormat::Jpeg);
        Part<QSpinBox>(&dialog, "JpegQuality")->setValue(100);
        QVERIFY(!dialog.SizeOf(TextureFormat::Jpeg));
        QTRY_VERIFY_WITH_TIMEOUT(dialog.SizeOf(TextureFormat::Jpeg), 60000);
        QVERIFY(*dialog.SizeOf(TextureFormat::Jpeg) > atNinety);
        QCOMPARE(ShownBytes(&dialog, "Jpeg"), qulonglong(*dialog.SizeOf(TextureFormat::Jpeg)));
    }

    void budgetMarksTheSmallestThatFits()
    {
        const TextureBitmap texture = Sample(160, 120);
        TExportDialog dialog(nullptr, texture, SampleInputs(160, 120));
        dialog.show();
        QTRY_VERIFY_WITH_TIMEOUT(AllMeasured(dialog), 60000);
        std::vector<qulonglong> sizes;
        for (const char* name : Names)
            sizes.push_back(ShownBytes(&dialog, name));
        auto sorted = sizes;
        std::sort(sorted.begin(), sorted.end());
        Part<QCheckBox>(&dialog, "BudgetCheck")->setChecked(true);
        for (const qulonglong budget : {sorted[0] - 1, sorted[0], sorted[1] + 1, sorted[3], sorted[3] * 2}) {
            Part<QSpinBox>(&dialog, "Budget")->setValue(int(budget));
            // The smallest of those within the budget, found here.
            int expected = -1;
            for (int i = 0; i < 4; ++i)
                if (sizes[i] <= budget && (expected < 0 || sizes[i] < sizes[expected]))
                    expected = i;
            for (int i = 0; i < 4; ++i) {
                auto* size = Part<QLabel>(&dialog, (std::string(Names[i]) + "Size").c_str());
                QCOMPARE(size->text().contains(QStringLiteral("in budget")), i == expected);
                QCOMPARE(size->font().bold(), i == expected);
            }
            if (expected >= 0)
                QVERIFY(Part<QRadioButton>(&dialog, (std::string(Names[expected]) + "Choice").c_str())->isChecked());
            QCOMPARE(Part<QLabel>(&dialog, "BudgetNote")->text().startsWith(QStringLiteral("none fits")), expected < 0);
        }
        // The mark picks its format, but the user may still pick another.
        const int other = sizes[0] == sorted[3] ? 1 : 0;
        Part<QRadioButton>(&dialog, (std::string(Names[other]) + "Choice").c_str())->click();
        QVERIFY(Part<QRadioButton>(&dialog, (std::string(Names[other]) + "Choice").c_str())->isChecked());
    }

    // Closed while a large texture's PNG (the first file) or GIF (the
    // second) is being made, the dialog stops that work before it is gone,
    // and drops what waited behind it: no size comes in afterwards.
    void closingStopsTheWork_data()
    {
        QTest::addColumn<TextureFormat>("making");
        QTest::addColumn<TextureFormat>("before");
        QTest::newRow("png") << TextureFormat::Png << TextureFormat::Png;
        QTest::newRow("gif") << TextureFormat::Gif << TextureFormat::Png;
    }
    void closingStopsTheWork()
    {
        QFETCH(TextureFormat, making);
        QFETCH(TextureFormat, before);
        const TextureBitmap texture = Sample(4000, 4000);
        TExportDialog dialog(nullptr, texture, SampleInputs(4000, 4000));
        dialog.show();
        // The file before it is done, or, for the first, none yet.
        QTRY_VERIFY_WITH_TIMEOUT(dialog.Meter().Fraction() > 0 && !dialog.SizeOf(making) &&
                                     (before == making || dialog.SizeOf(before)),
                                 120000);
        QTRY_VERIFY(Part<QProgressBar>(&dialog, "MeasureProgress")->isVisible());
        dialog.reject();
        QVERIFY(!dialog.Meter().Busy());
        QCOMPARE(dialog.Meter().Cancelled(), 1);
        for (const TextureFormat format : {TextureFormat::Gif, TextureFormat::Webp, TextureFormat::Jpeg})
            QVERIFY(!dialog.SizeOf(format));
        if (making == TextureFormat::Png)
            QVERIFY(!dialog.SizeOf(TextureFormat::Png));
    }

    // Ctrl+E opens it on the first page only.
    void shortcutOnTheFirstPage()
    {
        TProgram program;
        QAction* action = MainForm->ExportForWebAction;
        QCOMPARE(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+E")));
        QVERIFY(MainForm->actions().contains(action));
        bool opened = false;
        {
            ModalHandler look([&](QWidget* modal) {
                opened = qobject_cast<TExportDialog*>(modal) != nullptr;
                QCOMPARE(modal->windowTitle(), QStringLiteral("Export for the Web"));
            });
            QTest::keyClick(MainForm, Qt::Key_E, Qt::ControlModifier);
            QVERIFY(look.Handled);
        }
        QVERIFY(opened);
        MainForm->PageControl1->setCurrentWidget(MainForm->TabSheet3);
        QVERIFY(!action->isEnabled());
        MainForm->PageControl1->setCurrentWidget(MainForm->TabSheet1);
        QVERIFY(action->isEnabled());
    }
};

VELMORA_APP_TEST_MAIN(ExportDialogTest)
#include "ExportDialogTest.moc"
