// The main window driven through its real controls.
#include <sys/stat.h>

#include <algorithm>

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QWebEngineView>

#include "AppTest.h"
#include "app/browser/ContrastLabel.h"
#include "app/Controls.h"
#include "app/browser/WebBrowser.h"
#include "app/dialogs/ColorDialog.h"
#include "texture/GenerateTexture.h"
#include "texture/Random.h"

using namespace velmora;
using namespace velmora::test;

namespace {

QString WorkingTexture()
{
    return MainForm->TempDir + QStringLiteral("zel_bg.bmp");
}

// The texture that Generate's parameters give at the window's current settings.
TextureBitmap ExpectedTexture(int width, int height, bool smooth, int contrast)
{
    TextureBitmap texture(width, height);
    GenerateTexture(texture, smooth, MainForm->WaveGain, MainForm->RingFreq, ContrastOf(contrast));
    return texture;
}

int LowestIndex(const TextureBitmap& texture)
{
    int lowest = 255;
    for (int row = 0; row < texture.Height(); ++row)
        for (int column = 0; column < texture.Width(); ++column)
            lowest = std::min(lowest, static_cast<int>(texture.Pixel(row, column)));
    return lowest;
}

// Resizes the window so that the preview gets the given size.
void SetPreviewSize(QSize size)
{
    MainForm->resize(MainForm->size() + size - MainForm->PaintBox1->size());
}

}  // namespace

class MainFormTest : public QObject {
    Q_OBJECT

private slots:
    void startState()
    {
        TProgram program;
        QCOMPARE(MainForm->windowTitle(), QStringLiteral("Velmora"));
        QCOMPARE(MainForm->frameGeometry().size(), QSize(550, 400));
        const QPoint offCentre = MainForm->frameGeometry().center() - MainForm->screen()->availableGeometry().center();
        QVERIFY(offCentre.manhattanLength() <= 2);  // halves of odd sizes round
        QCOMPARE(MainForm->PageControl1->currentWidget(), MainForm->TabSheet1);
        QVERIFY(MainForm->SmoothBtn->isChecked());
        QVERIFY(MainForm->TileBtn->isChecked());
        QCOMPARE(MainForm->ContrastBar->value(), 20);
        QCOMPARE(MainForm->TexWidth, 100);
        QCOMPARE(MainForm->TexHeight, 100);
        QCOMPARE(MainForm->Texture().Width(), 100);
        QCOMPARE(MainForm->Texture().Height(), 100);
        QCOMPARE(MainForm->Texture().Palette(), MakeTintPalette(clAqua));

        // The working folder is this run's own, inside the user's temporary
        // folder, and only the user may enter it.
        const QString userTemp = QDir(program.UserTemp.path()).canonicalPath();
        QVERIFY(MainForm->TempDir.endsWith(QLatin1Char('/')));
        QDir parent(MainForm->TempDir);
        QVERIFY(parent.cdUp());
        QCOMPARE(parent.canonicalPath(), userTemp);
        struct stat status {};
        QCOMPARE(stat(QFile::encodeName(MainForm->TempDir).constData(), &status), 0);
        QVERIFY(S_ISDIR(status.st_mode));
        QCOMPARE(status.st_mode & 0777, 0700u);

        QCOMPARE(FileBytes(WorkingTexture()), Bmp8Of(MainForm->Texture()));
        QVERIFY(!QFile::exists(userTemp + QStringLiteral("/zel_bg.bmp")));
        QVERIFY(!QFile::exists(userTemp + QStringLiteral("/zel.htm")));
    }

    void controls_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QString>("hint");
        QTest::newRow("GenerateBtn") << "TabSheet1" << QRect(8, 8, 22, 22) << "Generate";
        QTest::newRow("SaveBtn") << "TabSheet1" << QRect(40, 8, 22, 22) << "Save";
        QTest::newRow("SizeBtn") << "TabSheet1" << QRect(8, 40, 22, 22) << "Size";
        QTest::newRow("ColorBtn") << "TabSheet1" << QRect(40, 40, 22, 22) << "Color";
        QTest::newRow("ContrastBar") << "TabSheet1" << QRect(72, 8, 17, 89) << "Contrast";
        QTest::newRow("SmoothBtn") << "TabSheet1" << QRect(8, 72, 22, 22) << "Smooth";
        QTest::newRow("TileBtn") << "TabSheet1" << QRect(40, 72, 22, 22) << "Tile";
        QTest::newRow("AboutBtn") << "TabSheet1" << QRect(550 - 46, 8, 22, 22) << "About";
        QTest::newRow("ColorFontBtn") << "TabSheet2" << QRect(8, 8, 22, 22) << "Font Color";
        QTest::newRow("SeHTMLBtn") << "TabSheet3" << QRect(8, 8, 22, 22) << "Open HTML";
        QTest::newRow("SelBGBtn") << "TabSheet3" << QRect(40, 8, 22, 22) << "Select Background";
    }

    void controls()
    {
        QFETCH(QString, page);
        QFETCH(QRect, place);
        QFETCH(QString, hint);
        TProgram program;
        auto* sheet = MainForm->findChild<QWidget*>(page);
        auto* control = MainForm->findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(sheet && control);
        QVERIFY(sheet->isAncestorOf(control));
        QCOMPARE(QRect(control->mapTo(sheet, QPoint(0, 0)), control->size()), place);
        // The tooltip names the keys too, or the slider's value.
        QVERIFY2(control->toolTip().startsWith(hint + (control == MainForm->ContrastBar ? ": " : " (")),
                 qPrintable(control->toolTip()));
        QCOMPARE(control->accessibleName(), hint);
        QVERIFY(!control->isHidden());
    }

    void pages()
    {
        TProgram program;
        QTabWidget* pages = MainForm->PageControl1;
        QCOMPARE(pages->count(), 3);
        const QStringList captions{"Generate Texture", "Test Font Color ", "Test With Your HTML"};
        const QList<QWidget*> sheets{MainForm->TabSheet1, MainForm->TabSheet2, MainForm->TabSheet3};
        const QList<QWidget*> fillers{MainForm->PaintBox1, MainForm->Browser, MainForm->TestBrowser->Placeholder};
        const QStringList fillerNames{"PaintBox1", "Browser", "Placeholder"};
        const QList<QList<QWidget*>> buttons{QList<QWidget*>{},
                                             QList<QWidget*>{MainForm->ColorFontBtn, MainForm->ContrastLabel},
                                             QList<QWidget*>{MainForm->SeHTMLBtn, MainForm->SelBGBtn}};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(pages->tabText(i), captions[i]);
            QCOMPARE(pages->widget(i), sheets[i]);
            QCOMPARE(sheets[i]->objectName(), QStringLiteral("TabSheet%1").arg(i + 1));
            pages->setCurrentIndex(i);
            QCOMPARE(fillers[i]->objectName(), fillerNames[i]);
            QVERIFY(fillers[i]->isVisible());
            // The first page's buttons lie over the preview; a browser page
            // lies below its strip of buttons, which cover nothing of it.
            const QRect filler(fillers[i]->mapTo(sheets[i], QPoint(0, 0)), fillers[i]->size());
            const QRect sheet = sheets[i]->rect();
            QCOMPARE(filler.left(), sheet.left());
            QCOMPARE(filler.right(), sheet.right());
            QCOMPARE(filler.bottom(), sheet.bottom());
            QCOMPARE(filler.top() == sheet.top(), i == 0);
            for (QWidget* button : buttons[i])
                QVERIFY(!filler.intersects(QRect(button->mapTo(sheets[i], QPoint(0, 0)), button->size())));
        }
        QVERIFY(qobject_cast<QWebEngineView*>(MainForm->Browser));
        QCOMPARE(MainForm->ContrastBar->orientation(), Qt::Vertical);
        QCOMPARE(MainForm->ContrastBar->minimum(), 10);
        QCOMPARE(MainForm->ContrastBar->maximum(), 50);
        QCOMPARE(MainForm->ContrastBar->pageStep(), 5);
        QCOMPARE(MainForm->ContrastBar->tickPosition(), QSlider::NoTicks);
        QVERIFY(MainForm->ContrastBar->hasTracking());  // a drag reports every position
    }

    void generateDrawsNewParameters()
    {
        TProgram program;
        const QByteArray before = FileBytes(WorkingTexture());
        ProgramRandom().Seed(1);
        MainForm->GenerateBtn->click();
        QCOMPARE(MainForm->WaveGain, TextureParameter(130));
        QCOMPARE(MainForm->RingFreq, TextureParameter(10982));
        QCOMPARE(ProgramRandom().Draw(), 11656);  // 1090 was the third, thrown-away draw
        QCOMPARE(Pixels(MainForm->Texture()), Pixels(ExpectedTexture(100, 100, true, 20)));
        const QByteArray after = FileBytes(WorkingTexture());
        QCOMPARE(after, Bmp8Of(MainForm->Texture()));
        QVERIFY(after != before);
    }

    void colorDialog_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("confirmed") << true;
        QTest::newRow("cancelled") << false;
    }

    void colorDialog()
    {
        QFETCH(bool, confirm);
        TProgram program;
        const QByteArray pixels = Pixels(MainForm->Texture());
        QVERIFY(QFile::remove(WorkingTexture()));  // only a rebuild writes it again
        QColor shownAtStart;
        ModalHandler pick([&](QWidget* modal) {
            auto* dialog = qobject_cast<QColorDialog*>(modal);
            QVERIFY(dialog);
            QVERIFY(dialog->testOption(QColorDialog::DontUseNativeDialog));
            shownAtStart = dialog->currentColor();
            dialog->setCurrentColor(QColor(255, 0, 0));
            const auto button = confirm ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel;
            dialog->findChild<QDialogButtonBox*>()->button(button)->click();
        });
        MainForm->ColorBtn->click();
        QVERIFY(pick.Handled);
        QCOMPARE(shownAtStart, QColor(0, 255, 255));

        const TColor tint = confirm ? 0x000000FF : clAqua;
        QCOMPARE(MainForm->Texture().Palette(), MakeTintPalette(tint));
        QCOMPARE(Pixels(MainForm->Texture()), pixels);  // the tint never touches the indices
        if (confirm)
            QCOMPARE(FileBytes(WorkingTexture()), Bmp8Of(MainForm->Texture()));
        else
            QVERIFY(!QFile::exists(WorkingTexture()));

        // The next showing starts at the tint in force.
        QColor shownNext;
        ModalHandler cancel([&](QWidget* modal) {
            shownNext = qobject_cast<QColorDialog*>(modal)->currentColor();
            modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
        });
        MainForm->ColorBtn->click();
        QCOMPARE(shownNext, QColorOf(tint));
    }

    void roundTripsGiveTheFirstTextureBack_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("Smooth toggled twice") << "SmoothBtn";
        QTest::newRow("slider a page down and up") << "ContrastBar";
    }

    void roundTripsGiveTheFirstTextureBack()
    {
        QFETCH(QString, control);
        TProgram program;
        const QByteArray first = Pixels(MainForm->Texture());
        const auto change = [&](bool there) {
            if (control == QLatin1String("SmoothBtn"))
                MainForm->SmoothBtn->click();
            else
                MainForm->ContrastBar->triggerAction(there ? QSlider::SliderPageStepAdd : QSlider::SliderPageStepSub);
        };
        change(true);
        const bool smooth = MainForm->SmoothBtn->isChecked();
        const int contrast = MainForm->ContrastBar->value();
        QVERIFY(smooth != true || contrast != 20);
        QCOMPARE(Pixels(MainForm->Texture()), Pixels(ExpectedTexture(100, 100, smooth, contrast)));
        QVERIFY(Pixels(MainForm->Texture()) != first);
        QCOMPARE(FileBytes(WorkingTexture()), Bmp8Of(MainForm->Texture()));
        change(false);
        QCOMPARE(Pixels(MainForm->Texture()), first);
        QCOMPARE(FileBytes(WorkingTexture()), Bmp8Of(MainForm->Texture()));
    }

    void sliderRebuildsOnEveryPosition()
    {
        TProgram program;
        // The lowest index is trunc(255 * (1 - contrast)), one value per position.
        const QList<QPair<int, int>> lowestIndexAt{{21, 201}, {22, 198}, {23, 196}, {24, 193}, {25, 191}};
        for (const auto& [position, lowest] : lowestIndexAt) {
            MainForm->ContrastBar->triggerAction(QSlider::SliderSingleStepAdd);
            QCOMPARE(MainForm->ContrastBar->value(), position);
            QCOMPARE(LowestIndex(MainForm->Texture()), lowest);
        }
    }

    void paintedPreview_data()
    {
        QTest::addColumn<bool>("tiled");
        QTest::addColumn<int>("side");
        QTest::newRow("tiled 100") << true << 100;
        QTest::newRow("centred 100") << false << 100;
        QTest::newRow("centred 1000") << false << 1000;
    }

    // The preview shows the texture where the tiles say: every pixel is the
    // texture's pixel of its tile, or the background outside a centred copy.
    void paintedPreview()
    {
        QFETCH(bool, tiled);
        QFETCH(int, side);
        TProgram program;
        SetPreviewSize(QSize(569, 337));
        QCOMPARE(MainForm->PaintBox1->size(), QSize(569, 337));
        if (!tiled)
            MainForm->TileBtn->click();
        QCOMPARE(MainForm->TileBtn->isChecked(), tiled);
        MainForm->TexWidth = side;
        MainForm->TexHeight = side;
        MainForm->RebuildTexture();
        AwaitTexture();

        const QImage shown = MainForm->PaintBox1->grab().toImage();
        const TextureBitmap& texture = MainForm->Texture();
        const QRgb background = MainForm->PaintBox1->palette().color(MainForm->PaintBox1->backgroundRole()).rgb();
        const QPoint origin = tiled ? QPoint(0, 0) : QPoint((569 - side) / 2, (337 - side) / 2);
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const int column = x - origin.x();
                const int row = y - origin.y();
                QRgb expected = background;
                if (tiled) {
                    const PaletteEntry& entry = texture.Palette()[texture.Pixel(row % side, column % side)];
                    expected = qRgb(entry.Red, entry.Green, entry.Blue);
                } else if (column >= 0 && column < side && row >= 0 && row < side) {
                    const PaletteEntry& entry = texture.Palette()[texture.Pixel(row, column)];
                    expected = qRgb(entry.Red, entry.Green, entry.Blue);
                }
                if (shown.pixel(x, y) != expected)
                    QFAIL(qPrintable(QStringLiteral("pixel (%1, %2)").arg(x).arg(y)));
            }
    }

    void rebuildThatCannotWriteShowsTheErrorBox()
    {
        TProgram program;
        // A regular file where the folder should be: no user, root included,
        // can create a file inside it.
        const QString blocked = program.UserTemp.filePath(QStringLiteral("blocked"));
        QFile(blocked).open(QIODevice::WriteOnly);
        const QString workingFolder = MainForm->TempDir;
        MainForm->TempDir = blocked + QLatin1Char('/');

        BoxSeen box;
        ModalHandler confirm(Answer(box, QMessageBox::Ok));
        ProgramRandom().Seed(1);
        MainForm->GenerateBtn->click();
        QVERIFY(confirm.Handled);
        QCOMPARE(box.Caption, QStringLiteral("ZEL"));
        QCOMPARE(box.Text, QStringLiteral("Cannot create file %1/zel_bg.bmp.\nNot a directory.").arg(blocked));
        QCOMPARE(box.Icon, QMessageBox::Critical);
        QCOMPARE(box.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

        // The handler got as far as the write: new parameters, new texture.
        QCOMPARE(MainForm->WaveGain, TextureParameter(130));
        QCOMPARE(Pixels(MainForm->Texture()), Pixels(ExpectedTexture(100, 100, true, 20)));

        // And the program goes on.
        MainForm->TempDir = workingFolder;
        MainForm->GenerateBtn->click();
        QCOMPARE(FileBytes(WorkingTexture()), Bmp8Of(MainForm->Texture()));
    }

    void aboutButtonKeepsToTheRightEdge_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("wider") << 800;
        QTest::newRow("narrower") << 420;
    }

    void aboutButtonKeepsToTheRightEdge()
    {
        QFETCH(int, width);
        TProgram program;
        MainForm->resize(width, 400);
        QVERIFY(MainForm->frameGeometry().width() >= width);
        QCOMPARE(MainForm->AboutBtn->pos(), QPoint(MainForm->frameGeometry().width() - 46, 8));
    }

    void closeLeavesNothingBehind()
    {
        TProgram program;
        const QString folder = MainForm->TempDir;
        QVERIFY(QFile::exists(folder + QStringLiteral("zel.htm")));
        QVERIFY(QFile::exists(WorkingTexture()));
        MainForm->close();
        QVERIFY(!QFileInfo::exists(folder));
        QCOMPARE(QDir(program.UserTemp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
    }
};

VELMORA_APP_TEST_MAIN(MainFormTest)
#include "MainFormTest.moc"
