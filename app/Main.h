#pragma once
#include <optional>

#include <QString>
#include <QWidget>

#include "PreviewPicture.h"
#include "html/TestPage.h"
#include "platform/WorkingFolder.h"
#include "texture/TextureBitmap.h"

class QFrame;
class QPainter;
class QSlider;
class QTabWidget;
class QToolButton;

namespace velmora {

class TColorDialog;
class TOpenDialog;
class TPaintBox;
class TSavePictureDialog;
class TWebBrowser;

// Numbers the names that the Save command proposes: Texture1, Texture2, ...
// It counts the files that command wrote in this run.
extern int SaveCounter;

// The main window: the texture, its preview and the three pages. Every
// handler runs through RunHandler, so an error ends only that handler.
class TMainForm : public QWidget {
    Q_OBJECT
public:
    TMainForm();

    // The controls, as the layout declares them.
    TColorDialog* ColorDialog1;
    TSavePictureDialog* SavePictureDialog1;
    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    TWebBrowser* Browser;
    TPaintBox* PaintBox1;
    TestPageTemplate Memo1;  // the test page's lines
    TColorDialog* ColorDialog2;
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
    TWebBrowser* TestBrowser;
    QToolButton* SeHTMLBtn;
    TSavePictureDialog* SelBG;
    TOpenDialog* SelHTML;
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

    // The one path by which the texture changes: size, generate, paint,
    // write the working copy for the test page and, while one is chosen, the
    // background of the user's page.
    void RebuildTexture();
    // Draws the texture on the preview, tiled or centred.
    void PaintTexture(QPainter& Canvas);

    // The Save command.
    void SaveBtnClick();
    // Writes the texture under the dialog's confirmed name, fixed up by its
    // file type, in that type's format. False when the user declined to
    // overwrite an existing file; errors of writing are thrown.
    bool SaveTextureAs(TSavePictureDialog& Dialog, bool ConfirmOverwrite);

    // The test page and the user's page.
    void ColorFontBtnClick();
    void PageControl1Change();
    void SeHTMLBtnClick();
    void SelBGBtnClick();
    // Loads the user's page again, when one is chosen.
    void ShowUserPage();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void ConnectHandlers();
    void FormCreate();
    void FormClose();
    void FormResize();
    void PlaceOnDesktop();
    QRect OuterFrame() const;
    // A new working folder with the test page, if something removed the folder.
    void RestoreWorkingFolder();

    WorkingFolder Working;
    bool framed_ = false;  // placed by the frame the window manager gave it
    // What the preview shows while the texture is being remade.
    std::optional<TPreviewPicture> shownWhileRemade_;
};

// The program's main window, set by TForms.
extern TMainForm* MainForm;

}  // namespace velmora
