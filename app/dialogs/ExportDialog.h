#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <QDialog>
#include <QList>
#include <QString>

#include "SizeMeter.h"
#include "export/WebExport.h"
#include "texture/TextureInputs.h"
#include "texture/TintPalette.h"

class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QWidget;

namespace velmora {

// What the dialog was last left with, for the next time: the format chosen
// ("png", "webp", "jpeg", "gif"; none: the smallest), the JPEG quality and
// the byte budget, none when it was off.
struct TExportChoice {
    QString Format;
    std::optional<int> Quality;
    std::optional<qint64> Budget;
    bool operator==(const TExportChoice&) const = default;
};

// "Export for the Web": the texture as PNG, lossless WebP, JPEG at a chosen
// quality and GIF, each with the size of its file, made in the background
// and shown as they come. Once all are known the smallest is marked and
// picked, or, with a byte budget, the smallest that fits. Its PNG carries the
// command that makes the texture again, as every PNG of the program does, so
// Paste takes it back. Save writes the chosen file, replacing a file of that
// name only once written whole, and then shows the CSS rule that tiles it
// (and, for a file of at most 32 KiB, the rule with the file inside), each
// with a button that copies it. Asked for the pair, it saves the dark twin
// beside the light texture ("-dark" before the extension) and gives one rule
// for both, the dark one for pages in the reader's dark scheme. The dialog has room for all of it from the
// start and keeps its size. Closing it stops the work.
class TExportDialog : public QDialog {
    Q_OBJECT
public:
    // Starts with the earlier choice: a format chosen then stays chosen
    // rather than the smallest.
    TExportDialog(QWidget* parent, const TextureBitmap& texture, const TTextureInputs& inputs,
                  const TExportChoice& earlier = {});
    ~TExportDialog() override;

    // The size of the format's file, once made.
    std::optional<std::uint64_t> SizeOf(TextureFormat format) const;
    // What the work in the background has done.
    const TSizeMeter& Meter() const { return *meter_; }

    TExportChoice Choice() const;

    void done(int result) override;

signals:
    // A file saved, and a rule copied: for the window's status line.
    void Saved(const QString& file);
    void Copied(const QString& what);

private:
    // The dialog's parts, top to bottom.
    QGridLayout* MakeFormatTable();
    QHBoxLayout* MakeBudgetLine();
    QHBoxLayout* MakeButtons();
    QWidget* MakeCssBox();
    void StartMeasuring(const TextureBitmap& texture, const TTextureInputs& inputs);

    struct Row {
        TextureFormat Format;
        QRadioButton* Choice;
        QLabel* Size;
        std::optional<MeasuredFile> File;
    };

    void Measured(const MeasuredFile& file);
    void MeasureJpeg();
    void ShowSizes();
    void ShowProgress();
    void Save();
    // The file of the other twin, light or dark, in the chosen format, and
    // its average colour.
    std::vector<std::uint8_t> TwinBytes(TextureFormat format, TColor& average);
    Row& Chosen();
    Row& RowOf(TextureFormat format);

    std::array<Row, 4> rows_;
    TColor average_;
    TTextureInputs inputs_;
    QSpinBox* quality_;
    QCheckBox* budgetOn_;
    QSpinBox* budget_;
    QLabel* budgetNote_;
    QCheckBox* pair_;
    QProgressBar* progress_;
    QPushButton* save_;
    QLineEdit* css_;
    QLineEdit* dataCss_;
    QList<QPushButton*> copies_;  // of the rules, once there are some
    QList<QWidget*> dataRow_;  // the data: rule, shown for small files only
    std::optional<TextureFormat> marked_;  // the smallest, within the budget if one is set
    bool formatKept_ = false;              // the earlier format, or one the user picked, stays chosen
    std::unique_ptr<TSizeMeter> meter_;
};

}  // namespace velmora
