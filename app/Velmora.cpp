// The program entry: the application, its three windows, the loop.
#include <QApplication>

#include "ErrorDisplay.h"
#include "Forms.h"
#include "Main.h"
#include "Pictures.h"
#include "SharedContext.h"
#include "platform/RemovalOnSignal.h"

using namespace velmora;

int main(int argc, char* argv[])
{
    // Interrupted, the program leaves neither an unfinished save nor its
    // working folder behind.
    RemoveRegisteredPathsOnSignals();
    DrawBrowserPagesInSoftware();
    QApplication Application(argc, argv);
    CheckSharedContextDeferred();
    QCoreApplication::setApplicationName(ApplicationTitle);
    QApplication::setWindowIcon(QIcon(Picture(QStringLiteral("velmora.png"))));
    // Wayland shows no window icon of its own: the desktop finds the icon and
    // the name through the installed desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(VELMORA_APP_ID));

    RunHandler([&] {
        TForms forms;
        MainForm->show();
        QApplication::exec();
    });
    return 0;
}
