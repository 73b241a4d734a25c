// What the window keeps between runs: the settings of its controls and
// dialogs, in the desktop's config folder.
#pragma once
#include <optional>

#include <QPoint>
#include <QString>
#include <QStringList>

#include "texture/TintPalette.h"

namespace velmora {

// The settings as the last run left them. Each is absent where the file has
// none, or one that is not valid: the control keeps its first-start value.
struct TKeptSettings {
    std::optional<TColor> Color;
    std::optional<int> Width, Height, Contrast;
    std::optional<bool> Smooth, Tile;
    std::optional<TColor> FontColor, DarkFontColor;  // of the test page's text, light and dark
    std::optional<bool> Dark;                        // the dark twin on show
    // Where the Save, Open HTML and Select Background dialogs open.
    QString SaveFolder, PageFolder, BackgroundFolder;
    std::optional<QPoint> WindowPosition;  // the outer frame's top left
    QStringList RecentPages;               // the newest first
    // The export dialog's last choice.
    QString ExportFormat;
    std::optional<int> ExportQuality;
    std::optional<qint64> ExportBudget;

    bool operator==(const TKeptSettings&) const = default;
};

// The settings file: velmora.conf in the desktop's config folder for this
// program ($XDG_CONFIG_HOME/velmora).
QString SettingsFile();

// Reads the settings file. A value of the wrong type or out of range is
// left out, and the file is named on one line of standard error with the
// keys it ignored; an unreadable file gives the first-start settings.
TKeptSettings ReadSettings();

// Writes them whole, replacing the file only once it is complete.
void WriteSettings(const TKeptSettings& settings);

}  // namespace velmora
