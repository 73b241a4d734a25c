// TMainForm, one class in seven files; this one: its controls, their names,
// places, pictures and hints.
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "Main.h"
#include "StatusLine.h"
#include "app/Controls.h"
#include "app/Pictures.h"
#include "app/browser/BackgroundLink.h"
#include "app/browser/PageLine.h"
#include "app/browser/WebBrowser.h"
#include "app/dialogs/ColorDialog.h"
#include "app/dialogs/FileDialogs.h"
#include "texture/Limits.h"

namespace velmora {

namespace {

constexpr int ButtonSide = 22;

QWidget* AddPage(QTabWidget* pages, const char* name, const QString& caption)
{
    auto* page = new QWidget(pages);
    page->setObjectName(QLatin1String(name));
    pages->addTab(page, caption);
    return page;
}

// The control fills its page; the page's buttons lie on top of it.
void FillPage(QWidget* page, QWidget* control, const char* name)
{
    control->setObjectName(QLatin1String(name));
    auto* layout = new QGridLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(control, 0, 0);
}

// A browser page: a strip of its buttons at the top, where they stand as on
// the first page, then the browser's line, then the browser, or its
// placeholder while it has no page; nothing lies over the page.
QHBoxLayout* BrowserPage(QWidget* page, TWebBrowser* browser, const char* name)
{
    browser->setObjectName(QLatin1String(name));
    auto* strip = new QWidget(page);
    strip->setObjectName(QLatin1String(name) + QStringLiteral("Strip"));
    auto* buttons = new QHBoxLayout(strip);
    buttons->setContentsMargins(8, 8, 8, 4);
    buttons->setSpacing(40 - 8 - ButtonSide);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(strip);
    layout->addWidget(browser->Line);
    layout->addWidget(browser, 1);
    layout->addWidget(browser->Placeholder, 1);
    return buttons;
}

// A button of a strip, of the size it has everywhere.
QToolButton* StripButton(QHBoxLayout* strip, QToolButton* button)
{
    button->setFixedSize(ButtonSide, ButtonSide);
    strip->addWidget(button);
    return button;
}

QToolButton* BitmapButton(QWidget* parent, const char* name, int left, int top, const QString& hint,
                          const QString& picture)
{
    auto* button = new QToolButton(parent);
    Place(button, name, left, top, ButtonSide, ButtonSide);
    button->setToolTip(hint);
    button->setAccessibleName(hint);  // what a screen reader calls it
    button->setIcon(ButtonPicture(picture));
    button->setIconSize(QSize(16, 16));
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

// A toggle that may be up or down, alone in a borderless panel. Like every
// speed button it keeps the focus where it was when clicked; Tab reaches it.
QToolButton* SpeedButton(QFrame* panel, const char* name, const QString& hint, const QString& picture)
{
    auto* button = BitmapButton(panel, name, 0, 0, hint, picture);
    button->setCheckable(true);
    button->setChecked(true);
    button->setFocusPolicy(Qt::TabFocus);
    // Down reads as down at a glance: sunk in the selection's colour, where
    // up is a plain raised button.
    button->setStyleSheet(QStringLiteral(
        "QToolButton { border: 1px solid palette(mid); border-radius: 3px; background: palette(button); }"
        "QToolButton:checked { border: 1px solid palette(shadow); background: palette(highlight); }"));
    return button;
}

QFrame* Panel(QWidget* parent, const char* name, int left, int top)
{
    auto* panel = new QFrame(parent);
    panel->setFrameShape(QFrame::NoFrame);
    Place(panel, name, left, top, ButtonSide, ButtonSide);
    return panel;
}

}  // namespace

void TMainForm::CreateControls()
{
    setWindowTitle(QStringLiteral("Velmora"));
    QFont windowFont(QStringLiteral("MS Sans Serif"));
    windowFont.setPointSize(8);
    setFont(windowFont);

    ColorDialog1 = new TColorDialog(this, "ColorDialog1", clAqua);
    SavePictureDialog1 = new TSavePictureDialog(
        this, "SavePictureDialog1",
        tr("BMP 24 bit (*.bmp)|*.bmp|BMP 8 bit (*.bmp)|*.bmp|JPEG  (*.jpg; *.jpeg)|*.jpg; *.jpeg|"
           "GIF (*.gif)|*.gif|All Files (*.*)|*.*"));
    SavePictureDialog1->FilterIndex = 0;  // no entry: the first is offered

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    QFont pageFont(QStringLiteral("Times New Roman"));
    pageFont.setPixelSize(12);
    PageControl1->setFont(pageFont);
    auto* windowLayout = new QVBoxLayout(this);
    windowLayout->setContentsMargins(0, 0, 0, 0);
    windowLayout->setSpacing(0);
    windowLayout->addWidget(PageControl1, 1);
    Status = new TStatusLine(this);
    windowLayout->addWidget(Status);

    // The desktop's usual menu button, in the corner of the tab strip.
    MenuBtn = new QToolButton(PageControl1);
    MenuBtn->setObjectName(QStringLiteral("MenuBtn"));
    MenuBtn->setText(QStringLiteral("\u2630"));
    MenuBtn->setAccessibleName(tr("Menu"));
    MenuBtn->setToolTip(tr("Menu (%1)").arg(QKeySequence(Qt::Key_F10).toString(QKeySequence::NativeText)));
    MenuBtn->setAutoRaise(true);
    MenuBtn->setFocusPolicy(Qt::NoFocus);  // F10 opens it from anywhere
    PageControl1->setCornerWidget(MenuBtn, Qt::TopRightCorner);

    TabSheet1 = AddPage(PageControl1, "TabSheet1", tr("Generate Texture"));
    TabSheet2 = AddPage(PageControl1, "TabSheet2", tr("Test Font Color "));
    TabSheet3 = AddPage(PageControl1, "TabSheet3", tr("Test With Your HTML"));

    PaintBox1 = new TPaintBox(TabSheet1);
    FillPage(TabSheet1, PaintBox1, "PaintBox1");

    ColorDialog2 = new TColorDialog(this, "ColorDialog2", clBlack);
    ColorDialog3 = new TColorDialog(this, "ColorDialog3", 0x00FFFFFF);

    ContrastBar = new QSlider(Qt::Vertical, TabSheet1);
    Place(ContrastBar, "ContrastBar", 72, 8, 17, 89);
    ContrastBar->setAccessibleName(tr("Contrast"));
    ContrastBar->setRange(MinContrast, MaxContrast);
    ContrastBar->setValue(20);
    ContrastBar->setPageStep(5);
    ContrastBar->setTickPosition(QSlider::NoTicks);
    // The least contrast at the top, and the arrow keys move the handle the
    // way they point.
    ContrastBar->setInvertedAppearance(true);
    ContrastBar->setInvertedControls(true);

    GenerateBtn = BitmapButton(TabSheet1, "GenerateBtn", 8, 8, tr("Generate"), QStringLiteral("generate.png"));
    SaveBtn = BitmapButton(TabSheet1, "SaveBtn", 40, 8, tr("Save"), QStringLiteral("save.png"));
    SizeBtn = BitmapButton(TabSheet1, "SizeBtn", 8, 40, tr("Size"), QStringLiteral("size.png"));
    ColorBtn = BitmapButton(TabSheet1, "ColorBtn", 40, 40, tr("Color"), QStringLiteral("color.png"));
    AboutBtn = BitmapButton(TabSheet1, "AboutBtn", 550 - 46, 8, tr("About"), QStringLiteral("about.png"));

    Panel1 = Panel(TabSheet1, "Panel1", 8, 72);
    SmoothBtn = SpeedButton(Panel1, "SmoothBtn", tr("Smooth"), QStringLiteral("smooth.png"));
    Panel2 = Panel(TabSheet1, "Panel2", 40, 72);
    TileBtn = SpeedButton(Panel2, "TileBtn", tr("Tile"), QStringLiteral("tile.png"));
    // Tab goes through the buttons row by row, then the slider and About.
    QWidget* const tabOrder[] = {GenerateBtn, SaveBtn, SizeBtn, ColorBtn, SmoothBtn, TileBtn, ContrastBar, AboutBtn};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    Browser = new TWebBrowser(TabSheet2);
    FontStrip = BrowserPage(TabSheet2, Browser, "Browser");
    ColorFontBtn = StripButton(FontStrip, BitmapButton(FontStrip->parentWidget(), "ColorFontBtn", 8, 8,
                                                       tr("Font Color"), QStringLiteral("fontcolor.png")));
    FontStrip->addStretch();

    TestBrowser = new TWebBrowser(TabSheet3);
    PageStrip = BrowserPage(TabSheet3, TestBrowser, "TestBrowser");
    TestBrowser->Placeholder->setText(
        tr("Open an HTML page of your own with Open HTML, or drop one here, to see the texture on it."));
    TestBrowser->Placeholder->show();
    TestBrowser->hide();
    SeHTMLBtn = StripButton(PageStrip, BitmapButton(PageStrip->parentWidget(), "SeHTMLBtn", 8, 8,
                                                    tr("Open HTML"), QStringLiteral("openhtml.png")));
    SelBG = new TSavePictureDialog(
        this, "SelBG",
        tr("BMP 24 bit (*.bmp)|*.bmp|BMP 8 bit (*.bmp)|*.bmp|JPEG  (*.jpg; *.jpeg)|*.jpg; *.jpeg|"
           "GIF (*.gif)|*.gif|All Supported Files (*.bmp; *.jpg; *.jpeg; *.gif; *.png; *.webp)|"
           "*.bmp; *.jpg; *.jpeg; *.gif; *.png; *.webp"));
    SelHTML = new TOpenDialog(this, "SelHTML",
                              tr("HTML (*.htm; *.html; *.shtml)|*.htm; *.html; *.shtml|All files (*.*)|*.*"));
    SelBGBtn = StripButton(PageStrip, BitmapButton(PageStrip->parentWidget(), "SelBGBtn", 40, 8,
                                                   tr("Select Background"), QStringLiteral("selectbg.png")));
    BackgroundLink = new TBackgroundLink(PageStrip->parentWidget());
    PageStrip->addWidget(BackgroundLink, 1);
    PageStrip->addStretch();
}

}  // namespace velmora
