#include "ExportDialog.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include "app/ErrorDisplay.h"
#include "app/ErrorText.h"
#include "app/ShownNumbers.h"
#include "command/TextureCommand.h"
#include "app/dialogs/LongWork.h"
#include "export/CssRule.h"
#include "export/FileNames.h"
#include "platform/Stream.h"
#include "texture/DarkVariant.h"
#include "texture/GenerateTexture.h"
#include "export/WebColors.h"

namespace velmora {
namespace {

// The names a format goes by in the dialog: the caption, and the stem of its
// controls' object names.
struct FormatInfo {
    TextureFormat Format;
    const char* Name;
    const char* Caption;
};

const FormatInfo Formats[] = {
    {TextureFormat::Png, "Png", "PNG"},
    {TextureFormat::Webp, "Webp", QT_TRANSLATE_NOOP("velmora::TExportDialog", "WebP (lossless)")},
    {TextureFormat::Jpeg, "Jpeg", "JPEG"},
    {TextureFormat::Gif, "Gif", "GIF"},
};

const FormatInfo& InfoOf(TextureFormat format)
{
    return *std::find_if(std::begin(Formats), std::end(Formats),
                         [&](const FormatInfo& f) { return f.Format == format; });
}

constexpr int DefaultJpegQuality = 90;
constexpr int DefaultBudget = 32 * 1024;

// The caption in the user's language.
QString CaptionOf(TextureFormat format)
{
    return TExportDialog::tr(InfoOf(format).Caption);
}

// A size in the user's own form of numbers: "12,345 bytes", "12 345 байт".
QString BytesText(std::uint64_t bytes)
{
    return TExportDialog::tr("%1 bytes").arg(ShownNumbers().toString(static_cast<qulonglong>(bytes)));
}

QString InBudgetMark()
{
    return TExportDialog::tr(" \u2713 in budget");
}

QString SmallestMark()
{
    return TExportDialog::tr(" \u2713 smallest");
}

// A part of the layout that keeps its place while hidden, so that nothing
// moves when it comes and goes.
void KeepPlace(QWidget* part)
{
    QSizePolicy policy = part->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    part->setSizePolicy(policy);
}

// The width of the widest of the texts, in the part's font made bold.
int WidestBold(QWidget* part, const QStringList& texts)
{
    QFont bold = part->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    int widest = 0;
    for (const QString& text : texts)
        widest = std::max(widest, metrics.horizontalAdvance(text));
    return widest;
}

QLabel* Bold(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

}  // namespace

TExportDialog::TExportDialog(QWidget* parent, const TextureBitmap& texture, const TTextureInputs& inputs,
                             const TExportChoice& earlier)
    : QDialog(parent), average_(TextureColors(texture).Average()), inputs_(inputs)
{
    setObjectName(QStringLiteral("ExportDialog"));
    setWindowTitle(tr("Export for the Web"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(MakeFormatTable());
    layout->addLayout(MakeBudgetLine());
    pair_ = new QCheckBox(tr("Save the light and dark pair"), this);
    pair_->setObjectName(QStringLiteral("PairCheck"));
    layout->addWidget(pair_);
    layout->addLayout(MakeButtons());
    layout->addWidget(MakeCssBox());
    for (Row& row : rows_)
        if (QString::fromLatin1(InfoOf(row.Format).Name).toLower() == earlier.Format) {
            row.Choice->setChecked(true);
            formatKept_ = true;
        }
    if (earlier.Quality)
        quality_->setValue(*earlier.Quality);
    if (earlier.Budget && *earlier.Budget <= budget_->maximum()) {
        budgetOn_->setChecked(true);
        budget_->setValue(static_cast<int>(*earlier.Budget));
    }
    StartMeasuring(texture, inputs);

    for (const Row& row : rows_) {
        connect(row.Choice, &QRadioButton::toggled, this, Guarded([this] { ShowSizes(); }));
        // A format the user picks stays picked, and is kept for next time.
        connect(row.Choice, &QRadioButton::clicked, this, [this] { formatKept_ = true; });
    }
    connect(quality_, &QSpinBox::valueChanged, this, Guarded([this] { MeasureJpeg(); }));
    connect(budgetOn_, &QCheckBox::toggled, this, Guarded([this] { ShowSizes(); }));
    connect(budget_, &QSpinBox::valueChanged, this, Guarded([this] { ShowSizes(); }));
}

// A row a format: its choice, its file's size and, for JPEG, the quality.
QGridLayout* TExportDialog::MakeFormatTable()
{
    auto* table = new QGridLayout;
    table->addWidget(Bold(tr("Format"), this), 0, 0);
    table->addWidget(Bold(tr("File size"), this), 0, 1);
    int jpegLine = 0;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const FormatInfo& info = Formats[i];
        Row& row = rows_[i];
        row.Format = info.Format;
        row.Choice = new QRadioButton(CaptionOf(info.Format), this);
        row.Choice->setObjectName(QLatin1String(info.Name) + QStringLiteral("Choice"));
        row.Size = new QLabel(this);
        row.Size->setObjectName(QLatin1String(info.Name) + QStringLiteral("Size"));
        row.Size->setMinimumWidth(WidestBold(row.Size, {tr("measuring\u2026"), BytesText(999'999'999) + InBudgetMark(),
                                                        BytesText(999'999'999) + SmallestMark()}));
        table->addWidget(row.Choice, int(i) + 1, 0);
        table->addWidget(row.Size, int(i) + 1, 1);
        if (row.Format == TextureFormat::Jpeg)
            jpegLine = int(i) + 1;
    }
    rows_[0].Choice->setChecked(true);

    // After the choices, so that Tab reaches it after them.
    auto* qualityBox = new QHBoxLayout;
    qualityBox->addWidget(new QLabel(tr("Quality"), this));
    quality_ = new QSpinBox(this);
    quality_->setObjectName(QStringLiteral("JpegQuality"));
    quality_->setRange(1, 100);
    quality_->setValue(DefaultJpegQuality);
    qualityBox->addWidget(quality_);
    table->addLayout(qualityBox, jpegLine, 2);
    return table;
}

QHBoxLayout* TExportDialog::MakeBudgetLine()
{
    auto* budgetBox = new QHBoxLayout;
    budgetOn_ = new QCheckBox(tr("Byte budget:"), this);
    budgetOn_->setObjectName(QStringLiteral("BudgetCheck"));
    budget_ = new QSpinBox(this);
    budget_->setObjectName(QStringLiteral("Budget"));
    budget_->setRange(1, std::numeric_limits<int>::max());
    budget_->setValue(DefaultBudget);
    budget_->setSuffix(tr(" bytes"));
    budget_->setGroupSeparatorShown(true);
    budgetNote_ = new QLabel(this);
    budgetNote_->setObjectName(QStringLiteral("BudgetNote"));
    QStringList notes{tr("waiting for every size\u2026"), tr("none fits")};
    for (const FormatInfo& info : Formats)
        notes.append(tr("smallest that fits: %1").arg(CaptionOf(info.Format)));
    budgetNote_->setMinimumWidth(WidestBold(budgetNote_, notes));
    budgetBox->addWidget(budgetOn_);
    budgetBox->addWidget(budget_);
    budgetBox->addWidget(budgetNote_, 1);
    return budgetBox;
}

// The buttons, with the progress of the measuring beside them.
QHBoxLayout* TExportDialog::MakeButtons()
{
    auto* line = new QHBoxLayout;
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("MeasureProgress"));
    progress_->setTextVisible(false);
    KeepPlace(progress_);
    progress_->hide();
    line->addWidget(progress_, 1);
    auto* buttons = new QDialogButtonBox(this);
    save_ = buttons->addButton(tr("Save\u2026"), QDialogButtonBox::ActionRole);
    save_->setObjectName(QStringLiteral("SaveButton"));
    buttons->addButton(QDialogButtonBox::Close);
    connect(save_, &QPushButton::clicked, this, Guarded([this] { Save(); }));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    line->addWidget(buttons);
    return line;
}

// The CSS rules of the file saved, empty until there is one.
QWidget* TExportDialog::MakeCssBox()
{
    auto* cssBox = new QWidget(this);
    auto* cssLayout = new QGridLayout(cssBox);
    cssLayout->setContentsMargins(0, 0, 0, 0);
    const auto cssLine = [&](int line, const QString& caption, const QString& copied, const char* name, QLineEdit*& edit) {
        edit = new QLineEdit(cssBox);
        edit->setObjectName(QLatin1String(name));
        edit->setReadOnly(true);
        edit->setMaxLength(std::numeric_limits<int>::max());  // a data: rule runs to some 44 000 characters
        edit->setMinimumWidth(
            edit->fontMetrics().horizontalAdvance(QStringLiteral("background: #RRGGBB url(\"Texture.webp\") repeat;")));
        auto* copy = new QPushButton(tr("Copy"), cssBox);
        copy->setObjectName(QStringLiteral("Copy") + QLatin1String(name));
        copy->setEnabled(false);
        copies_.append(copy);
        connect(copy, &QPushButton::clicked, this, [this, edit, copied] {
            QApplication::clipboard()->setText(edit->text());
            emit Copied(copied);
        });
        auto* label = new QLabel(caption, cssBox);
        cssLayout->addWidget(label, line, 0);
        cssLayout->addWidget(edit, line, 1);
        cssLayout->addWidget(copy, line, 2);
        return QList<QWidget*>{label, edit, copy};
    };
    cssLine(0, tr("CSS:"), tr("Copied the CSS rule"), "CssRule", css_);
    dataRow_ = cssLine(1, tr("With the file inside:"), tr("Copied the CSS rule with the file inside"), "CssDataRule", dataCss_);
    for (QWidget* part : dataRow_)
        KeepPlace(part);
    return cssBox;
}

// The files are made one after another, the quick ones first: WebP takes
// the longest by far.
void TExportDialog::StartMeasuring(const TextureBitmap& texture, const TTextureInputs& inputs)
{
    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [this] { ShowProgress(); });
    poll->start(50);

    meter_ = std::make_unique<TSizeMeter>(
        texture, [this](const MeasuredFile& file) { RunHandler([&] { Measured(file); }); },
        [](const std::string& message) { ShowErrorBox(TranslatedMessage(message)); });
    TextureFileOptions png;
    png.Comment = TextureComment(inputs);
    meter_->Measure(TextureFormat::Png, png);
    meter_->Measure(TextureFormat::Gif);
    meter_->Measure(TextureFormat::Webp);
    MeasureJpeg();
}

TExportDialog::~TExportDialog() = default;

void TExportDialog::done(int result)
{
    meter_->Stop();
    QDialog::done(result);
}

std::optional<std::uint64_t> TExportDialog::SizeOf(TextureFormat format) const
{
    for (const Row& row : rows_)
        if (row.Format == format && row.File)
            return row.File->Bytes.size();
    return std::nullopt;
}

TExportDialog::Row& TExportDialog::Chosen()
{
    return *std::find_if(rows_.begin(), rows_.end(), [](const Row& row) { return row.Choice->isChecked(); });
}

TExportDialog::Row& TExportDialog::RowOf(TextureFormat format)
{
    return *std::find_if(rows_.begin(), rows_.end(), [&](const Row& row) { return row.Format == format; });
}

void TExportDialog::MeasureJpeg()
{
    TextureFileOptions options;
    options.JpegQuality = quality_->value();
    RowOf(TextureFormat::Jpeg).File.reset();
    meter_->Measure(TextureFormat::Jpeg, options);
    ShowSizes();
}

void TExportDialog::Measured(const MeasuredFile& file)
{
    // A JPEG of a quality since changed is on its way out.
    if (file.Format == TextureFormat::Jpeg && file.Options.JpegQuality != quality_->value())
        return;
    RowOf(file.Format).File = file;
    ShowSizes();
}

void TExportDialog::ShowSizes()
{
    std::vector<FormatSize> sizes;
    for (const Row& row : rows_)
        if (row.File)
            sizes.push_back({row.Format, row.File->Bytes.size()});
    const bool allKnown = sizes.size() == rows_.size();
    const bool budgeted = budgetOn_->isChecked();
    const std::uint64_t budget = budgeted ? static_cast<std::uint64_t>(budget_->value()) : UINT64_MAX;
    const auto best = allKnown ? SmallestWithin(sizes, budget) : std::nullopt;
    for (Row& row : rows_) {
        const bool marked = best == row.Format;
        const QString mark = !marked ? QString() : budgeted ? InBudgetMark() : SmallestMark();
        row.Size->setText(row.File ? BytesText(row.File->Bytes.size()) + mark : tr("measuring\u2026"));
        QFont font = row.Size->font();
        font.setBold(marked);
        row.Size->setFont(font);
    }
    // A new mark picks its format, unless the user's earlier format stays;
    // the user may still pick another.
    if (best != marked_ && !formatKept_) {
        marked_ = best;
        for (Row& row : rows_)
            if (best == row.Format)
                row.Choice->setChecked(true);
    }
    if (!budgetOn_->isChecked())
        budgetNote_->clear();
    else if (!allKnown)
        budgetNote_->setText(tr("waiting for every size\u2026"));
    else
        budgetNote_->setText(best ? tr("smallest that fits: %1").arg(CaptionOf(*best)) : tr("none fits"));
    save_->setEnabled(Chosen().File.has_value());
}

void TExportDialog::ShowProgress()
{
    if (!meter_->Busy()) {
        progress_->hide();
        return;
    }
    const double fraction = meter_->Fraction();
    if (fraction < 0) {
        progress_->setRange(0, 0);  // a writer that cannot tell how far it is
    } else {
        progress_->setRange(0, 1000);
        progress_->setValue(static_cast<int>(fraction * 1000));
    }
    progress_->show();
}

void TExportDialog::Save()
{
    const Row& row = Chosen();
    if (!row.File)
        return;
    const QString caption = CaptionOf(row.Format);
    const QString extension = QLatin1String(WebExtension(row.Format));
    QFileDialog files(this, tr("Save As"));
    files.setObjectName(QStringLiteral("ExportFileDialog"));
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setAcceptMode(QFileDialog::AcceptSave);
    files.setNameFilter(QStringLiteral("%1 (*%2)").arg(caption, extension));
    files.selectFile(QStringLiteral("Texture") + extension);
    if (files.exec() != QDialog::Accepted || files.selectedFiles().isEmpty())
        return;
    const std::string name = WebFileName(QFile::encodeName(files.selectedFiles().front()).toStdString(), row.Format);
    const std::vector<std::uint8_t>& bytes = row.File->Bytes;
    std::string css = CssRule(average_, name), dataCss = CssDataRule(average_, row.Format, bytes);
    bool inside = bytes.size() <= DataUriLimit;
    if (!pair_->isChecked()) {
        TFileStream file(name);
        file.WriteBuffer(bytes.data(), bytes.size());
        file.Close();
    } else {
        // The chosen name holds the light texture, the twin's the dark one.
        TColor twinAverage = 0;
        const std::vector<std::uint8_t> twin = TwinBytes(row.Format, twinAverage);
        const bool darkShown = inputs_.Dark;
        const std::vector<std::uint8_t>& light = darkShown ? twin : bytes;
        const std::vector<std::uint8_t>& dark = darkShown ? bytes : twin;
        const TColor lightAverage = darkShown ? twinAverage : average_, darkAverage = darkShown ? average_ : twinAverage;
        const std::string darkName = DarkTwinName(name);
        TFileStream lightFile(name), darkFile(darkName);
        lightFile.WriteBuffer(light.data(), light.size());
        darkFile.WriteBuffer(dark.data(), dark.size());
        CloseTogether(lightFile, darkFile);
        const auto both = [](const std::string& lightRule, const std::string& darkRule) {
            return lightRule + " @media (prefers-color-scheme: dark) { " + darkRule + " }";
        };
        css = both(CssRule(lightAverage, name), CssRule(darkAverage, darkName));
        dataCss = both(CssDataRule(lightAverage, row.Format, light), CssDataRule(darkAverage, row.Format, dark));
        inside = light.size() <= DataUriLimit && dark.size() <= DataUriLimit;
    }
    css_->setText(QString::fromStdString(css));
    dataCss_->setText(inside ? QString::fromStdString(dataCss) : QString());
    for (QWidget* part : dataRow_)
        part->setVisible(inside);
    // Shown from the start, where the rule says what it is.
    css_->setCursorPosition(0);
    dataCss_->setCursorPosition(0);
    for (QPushButton* copy : copies_)
        copy->setEnabled(true);
    emit Saved(QFile::decodeName(name.c_str()));
}

std::vector<std::uint8_t> TExportDialog::TwinBytes(TextureFormat format, TColor& average)
{
    TextureBitmap twin = meter_->Texture();
    TTextureInputs inputs = inputs_;
    inputs.Dark = !inputs.Dark;
    if (inputs.Dark)
        MakeDark(twin, ContrastOf(inputs.Contrast));
    else
        MakeLight(twin, ContrastOf(inputs.Contrast));
    average = TextureColors(twin).Average();
    TextureFileOptions options;
    options.Comment = TextureComment(inputs);
    options.JpegQuality = quality_->value();
    TMemoryStream file;
    RunTextureWork(this, tr("Making the dark and light pair..."), std::size_t(twin.Width()) * twin.Height(),
                   [&](Progress& progress) { WriteTexture(twin, format, file, options, &progress); });
    return file.Data();
}

TExportChoice TExportDialog::Choice() const
{
    TExportChoice choice;
    for (const Row& row : rows_)
        if (formatKept_ && row.Choice->isChecked())
            choice.Format = QString::fromLatin1(InfoOf(row.Format).Name).toLower();
    choice.Quality = quality_->value();
    if (budgetOn_->isChecked())
        choice.Budget = budget_->value();
    return choice;
}

}  // namespace velmora
