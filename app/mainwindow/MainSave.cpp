// TMainForm, one class in seven files; this one: the Save command and the one
// writer of texture files in a chosen format.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

#include "Main.h"
#include "StatusLine.h"
#include "app/dialogs/FileDialogs.h"
#include "app/dialogs/LongWork.h"
#include "export/FileNames.h"
#include "export/SaveTexture.h"

namespace velmora {

int SaveCounter = 1;

namespace {

bool OverwriteConfirmed(QWidget* window)
{
    QMessageBox box(QMessageBox::NoIcon, TMainForm::tr("Confirmation"), TMainForm::tr("File exists. Overwrite?"),
                    QMessageBox::Ok | QMessageBox::Cancel, window);
    box.setWindowModality(Qt::ApplicationModal);
    return box.exec() == QMessageBox::Ok;
}

}  // namespace

void TMainForm::SaveBtnClick()
{
    SavePictureDialog1->FileName = QStringLiteral("Texture%1").arg(SaveCounter);
    if (!SavePictureDialog1->Execute())
        return;
    if (SaveTextureAs(*SavePictureDialog1, true))
        ++SaveCounter;
}

bool TMainForm::SaveTextureAs(TSavePictureDialog& Dialog, bool ConfirmOverwrite)
{
    // The dialog keeps the name as confirmed; the rebuild calls this again
    // and again and gets the same fix-up each time.
    const TextureFileChoice choice = ChooseTextureFile(QFile::encodeName(Dialog.FileName).toStdString(), Dialog.FilterIndex);
    const QFileInfo target(QFile::decodeName(choice.Name.c_str()));
    if (ConfirmOverwrite && target.exists() && !target.isDir() && !OverwriteConfirmed(this))
        return false;
    // The file gets the texture last asked for.
    if (!AwaitTexture())
        throw WorkCancelled();
    // The user's page had a picture of its own there: a copy is kept.
    if (&Dialog == SelBG) {
        CheckBackgroundName(target.absoluteFilePath());
        originals_.KeepBeforeWriting(target.absoluteFilePath());
    }
    const std::size_t pixels = static_cast<std::size_t>(Texture().Width()) * Texture().Height();
    RunTextureWork(this, tr("Saving the texture..."), pixels,
                   [&, texture = TextureSnapshot()](Progress& progress) {
                       SaveTexture(*texture, choice.Format, choice.Name, &progress);
                   });
    Status->SaySaved(target.absoluteFilePath());
    return true;
}

}  // namespace velmora
