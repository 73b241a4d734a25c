#include "LongWork.h"

#include <atomic>
#include <exception>
#include <limits>
#include <thread>

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QProgressDialog>
#include <QTimer>

namespace velmora {
namespace {

bool running = false;

// No cancel button, no close box, no Escape: the work cannot be abandoned
// half-way, and while the dialog is up the window takes no input. It shows
// only when told to, never on its own.
class WorkDialog : public QProgressDialog {
public:
    WorkDialog(const QString& label, QWidget* window) : QProgressDialog(label, QString(), 0, 1000, window)
    {
        setWindowTitle("ZEL");
        setCancelButton(nullptr);
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        setWindowModality(Qt::WindowModal);
        setAutoClose(false);
        setAutoReset(false);
        setMinimumDuration(std::numeric_limits<int>::max());
    }

protected:
    void keyPressEvent(QKeyEvent* event) override { event->ignore(); }
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

}  // namespace

bool LongWorkRunning() { return running; }

void RunTextureWork(QWidget* window, const QString& label, std::size_t pixels,
                    const std::function<void(Progress&)>& work)
{
    constexpr std::size_t LongWorkPixels = 1 << 21;
    if (pixels < LongWorkPixels) {
        Progress unobserved;
        work(unobserved);
    } else {
        RunLongWork(window, label, work);
    }
}

void RunLongWork(QWidget* window, const QString& label, const std::function<void(Progress&)>& work)
{
    Progress progress;
    std::exception_ptr failure;
    std::atomic<bool> finished{false};
    running = true;
    std::thread worker([&] {
        try {
            work(progress);
        } catch (...) {
            failure = std::current_exception();
        }
        finished = true;
    });

    WorkDialog dialog(label, window);
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (finished) {
            loop.quit();
            return;
        }
        if (progress.Total() > 0)
            dialog.setValue(static_cast<int>(progress.Fraction() * 1000));
        else
            dialog.setRange(0, 0);  // a format that cannot tell how far it is
    });
    poll.start(40);
    // Work that has ended shows nothing, however late the window gets to it.
    QTimer::singleShot(500, &dialog, [&] {
        if (!finished)
            dialog.show();
    });
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    running = false;
    if (failure)
        std::rethrow_exception(failure);
}

}  // namespace velmora
