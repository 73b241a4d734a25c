// TMainForm, one class in seven files; this one: the test page with the chosen
// font colour, and the user's own page with the picture kept current.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTabWidget>
#include <QWebEngineScript>

#include "Main.h"
#include "StatusLine.h"
#include "app/history/TextureCommands.h"
#include "app/history/TextureTransfer.h"
#include "app/ErrorDisplay.h"
#include "app/ErrorText.h"
#include "app/browser/BackgroundLink.h"
#include "app/browser/ContrastLabel.h"
#include "app/browser/WebBrowser.h"
#include "app/dialogs/ColorDialog.h"
#include "app/dialogs/FileDialogs.h"
#include "export/FileNames.h"
#include "platform/Stream.h"
#include "platform/WorkingFolder.h"

namespace velmora {
namespace {

// The picture a page shows as its background, as the page resolved it: the
// BACKGROUND attribute of its body or a table's cell, else the body's own
// background image. Read by a script of ours in a world of its own.
const QString PagePictureScript = QStringLiteral(R"js((() => {
  const holder = document.querySelector("body[background], table[background], td[background], th[background]");
  if (holder) return new URL(holder.getAttribute("background"), document.baseURI).href;
  for (const element of [document.body, document.documentElement]) {
    const found = element && /^url\("(.*)"\)$/.exec(getComputedStyle(element).backgroundImage);
    if (found) return found[1];
  }
  return "";
})())js");

bool Within(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

// The first letter of the system's reason in lower case, as it goes on after a colon.
QString Reason(const std::string& reason)
{
    QString text = TranslatedMessage(reason);
    if (!text.isEmpty())
        text[0] = text[0].toLower();
    return text;
}

}  // namespace

void TMainForm::ColorFontBtnClick()
{
    if (!FontColorDialog()->Execute())
        return;
    FontColorChosen();
}

TColorDialog* TMainForm::FontColorDialog() const
{
    return DarkAction && DarkAction->isChecked() ? ColorDialog3 : ColorDialog2;
}

void TMainForm::FontColorChosen()
{
    if (FontColorDialog() == ColorDialog2)
        lightFontChosen_ = true;
    WriteTestPage();
    ShowTestPage();
}

void TMainForm::WriteTestPage()
{
    Memo1 = TestPageTemplate();
    if (FontColorDialog() == ColorDialog3 || lightFontChosen_)
        Memo1.SetFontColor(FontColorDialog()->Color());
    RestoreWorkingFolder();
    Memo1.SaveToFile(QFile::encodeName(TempDir + WorkingPageName).toStdString());
}

void TMainForm::DarkToggled()
{
    ShowScheme();
    RebuildTexture();
    if (PageControl1->currentWidget() == TabSheet2)
        ShowTestPage();
}

void TMainForm::ShowScheme()
{
    const bool dark = DarkAction->isChecked();
    Status->ShowDark(dark);
    ContrastLabel->SetTextColor(FontColorDialog()->Color());
    WriteTestPage();
}

void TMainForm::PageControl1Change()
{
    // The page file is not written here: it holds the last colour chosen,
    // over the texture the last rebuild wrote.
    if (PageControl1->currentWidget() == TabSheet2)
        ShowTestPage();
    if (PageControl1->currentWidget() == TabSheet3)
        ShowUserPage();
}

void TMainForm::SeHTMLBtnClick()
{
    if (SelHTML->Execute())
        ShowUserPage();
    ShowBackgroundLink();
}

void TMainForm::PageDropped(const QString& fileName)
{
    SelHTML->FileName = fileName;
    ShowUserPage();
    ShowBackgroundLink();
}

void TMainForm::SelBGBtnClick()
{
    const QString earlierName = SelBG->FileName;
    const int earlierType = SelBG->FilterIndex;
    // The dialog opens beside the page shown, at the picture it uses.
    if (const QString page = TestBrowser->PageFile(); !page.isEmpty())
        SelBG->FileName = !pagePicture_.isEmpty()
                              ? pagePicture_
                              : QFileInfo(page).absolutePath() + QLatin1Char('/') + QFileInfo(earlierName).fileName();
    else if (!SelHTML->FileName.isEmpty())
        SelBG->FirstFolder = QFileInfo(SelHTML->FileName).absolutePath();
    const auto showLink = qScopeGuard([this] { ShowBackgroundLink(); });
    if (!SelBG->Execute()) {
        SelBG->FileName = earlierName;  // an earlier choice stays in force
        return;
    }
    bool written = false;
    try {
        written = SaveTextureAs(*SelBG, true);
    } catch (const WorkCancelled&) {
        // Nothing was written: the earlier choice stays in force.
        SelBG->FileName = earlierName;
        SelBG->FilterIndex = earlierType;
        throw;
    } catch (const FileError& error) {
        EndBackgroundLink(Reason(error.Reason()));
        throw;
    } catch (const std::exception& error) {
        EndBackgroundLink(TranslatedMessage(error.what()));
        throw;
    }
    ended_.reset();
    if (written)
        ShowUserPage();
    else
        SelBG->FileName.clear();  // declined: no background is kept any more
}

void TMainForm::ShowUserPage()
{
    if (SelHTML->FileName.isEmpty())
        return;
    const QString page = QFileInfo(SelHTML->FileName).absoluteFilePath();
    RecentPages.removeAll(page);
    RecentPages.prepend(page);
    while (RecentPages.size() > RecentPageCount)
        RecentPages.removeLast();
    WhenTextureWritten([this] { TestBrowser->Navigate2(SelHTML->FileName); });
}

// A page shows on the third page; anything else is taken as a texture's
// file, as a paste of it would be.
void TMainForm::OpenFiles(const QStringList& files)
{
    for (const QString& file : files)
        RunHandler([&] {
            const QString suffix = QFileInfo(file).suffix().toLower();
            if (suffix == u"htm" || suffix == u"html" || suffix == u"shtml") {
                SelHTML->FileName = file;
                if (PageControl1->currentWidget() != TabSheet3)
                    PageControl1->setCurrentWidget(TabSheet3);  // which shows the page
                else
                    ShowUserPage();
                ShowBackgroundLink();
                return;
            }
            PageControl1->setCurrentWidget(TabSheet1);
            TextureCommands->Take({QUrl::fromLocalFile(file).toEncoded(), {}, {}});
            Status->Say(tr("Opened %1").arg(QFileInfo(file).fileName()));
        });
}

void TMainForm::ShowTestPage()
{
    WhenTextureWritten([this] { Browser->Navigate2(TempDir + WorkingPageName); });
}

void TMainForm::ReadPagePicture()
{
    pagePicture_.clear();
    TestBrowser->page()->runJavaScript(PagePictureScript, QWebEngineScript::ApplicationWorld,
                                       [this, page = TestBrowser->PageFile()](const QVariant& address) {
                                           // No answer: the page went, perhaps with the window itself.
                                           if (address.isValid() && page == TestBrowser->PageFile())
                                               pagePicture_ = TWebBrowser::FileOf(QUrl(address.toString()));
                                       });
}

QString TMainForm::BackgroundPicture() const
{
    return QFileInfo(QFile::decodeName(
                         ChooseTextureFile(QFile::encodeName(SelBG->FileName).toStdString(), SelBG->FilterIndex).Name.c_str()))
        .absoluteFilePath();
}

// A link named as the picture may lead only within the page's folder (the
// picture's own, before a page is chosen): the texture never lands outside it.
void TMainForm::CheckBackgroundName(const QString& picture) const
{
    const QFileInfo name(picture);
    if (!name.isSymLink())
        return;
    const QString folder = QFileInfo(SelHTML->FileName.isEmpty() ? picture : SelHTML->FileName).absolutePath();
    const QString target = name.canonicalFilePath();
    if (target.isEmpty())
        throw std::runtime_error(tr("%1 is a link to %2, which does not exist: the texture is not written there")
                                     .arg(name.fileName(), name.symLinkTarget())
                                     .toStdString());
    if (!Within(target, QFileInfo(folder).canonicalFilePath()))
        throw std::runtime_error(tr("%1 is a link to %2, outside the page's folder: the texture is not written there")
                                     .arg(name.fileName(), target)
                                     .toStdString());
}

void TMainForm::StopBackgroundLink()
{
    SelBG->FileName.clear();
    ended_.reset();
    ShowBackgroundLink();
}

// The picture is not written any more; the line says why, and still offers
// its original while one is kept.
void TMainForm::EndBackgroundLink(const QString& why)
{
    if (!SelBG->FileName.isEmpty())
        ended_ = EndedLink{BackgroundPicture(), why};
    SelBG->FileName.clear();
    ShowBackgroundLink();
}

void TMainForm::PutOriginalBack()
{
    const QString picture = !SelBG->FileName.isEmpty() ? BackgroundPicture() : ended_ ? ended_->Picture : QString();
    if (picture.isEmpty())
        return;
    SelBG->FileName.clear();
    ended_.reset();
    const auto showLink = qScopeGuard([this] { ShowBackgroundLink(); });
    originals_.PutBack(picture);
    ShowUserPage();
}

// Names the picture as the page refers to it, from the page's folder.
void TMainForm::ShowBackgroundLink()
{
    const QString picture = !SelBG->FileName.isEmpty() ? BackgroundPicture() : ended_ ? ended_->Picture : QString();
    if (picture.isEmpty()) {
        BackgroundLink->hide();
        return;
    }
    const QString name = SelHTML->FileName.isEmpty() ? QFileInfo(picture).fileName()
                                                      : QFileInfo(SelHTML->FileName).dir().relativeFilePath(picture);
    const std::optional<TKeptPicture> kept = originals_.Kept(picture);
    QString text = SelBG->FileName.isEmpty() ? tr("Stopped keeping %1 up to date: %2").arg(name, ended_->Why)
                                             : tr("Keeping %1 up to date").arg(name);
    if (kept)
        text += kept->InTrash ? tr("; its original is in the Trash")
                              : tr("; its original is kept as %1").arg(QFileInfo(kept->KeptAs).fileName());
    BackgroundLink->ShowLink(text, picture, !SelBG->FileName.isEmpty(), kept.has_value());
}

}  // namespace velmora
