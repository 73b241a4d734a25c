// The texture through the clipboard, drag and drop and the preview's menu:
// copied as a PNG that Qt's own decoder reads back, as a command that the
// renderer runs to the same pixels; pasted and dropped as a command, a
// renderer's PNG or a file; everything else refused with the error box and
// nothing changed.
#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QDrag>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSlider>
#include <QToolButton>

#include "AppTest.h"
#include "app/Controls.h"
#include "app/history/ParametersDialog.h"
#include "app/history/TextureTransfer.h"
#include "app/mainwindow/Commands.h"
#include "command/ShellWords.h"
#include "platform/WorkingFolder.h"

using namespace velmora;
using namespace velmora::test;

namespace {

void Press(const QKeySequence& keys)
{
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : MainForm;
    QTest::keySequence(target, keys);
}

QClipboard* Clipboard() { return QApplication::clipboard(); }

// A PNG as Qt's decoder (libpng underneath) reads it.
struct DecodedPng {
    QByteArray Indices;
    QList<QRgb> Palette;
    QString Comment;
};

DecodedPng Decode(const QByteArray& png)
{
    const QImage image = QImage::fromData(png, "PNG");
    DecodedPng decoded;
    if (image.format() != QImage::Format_Indexed8)
        return decoded;
    for (int row = 0; row < image.height(); ++row)
        decoded.Indices.append(reinterpret_cast<const char*>(image.constScanLine(row)), image.width());
    decoded.Palette = image.colorTable();
    decoded.Comment = image.text(QStringLiteral("Comment"));
    return decoded;
}

QList<QRgb> PaletteOf(const TextureBitmap& texture)
{
    QList<QRgb> palette;
    for (const PaletteEntry& entry : texture.Palette())
        palette.append(qRgb(entry.Red, entry.Green, entry.Blue));
    return palette;
}

// Runs velmora-render with the words of the command line in `folder`.
bool Render(const QString& command, const QString& folder)
{
    std::vector<std::string> words = ShellWords(command.toStdString());
    QStringList arguments;
    for (std::size_t k = 1; k < words.size(); ++k)
        arguments << QString::fromStdString(words[k]);
    QProcess render;
    render.setWorkingDirectory(folder);
    render.start(QStringLiteral(VELMORA_RENDER), arguments);
    return render.waitForFinished(120000) && render.exitStatus() == QProcess::NormalExit && render.exitCode() == 0;
}

// The inputs of a texture unlike the first one in every respect.
const TTextureInputs Other{0.5f, 0.75f, 64, 48, 44, false, 0x00996633};
const QString OtherCommand =
    QStringLiteral("velmora-render --size 64x48 --params 0.5,0.75 --contrast 44 --color 336699 --no-smooth");

// The window's whole state as far as a refused paste could touch it.
struct State {
    TTextureInputs Inputs, Shown;
    std::vector<TTextureInputs> Steps;
    QByteArray Pixels, WorkingFile;
    bool operator==(const State&) const = default;
};

State Now()
{
    return {MainForm->Inputs(), MainForm->TextureInputs(), History().Steps().Steps(), Pixels(MainForm->Texture()),
            FileBytes(MainForm->TempDir + WorkingTextureName)};
}

}  // namespace

class TransferTest : public QObject {
    Q_OBJECT

private slots:
    // Ctrl+C puts the texture's PNG, with the command as its Comment, and
    // the image itself on the clipboard; pasted back later, it makes that
    // texture again as one step.
    void copyImageAndPasteItBack()
    {
        TProgram program;
        Focus(MainForm->GenerateBtn);
        QApplication::clipboard()->setText(OtherCommand);
        Press(QKeySequence(QStringLiteral("Ctrl+V")));
        const TTextureInputs copied = MainForm->Inputs();
        QCOMPARE(copied, Other);
        Press(QKeySequence(QStringLiteral("Ctrl+C")));

        const QMimeData* data = Clipboard()->mimeData();
        QVERIFY(data && data->hasFormat(QStringLiteral("image/png")) && data->hasImage());
        const DecodedPng png = Decode(data->data(QStringLiteral("image/png")));
        QCOMPARE(png.Indices, Pixels(MainForm->Texture()));
        QCOMPARE(png.Palette, PaletteOf(MainForm->Texture()));
        QCOMPARE(png.Comment, OtherCommand);
        // Qt's image: full size, every pixel in its tinted colour.
        const QImage image = Clipboard()->image().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(image.size(), QSize(64, 48));
        const QList<QRgb> palette = PaletteOf(MainForm->Texture());
        for (int row = 0; row < 48; ++row)
            for (int column = 0; column < 64; ++column)
                QCOMPARE(image.pixel(column, row), palette[MainForm->Texture().Pixel(row, column)] | 0xFF000000u);

        MainForm->GenerateBtn->click();
        MainForm->ContrastBar->setValue(12);
        const std::size_t steps = History().Steps().Steps().size();
        Press(QKeySequence(QStringLiteral("Ctrl+V")));
        QCOMPARE(MainForm->Inputs(), copied);
        QCOMPARE(History().Steps().Steps().size(), steps + 1);
        AwaitTexture();
        QCOMPARE(Pixels(MainForm->Texture()), png.Indices);
    }

    void copiedCommandMakesTheSameTexture_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("as started") << QString();
        QTest::newRow("every input changed") << OtherCommand;
        QTest::newRow("extremes") << QStringLiteral(
            "velmora-render --size 5x301 --params 3.05185094e-05,1.00003052 --contrast 10 --color 000001");
        QTest::newRow("seeded") << QStringLiteral("velmora-render --seed 4242 --contrast 50 --color FFFFFF");
    }

    // Ctrl+Shift+C copies the renderer's own command with an output name;
    // run, it writes the texture's indices and palette. Pasted back, it makes
    // the same texture in the window.
    void copiedCommandMakesTheSameTexture()
    {
        QFETCH(QString, command);
        TProgram program;
        Focus(MainForm->GenerateBtn);
        if (!command.isEmpty()) {
            Clipboard()->setText(command);
            Press(QKeySequence(QStringLiteral("Ctrl+V")));
        }
        const TTextureInputs copied = MainForm->Inputs();
        Press(QKeySequence(QStringLiteral("Ctrl+Shift+C")));
        const QString copiedCommand = Clipboard()->text();
        QCOMPARE(copiedCommand, QString::fromStdString(TextureComment(copied)) + " -o texture.png");

        QTemporaryDir folder;
        QVERIFY(Render(copiedCommand, folder.path()));
        const DecodedPng rendered = Decode(FileBytes(folder.filePath(QStringLiteral("texture.png"))));
        QCOMPARE(rendered.Indices, Pixels(MainForm->Texture()));
        QCOMPARE(rendered.Palette, PaletteOf(MainForm->Texture()));

        MainForm->GenerateBtn->click();
        Press(QKeySequence(QStringLiteral("Ctrl+V")));
        QCOMPARE(MainForm->Inputs(), copied);
    }

    // A renderer's PNG, as the clipboard's picture or as a file in a list,
    // makes its texture; its other options (the output, the form) play no part.
    void pasteRenderersPng_data()
    {
        QTest::addColumn<QString>("as");
        QTest::newRow("picture") << "picture";
        QTest::newRow("file list") << "file list";
        QTest::newRow("dropped file") << "dropped file";
        QTest::newRow("dropped picture") << "dropped picture";
    }

    void pasteRenderersPng()
    {
        QFETCH(QString, as);
        TProgram program;
        QTemporaryDir folder;
        QVERIFY(Render(QStringLiteral("velmora-render --seed 77 --size 90x33 --color 102030 -o 'made by it.png' --format png"),
                       folder.path()));
        const QString file = folder.filePath(QStringLiteral("made by it.png"));
        auto* data = new QMimeData;
        if (as.endsWith("picture"))
            data->setData(QStringLiteral("image/png"), FileBytes(file));
        else
            data->setUrls({QUrl::fromLocalFile(file)});
        // A file manager offers the path as text too.
        data->setText(file);
        const std::size_t steps = History().Steps().Steps().size();
        if (as.startsWith("dropped")) {
            // Qt hands a drop to the widget that took the drag's entry.
            QDragEnterEvent enter(QPoint(200, 200), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(MainForm->PaintBox1, &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent drop(QPointF(200, 200), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(MainForm->PaintBox1, &drop);
            QVERIFY(drop.isAccepted());
            QCOMPARE(drop.dropAction(), Qt::CopyAction);
            delete data;
            QTRY_COMPARE(MainForm->Inputs().Width, 90);
        } else {
            Clipboard()->setMimeData(data);
            Focus(MainForm->ContrastBar);
            Press(QKeySequence(QStringLiteral("Ctrl+V")));
        }
        AwaitTexture();
        QCOMPARE(History().Steps().Steps().size(), steps + 1);
        const DecodedPng rendered = Decode(FileBytes(file));
        QCOMPARE(Pixels(MainForm->Texture()), rendered.Indices);
        QCOMPARE(PaletteOf(MainForm->Texture()), rendered.Palette);
    }

    // Anything else changes nothing, and the error box says what was
    // expected. A file is refused from its first bytes, however large.
    void refusedChangesNothing()
    {
        TProgram program;
        QTemporaryDir folder;
        QVERIFY(Render(QStringLiteral("velmora-render --seed 5 -o whole.png"), folder.path()));
        const QByteArray whole = FileBytes(folder.filePath(QStringLiteral("whole.png")));
        const QByteArray truncated = whole.left(whole.indexOf("tEXt") + 30);
        WriteFile(folder.filePath(QStringLiteral("truncated.png")), truncated);
        QFile large(folder.filePath(QStringLiteral("large.bin")));
        QVERIFY(large.open(QIODevice::WriteOnly) && large.resize(50 << 20));
        large.close();
        QBuffer plainPng;
        plainPng.open(QIODevice::WriteOnly);
        QVERIFY(QImage(8, 8, QImage::Format_RGB32).save(&plainPng, "PNG"));
        const QString unreadable = folder.filePath(QStringLiteral("unreadable.png"));
        WriteFile(unreadable, whole);
        QFile::setPermissions(unreadable, QFileDevice::Permissions());

        const auto text = [](const QString& text) {
            auto* data = new QMimeData;
            data->setText(text);
            return data;
        };
        const auto png = [](const QByteArray& bytes) {
            auto* data = new QMimeData;
            data->setData(QStringLiteral("image/png"), bytes);
            return data;
        };
        const auto files = [](const QList<QUrl>& urls) {
            auto* data = new QMimeData;
            data->setUrls(urls);
            return data;
        };
        const auto file = [&](const char* name) { return QUrl::fromLocalFile(folder.filePath(QLatin1String(name))); };
        auto* image = new QMimeData;
        image->setImageData(QImage(8, 8, QImage::Format_RGB32));

        const struct {
            const char* Name;
            QMimeData* Data;
            QString Says;
        } cases[] = {
            {"empty", new QMimeData, "No text, PNG or file list was given"},
            {"blank text", text(" \n\t"), "No text, PNG or file list was given"},
            {"rubbish", text("Dear diary, it's raining."), "The text is not a velmora-render command line"},
            {"a path as text", text(folder.filePath("whole.png")), "The text is not a velmora-render command line"},
            {"a command that names no texture", text("velmora-render --size 64x64 -o a.png"), "names no texture"},
            {"a command out of range", text("velmora-render --params 1,2 --contrast 60"), "out of range, expected 10..50"},
            {"a picture of Qt's", image, "No text, PNG or file list was given"},
            {"a PNG without a comment", png(plainPng.data()), "The picture is not a PNG written by Velmora: it has no Comment"},
            {"a truncated PNG", png(truncated), "The picture is not a PNG written by Velmora: it ends before its image data"},
            {"no PNG", png("GIF89a"), "it is not a PNG file"},
            {"a truncated PNG file", files({file("truncated.png")}), "truncated.png is not a PNG written by Velmora: it ends"},
            {"50 MB of no image", files({file("large.bin")}), "large.bin is not a PNG written by Velmora: it is not a PNG file"},
            {"a missing file", files({file("missing.png")}), "missing.png: there is no such file"},
            {"a folder", files({QUrl::fromLocalFile(folder.path())}), ": it is a folder"},
            {"a device", files({QUrl::fromLocalFile("/dev/zero")}), "Cannot read /dev/zero: it is not a plain file"},
            {"a file on the web", files({QUrl(QStringLiteral("https://example.org/texture.png"))}),
             "Only files on this computer can be taken"},
        };
        for (const auto& c : cases) {
            const State before = Now();
            Clipboard()->setMimeData(c.Data);
            BoxSeen box;
            ModalSequence answer({Answer(box, QMessageBox::Ok)});
            Focus(MainForm->GenerateBtn);
            Press(QKeySequence(QStringLiteral("Ctrl+V")));
            QVERIFY2(answer.Met == 1, c.Name);
            QCOMPARE(box.Caption, ApplicationTitle);
            QCOMPARE(box.Icon, QMessageBox::Critical);
            QVERIFY2(box.Text.contains(c.Says), qPrintable(QStringLiteral("%1: %2").arg(c.Name, box.Text)));
            QVERIFY2(box.Text.contains("Velmora takes a velmora-render command line, a PNG written by Velmora or a file list"),
                     qPrintable(box.Text));
            QVERIFY2(Now() == before, c.Name);
        }
        // Read as root, the file without permissions is readable.
        if (geteuid() != 0) {
            Clipboard()->setMimeData(files({QUrl::fromLocalFile(unreadable)}));
            BoxSeen box;
            ModalSequence answer({Answer(box, QMessageBox::Ok)});
            Press(QKeySequence(QStringLiteral("Ctrl+V")));
            QVERIFY2(box.Text.startsWith("Cannot read file " + unreadable), qPrintable(box.Text));
        }
    }

    // A file list whose name is no UTF-8 (Latin-1, as an old disk has it)
    // reaches the file byte for byte; the error box shows such a name with
    // replacement characters.
    void fileListWithANameThatIsNoUtf8()
    {
        TProgram program;
        QTemporaryDir folder;
        QVERIFY(Render(QStringLiteral("velmora-render --seed 77 --size 90x33 -o plain.png"), folder.path()));
        const QByteArray name = QFile::encodeName(folder.path()) + "/caf\xE9 \xFF.png";
        QCOMPARE(::rename(QFile::encodeName(folder.filePath(QStringLiteral("plain.png"))).constData(), name.constData()), 0);
        const auto fileList = [](const QByteArray& path) {
            auto* data = new QMimeData;
            data->setData(QStringLiteral("text/uri-list"), "file://" + path.toPercentEncoding("/") + "\r\n");
            return data;
        };
        Clipboard()->setMimeData(fileList(name));
        Focus(MainForm->GenerateBtn);
        Press(QKeySequence(QStringLiteral("Ctrl+V")));
        QCOMPARE(MainForm->Inputs().Width, 90);
        AwaitTexture();
        QFile file;
        QVERIFY(file.open(::fopen(name.constData(), "rb"), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
        QCOMPARE(Pixels(MainForm->Texture()), Decode(file.readAll()).Indices);

        Clipboard()->setMimeData(fileList(QFile::encodeName(folder.path()) + "/gone \xE9.png"));
        BoxSeen box;
        ModalSequence answer({Answer(box, QMessageBox::Ok)});
        Press(QKeySequence(QStringLiteral("Ctrl+V")));
        QCOMPARE(answer.Met, 1u);
        QVERIFY2(box.Text.startsWith(QStringLiteral("Cannot read file ") + folder.path() + QStringLiteral("/gone \uFFFD.png: there is no such file")),
                 qPrintable(box.Text));
    }

    // A drop that only moves would take the file from its owner.
    void dropOnlyCopies()
    {
        TProgram program;
        QMimeData data;
        data.setText(OtherCommand);
        QDragEnterEvent move(QPoint(200, 200), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(MainForm->PaintBox1, &move);
        QVERIFY(!move.isAccepted());
        QDragEnterEvent copy(QPoint(200, 200), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(MainForm->PaintBox1, &copy);
        QVERIFY(copy.isAccepted());
        QCOMPARE(copy.dropAction(), Qt::CopyAction);
    }

    // Dragged out, the texture is a PNG file in the working folder with the
    // command as its Comment, the PNG itself and the image.
    void dragOut()
    {
        TProgram program;
        Clipboard()->setText(OtherCommand);
        Focus(MainForm->GenerateBtn);
        Press(QKeySequence(QStringLiteral("Ctrl+V")));
        AwaitTexture();
        std::unique_ptr<QMimeData> data(MainForm->TextureCommands->DragData());
        const QString written = MainForm->TempDir + QStringLiteral("velmora-0.5-0.75-64x48.png");
        QCOMPARE(data->urls(), QList<QUrl>{QUrl::fromLocalFile(written)});
        const QByteArray file = FileBytes(written);
        QCOMPARE(data->data(QStringLiteral("image/png")), file);
        const DecodedPng png = Decode(file);
        QCOMPARE(png.Indices, Pixels(MainForm->Texture()));
        QCOMPARE(png.Palette, PaletteOf(MainForm->Texture()));
        QCOMPARE(png.Comment, OtherCommand);
        QCOMPARE(qvariant_cast<QImage>(data->imageData()).size(), QSize(64, 48));

        // The file goes with the working folder.
        const QString folder = MainForm->TempDir;
        MainForm->close();
        QVERIFY(!QFileInfo::exists(folder));
    }

    // Dragged out, a texture is named after what made it: after Generate,
    // the seed from which velmora-render draws the same parameters, after a
    // paste of parameters, those; dragged again, a name of its own.
    void dragOutNames()
    {
        TProgram program;
        const auto dragged = [] {
            std::unique_ptr<QMimeData> data(MainForm->TextureCommands->DragData());
            return QFileInfo(data->urls().front().toLocalFile()).fileName();
        };
        MainForm->GenerateBtn->click();
        AwaitTexture();
        const TTextureInputs generated = MainForm->TextureInputs();
        const QString first = dragged();
        const QRegularExpressionMatch seeded =
            QRegularExpression(QStringLiteral("^velmora-(\\d+)-100x100\\.png$")).match(first);
        QVERIFY2(seeded.hasMatch(), qPrintable(first));
        const TTextureInputs fromSeed =
            InputsOfCommand("velmora-render --size 100x100 --seed " + seeded.captured(1).toStdString());
        QCOMPARE(fromSeed.WaveGain, generated.WaveGain);
        QCOMPARE(fromSeed.RingFreq, generated.RingFreq);
        QCOMPARE(dragged(), QString(first).replace(QStringLiteral(".png"), QStringLiteral("-2.png")));
        QCOMPARE(dragged(), QString(first).replace(QStringLiteral(".png"), QStringLiteral("-3.png")));

        Clipboard()->setText(OtherCommand);
        Focus(MainForm->GenerateBtn);
        Press(QKeySequence(QStringLiteral("Ctrl+V")));
        AwaitTexture();
        QCOMPARE(dragged(), QStringLiteral("velmora-0.5-0.75-64x48.png"));
        // Back to the generated texture, whose seed is still known.
        History().Undo();
        AwaitTexture();
        QCOMPARE(dragged(), QString(first).replace(QStringLiteral(".png"), QStringLiteral("-4.png")));
    }

    // Right-click on the preview: the commands with their keys, greyed while
    // they cannot act, working again once the menu has gone.
    void previewMenu()
    {
        TProgram program;
        Clipboard()->clear();
        const auto open = [] {
            QTest::mouseClick(MainForm->windowHandle(), Qt::RightButton, Qt::NoModifier,
                              MainForm->PaintBox1->mapTo(MainForm, QPoint(300, 200)));
            if (!QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }))
                return static_cast<QMenu*>(nullptr);
            return qobject_cast<QMenu*>(QApplication::activePopupWidget());
        };
        const auto listed = [](QMenu* menu) {
            QStringList entries;
            for (QAction* action : menu->actions())
                entries << (action->isSeparator() ? QStringLiteral("-")
                                                  : QStringLiteral("%1 %2%3").arg(action->text(),
                                                                                  action->shortcut().toString(),
                                                                                  action->isEnabled() ? "" : " (greyed)"));
            return entries;
        };
        QMenu* menu = open();
        QVERIFY(menu);
        QCOMPARE(listed(menu), (QStringList{"Undo Ctrl+Z (greyed)", "Redo Ctrl+Shift+Z (greyed)", "-", "Copy Image Ctrl+C",
                                            "Copy Command Ctrl+Shift+C", "Paste Ctrl+V (greyed)", "-",
                                            "Texture Parameters\u2026 Ctrl+I", "Save As\u2026 Ctrl+S", "Export for the Web\u2026 Ctrl+E"}));
        menu->close();
        for (QAction* command : MainForm->Commands->PageCommands(MainForm->TabSheet1))
            QVERIFY2(command->isEnabled(), qPrintable(command->text()));

        MainForm->GenerateBtn->click();
        History().Undo();
        Clipboard()->setText(QStringLiteral("anything"));
        menu = open();
        QVERIFY(menu);
        QCOMPARE(listed(menu), (QStringList{"Undo Ctrl+Z (greyed)", "Redo Ctrl+Shift+Z", "-", "Copy Image Ctrl+C",
                                            "Copy Command Ctrl+Shift+C", "Paste Ctrl+V", "-",
                                            "Texture Parameters\u2026 Ctrl+I", "Save As\u2026 Ctrl+S", "Export for the Web\u2026 Ctrl+E"}));
        // Clicked, an entry runs its command.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().at(1)).center());
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QVERIFY(!History().CanRedo());

        ModalSequence save({Cancel()});
        menu = open();
        QVERIFY(menu);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().last()).center());
        QTRY_COMPARE(save.Met, 1u);
    }

    // The dialog shows the parameters with nine digits, which give them back
    // exactly; OK takes what the renderer would take, as one step.
    void textureParametersDialog()
    {
        TProgram program;
        Focus(MainForm->SmoothBtn);
        const TTextureInputs before = MainForm->Inputs();
        QString shownWaveGain, shownRingFreq;
        QStringList refusals;
        {  // the sequence ends here: a later dialog is not one of its acts
            ModalSequence dialog({[&](QWidget* modal) {
                auto* form = qobject_cast<TParametersForm*>(modal);
                QVERIFY(form);
                QCOMPARE(form->windowTitle(), QStringLiteral("Texture Parameters"));
                shownWaveGain = form->EditWaveGain->text();
                shownRingFreq = form->EditRingFreq->text();
                for (const char* refused : {"0", "-1", "abc", "1e-50", "nan", "inf", "", "0.5,0.5", "1e39"}) {
                    form->EditRingFreq->setText(QLatin1String(refused));
                    BoxSeen box;
                    ModalSequence answer({Answer(box, QMessageBox::Ok)});
                    form->accept();
                    QTRY_COMPARE(answer.Met, 1u);
                    QVERIFY2(form->isVisible(), refused);
                    refusals << box.Text;
                }
                form->EditWaveGain->setText(QStringLiteral(" 1e-3 "));
                form->EditRingFreq->setText(QStringLiteral("32768"));
                form->accept();
            }});
            Press(QKeySequence(QStringLiteral("Ctrl+I")));
            QCOMPARE(dialog.Met, 1u);
        }
        QCOMPARE(std::strtof(shownWaveGain.toLatin1().constData(), nullptr), before.WaveGain);
        QCOMPARE(std::strtof(shownRingFreq.toLatin1().constData(), nullptr), before.RingFreq);
        QCOMPARE(shownWaveGain, QString::asprintf("%.9g", double(before.WaveGain)));
        QCOMPARE(refusals.size(), 9);
        QCOMPARE(refusals.front(), QStringLiteral("The ring frequency must be a number greater than zero, not \"0\""));
        TTextureInputs after = before;
        after.WaveGain = 1e-3f;
        after.RingFreq = 32768;
        QCOMPARE(MainForm->Inputs(), after);
        QCOMPARE(History().Steps().Steps().size(), 2u);
        QVERIFY(MainForm->PaintBox1->toolTip().startsWith("Wave gain 0.00100000005, ring frequency 32768\n"));

        ModalSequence cancel({Cancel()});
        Focus(MainForm->SmoothBtn);
        Press(QKeySequence(QStringLiteral("Ctrl+I")));
        QCOMPARE(cancel.Met, 1u);
        QCOMPARE(MainForm->Inputs(), after);
        QCOMPARE(History().Steps().Steps().size(), 2u);
    }

    // The preview's hint names the parameters and the size of the texture on show.
    void previewHint()
    {
        TProgram program;
        const TTextureInputs shown = MainForm->TextureInputs();
        QCOMPARE(MainForm->PaintBox1->toolTip(),
                 QStringLiteral("Wave gain %1, ring frequency %2\n100 \u00D7 100 pixels")
                     .arg(QString::asprintf("%.9g", double(shown.WaveGain)), QString::asprintf("%.9g", double(shown.RingFreq))));
        Clipboard()->setText(OtherCommand);
        MainForm->TextureCommands->Paste();
        QCOMPARE(MainForm->PaintBox1->toolTip(), QStringLiteral("Wave gain 0.5, ring frequency 0.75\n64 \u00D7 48 pixels"));
    }

    // The keys act on the first page only, as every command's do.
    void keysOnTheFirstPageOnly()
    {
        TProgram program;
        MainForm->PageControl1->setCurrentIndex(1);
        Clipboard()->setText(OtherCommand);
        const State before = Now();
        for (const char* keys : {"Ctrl+V", "Ctrl+Z", "Ctrl+Shift+Z", "Ctrl+Y", "Ctrl+C", "Ctrl+Shift+C", "Ctrl+I"})
            QTest::keySequence(MainForm, QKeySequence(QLatin1String(keys)));
        QVERIFY(Now() == before);
        QCOMPARE(Clipboard()->text(), OtherCommand);
    }
};

VELMORA_APP_TEST_MAIN(TransferTest)
#include "TransferTest.moc"
