#pragma once
#include <QString>
#include <QWidget>

#include "texture/TextureBitmap.h"

class QFrame;
class QPainter;
class QSlider;
class QTabWidget;
class QToolButton;
class QWebEngineView;

namespace velmora {

class TColorDialog;
class TPaintBox;

// The main window: the texture, its preview and the three pages. Every
// handler runs through RunHandler, so an error ends only that handler.
class TMainForm : public QWidget {
    Q_OBJECT
public:
    TMainForm();

    // The controls, as the layout declares them.
    TColorDialog* ColorDialog1;
    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    QWebEngineView* Browser;
    TPaintBox* PaintBox1;
    QSlider* ContrastBar;
    QToolButton* GenerateBtn;
    QToolButton* SaveBtn;
    QToolButton* SizeBtn;
    QToolButton* ColorBtn;
    QToolButton* AboutBtn;
    QFrame* Panel1;
    QToolButton* SmoothBtn;
    QFrame* Panel2;
    QToolButton* TileBtn;
    QToolButton* ColorFontBtn;
    QWidget* TabSheet3;
    QWebEngineView* TestBrowser;
    QToolButton* SeHTMLBtn;
    QToolButton* SelBGBtn;

    // The window's data; the size dialog reads and sets the texture size.
    float WaveGain = 0;
    float RingFreq = 0;
    QString TempDir;  // this run's private folder, with a trailing separator
    TextureBitmap Texture;
    int TexWidth = 0;
    int TexHeight = 0;

    // Handlers of the first page.
    void GenerateBtnClick();
    void SizeBtnClick();
    void ColorBtnClick();
    void AboutBtnClick();
    void UpdateTexture();
    void ChangeCanvas(QPainter& Canvas);

    // The one path by which the texture changes: size, generate, paint, and
    // write the working copy for the test page.
    void RebuildTexture();
    // Draws the texture on the preview, tiled or centred.
    void PaintTexture(QPainter& Canvas);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void ConnectHandlers();
    void FormCreate();
    void FormClose();
    void FormResize();
};

// The program's main window, set by TForms.
extern TMainForm* MainForm;

}  // namespace velmora
