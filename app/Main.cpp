#include "Main.h"

#include <cstdint>
#include <ctime>

#include <QCloseEvent>
#include <QFile>
#include <QPainter>
#include <QScreen>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QWindow>

#include "About.h"
#include "ColorDialog.h"
#include "Controls.h"
#include "ErrorDisplay.h"
#include "FileDialogs.h"
#include "LongWork.h"
#include "PreviewTiles.h"
#include "Size.h"
#include "TextureImage.h"
#include "export/SaveTexture.h"
#include "platform/WorkingFolder.h"
#include "texture/GenerateTexture.h"
#include "texture/Random.h"

namespace velmora {

TMainForm* MainForm = nullptr;

TMainForm::TMainForm()
{
    CreateControls();
    TempDir = QFile::decodeName(Working.Path().c_str());
    ConnectHandlers();
    RunHandler([this] { FormCreate(); });
}

void TMainForm::ConnectHandlers()
{
    connect(PaintBox1, &TPaintBox::Paint, this, Guarded([this](QPainter& Canvas) { ChangeCanvas(Canvas); }));
    connect(GenerateBtn, &QToolButton::clicked, this, Guarded([this] { GenerateBtnClick(); }));
    connect(SaveBtn, &QToolButton::clicked, this, Guarded([this] { SaveBtnClick(); }));
    connect(SizeBtn, &QToolButton::clicked, this, Guarded([this] { SizeBtnClick(); }));
    connect(ColorBtn, &QToolButton::clicked, this, Guarded([this] { ColorBtnClick(); }));
    connect(AboutBtn, &QToolButton::clicked, this, Guarded([this] { AboutBtnClick(); }));
    connect(ContrastBar, &QSlider::valueChanged, this, Guarded([this] { UpdateTexture(); }));
    connect(SmoothBtn, &QToolButton::clicked, this, Guarded([this] { UpdateTexture(); }));
    // Drawing happens in the paint event, which runs ChangeCanvas.
    connect(TileBtn, &QToolButton::clicked, PaintBox1, qOverload<>(&QWidget::repaint));
    connect(ColorFontBtn, &QToolButton::clicked, this, Guarded([this] { ColorFontBtnClick(); }));
    connect(SeHTMLBtn, &QToolButton::clicked, this, Guarded([this] { SeHTMLBtnClick(); }));
    connect(SelBGBtn, &QToolButton::clicked, this, Guarded([this] { SelBGBtnClick(); }));
    connect(PageControl1, &QTabWidget::currentChanged, this, Guarded([this] { PageControl1Change(); }));
}

void TMainForm::FormCreate()
{
    ProgramRandom().Seed(static_cast<std::uint32_t>(std::time(nullptr)));
    TexWidth = 100;
    TexHeight = 100;
    PlaceOnDesktop();
    Texture.SetPalette(MakeTintPalette(ColorDialog1->Color()));
    SelBG->FilterIndex = 5;  // all supported files
    PageControl1->setCurrentWidget(TabSheet1);
    // The test page is there before the first texture.
    Memo1.SaveToFile(QFile::encodeName(TempDir + WorkingPageName).toStdString());
    GenerateBtnClick();
}

void TMainForm::FormClose()
{
    Working.Remove();
}

void TMainForm::RestoreWorkingFolder()
{
    if (!Working.Restore())
        return;
    TempDir = QFile::decodeName(Working.Path().c_str());
    Memo1.SaveToFile(QFile::encodeName(TempDir + WorkingPageName).toStdString());
}

void TMainForm::FormResize()
{
    AboutBtn->move(OuterFrame().width() - 46, AboutBtn->y());
}

// The frame as the window manager has it now. The widget's own frame
// geometry is a copy taken when the window last moved or resized, which can
// come before the window manager has told the frame's size.
QRect TMainForm::OuterFrame() const
{
    return windowHandle() ? windowHandle()->frameGeometry() : frameGeometry();
}

// The window is 550 x 400 outside, frame included, and centred on the
// desktop. The window manager adds the frame only when it maps the window, so
// this runs again once the window is first exposed, before anything of it is
// drawn, and puts it right where the frame was guessed wrong.
void TMainForm::PlaceOnDesktop()
{
    const QSize outer(550, 400);
    winId();  // makes the platform window, which may know its frame before it is shown
    const QMargins frame = windowHandle()->frameMargins();
    QPoint corner = OuterFrame().topLeft();
    if (const QScreen* desktop = screen()) {
        const QRect room = desktop->availableGeometry();
        corner = room.topLeft() + QPoint((room.width() - outer.width()) / 2, (room.height() - outer.height()) / 2);
    }
    // Placed by the inside: move() places the frame by the widget's copy of
    // it, which may predate it.
    setGeometry(QRect(corner + QPoint(frame.left(), frame.top()), outer.shrunkBy(frame)));
    FormResize();
}

void TMainForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!framed_)
        windowHandle()->installEventFilter(this);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed() && !framed_) {
        framed_ = true;
        windowHandle()->removeEventFilter(this);
        RunHandler([this] { PlaceOnDesktop(); });
    }
    return QWidget::eventFilter(watched, event);
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    RunHandler([this] { FormResize(); });
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // Long work is writing into the working folder; the window closes after it.
    if (LongWorkRunning()) {
        event->ignore();
        return;
    }
    RunHandler([this] { FormClose(); });
    event->accept();
}

void TMainForm::GenerateBtnClick()
{
    const TextureParameters parameters = DrawTextureParameters(ProgramRandom());
    WaveGain = parameters.WaveGain;
    RingFreq = parameters.RingFreq;
    RebuildTexture();
}

void TMainForm::SizeBtnClick()
{
    if (SizeForm->exec() == QDialog::Accepted)
        RebuildTexture();
}

void TMainForm::ColorBtnClick()
{
    if (!ColorDialog1->Execute())
        return;
    Texture.SetPalette(MakeTintPalette(ColorDialog1->Color()));
    RebuildTexture();
}

void TMainForm::AboutBtnClick()
{
    AboutForm->exec();
}

void TMainForm::UpdateTexture()
{
    RebuildTexture();
}

void TMainForm::RebuildTexture()
{
    // Until the new texture is made, the preview shows the one it replaces.
    if (const QScreen* desktop = screen())
        shownWhileRemade_.emplace(Texture, TileBtn->isChecked(), desktop->virtualSize());
    Texture.SetHeight(TexHeight);
    Texture.SetWidth(TexWidth);
    const std::size_t pixels = static_cast<std::size_t>(TexWidth) * TexHeight;
    const bool smooth = SmoothBtn->isChecked();
    const float contrast = ContrastOf(ContrastBar->value());
    try {
        RunTextureWork(this, "Generating the texture...", pixels, [&](Progress& progress) {
            GenerateTexture(Texture, smooth, WaveGain, RingFreq, contrast, &progress);
        });
    } catch (...) {
        shownWhileRemade_.reset();
        throw;
    }
    shownWhileRemade_.reset();
    // Qt draws only inside a paint event; repaint() runs one now.
    PaintBox1->repaint();
    RestoreWorkingFolder();
    const std::string workingFile = QFile::encodeName(TempDir + WorkingTextureName).toStdString();
    RunTextureWork(this, "Writing the texture...", pixels, [&](Progress& progress) {
        SaveTexture(Texture, TextureFormat::Bmp8, workingFile, &progress);
    });
    // The user's page shows the current texture whenever it is loaded.
    if (!SelBG->FileName.isEmpty())
        SaveTextureAs(*SelBG, false);
}

void TMainForm::ChangeCanvas(QPainter& Canvas)
{
    if (!TileBtn->isChecked())
        Canvas.fillRect(PaintBox1->rect(), PaintBox1->palette().brush(PaintBox1->backgroundRole()));
    PaintTexture(Canvas);
}

void TMainForm::PaintTexture(QPainter& Canvas)
{
    // The texture is being remade on another thread; it shows when done.
    if (shownWhileRemade_) {
        shownWhileRemade_->Paint(Canvas, PaintBox1->size());
        return;
    }
    const QImage image = TextureImage(Texture);
    for (const QRect& tile : PreviewTiles(PaintBox1->size(), QSize(TexWidth, TexHeight), TileBtn->isChecked()))
        Canvas.drawImage(tile.topLeft(), image);
}

}  // namespace velmora
