#pragma once
// What the app's tests share: the application they run in, the program's
// windows over a temporary folder of their own, and a hand on modal dialogs.
#include <functional>
#include <memory>

#include <unistd.h>

#include <QApplication>
#include <QByteArray>
#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/ErrorDisplay.h"
#include "app/Forms.h"
#include "app/Main.h"
#include "export/Bmp.h"
#include "texture/Stream.h"
#include "texture/TextureBitmap.h"

namespace velmora::test {

// Acts on the next modal window once it is up: arm it, then do what opens the
// dialog (whose exec() runs the loop that finds it). A dialog that `act` left
// open (a failed check returns early) is closed, so no test can hang on it.
// Disarmed when it goes out of scope, so a dialog that never came cannot
// catch a later one.
class ModalHandler {
public:
    explicit ModalHandler(std::function<void(QWidget*)> act) : act_(std::move(act))
    {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                poll_.stop();
                Handled = true;
                act_(modal);
                if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && dialog->isVisible())
                    dialog->reject();
            }
        });
        poll_.start(0);
    }
    bool Handled = false;

private:
    std::function<void(QWidget*)> act_;
    QTimer poll_;
};

// The program's three windows, made as the entry makes them, with a folder
// of the test's own standing in for the user's temporary folder. The main
// window is shown, and closed again at the end.
class TProgram {
public:
    TProgram() : savedTemp_(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(UserTemp.path()));
        Forms = std::make_unique<TForms>();
        MainForm->show();
        if (!QTest::qWaitForWindowActive(MainForm))
            qWarning("main window not active");
    }
    ~TProgram()
    {
        MainForm->close();
        Forms.reset();
        qputenv("TMPDIR", savedTemp_);
    }
    QTemporaryDir UserTemp;
    std::unique_ptr<TForms> Forms;

private:
    QByteArray savedTemp_;
};

inline QByteArray FileBytes(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The texture as the working file must hold it: an 8-bit BMP.
inline QByteArray Bmp8Of(const TextureBitmap& texture)
{
    TMemoryStream stream;
    WriteBmp8(texture, stream);
    return QByteArray(reinterpret_cast<const char*>(stream.Data().data()), static_cast<qsizetype>(stream.Data().size()));
}

// The pixel indices, row by row, without the row padding.
inline QByteArray Pixels(const TextureBitmap& texture)
{
    QByteArray pixels;
    for (int row = 0; row < texture.Height(); ++row)
        pixels.append(reinterpret_cast<const char*>(texture.ScanLine(row)), texture.Width());
    return pixels;
}

}  // namespace velmora::test

// The application as the entry makes it; tests are not the app, so only they
// let Chromium run without its sandbox, and only as root, where it refuses.
#define VELMORA_APP_TEST_MAIN(TestClass)                                 \
    int main(int argc, char** argv)                                      \
    {                                                                    \
        if (geteuid() == 0)                                              \
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");                 \
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);      \
        QApplication application(argc, argv);                            \
        QCoreApplication::setApplicationName(velmora::ApplicationTitle); \
        QApplication::setQuitOnLastWindowClosed(false);                  \
        TestClass test;                                                  \
        return QTest::qExec(&test, argc, argv);                          \
    }
