#pragma once
// What the app's tests share: the application they run in, the program's
// windows over a temporary folder of their own, and a hand on modal dialogs.
#include <functional>
#include <memory>
#include <vector>

#include <unistd.h>

#include <QApplication>
#include <QByteArray>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/ErrorDisplay.h"
#include "app/Forms.h"
#include "app/browser/BrowserEngine.h"
#include "app/browser/SharedContext.h"
#include "app/history/TextureCommands.h"
#include "app/history/TextureHistory.h"
#include "app/mainwindow/Main.h"
#include "command/TextureCommand.h"
#include "export/Bmp.h"
#include "platform/Stream.h"
#include "texture/GenerateTexture.h"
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

// Acts on the modal windows that come up one after another, one act each, in
// order. A modal window beyond the acts is counted and closed, as is every
// dialog an act leaves open, so no test can hang on one.
class ModalSequence {
public:
    using Act = std::function<void(QWidget*)>;
    // Progress shows only when the work takes long, as it may on a slow or
    // busy machine: a sequence that is not about it lets it be.
    enum Progress { ActOnProgress, LetProgressBe };
    explicit ModalSequence(std::vector<Act> acts = {}, Progress progress = ActOnProgress)
        : acts_(std::move(acts)), letProgressBe_(progress == LetProgressBe)
    {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == current_)  // none, or the one an act is busy with
                return;
            if (letProgressBe_ && qobject_cast<QProgressDialog*>(modal))
                return;
            current_ = modal;
            const std::size_t act = Met++;
            if (act < acts_.size())
                acts_[act](modal);
            if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && dialog->isVisible())
                dialog->reject();
            current_ = nullptr;
        });
        poll_.start(5);
    }
    std::size_t Met = 0;  // modal windows that came up

private:
    std::vector<Act> acts_;
    bool letProgressBe_;
    QPointer<QWidget> current_;
    QTimer poll_;
};

// Gives the control the focus, as a click in it would, and waits until it
// has it: a window that has just come up is not yet active, and the platform
// may still be handing the activation to the window that was active before.
inline void Focus(QWidget* control)
{
    control->window()->activateWindow();
    control->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(control->hasFocus());
}

// Picks the entry of a file dialog's type list, counted from 1, from the
// keyboard as a user does: the list has the focus, and every step is a choice.
inline void PickFileType(QFileDialog* dialog, int entry)
{
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    QVERIFY(types);
    Focus(types);
    QTest::keyClick(types, Qt::Key_Home);
    for (int i = 1; i < entry; ++i)
        QTest::keyClick(types, Qt::Key_Down);
    QCOMPARE(types->currentIndex(), entry - 1);
}

inline QLineEdit* FileNameEdit(QFileDialog* dialog)
{
    return dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

// Enters a name in a file dialog's name field as a user pastes it: the field
// has the focus, and the name replaces what the dialog offered. Typed key by
// key, it would open the completion list at every prefix on the way.
inline void EnterFileName(QFileDialog* dialog, const QString& name)
{
    QLineEdit* edit = FileNameEdit(dialog);
    Focus(edit);
    edit->setText(name);
    QCOMPARE(edit->text(), name);
}

// Confirms a file dialog: the name typed first, then the file type picked
// (0 leaves the type offered), then Save or Open.
inline ModalSequence::Act ConfirmFile(const QString& name, int entry = 0)
{
    return [name, entry](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        EnterFileName(dialog, name);
        if (entry > 0)
            PickFileType(dialog, entry);
        const auto accept = dialog->acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save : QDialogButtonBox::Open;
        dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(accept)->click();
    };
}

inline ModalSequence::Act Cancel()
{
    return [](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); };
}

// A message box as it came up.
struct BoxSeen {
    QString Caption;
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons Buttons;
};

// Notes the message box and answers it with the given button.
inline ModalSequence::Act Answer(BoxSeen& seen, QMessageBox::StandardButton button)
{
    return [&seen, button](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        seen = {box->windowTitle(), box->text(), box->icon(), box->standardButtons()};
        box->button(button)->click();
    };
}

// The program's three windows, made as the entry makes them, with folders
// of the test's own standing in for the user's temporary folder and for the
// folder the program was started in, where the file dialogs first open. The
// main window is shown, and closed again at the end.
class TProgram {
public:
    // Each program starts as the user's first, with no settings and no
    // history, unless given the home of an earlier one.
    explicit TProgram(const QString& home = {}) : savedTemp_(qgetenv("TMPDIR")), savedStart_(QDir::currentPath())
    {
        qputenv("TMPDIR", QFile::encodeName(UserTemp.path()));
        UseHome(home.isEmpty() ? UserHome.path() : home);
        QDir::setCurrent(StartFolder.path());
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
        QDir::setCurrent(savedStart_);
    }
    // The desktop's folders for settings and data under `home`.
    static void UseHome(const QString& home)
    {
        for (const char* folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
            qputenv(folder, QFile::encodeName(home + QLatin1Char('/') + QLatin1String(folder)));
    }

    QTemporaryDir UserTemp;
    QTemporaryDir UserHome;
    QTemporaryDir StartFolder;
    std::unique_ptr<TForms> Forms;

private:
    QByteArray savedTemp_;
    QString savedStart_;
};

// Waits until the texture last asked for is on show and its files are
// written: a large one is made beside the window.
inline void AwaitTexture()
{
    QTRY_VERIFY_WITH_TIMEOUT(MainForm->TextureSettled(), 120000);
}

// The texture of these inputs on show, as a change of the controls makes it.
inline void ShowTexture(const TTextureInputs& inputs)
{
    MainForm->ShowInputs(inputs);
    MainForm->RebuildTexture();
    AwaitTexture();
}

inline void WriteFile(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

inline QByteArray FileBytes(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The kind of picture file by its first bytes: "BMP 24", "BMP 8", "JPEG",
// "GIF", "PNG", "WebP", or "other".
inline QString PictureType(const QByteArray& bytes)
{
    if (bytes.startsWith("\x89PNG\r\n\x1A\n"))
        return QStringLiteral("PNG");
    if (bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return QStringLiteral("WebP");
    if (bytes.startsWith("BM") && bytes.size() > 28 && (bytes[28] == 24 || bytes[28] == 8))
        return bytes[28] == 24 ? QStringLiteral("BMP 24") : QStringLiteral("BMP 8");
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return QStringLiteral("JPEG");
    if (bytes.startsWith("GIF89a") || bytes.startsWith("GIF87a"))
        return QStringLiteral("GIF");
    return QStringLiteral("other");
}

// What Pillow, a decoder of its own, reads of a picture file, all of it:
// its format and size ("PNG 100x100"), or why it could not.
inline QString DecodedByPillow(const QString& file)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys\nfrom PIL import Image\nimage = Image.open(sys.argv[1])\nimage.load()\n"
                                 "print(image.format, '%dx%d' % image.size)"),
                  file});
    python.waitForFinished(60000);
    return QString::fromUtf8(python.readAllStandardOutput() + python.readAllStandardError()).trimmed();
}

// The texture as the working file must hold it: an 8-bit BMP.
inline QByteArray Bmp8Of(const TextureBitmap& texture)
{
    TMemoryStream stream;
    WriteBmp8(texture, stream);
    return QByteArray(reinterpret_cast<const char*>(stream.Data().data()), static_cast<qsizetype>(stream.Data().size()));
}

// The texture of the inputs, made straight by the generator.
inline TextureBitmap MadeDirectly(const TTextureInputs& inputs)
{
    TextureBitmap texture(inputs.Width, inputs.Height);
    texture.SetPalette(MakeTintPalette(inputs.Color));
    GenerateTexture(texture, inputs.Smooth, inputs.WaveGain, inputs.RingFreq, ContrastOf(inputs.Contrast));
    return texture;
}

// The pixel indices, row by row, without the row padding.
inline QByteArray Pixels(const TextureBitmap& texture)
{
    QByteArray pixels;
    for (int row = 0; row < texture.Height(); ++row)
        pixels.append(reinterpret_cast<const char*>(texture.ScanLine(row)), texture.Width());
    return pixels;
}

// The history of the main window's textures.
inline TTextureHistory& History() { return *MainForm->TextureCommands->History; }

// The steps as commands, one a line, the current one marked, for failures to show.
inline QString StepsText()
{
    QString text;
    const THistorySteps& steps = History().Steps();
    for (std::size_t k = 0; k < steps.Steps().size(); ++k)
        text += QString::fromStdString((k == steps.Cursor() ? "> " : "  ") + TextureComment(steps.Steps()[k]) + "\n");
    return text;
}

}  // namespace velmora::test

namespace velmora {
// How QCOMPARE shows inputs: as the command that makes their texture.
inline char* toString(const TTextureInputs& inputs) { return qstrdup(TextureComment(inputs).c_str()); }
}  // namespace velmora

// The application as the entry makes it; tests are not the app, so only they
// let Chromium run without its sandbox, and only as root, where it refuses.
#define VELMORA_APP_TEST_MAIN(TestClass)                                 \
    int main(int argc, char** argv)                                      \
    {                                                                    \
        if (geteuid() == 0)                                              \
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");                 \
        /* the user's settings, history and Trash stay untouched */     \
        QTemporaryDir configHome, dataHome, stateHome;                   \
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome.path())); \
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));    \
        qputenv("XDG_STATE_HOME", QFile::encodeName(stateHome.path()));  \
        velmora::PrepareBrowserEngine();                                 \
        QApplication application(argc, argv);                            \
        velmora::CheckSharedContextDeferred();                           \
        QCoreApplication::setApplicationName(velmora::ApplicationTitle); \
        QApplication::setQuitOnLastWindowClosed(false);                  \
        TestClass test;                                                  \
        return QTest::qExec(&test, argc, argv);                          \
    }
