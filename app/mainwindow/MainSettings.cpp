// TMainForm, one class in seven files; this one: the settings it keeps
// between runs and gives back at the next start.
#include <QFile>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>

#include "Main.h"
#include "StatusLine.h"
#include "app/dialogs/ColorDialog.h"
#include "app/dialogs/FileDialogs.h"

namespace velmora {

void TMainForm::ApplySettings(const TKeptSettings& kept)
{
    ColorDialog1->SetColor(kept.Color.value_or(clAqua));
    TexWidth = kept.Width.value_or(100);
    TexHeight = kept.Height.value_or(100);
    {
        const QSignalBlocker quiet(ContrastBar);
        ContrastBar->setValue(kept.Contrast.value_or(20));
    }
    ShowContrastValue();
    SmoothBtn->setChecked(kept.Smooth.value_or(true));
    TileBtn->setChecked(kept.Tile.value_or(true));
    ColorDialog2->SetColor(kept.FontColor.value_or(clBlack));
    lightFontChosen_ = kept.FontColor.has_value();
    ColorDialog3->SetColor(kept.DarkFontColor.value_or(0x00FFFFFF));
    DarkAction->setChecked(kept.Dark.value_or(false));
    ShowScheme();
    SavePictureDialog1->FirstFolder = kept.SaveFolder;
    SelHTML->FirstFolder = kept.PageFolder;
    SelBG->FirstFolder = kept.BackgroundFolder;
    keptCorner_ = kept.WindowPosition;
    RecentPages = kept.RecentPages;
    ExportChoice = {kept.ExportFormat, kept.ExportQuality, kept.ExportBudget};
}

TKeptSettings TMainForm::KeptSettings() const
{
    TKeptSettings kept;
    kept.Color = ColorDialog1->Color();
    kept.Width = shown_.Width;
    kept.Height = shown_.Height;
    kept.Contrast = shown_.Contrast;
    kept.Smooth = shown_.Smooth;
    kept.Tile = TileBtn->isChecked();
    if (lightFontChosen_)
        kept.FontColor = ColorDialog2->Color();
    kept.DarkFontColor = ColorDialog3->Color();
    kept.Dark = shown_.Dark;
    kept.SaveFolder = SavePictureDialog1->Folder();
    kept.PageFolder = SelHTML->Folder();
    kept.BackgroundFolder = SelBG->Folder();
    if (framed_)
        kept.WindowPosition = OuterFrame().topLeft();
    kept.RecentPages = RecentPages;
    kept.ExportFormat = ExportChoice.Format;
    kept.ExportQuality = ExportChoice.Quality;
    kept.ExportBudget = ExportChoice.Budget;
    return kept;
}

// As at the very first start: the first-start settings, the window centred
// and a new texture, one step of the history.
void TMainForm::ResetToDefaults()
{
    ApplySettings({});
    PlaceOnDesktop();
    GenerateBtnClick();
    Status->Say(tr("Settings reset to their defaults"));
}

}  // namespace velmora
