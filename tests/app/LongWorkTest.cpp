// Long work runs beside the window with a progress dialog; short work shows none.
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTimer>
#include <QToolButton>

#include "AppTest.h"
#include "app/Controls.h"
#include "app/LongWork.h"
#include "texture/GenerateTexture.h"

using namespace velmora;
using namespace velmora::test;

namespace {

QProgressDialog* VisibleProgressDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QProgressDialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// Notes, while the loop runs, the highest value a visible progress dialog showed.
class DialogWatch {
public:
    DialogWatch()
    {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            if (QProgressDialog* dialog = VisibleProgressDialog()) {
                Seen = true;
                WindowModal = dialog->windowModality() == Qt::WindowModal;
                HighestValue = std::max(HighestValue.load(), dialog->value());
            }
            ++Looks;
            Looks.notify_all();
        });
        poll_.start(20);
    }
    // Waits, off the window's thread, until the watch has looked `count` times.
    void WaitForLooks(int count)
    {
        for (int seen; (seen = Looks.load()) < count;)
            Looks.wait(seen);
    }
    bool Seen = false;
    bool WindowModal = false;
    std::atomic<int> HighestValue = 0;
    std::atomic<int> Looks = 0;

private:
    QTimer poll_;
};

}  // namespace

class LongWorkTest : public QObject {
    Q_OBJECT

private slots:
    void dialogShowsAfterHalfASecondAndAdvances()
    {
        QWidget window;
        window.show();
        DialogWatch watch;
        QElapsedTimer clock;
        clock.start();
        // Past the middle, the work waits until the dialog has shown that it
        // got there, however slow the machine; the bound only ends a failure.
        RunLongWork(&window, "Working...", [&](Progress& progress) {
            progress.AddToTotal(100);
            progress.Advance(60);
            while (watch.HighestValue <= 500 && clock.elapsed() < 60000)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            progress.Advance(40);
        });
        QVERIFY(clock.elapsed() >= 500);
        QVERIFY(watch.Seen);
        QVERIFY(watch.WindowModal);
        QVERIFY(watch.HighestValue > 500);
        QVERIFY(!VisibleProgressDialog());
        QVERIFY(!LongWorkRunning());
    }

    // The work ends once the window, running meanwhile, has looked for a
    // dialog twice. The dialog's half second starts after the work has.
    void quickWorkShowsNothing()
    {
        QWidget window;
        window.show();
        DialogWatch watch;
        qint64 worked = 0;
        RunLongWork(&window, "Working...", [&](Progress&) {
            QElapsedTimer clock;
            clock.start();
            watch.WaitForLooks(2);
            worked = clock.elapsed();
        });
        if (worked >= 500)
            QSKIP("the machine held the work up for half a second, when the dialog may rightly show");
        QVERIFY(!watch.Seen);
    }

    void errorsComeBackOnTheWindowsThread()
    {
        QWidget window;
        const auto caller = std::this_thread::get_id();
        try {
            RunLongWork(&window, "Working...", [](Progress&) { throw StreamWriteError(); });
            QFAIL("the error was lost");
        } catch (const StreamWriteError& error) {
            QCOMPARE(std::this_thread::get_id(), caller);
            QCOMPARE(QString(error.what()), QStringLiteral("Stream write error"));
        }
        QVERIFY(!LongWorkRunning());
    }

    void largeRebuildShowsProgressWithTheSameResult()
    {
        TProgram program;
        MainForm->TexWidth = 8000;
        MainForm->TexHeight = 8000;
        DialogWatch watch;
        MainForm->RebuildTexture();
        QVERIFY(watch.Seen);
        TextureBitmap expected(8000, 8000);
        GenerateTexture(expected, true, MainForm->WaveGain, MainForm->RingFreq, ContrastOf(20));
        QVERIFY(Pixels(MainForm->Texture) == Pixels(expected));
        QCOMPARE(QFileInfo(MainForm->TempDir + "zel_bg.bmp").size(), 1078 + 8000LL * 8000);
    }

    // While a large texture is being made, the preview goes on showing the
    // one it replaces, also over what a larger window uncovers.
    void previewShowsTheLastTextureMeanwhile()
    {
        TProgram program;
        const TextureBitmap last = MainForm->Texture;
        const QSize before = MainForm->PaintBox1->size();
        MainForm->TexWidth = 2000;
        MainForm->TexHeight = 2000;
        QImage shown;
        QTimer::singleShot(0, MainForm, [&] {
            QVERIFY(LongWorkRunning());
            MainForm->resize(MainForm->size() + QSize(120, 80));
            QTRY_VERIFY(MainForm->PaintBox1->width() > before.width() && MainForm->PaintBox1->height() > before.height());
            shown = MainForm->PaintBox1->grab().toImage();
        });
        MainForm->RebuildTexture();
        QVERIFY(!shown.isNull());
        int wrong = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const PaletteEntry& entry = last.Palette()[last.Pixel(y % last.Height(), x % last.Width())];
                wrong += shown.pixel(x, y) != qRgb(entry.Red, entry.Green, entry.Blue);
            }
        QCOMPARE(wrong, 0);
    }

    void defaultRebuildShowsNothing()
    {
        TProgram program;
        DialogWatch watch;
        MainForm->GenerateBtn->click();
        QVERIFY(!watch.Seen);
    }
};

VELMORA_APP_TEST_MAIN(LongWorkTest)
#include "LongWorkTest.moc"
