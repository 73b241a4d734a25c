// The preview and the focus ring on a screen at 150 % and 200 %: every
// texture pixel a square of whole device pixels, the ring in whole ones.
#include <QToolButton>

#include "AppTest.h"
#include "app/Controls.h"
#include "app/TextureImage.h"
#include "app/mainwindow/PreviewTiles.h"

using namespace velmora;
using namespace velmora::test;

class ScaledPreviewTest : public QObject {
    Q_OBJECT

private slots:
    // The preview in device pixels is the texture scaled by a whole number,
    // tiled from the corner: no column or row of it wider than the others.
    void textureKeepsItsShape()
    {
        TProgram program;
        const QImage texture = TextureImage(MainForm->Texture()).convertToFormat(QImage::Format_RGB32);
        const double ratio = MainForm->PaintBox1->devicePixelRatioF();
        const int scale = PixelScale(ratio);
        const QImage shown = MainForm->PaintBox1->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.width(), qRound(MainForm->PaintBox1->width() * ratio));
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) != texture.pixel(x / scale % texture.width(), y / scale % texture.height()))
                    QFAIL(qPrintable(QStringLiteral("device pixel %1, %2 at %3").arg(x).arg(y).arg(ratio)));
    }

    // The ring is black outside white, in bands of whole device pixels.
    void focusRingInWholePixels()
    {
        TProgram program;
        MainForm->GenerateBtn->setFocus(Qt::TabFocusReason);
        QTest::keyClick(MainForm->GenerateBtn, Qt::Key_Shift);
        QWidget* ring = nullptr;
        QTRY_VERIFY((ring = MainForm->findChild<QWidget*>(QStringLiteral("FocusRing"))) && ring->isVisible());
        const QImage shown = ring->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int band = std::max(1, static_cast<int>(ring->devicePixelRatioF()));
        const int middle = shown.height() / 2;
        for (int x = 0; x < 4 * band; ++x)
            QCOMPARE(QColor(shown.pixel(x, middle)), x < 2 * band ? QColor(Qt::black) : QColor(Qt::white));
    }
};

VELMORA_APP_TEST_MAIN(ScaledPreviewTest)
#include "ScaledPreviewTest.moc"
