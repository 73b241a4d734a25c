// The program entry: the application titled "ZEL", its three windows, the loop.
#include <QApplication>

#include "ErrorDisplay.h"
#include "Forms.h"
#include "Main.h"
#include "Pictures.h"

using namespace velmora;

int main(int argc, char* argv[])
{
    // Qt WebEngine shares its OpenGL contexts with the widgets; it must be
    // told before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication Application(argc, argv);
    // The title: the error boxes carry it as their caption.
    QCoreApplication::setApplicationName(QStringLiteral("ZEL"));
    QApplication::setWindowIcon(ButtonPicture(QStringLiteral("velmora.png")));

    RunHandler([&] {
        TForms forms;
        MainForm->show();
        QApplication::exec();
    });
    return 0;
}
