// The program entry: the application, its three windows, the loop.
#include <cstdio>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTranslator>

#include "CommandLine.h"
#include "ErrorDisplay.h"
#include "Forms.h"
#include "Pictures.h"
#include "SingleInstance.h"
#include "Translations.h"
#include "app/browser/BrowserEngine.h"
#include "app/browser/SharedContext.h"
#include "app/mainwindow/Main.h"
#include "platform/RemovalOnSignal.h"

using namespace velmora;

int main(int argc, char* argv[])
{
    // Answered before the application object, which needs a display.
    const CommandLine line = ReadCommandLine(argc, argv);
    switch (line.What) {
    case CommandLine::Request::Help: {
        const std::unique_ptr<QTranslator> translation = ProgramTranslation();
        std::fputs(WindowHelp([&](const char* sentence) {
                       const QString translated = translation ? translation->translate("CommandLine", sentence) : QString();
                       return translated.isEmpty() ? std::string(sentence) : translated.toStdString();
                   }).c_str(),
                   stdout);
        return 0;
    }
    case CommandLine::Request::Version:
        std::printf("velmora %s\n", VELMORA_VERSION);
        return 0;
    case CommandLine::Request::Refuse:
        std::fprintf(stderr, "velmora: %s\n%s\n", line.Problem.c_str(), WindowUsage);
        return 2;
    case CommandLine::Request::Run:
        break;
    }
    // Interrupted, the program leaves neither an unfinished save nor its
    // working folder behind.
    RemoveRegisteredPathsOnSignals();
    PrepareBrowserEngine();
    QApplication Application(argc, argv);
    InstallTranslations(Application);
    CheckSharedContextDeferred();
    QCoreApplication::setApplicationName(ApplicationTitle);
    QApplication::setWindowIcon(Picture(QStringLiteral("velmora.png")));
    // Wayland shows no window icon of its own: the desktop finds the icon and
    // the name through the installed desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(VELMORA_APP_ID));

    // Files for a window of the user's that is running already go to it.
    QStringList files;
    for (const std::string& file : line.Files)
        files << QFileInfo(QFile::decodeName(file.c_str())).absoluteFilePath();
    if (!files.isEmpty() && TSingleInstance::HandOver(files))
        return 0;

    RunHandler([&] {
        TForms forms;
        TSingleInstance instance;
        QObject::connect(&instance, &TSingleInstance::FilesArrived, MainForm, [](const QStringList& arrived) {
            MainForm->OpenFiles(arrived);
            MainForm->raise();
            MainForm->activateWindow();
        });
        instance.Listen();
        MainForm->show();
        if (!files.isEmpty())
            QMetaObject::invokeMethod(MainForm, [&files] { MainForm->OpenFiles(files); }, Qt::QueuedConnection);
        QApplication::exec();
    });
    return 0;
}
