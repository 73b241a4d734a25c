// The rebuild that runs for every change of the texture, and for every
// position of the contrast slider while it is dragged: generate, paint the
// preview, write the working file; and Undo and Redo between two large
// textures, timed until the one stepped to is on show. Runs on the offscreen
// platform.
#include <chrono>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "app/Controls.h"
#include "app/Forms.h"
#include "app/history/TextureCommands.h"
#include "app/history/TextureHistory.h"
#include "app/mainwindow/Main.h"
#include "texture/GenerateTexture.h"

using namespace velmora;

namespace {

void Rebuild(benchmark::State& state)
{
    for (auto _ : state)
        MainForm->RebuildTexture();
}
BENCHMARK(Rebuild)->Unit(benchmark::kMicrosecond);

// The parts of it, for comparison.
void GenerateOnly(benchmark::State& state)
{
    TextureBitmap texture(100, 100);
    for (auto _ : state)
        GenerateTexture(texture, true, MainForm->WaveGain, MainForm->RingFreq, ContrastOf(20));
}
BENCHMARK(GenerateOnly)->Unit(benchmark::kMicrosecond);

void PaintOnly(benchmark::State& state)
{
    for (auto _ : state)
        MainForm->PaintBox1->repaint();
}
BENCHMARK(PaintOnly)->Unit(benchmark::kMicrosecond);

// Runs the window's events until the texture and its files are those last asked for.
void AwaitSettled()
{
    while (!MainForm->TextureSettled())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Undo from the newer of two textures of the side given, Redo back, and so
// on: each timed until the step's texture is on show, its files written
// afterwards, untimed.
void UndoRedo(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    TTextureHistory& history = *MainForm->TextureCommands->History;
    static std::size_t newer = 0;  // the newer step's place in the history
    if (MainForm->TexWidth != side) {
        MainForm->TexWidth = side;
        MainForm->TexHeight = side;
        MainForm->RebuildTexture();
        AwaitSettled();
        MainForm->GenerateBtnClick();
        AwaitSettled();
        newer = history.Steps().Cursor();
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (history.Steps().Cursor() == newer)
            history.Undo();
        else
            history.Redo();
        const TTextureInputs target = history.Steps().Current();
        while (MainForm->TextureInputs() != target)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        AwaitSettled();
    }
}
BENCHMARK(UndoRedo)->Arg(4000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (geteuid() == 0)  // Chromium refuses its sandbox as root; this is no app run
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The user's settings and history stay untouched.
    QTemporaryDir home;
    for (const char* folder : {"XDG_CONFIG_HOME", "XDG_STATE_HOME"})
        qputenv(folder, QFile::encodeName(home.filePath(QLatin1String(folder))));
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    TForms forms;
    MainForm->show();
    if (!QTest::qWaitForWindowExposed(MainForm))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    MainForm->close();
    return 0;
}
