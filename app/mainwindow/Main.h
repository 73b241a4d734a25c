// The main window, TMainForm: one class in seven files (Main.cpp its life and
// the first page, MainLayout its controls, MainRebuild the texture's remaking,
// MainSave the Save command, MainTestPages the two browser pages, MainWeb the
// tools for the web, MainSettings what it keeps between runs), with what only
// it uses: its commands and keys, the preview's tiles and progress, the status
// line, and the work beside the window.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <QString>
#include <QWidget>

#include "BackgroundJob.h"
#include "app/browser/OriginalPictures.h"
#include "app/dialogs/ExportDialog.h"
#include "app/history/TextureCache.h"
#include "app/settings/KeptSettings.h"
#include "html/TestPage.h"
#include "platform/AvailableMemory.h"
#include "platform/WorkingFolder.h"
#include "texture/TextureBitmap.h"
#include "texture/TextureInputs.h"

class QAction;
class QFrame;
class QHBoxLayout;
class QMenu;
class QPainter;
class QSlider;
class QTabWidget;
class QToolButton;

namespace velmora {

class TColorDialog;
class TGallery;
class TCommands;
class TContrastLabel;
class TOpenDialog;
class TBackgroundLink;
class TPaintBox;
class TPreviewProgress;
class TSavePictureDialog;
class TStatusLine;
class TTextureCommands;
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
    // The test page's text colour over the dark twin.
    TColorDialog* ColorDialog3;
    // The dark twin in place of the texture (a switch of the window's).
    QAction* DarkAction = nullptr;
    void DarkToggled();
    // The text colour of the test page for the scheme on show.
    TColorDialog* FontColorDialog() const;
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
    // The strips of the second and third pages' buttons, above their browsers.
    QHBoxLayout* FontStrip;
    QHBoxLayout* PageStrip;

    // The commands with their keys, which menus list; the window's menu
    // button in the corner of the tab strip lists them all (F10).
    TCommands* Commands;
    QToolButton* MenuBtn;
    QMenu* WindowMenu;
    void OpenWindowMenu();
    // The line at the foot of the window that says what the last command did.
    TStatusLine* Status;
    // History, clipboard, parameters, the preview's menu, drag and drop.
    TTextureCommands* TextureCommands = nullptr;
    // The favourites and the "Textures" window.
    TGallery* Gallery = nullptr;

    // The window's data; the size dialog reads and sets the texture size.
    float WaveGain = 0;
    float RingFreq = 0;
    QString TempDir;  // this run's private folder, with a trailing separator
    // The texture on show. It is never changed, only replaced: work beside
    // the window holds the snapshot it started with.
    const TextureBitmap& Texture() const { return *texture_; }
    std::shared_ptr<const TextureBitmap> TextureSnapshot() const { return texture_; }
    int TexWidth = 0;
    int TexHeight = 0;

    // Handlers of the first page.
    void GenerateBtnClick();
    void SizeBtnClick();
    void ColorBtnClick();
    void AboutBtnClick();
    void UpdateTexture();
    void ShowContrastValue();
    void ChangeCanvas(QPainter& Canvas);

    // The settings kept between runs: given to the controls at the start,
    // taken from them at the close; and back to the first start's.
    void ApplySettings(const TKeptSettings& kept);
    TKeptSettings KeptSettings() const;
    void ResetToDefaults();
    // The export dialog's last format, quality and byte budget.
    TExportChoice ExportChoice;

    // The one path by which the texture changes: size, generate, paint,
    // write the working copy for the test page and, while one is chosen, the
    // background of the user's page. Small textures are made at once; larger
    // ones beside the window, which stays free to use: a change meanwhile
    // replaces the one waiting, so the texture ends as the last change asked,
    // and the files are written for that one only. A texture kept from
    // before is shown at once instead of being made again.
    void RebuildTexture();
    // What the controls and the window's fields ask for now.
    TTextureInputs Inputs() const;
    // Sets the controls and the fields to the inputs, without a rebuild.
    void ShowInputs(const TTextureInputs& inputs);
    // What the texture on show was made from.
    const TTextureInputs& TextureInputs() const { return shown_; }
    // Whether the texture and its files are those of the last change.
    bool TextureSettled() const { return work_ == TextureWork::None && !pending_; }
    // Stops the texture being made; the inputs go back to those of the
    // texture on show.
    void CancelRebuild();
    // Draws the texture on the preview, tiled or centred.
    void PaintTexture(QPainter& Canvas);
    // The textures shown last: asked for again, one shows at once.
    TTextureCache& KeptTextures() { return kept_; }
    // The seed that draws the parameters of the inputs, when Generate drew
    // them in this run: velmora-render --seed makes the same.
    std::optional<std::uint32_t> SeedOf(const TTextureInputs& inputs) const;
    // A file of the run's own in the working folder, under the name or, when
    // that is taken, one made from it.
    QString NewWorkingFile(const std::string& name);

    // The Save command.
    void SaveBtnClick();
    // Writes the texture under the dialog's confirmed name, fixed up by its
    // file type, in that type's format. False when the user declined to
    // overwrite an existing file; errors of writing are thrown.
    bool SaveTextureAs(TSavePictureDialog& Dialog, bool ConfirmOverwrite);

    // For the web: the text colour's contrast on the texture, shown on the
    // second page, with the offer of the nearest readable colour; and the
    // texture's files for a web page with their sizes and CSS (Ctrl+E on the
    // first page). Their commands are among Commands.
    TContrastLabel* ContrastLabel;
    // The same on the third page, for the text colour of the user's page.
    TContrastLabel* PageContrastLabel;
    QAction* ReadableColorAction;
    QAction* ExportForWebAction;
    void ContrastLabelClick();
    void PageContrastLabelClick();
    void ExportForWebClick();

    // The test page and the user's page.
    void ColorFontBtnClick();
    // Shows the test page in the colour ColorDialog2 holds, as chosen.
    void FontColorChosen();
    // Writes the test page with the text colour of the scheme on show; until
    // a light one is chosen the page is written as it comes.
    void WriteTestPage();
    // The status line, the contrast label and the test page follow the
    // scheme on show.
    void ShowScheme();
    void PageControl1Change();
    void SeHTMLBtnClick();
    void SelBGBtnClick();
    // Loads the user's page again, when one is chosen.
    void ShowUserPage();
    // The files a start of the program was given, or handed from a later
    // start: pages, and PNGs whose texture it makes again.
    void OpenFiles(const QStringList& files);
    // The pages last shown, the newest first, which the menu offers.
    static constexpr int RecentPageCount = 10;
    QStringList RecentPages;
    // Ends the link to the user's background picture.
    void StopBackgroundLink();
    // Ends it because the picture cannot be written, which the line says.
    void EndBackgroundLink(const QString& why);
    // Ends it and puts the user's own picture back in the texture's place.
    void PutOriginalBack();
    // Shows an HTML file dropped on the third page as the user's page.
    void PageDropped(const QString& fileName);
    // The line that names the picture kept current.
    TBackgroundLink* BackgroundLink;

signals:
    // The controls ask for a texture: RebuildTexture has begun.
    void TextureAsked(const TTextureInputs& inputs);
    // A new texture is on show.
    void TextureRebuilt();
    // The textures being made and waiting were given up.
    void RebuildCancelled();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void ConnectHandlers();
    void CreateWebTools();
    void FormCreate();
    void FormClose();
    void FormResize();
    void PlaceOnDesktop();
    QRect OuterFrame() const;
    // A new working folder with the test page, if something removed the folder.
    void RestoreWorkingFolder();

    // The rebuild's steps.
    void MakeTexture(const TTextureInputs& inputs);
    void TextureMade(const TTextureInputs& inputs, std::shared_ptr<const TextureBitmap> made);
    void WriteTextureFiles();
    void TextureWorkEnded();
    // Waits, with a dialog, for the texture the user asked for and its files:
    // what follows needs them. False when the user cancelled.
    bool AwaitTexture();
    // Runs `navigate` once the files hold the texture asked for.
    void WhenTextureWritten(std::function<void()> navigate);
    void ShowTestPage();
    void ShowBackgroundLink();
    // The picture the user's page shows, once it has loaded.
    void ReadPagePicture();
    // The background file as written: the dialog's name fixed up by its type.
    QString BackgroundPicture() const;
    // Throws when the name is a link that leads nowhere or out of the page's folder.
    void CheckBackgroundName(const QString& picture) const;

    WorkingFolder Working;
    bool framed_ = false;  // placed by the frame the window manager gave it
    std::optional<QPoint> keptCorner_;  // where the last run left the window
    bool lightFontChosen_ = false;      // the test page's light text colour was chosen

    enum class TextureWork { None, Generating, Writing };
    TBackgroundJob textureJob_;
    TextureWork work_ = TextureWork::None;
    std::shared_ptr<const TextureBitmap> texture_ = std::make_shared<TextureBitmap>();
    std::shared_ptr<TextureBitmap> building_ = std::make_shared<TextureBitmap>();  // where the next texture is made
    TTextureCache kept_{AvailableMemory};
    std::map<std::pair<float, float>, std::uint32_t> seeds_;  // by the parameters Generate drew
    TTextureInputs shown_;
    std::optional<TTextureInputs> pending_;  // the last change asked for meanwhile
    bool filesDone_ = false;                 // the texture on show was written, or failed to be
    std::function<void()> navigation_;       // waits for the files
    TPreviewProgress* rebuildProgress_ = nullptr;
    TOriginalPictures originals_;  // the user's pictures the texture replaced
    QString pagePicture_;          // the picture of the user's page on show
    // A link to the user's picture that ended as it could not be written.
    struct EndedLink {
        QString Picture;
        QString Why;
    };
    std::optional<EndedLink> ended_;
};

// The program's main window, set by TForms.
extern TMainForm* MainForm;

}  // namespace velmora
