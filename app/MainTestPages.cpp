// The test page with the chosen font colour, and the user's own page.
#include <QFile>
#include <QTabWidget>

#include "ColorDialog.h"
#include "FileDialogs.h"
#include "Main.h"
#include "WebBrowser.h"
#include "platform/WorkingFolder.h"

namespace velmora {

void TMainForm::ColorFontBtnClick()
{
    if (!ColorDialog2->Execute())
        return;
    Memo1.SetFontColor(ColorDialog2->Color());
    RestoreWorkingFolder();
    Memo1.SaveToFile(QFile::encodeName(TempDir + WorkingPageName).toStdString());
    Browser->Navigate2(TempDir + WorkingPageName);
}

void TMainForm::PageControl1Change()
{
    // The page file is not written here: it holds the last colour chosen,
    // over the texture the last rebuild wrote.
    if (PageControl1->currentWidget() == TabSheet2)
        Browser->Navigate2(TempDir + WorkingPageName);
    if (PageControl1->currentWidget() == TabSheet3)
        ShowUserPage();
}

void TMainForm::SeHTMLBtnClick()
{
    if (SelHTML->Execute())
        ShowUserPage();
}

void TMainForm::SelBGBtnClick()
{
    if (!SelBG->Execute())
        return;
    if (SaveTextureAs(*SelBG, true))
        ShowUserPage();
    else
        SelBG->FileName.clear();  // declined: no background is kept any more
}

void TMainForm::ShowUserPage()
{
    if (!SelHTML->FileName.isEmpty())
        TestBrowser->Navigate2(SelHTML->FileName);
}

}  // namespace velmora
