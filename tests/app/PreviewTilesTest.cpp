// Where the preview draws the texture, tiled and centred.
#include <QTest>

#include "app/mainwindow/PreviewTiles.h"

using namespace velmora;

class PreviewTilesTest : public QObject {
    Q_OBJECT

private slots:
    void tiled_data()
    {
        QTest::addColumn<QSize>("preview");
        QTest::addColumn<QSize>("texture");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        // One more row and column than fit whole: the last are cut off, or lie
        // wholly outside when the size divides exactly.
        QTest::newRow("569 x 337, 100 x 100") << QSize(569, 337) << QSize(100, 100) << 4 << 6;
        QTest::newRow("500 wide, 100 wide") << QSize(500, 337) << QSize(100, 100) << 4 << 6;
        QTest::newRow("texture larger than preview") << QSize(569, 337) << QSize(1000, 1000) << 1 << 1;
        QTest::newRow("smallest texture") << QSize(12, 10) << QSize(5, 5) << 3 << 3;
    }

    void tiled()
    {
        QFETCH(QSize, preview);
        QFETCH(QSize, texture);
        QFETCH(int, rows);
        QFETCH(int, columns);
        const std::vector<QRect> tiles = PreviewTiles(preview, texture, true);
        QCOMPARE(static_cast<int>(tiles.size()), rows * columns);
        // Rows outer, columns inner, from the top-left corner.
        for (int r = 0; r < rows; ++r)
            for (int s = 0; s < columns; ++s)
                QCOMPARE(tiles[r * columns + s], QRect(QPoint(s * texture.width(), r * texture.height()), texture));
    }

    void centred_data()
    {
        QTest::addColumn<QSize>("preview");
        QTest::addColumn<QSize>("texture");
        QTest::addColumn<QPoint>("topLeft");
        QTest::newRow("smaller texture") << QSize(569, 337) << QSize(100, 100) << QPoint(234, 118);
        // Halves round toward zero, so a larger texture shows its middle.
        QTest::newRow("larger texture") << QSize(569, 337) << QSize(1000, 1000) << QPoint(-215, -331);
        QTest::newRow("equal sizes") << QSize(100, 100) << QSize(100, 100) << QPoint(0, 0);
    }

    void centred()
    {
        QFETCH(QSize, preview);
        QFETCH(QSize, texture);
        QFETCH(QPoint, topLeft);
        const std::vector<QRect> tiles = PreviewTiles(preview, texture, false);
        QCOMPARE(static_cast<int>(tiles.size()), 1);
        QCOMPARE(tiles.front(), QRect(topLeft, texture));
    }

    // Whole device pixels for each texture pixel, the nearest to the scale,
    // a half going down.
    void pixelScale_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<int>("scale");
        for (const auto& [ratio, scale] : {std::pair{1.0, 1}, {1.25, 1}, {1.5, 1}, {1.75, 2}, {2.0, 2}, {2.5, 2}, {3.0, 3}, {0.5, 1}})
            QTest::addRow("%g", ratio) << ratio << scale;
    }
    void pixelScale()
    {
        QFETCH(double, ratio);
        QFETCH(int, scale);
        QCOMPARE(PixelScale(ratio), scale);
    }
};

QTEST_APPLESS_MAIN(PreviewTilesTest)
#include "PreviewTilesTest.moc"
