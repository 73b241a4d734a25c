// TMainForm, one class in seven files; this one: its life, from creation to
// close, and the first page's buttons and preview.
#include "Main.h"

#include <cstdint>
#include <ctime>

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QToolTip>
#include <QShortcut>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QWindow>

#include "Commands.h"
#include "PreviewProgress.h"
#include "PreviewTiles.h"
#include "StatusLine.h"
#include "app/Controls.h"
#include "app/ShownNumbers.h"
#include "app/ErrorDisplay.h"
#include "app/TextureImage.h"
#include "app/browser/BackgroundLink.h"
#include "app/browser/WebBrowser.h"
#include "app/dialogs/About.h"
#include "app/dialogs/ColorDialog.h"
#include "app/dialogs/FileDialogs.h"
#include "app/dialogs/LongWork.h"
#include "app/dialogs/Size.h"
#include "app/gallery/Gallery.h"
#include "app/history/TextureCommands.h"
#include "app/history/TextureHistory.h"
#include "app/settings/KeptSettings.h"
#include "export/SaveTexture.h"
#include "platform/WorkingFolder.h"
#include "texture/GenerateTexture.h"
#include "texture/Random.h"

namespace velmora {

TMainForm* MainForm = nullptr;

TMainForm::TMainForm()
{
    CreateControls();
    rebuildProgress_ = new TPreviewProgress(PaintBox1);
    TempDir = QFile::decodeName(Working.Path().c_str());
    ConnectHandlers();
    Commands = MakeCommands(*this);
    Browser->Commands = Commands->PageCommands(TabSheet2);
    TestBrowser->Commands = Commands->PageCommands(TabSheet3);
    CreateWebTools();
    WindowMenu = new QMenu(this);
    WindowMenu->setObjectName(QStringLiteral("WindowMenu"));
    connect(MenuBtn, &QToolButton::clicked, this, &TMainForm::OpenWindowMenu);
    auto* menuKey = new QAction(this);
    menuKey->setShortcut(QKeySequence(Qt::Key_F10));
    addAction(menuKey);
    connect(menuKey, &QAction::triggered, this, &TMainForm::OpenWindowMenu);
    EchoErrors([status = QPointer<TStatusLine>(Status)](const QString& message) {
        if (status)
            status->Say(message);
    });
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
    connect(ContrastBar, &QSlider::valueChanged, this, &TMainForm::ShowContrastValue);
    ShowContrastValue();
    connect(SmoothBtn, &QToolButton::clicked, this, Guarded([this] { UpdateTexture(); }));
    // Drawing happens in the paint event, which runs ChangeCanvas.
    connect(TileBtn, &QToolButton::clicked, PaintBox1, qOverload<>(&QWidget::repaint));
    connect(ColorFontBtn, &QToolButton::clicked, this, Guarded([this] { ColorFontBtnClick(); }));
    connect(SeHTMLBtn, &QToolButton::clicked, this, Guarded([this] { SeHTMLBtnClick(); }));
    connect(SelBGBtn, &QToolButton::clicked, this, Guarded([this] { SelBGBtnClick(); }));
    connect(BackgroundLink, &TBackgroundLink::Stop, this, Guarded([this] { StopBackgroundLink(); }));
    connect(BackgroundLink, &TBackgroundLink::PutBack, this, Guarded([this] { PutOriginalBack(); }));
    connect(TestBrowser, &TWebBrowser::PageDropped, this, Guarded([this](const QString& page) { PageDropped(page); }));
    connect(TestBrowser, &QWebEngineView::loadFinished, this, [this](bool loaded) {
        if (loaded)
            ReadPagePicture();
    });
    connect(PageControl1, &QTabWidget::currentChanged, this, Guarded([this] { PageControl1Change(); }));
    // A texture being made beside the window can be given up.
    connect(rebuildProgress_, &TPreviewProgress::Cancel, this, Guarded([this] { CancelRebuild(); }));
    auto* giveUp = new QShortcut(QKeySequence::Cancel, this);
    connect(giveUp, &QShortcut::activated, this, Guarded([this] { CancelRebuild(); }));
}

// The menu opens under its button, its right edge at the window's, and
// returns at once: the window stays live while it shows.
void TMainForm::OpenWindowMenu()
{
    // The pages last shown, among the third page's commands.
    Commands->FillMenu(*WindowMenu, [this](QMenu& menu, const QWidget* page) {
        if (page != TabSheet3 || RecentPages.isEmpty())
            return;
        QMenu* recent = menu.addMenu(tr("Recent Pages"));
        for (const QString& file : RecentPages)
            recent->addAction(QFileInfo(file).fileName() + QStringLiteral(" \u2014 ") +
                                  ShortFolderName(QFileInfo(file).absolutePath()),
                              this, [this, file] { OpenFiles({file}); });
    });
    const QPoint corner = MenuBtn->mapToGlobal(QPoint(MenuBtn->width(), MenuBtn->height()));
    WindowMenu->popup(corner - QPoint(WindowMenu->sizeHint().width(), 0));
}

void TMainForm::FormCreate()
{
    ProgramRandom().Seed(static_cast<std::uint32_t>(std::time(nullptr)));
    ApplySettings(ReadSettings());
    PlaceOnDesktop();
    SelBG->FilterIndex = 5;  // all supported files
    PageControl1->setCurrentWidget(TabSheet1);
    // The test page is there before the first texture.
    Memo1.SaveToFile(QFile::encodeName(TempDir + WorkingPageName).toStdString());
    GenerateBtnClick();
}

void TMainForm::FormClose()
{
    WriteSettings(KeptSettings());
    TextureCommands->History->Keep();
    Gallery->Library.DropThumbnailsBut(TextureCommands->History->Steps().Steps());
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

// The window is 550 x 400 outside, frame included, where the last run left
// it while that lies on a screen, else centred on the desktop. The window manager adds the frame only when it maps the window, so
// this runs again once the window is first exposed, before anything of it is
// drawn, and puts it right where the frame was guessed wrong.
void TMainForm::PlaceOnDesktop()
{
    const QSize outer(550, 400);
    winId();  // makes the platform window, which may know its frame before it is shown
    const QMargins frame = windowHandle()->frameMargins();
    QPoint corner = OuterFrame().topLeft();
    const auto onScreen = [&outer](QPoint at) {
        const QScreen* there = QGuiApplication::screenAt(at + QPoint(outer.width() / 2, outer.height() / 2));
        return there && there->availableGeometry().contains(QRect(at, outer));
    };
    if (keptCorner_ && onScreen(*keptCorner_))
        corner = *keptCorner_;
    else if (const QScreen* desktop = screen()) {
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
    // The user is waiting for a save; the window closes after it.
    if (LongWorkRunning()) {
        event->ignore();
        return;
    }
    // Whatever is being made or written beside the window is not needed any more.
    textureJob_.Stop();
    RunHandler([this] { FormClose(); });
    event->accept();
}

void TMainForm::GenerateBtnClick()
{
    const std::uint32_t seed = ProgramRandom().SeedHere();
    const TextureParameters parameters = DrawTextureParameters(ProgramRandom());
    seeds_[{parameters.WaveGain, parameters.RingFreq}] = seed;
    WaveGain = parameters.WaveGain;
    RingFreq = parameters.RingFreq;
    RebuildTexture();
}

std::optional<std::uint32_t> TMainForm::SeedOf(const TTextureInputs& inputs) const
{
    const auto found = seeds_.find({inputs.WaveGain, inputs.RingFreq});
    return found == seeds_.end() ? std::nullopt : std::optional(found->second);
}

QString TMainForm::NewWorkingFile(const std::string& name)
{
    return TempDir + QFile::decodeName(Working.NewFileName(name).c_str());
}

void TMainForm::SizeBtnClick()
{
    if (SizeForm->exec() == QDialog::Accepted)
        RebuildTexture();
}

void TMainForm::ColorBtnClick()
{
    // The rebuild gives the texture the tint palette of the chosen colour.
    if (ColorDialog1->Execute())
        RebuildTexture();
}

void TMainForm::AboutBtnClick()
{
    AboutForm->exec();
}

// The slider's value in its tooltip, and beside its handle while the user moves it.
void TMainForm::ShowContrastValue()
{
    const QString text = tr("Contrast: %1").arg(ShownNumbers().toString(ContrastBar->value()));
    ContrastBar->setToolTip(text);
    if (!ContrastBar->isSliderDown() && !ContrastBar->hasFocus())
        return;
    constexpr int handle = 10;
    const int along = QStyle::sliderPositionFromValue(ContrastBar->minimum(), ContrastBar->maximum(), ContrastBar->value(),
                                                      ContrastBar->height() - handle, false);
    QToolTip::showText(ContrastBar->mapToGlobal(QPoint(ContrastBar->width(), along + handle / 2)), text, ContrastBar);
}

void TMainForm::UpdateTexture()
{
    RebuildTexture();
}

void TMainForm::ChangeCanvas(QPainter& Canvas)
{
    if (!TileBtn->isChecked())
        Canvas.fillRect(PaintBox1->rect(), PaintBox1->palette().brush(PaintBox1->backgroundRole()));
    PaintTexture(Canvas);
}

// Drawn in device pixels, each texture pixel a square of whole ones.
void TMainForm::PaintTexture(QPainter& Canvas)
{
    // The first texture of a run may still be in the making.
    if (Texture().Empty())
        return;
    const QImage image = TextureImage(Texture());
    const double ratio = PaintBox1->devicePixelRatioF();
    const int scale = PixelScale(ratio);
    const QSize device(qRound(PaintBox1->width() * ratio), qRound(PaintBox1->height() * ratio));
    Canvas.save();
    Canvas.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
    for (const QRect& tile : PreviewTiles(device, image.size() * scale, TileBtn->isChecked()))
        Canvas.drawImage(tile, image);
    Canvas.restore();
}

}  // namespace velmora
