// What only a real desktop shows: the program's windows under an X server
// with a window manager, where popups take the mouse and frames come from
// the window manager.
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <thread>

#include <list>

#include <QAbstractItemView>
#include <QListWidget>
#include <QSlider>
#include <QClipboard>
#include <QMenu>
#include <QCompleter>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QElapsedTimer>
#include <QProcess>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>

#include "AppTest.h"
#include "app/Controls.h"
#include "app/dialogs/LongWork.h"
#include "app/gallery/Gallery.h"
#include "app/gallery/GalleryWindow.h"
#include "app/mainwindow/Commands.h"
#include "app/mainwindow/StatusLine.h"
#include "export/Png.h"

using namespace velmora;
using namespace velmora::test;

namespace {

QToolButton* Button(const QString& name)
{
    return MainForm->findChild<QToolButton*>(name);
}

// A click as the window system delivers it: to the window, where an open
// popup takes it first, and not to the control itself.
void ClickInWindow(QWidget* control)
{
    QWidget* window = control->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      control->mapTo(window, control->rect().center()));
}

// A window's outer frame as the window manager has it now. The widget's own
// frame geometry is a copy taken when the window last moved or resized, which
// can come before the window manager has told the frame's size.
QRect Outer(const QWidget* window)
{
    return window->windowHandle()->frameGeometry();
}

// Where a dialog stands beside the main window, for a failure to show.
QString Placement(const QWidget* dialog)
{
    const auto text = [](const QRect& r) {
        return QStringLiteral("%1x%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
    };
    return QStringLiteral("dialog %1 in frame %2, main window frame %3")
        .arg(text(dialog->geometry()), text(Outer(dialog)), text(Outer(MainForm)));
}

// A window that takes any drop, counting the drag's events over it and
// keeping what the drop brought.
class TDropTarget : public QWidget {
public:
    TDropTarget() { setAcceptDrops(true); }
    int DragEvents = 0;
    QList<QUrl> Urls;
    QByteArray Png;
    QImage Image;
    bool Dropped = false;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        ++DragEvents;
        event->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent* event) override
    {
        ++DragEvents;
        event->acceptProposedAction();
    }
    void dropEvent(QDropEvent* event) override
    {
        Urls = event->mimeData()->urls();
        Png = event->mimeData()->data(QStringLiteral("image/png"));
        Image = qvariant_cast<QImage>(event->mimeData()->imageData());
        Dropped = true;
        event->acceptProposedAction();
    }
};

// A window that starts dragging a file as soon as the mouse is pressed on it.
class TDragSource : public QWidget {
public:
    QString File;

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(File)});
        drag->setMimeData(data);
        drag->exec(Qt::CopyAction | Qt::MoveAction);
    }
};

// Counts the drag events that reach a widget.
class TDragEvents : public QObject {
public:
    int Count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove)
            ++Count;
        return false;
    }
};

// Real pointer input through the X server, on its way while the test goes on.
class TPointer {
public:
    ~TPointer()
    {
        for (QProcess& run : runs_)
            run.waitForFinished();
    }
    void Do(const QStringList& steps)
    {
        runs_.emplace_back();
        runs_.back().start(QStringLiteral("xdotool"), steps);
    }

private:
    std::list<QProcess> runs_;
};

// The rest of a drag by the real mouse, each step once the drag has taken
// the one before: over `window` at `at` once `source` has begun its drag, a
// little further once the target has had a drag event, and the button let go
// after another.
class TDropSteps {
public:
    TDropSteps(TPointer& pointer, QWidget* source, const QString& window, QPoint at, std::function<int()> dragEvents)
    {
        const auto moveTo = [&pointer, window](QPoint p) {
            pointer.Do({"mousemove", "--window", window, QString::number(p.x()), QString::number(p.y())});
        };
        QObject::connect(&timer_, &QTimer::timeout, [=, &pointer, this] {
            if (step_ == 0 && source->findChild<QDrag*>()) {
                moveTo(at);
                ++step_;
            } else if (step_ == 1 && dragEvents() > 0) {
                moveTo(at + QPoint(4, 3));
                ++step_;
            } else if (step_ == 2 && dragEvents() > 1) {
                pointer.Do({"mouseup", "1"});
                ++step_;
            }
        });
        timer_.start(10);
    }

private:
    QTimer timer_;
    int step_ = 0;
};

}  // namespace

class DesktopTest : public QObject {
    Q_OBJECT

private slots:
    // Outside, frame included, the window is 550 x 400 and centred on the
    // desktop, and the About button's left edge stands 46 pixels short of
    // the outer width.
    void mainWindowHasItsOuterSizeCentred()
    {
        TProgram program;
        QTRY_VERIFY(MainForm->size() != Outer(MainForm).size());  // framed by the window manager
        QTRY_COMPARE(Outer(MainForm).size(), QSize(550, 400));
        const QRect desktop = MainForm->screen()->availableGeometry();
        QTRY_COMPARE(Outer(MainForm).topLeft(),
                     desktop.topLeft() + QPoint((desktop.width() - 550) / 2, (desktop.height() - 400) / 2));
        QCOMPARE(MainForm->AboutBtn->x(), 550 - 46);
    }

    void dialogsOpenCentredOverTheMainWindow_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("Size") << "Size";
        QTest::newRow("About") << "About";
        QTest::newRow("error box") << "error box";
        QTest::newRow("Save") << "Save";
    }

    // Frame over frame, at the first showing as at the next.
    void dialogsOpenCentredOverTheMainWindow()
    {
        QFETCH(QString, dialog);
        TProgram program;
        const std::map<QString, std::function<void()>> open{
            {"Size", [] { MainForm->SizeBtn->click(); }},
            {"About", [] { MainForm->AboutBtn->click(); }},
            {"error box", [] { ShowErrorBox(QStringLiteral("Cannot create file x")); }},
            {"Save", [] { MainForm->SaveBtn->click(); }},
        };
        for (int showing = 1; showing <= 2; ++showing) {
            QPoint offCentre(-1000, -1000);
            ModalSequence look({[&](QWidget* modal) {
                const auto apart = [&] { return Outer(modal).center() - Outer(MainForm).center(); };
                // Centres of frames of other parities lie half a pixel apart.
                QTRY_VERIFY2(modal->size() != Outer(modal).size() && apart().manhattanLength() <= 1,
                             qPrintable(Placement(modal)));
                offCentre = apart();
                // Closed as a user closes it, once it has come up and taken
                // the focus: closed while the window manager is still giving
                // it the focus, the focus may come back to the main window
                // without Qt hearing of it.
                QTRY_VERIFY(modal->isActiveWindow());
            }});
            // Opened from the main window, as the user does it.
            QTRY_VERIFY2(QApplication::activeWindow() == MainForm,
                         qPrintable(QStringLiteral("showing %1: the active window is %2")
                                        .arg(showing)
                                        .arg(QApplication::activeWindow() ? "another" : "none")));
            open.at(dialog)();
            QCOMPARE(look.Met, 1u);
            QVERIFY2(offCentre.manhattanLength() <= 1, qPrintable(QStringLiteral("showing %1").arg(showing)));
        }
    }

    void completionListClosesWithItsDialog_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Save") << "SaveBtn";
        QTest::newRow("Select Background") << "SelBGBtn";
        QTest::newRow("Open HTML") << "SeHTMLBtn";
    }

    // Typing a name that begins like listed files shows Qt's completion list;
    // Enter confirms the name as typed, and the list goes with the dialog, so
    // the next click reaches the window.
    void completionListClosesWithItsDialog()
    {
        QFETCH(QString, button);
        TProgram program;
        for (QWidget* sheet : {MainForm->TabSheet1, MainForm->TabSheet2, MainForm->TabSheet3})
            if (sheet->isAncestorOf(Button(button)))
                MainForm->PageControl1->setCurrentWidget(sheet);
        QTemporaryDir folder;
        for (const char* name : {"page.bmp", "page.htm", "pages.bmp", "pages.htm"})
            WriteFile(folder.filePath(QLatin1String(name)), "x");
        const QString typed = folder.filePath(QStringLiteral("pa"));
        QPointer<QWidget> list;
        {
            ModalSequence confirm({[&](QWidget* modal) {
                auto* dialog = qobject_cast<QFileDialog*>(modal);
                Focus(FileNameEdit(dialog));
                FileNameEdit(dialog)->selectAll();
                QTest::keyClicks(FileNameEdit(dialog), typed);
                list = FileNameEdit(dialog)->completer()->popup();
                QTRY_VERIFY(list->isVisible());
                QTest::keyClick(FileNameEdit(dialog), Qt::Key_Return);
                QVERIFY(!dialog->isVisible());
            }});
            Button(button)->click();
            QCOMPARE(confirm.Met, 1u);
        }
        QVERIFY(list);
        QVERIFY(!list->isVisible());
        QCOMPARE(QApplication::activePopupWidget(), nullptr);

        ModalSequence again({Cancel()});
        ClickInWindow(Button(button));
        QCOMPARE(again.Met, 1u);
    }

    // Dragged with the real mouse into another window, the preview gives the
    // texture as a PNG file in the working folder, named after what made it,
    // with the command that makes it as Comment, the PNG itself and the
    // image. Each step of the pointer waits for the drag to have taken the
    // one before.
    void textureDragsOutIntoAnotherWindow()
    {
        TProgram program;
        TDropTarget target;
        target.setWindowTitle(QStringLiteral("Drop here"));
        target.setGeometry(20, 40, 200, 150);
        target.show();
        QVERIFY(QTest::qWaitForWindowExposed(&target));
        QTRY_VERIFY(!Outer(&target).intersects(Outer(MainForm)));
        const QString main = QString::number(MainForm->winId()), over = QString::number(target.winId());
        const QPoint start = MainForm->PaintBox1->mapTo(MainForm, QPoint(300, 200));

        TPointer pointer;
        const TDropSteps steps(pointer, MainForm->PaintBox1, over, QPoint(100, 75), [&] { return target.DragEvents; });
        const auto at = [](QPoint p) { return QStringList{QString::number(p.x()), QString::number(p.y())}; };
        pointer.Do(QStringList{"mousemove", "--window", main} + at(start) + QStringList{"mousedown", "1", "mousemove", "--window", main} +
                   at(start + QPoint(QApplication::startDragDistance() + 5, 0)));
        QTRY_VERIFY_WITH_TIMEOUT(target.Dropped, 60000);

        // Named after the seed of the texture Generate made at the start, and its size.
        QCOMPARE(target.Urls.size(), 1);
        const QString file = target.Urls.front().toLocalFile();
        QVERIFY2(file.startsWith(MainForm->TempDir) &&
                     QRegularExpression(QStringLiteral("^velmora-\\d+-100x100\\.png$"))
                         .match(file.mid(MainForm->TempDir.size()))
                         .hasMatch(),
                 qPrintable(file));
        QCOMPARE(target.Png, FileBytes(file));
        const QImage png = QImage::fromData(target.Png, "PNG");
        QCOMPARE(png.text(QStringLiteral("Comment")), QString::fromStdString(TextureComment(MainForm->TextureInputs())));
        QCOMPARE(png.format(), QImage::Format_Indexed8);
        for (int row = 0; row < png.height(); ++row)
            QVERIFY(QByteArray(reinterpret_cast<const char*>(png.constScanLine(row)), png.width()) ==
                    QByteArray(reinterpret_cast<const char*>(MainForm->Texture().ScanLine(row)), MainForm->Texture().Width()));
        QCOMPARE(target.Image.convertToFormat(QImage::Format_RGB32), png.convertToFormat(QImage::Format_RGB32));
    }

    // A file dropped with the real mouse on the first page makes the texture
    // its Comment describes.
    void fileDropsIn()
    {
        TProgram program;
        const TTextureInputs dropped{0.375f, 0.625f, 60, 40, 33, false, 0x00204080};
        TDragSource source;
        source.File = program.StartFolder.filePath(QStringLiteral("dropped.png"));
        {
            TFileStream file(QFile::encodeName(source.File).toStdString());
            WritePng(MadeDirectly(dropped), file, TextureComment(dropped));
            file.Close();
        }
        source.setGeometry(20, 40, 200, 150);
        source.show();
        QVERIFY(QTest::qWaitForWindowExposed(&source));
        QTRY_VERIFY(!Outer(&source).intersects(Outer(MainForm)));
        TDragEvents page;
        MainForm->TabSheet1->installEventFilter(&page);
        const QString main = QString::number(MainForm->winId());

        TPointer pointer;
        const TDropSteps steps(pointer, &source, main, QPoint(300, 250), [&] { return page.Count; });
        pointer.Do({"mousemove", "--window", QString::number(source.winId()), "100", "75", "mousedown", "1"});
        QTRY_COMPARE_WITH_TIMEOUT(MainForm->Inputs(), dropped, 60000);
        AwaitTexture();
        QVERIFY(Pixels(MainForm->Texture()) == Pixels(MadeDirectly(dropped)));
        QVERIFY(QFileInfo::exists(source.File));  // copied, not moved
    }

    // A progress dialog asks the window manager for the close box alone,
    // and a fixed size leaves nothing to resize or maximise. (Openbox keeps
    // its minimise button whatever a window asks.)
    void progressDialogHasOnlyItsCloseBox()
    {
        QWidget window;
        window.show();
        QByteArray actions, motif;
        std::atomic<bool> looked = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QProgressDialog*>(widget); dialog && dialog->isVisible() && !looked) {
                    const auto property = [&](const char* name) {
                        QProcess xprop;
                        xprop.start("xprop", {"-id", QString::number(dialog->winId()), name});
                        xprop.waitForFinished();
                        return xprop.readAllStandardOutput();
                    };
                    // The window manager has taken the window in once it says what may be done with it.
                    if ((actions = property("_NET_WM_ALLOWED_ACTIONS")).contains("_NET_WM_ACTION_CLOSE")) {
                        motif = property("_MOTIF_WM_HINTS");
                        looked = true;
                    }
                }
        });
        poll.start(20);
        QElapsedTimer clock;
        clock.start();
        RunLongWork(&window, "Working...", [&](Progress&) {
            while (!looked && clock.elapsed() < 60000)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        });
        QVERIFY2(looked, actions.constData());
        QVERIFY2(!actions.contains("MAXIMIZE") && !actions.contains("RESIZE"), actions.constData());
        // Functions: move and close, neither minimise (0x8) nor maximise (0x10).
        const QList<QByteArray> hints = motif.split('=').value(1).trimmed().split(',');
        QVERIFY2(hints.size() == 5 && (hints[1].trimmed().toUInt(nullptr, 16) & 0x18) == 0, motif.constData());
    }
    // By the real keyboard: each command says on the status line what it
    // did, the pages turn from the slider, the menu button lists every
    // command with its keys, and Ctrl+Q ends the program and its files.
    void commandsByRealKeys()
    {
        TProgram program;
        const auto key = [](const char* keys) {
            QProcess run;
            run.start(QStringLiteral("xdotool"), {QStringLiteral("key"), QLatin1String(keys)});
            QVERIFY(run.waitForFinished() && run.exitCode() == 0);
        };
        const auto said = [] { return MainForm->Status->Text(); };
        MainForm->ContrastBar->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(MainForm->ContrastBar->hasFocus());

        const QString saved = program.StartFolder.filePath(QStringLiteral("k.bmp"));
        ModalSequence dialogs({ConfirmFile(saved)});
        key("ctrl+s");
        QTRY_VERIFY_WITH_TIMEOUT(said().startsWith(QStringLiteral("Saved k.bmp (")), 20000);
        QVERIFY(QFileInfo::exists(saved));
        key("ctrl+c");
        QTRY_COMPARE(said(), QStringLiteral("Copied the image (100 \u00D7 100)"));
        const int contrast = MainForm->ContrastBar->value();
        key("Down");
        QTRY_COMPARE(MainForm->TextureInputs().Contrast, contrast + 1);
        key("ctrl+z");
        QTRY_COMPARE(said(), QStringLiteral("Undo: contrast %1").arg(contrast));
        QApplication::clipboard()->setText(QStringLiteral("velmora-render --params 0.5,0.75 --size 64x48"));
        key("ctrl+v");
        QTRY_COMPARE(said(), QStringLiteral("Pasted parameters 0.5, 0.75, size 64 \u00D7 48"));

        QVERIFY(MainForm->ContrastBar->hasFocus());
        key("ctrl+Next");
        QTRY_COMPARE(MainForm->PageControl1->currentWidget(), MainForm->TabSheet2);
        key("ctrl+Prior");
        QTRY_COMPARE(MainForm->PageControl1->currentWidget(), MainForm->TabSheet1);

        TPointer pointer;
        const QPoint menuAt = MainForm->MenuBtn->mapTo(MainForm, MainForm->MenuBtn->rect().center());
        pointer.Do({"mousemove", "--window", QString::number(MainForm->winId()), QString::number(menuAt.x()),
                    QString::number(menuAt.y()), "click", "1"});
        QTRY_VERIFY(MainForm->WindowMenu->isVisible());
        QStringList listed;
        for (const QAction* item : MainForm->WindowMenu->actions())
            listed << item->text() + QLatin1Char('|') + KeysText(*item);
        for (const TCommands::Row& row : MainForm->Commands->KeyTable())
            QVERIFY2(listed.contains(row.Command + QLatin1Char('|') + row.Keys), qPrintable(row.Command));
        key("Escape");
        QTRY_VERIFY(!MainForm->WindowMenu->isVisible());

        const QString working = MainForm->TempDir;
        QVERIFY(QFileInfo::exists(working));
        key("ctrl+q");
        QTRY_VERIFY(!MainForm->isVisible());
        QVERIFY(!QFileInfo::exists(working));
    }
    // Quit by the real keyboard and started again, the window shows the
    // settings it was left with, Undo goes back to the last run's texture,
    // and a favourite marked then comes back by a click in the gallery.
    void keptAcrossRestarts()
    {
        const auto key = [](const char* keys) {
            QProcess run;
            run.start(QStringLiteral("xdotool"), {QStringLiteral("key"), QLatin1String(keys)});
            QVERIFY(run.waitForFinished() && run.exitCode() == 0);
        };
        const TTextureInputs liked{0.25f, 0.5f, 64, 48, 35, false, 0x00C08040};
        const TTextureInputs last{0.75f, 0.125f, 120, 90, 42, true, 0x00204080};
        QTemporaryDir home;
        {
            TProgram program(home.path());
            for (const TTextureInputs& inputs : {liked, last}) {
                ShowTexture(inputs);
                if (inputs == liked) {
                    key("ctrl+d");
                    QTRY_VERIFY(MainForm->Gallery->FavouriteCommand->isChecked());
                }
            }
            key("ctrl+q");
            QTRY_VERIFY(!MainForm->isVisible());
        }
        TProgram program(home.path());
        TTextureInputs shown = MainForm->TextureInputs();
        shown.WaveGain = last.WaveGain, shown.RingFreq = last.RingFreq;
        QCOMPARE(shown, last);
        QCOMPARE(MainForm->ContrastBar->value(), last.Contrast);
        key("ctrl+z");
        QTRY_COMPARE(MainForm->TextureInputs(), last);
        AwaitTexture();
        QCOMPARE(FileBytes(MainForm->TempDir + WorkingTextureName), Bmp8Of(MadeDirectly(last)));

        key("ctrl+l");
        TGalleryWindow* gallery = nullptr;
        QTRY_VERIFY((gallery = MainForm->findChild<TGalleryWindow*>()) && gallery->isActiveWindow());
        QCOMPARE(gallery->Favourites->count(), 1);
        const QPoint at = gallery->Favourites->viewport()->mapTo(gallery, gallery->Favourites->visualItemRect(gallery->Favourites->item(0)).center());
        TPointer pointer;
        pointer.Do({"mousemove", "--window", QString::number(gallery->winId()), QString::number(at.x()), QString::number(at.y()),
                    "click", "1"});
        QTRY_COMPARE(MainForm->TextureInputs(), liked);
        AwaitTexture();
        QCOMPARE(FileBytes(MainForm->TempDir + WorkingTextureName), Bmp8Of(MadeDirectly(liked)));
    }
};

VELMORA_APP_TEST_MAIN(DesktopTest)
#include "DesktopTest.moc"
