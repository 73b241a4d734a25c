// Pictures at the display's scale: every picture has a drawing for each
// scale the program supports, the windows show the one for theirs pixel for
// pixel, and textures keep one texture pixel per logical pixel, unsmoothed.
// ctest runs it at 100, 150, 200 and 300 % (QT_SCALE_FACTOR).
#include <cmath>

#include <QDirIterator>
#include <QLabel>
#include <QToolButton>

#include "AppTest.h"
#include "app/Pictures.h"
#include "app/TextureImage.h"
#include "app/dialogs/About.h"
#include "app/mainwindow/PreviewTiles.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Device pixels of a logical length, rounded half up as Qt does.
int DevicePixels(int logical, qreal scale)
{
    return static_cast<int>(std::floor(logical * scale + 0.5));
}

QImage Rgba(const QImage& image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Whether the shown image holds the picture's opaque pixels unchanged,
// somewhere: a picture scaled on its way to the screen has none left.
bool ShowsUnscaled(const QImage& shown, const QImage& picture)
{
    const QImage screen = Rgba(shown);
    const QImage drawn = Rgba(picture);
    for (int top = 0; top + drawn.height() <= screen.height(); ++top)
        for (int left = 0; left + drawn.width() <= screen.width(); ++left) {
            bool same = true;
            for (int y = 0; same && y < drawn.height(); ++y)
                for (int x = 0; same && x < drawn.width(); ++x)
                    if (qAlpha(drawn.pixel(x, y)) == 255)
                        same = drawn.pixel(x, y) == screen.pixel(left + x, top + y);
            if (same)
                return true;
        }
    return false;
}

// Each device pixel shows one of the texture pixels it lies over, so no two
// were blended; the texture repeats from the shown area's corner.
void ExpectUnsmoothed(const QImage& shown, const TextureBitmap& texture, qreal scale)
{
    const QImage source = TextureImage(texture).convertToFormat(QImage::Format_RGB32);
    const QImage screen = shown.convertToFormat(QImage::Format_RGB32);
    const auto pixel = [&](int device, int size) { return static_cast<int>(std::floor(device / scale)) % size; };
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x) {
            bool found = false;
            for (int dy : {0, 1})
                for (int dx : {0, 1}) {
                    const int tx = pixel(std::min(x + dx, screen.width() - 1), source.width());
                    const int ty = pixel(std::min(y + dy, screen.height() - 1), source.height());
                    found = found || source.pixel(tx, ty) == screen.pixel(x, y);
                }
            if (!found)
                QFAIL(qPrintable(QStringLiteral("device pixel %1,%2 is a blend").arg(x).arg(y)));
        }
}

const QStringList ButtonPictures{"generate.png", "save.png",     "size.png",     "color.png",    "smooth.png",
                                 "tile.png",     "about.png",    "fontcolor.png", "openhtml.png", "selectbg.png"};

}  // namespace

class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    // Every picture compiled in has its four drawings, and asked for a
    // scale, gives that scale's drawing itself.
    void everyPictureHasADrawingForEachScale()
    {
        QStringList names;
        for (QDirIterator files(QStringLiteral(":/pictures")); files.hasNext();)
            if (const QString name = QFileInfo(files.next()).fileName(); !name.contains(QLatin1Char('@')))
                names << name;
        QCOMPARE(names.size(), 13);
        for (const QString& name : names) {
            const QImage base(QStringLiteral(":/pictures/") + name);
            const bool button = ButtonPictures.contains(name);
            const int side = base.height();
            const QIcon picture = button ? ButtonPicture(name) : Picture(name);
            for (const PictureScale& scale : PictureScales) {
                QString file = QStringLiteral(":/pictures/") + name;
                file.insert(file.lastIndexOf(QLatin1Char('.')), QLatin1String(scale.Suffix));
                QImage drawn(file);
                QVERIFY2(!drawn.isNull(), qPrintable(file));
                QCOMPARE(drawn.size(), QSize(DevicePixels(base.width(), scale.Scale), DevicePixels(side, scale.Scale)));
                const QImage given = picture.pixmap(QSize(side, side), scale.Scale).toImage();
                drawn.setDevicePixelRatio(given.devicePixelRatio());
                QCOMPARE(given.size(), QSize(drawn.height(), drawn.height()));
                // Compared as Qt keeps pixmaps, premultiplied.
                const auto premultiplied = [](const QImage& image) {
                    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
                };
                QCOMPARE(premultiplied(given), premultiplied(drawn.copy(0, 0, drawn.height(), drawn.height())));
            }
        }
    }

    // The buttons and the logo show their drawing for the window's scale
    // unchanged, the preview and the About box's background one texture
    // pixel per logical pixel.
    void windowsShowTheDrawingForTheirScale()
    {
        TProgram program;
        const qreal scale = MainForm->devicePixelRatioF();
        QCOMPARE(scale, qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble());
        const QList<QToolButton*> buttons{MainForm->GenerateBtn, MainForm->SaveBtn,      MainForm->SizeBtn,
                                          MainForm->ColorBtn,    MainForm->SmoothBtn,    MainForm->TileBtn,
                                          MainForm->AboutBtn,    MainForm->ColorFontBtn, MainForm->SeHTMLBtn,
                                          MainForm->SelBGBtn};
        for (int i = 0; i < buttons.size(); ++i) {
            const QImage drawn = ButtonPicture(ButtonPictures[i]).pixmap(QSize(16, 16), scale).toImage();
            QCOMPARE(drawn.width(), DevicePixels(16, scale));
            QVERIFY2(ShowsUnscaled(buttons[i]->grab().toImage(), drawn), qPrintable(ButtonPictures[i]));
        }
        const QImage logo = Picture(QStringLiteral("logo_off.png")).pixmap(QSize(55, 55), scale).toImage();
        QVERIFY(ShowsUnscaled(AboutForm->ImageLogoOff->grab().toImage(), logo));

        // The preview gives each texture pixel whole device pixels.
        ExpectUnsmoothed(MainForm->PaintBox1->grab().toImage(), MainForm->Texture(), PixelScale(scale));
        ModalHandler about([&](QWidget*) {
            QTRY_VERIFY(AboutForm->isVisible());
            ExpectUnsmoothed(AboutForm->Image1->grab().toImage(), AboutForm->AboutTexture, scale);
        });
        MainForm->AboutBtn->click();
        QVERIFY(about.Handled);
    }
};

VELMORA_APP_TEST_MAIN(PicturesTest)
#include "PicturesTest.moc"
