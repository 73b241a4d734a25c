// TMainForm, one class in seven files; this one: the second page's contrast
// label with its readable colour, and the export for the web.
#include <algorithm>
#include <functional>
#include <optional>

#include <QAction>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QWebEngineScript>

#include "Main.h"
#include "StatusLine.h"
#include "app/ErrorDisplay.h"
#include "app/browser/ContrastLabel.h"
#include "app/browser/WebBrowser.h"
#include "app/dialogs/ColorDialog.h"
#include "app/dialogs/ExportDialog.h"

namespace velmora {
namespace {

QPixmap Swatch(TColor color)
{
    QPixmap swatch(48, 48);
    swatch.fill(QColorOf(color));
    QPainter frame(&swatch);
    frame.drawRect(0, 0, 47, 47);
    return swatch;
}

QString ColorName(TColor color)
{
    return QString::fromStdString(WebColor(color));
}

// The text colour of the page's body as the page computes it, read by a
// script of ours in a world of its own, which the page's scripts cannot
// see or change; none when the page has no body or its colour is not plain.
void ReadTextColor(QWebEnginePage* page, std::function<void(std::optional<TColor>)> done)
{
    page->runJavaScript(QStringLiteral("document.body ? getComputedStyle(document.body).color : ''"),
                        QWebEngineScript::ApplicationWorld, [done = std::move(done)](const QVariant& value) {
                            static const QRegularExpression rgb(
                                QStringLiteral(R"(^rgba?\((\d+), (\d+), (\d+)(, 1)?\)$)"));
                            const QRegularExpressionMatch match = rgb.match(value.toString());
                            if (!match.hasMatch()) {
                                done(std::nullopt);
                                return;
                            }
                            const auto channel = [&](int k) { return std::min(match.captured(k).toUInt(), 255u); };
                            done(channel(1) | channel(2) << 8 | channel(3) << 16);
                        });
}

}  // namespace

void TMainForm::CreateWebTools()
{
    ContrastLabel = new TContrastLabel(FontStrip->parentWidget(), "ContrastLabel");
    FontStrip->addWidget(ContrastLabel);
    ContrastLabel->SetTextColor(FontColorDialog()->Color());
    // Its command, Readable Text Color, is its menu too.
    ContrastLabel->addAction(ReadableColorAction);
    ContrastLabel->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(ContrastLabel, &QPushButton::clicked, this, Guarded([this] { ContrastLabelClick(); }));
    // After the Font Color handler, which this connection follows.
    connect(ColorFontBtn, &QToolButton::clicked, this, [this] { ContrastLabel->SetTextColor(FontColorDialog()->Color()); });
    connect(this, &TMainForm::TextureRebuilt, this, [this] { ContrastLabel->SetTexture(Texture()); });

    // The same for the user's page, with the text colour it uses.
    PageContrastLabel = new TContrastLabel(PageStrip->parentWidget(), "PageContrastLabel");
    PageStrip->addWidget(PageContrastLabel);
    connect(PageContrastLabel, &QPushButton::clicked, this, Guarded([this] { PageContrastLabelClick(); }));
    connect(this, &TMainForm::TextureRebuilt, this, [this] { PageContrastLabel->SetTexture(Texture()); });
    // A move the page was refused ends as a failed load, and leaves the page as it was.
    connect(TestBrowser, &QWebEngineView::loadFinished, this, [this](bool loaded) {
        if (loaded)
            ReadTextColor(TestBrowser->page(), [label = QPointer(PageContrastLabel)](std::optional<TColor> color) {
                if (label && color)
                    label->SetTextColor(*color);
                else if (label)
                    label->ForgetTextColor();
            });
    });
    connect(TestBrowser, &TWebBrowser::Unavailable, PageContrastLabel, &TContrastLabel::ForgetTextColor);
}

void TMainForm::PageContrastLabelClick()
{
    const TColor text = PageContrastLabel->TextColor();
    const auto offered = NearestReadableColor(text, PageContrastLabel->Colors());
    QString message = tr("The text of your page, %1, reads at %2:1 where the texture is least kind to it.")
                          .arg(ColorName(text), RatioShown(PageContrastLabel->Ratio()));
    if (!offered)
        message += QStringLiteral("\n\n") + tr("No colour of its hue reaches AA (4.5:1) on every colour of this texture.");
    else if (*offered != text)
        message += QStringLiteral("\n\n") + tr("%1 keeps its hue and reaches %2:1 on every colour of the texture.")
                                                 .arg(ColorName(*offered),
                                                      RatioShown(PageContrastLabel->Colors().WorstContrast(*offered)));
    QMessageBox box(QMessageBox::Information, tr("Readable Text Color"), message, QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("ReadableColorBox"));
    if (offered && *offered != text)
        box.setIconPixmap(Swatch(*offered));
    box.exec();
}

void TMainForm::ContrastLabelClick()
{
    const TColor text = FontColorDialog()->Color();
    const double ratio = ContrastLabel->Ratio();
    const auto offered = NearestReadableColor(text, ContrastLabel->Colors());
    const QString caption = tr("Readable Text Color");
    if (!offered || *offered == text) {
        const QString message =
            offered ? tr("The text colour %1 already reads at %2:1 or better on every colour of the "
                         "texture, which reaches AA (4.5:1).")
                          .arg(ColorName(text), RatioShown(ratio))
                    : tr("No colour of the hue of %1 reaches AA (4.5:1) on every colour of this texture, "
                         "however light or dark.")
                          .arg(ColorName(text));
        QMessageBox box(QMessageBox::Information, caption, message, QMessageBox::Ok, this);
        box.setObjectName(QStringLiteral("ReadableColorBox"));
        box.exec();
        return;
    }
    QMessageBox box(QMessageBox::Question, caption,
                    tr("The text colour %1 reads at %2:1 where the texture is least kind to it.\n\n"
                       "%3 keeps its hue and reaches %4:1 on every colour of the texture. Use it?")
                        .arg(ColorName(text), RatioShown(ratio), ColorName(*offered),
                             RatioShown(ContrastLabel->Colors().WorstContrast(*offered))),
                    QMessageBox::Ok | QMessageBox::Cancel, this);
    box.setObjectName(QStringLiteral("ReadableColorBox"));
    box.setIconPixmap(Swatch(*offered));
    box.button(QMessageBox::Ok)->setText(tr("Use %1").arg(ColorName(*offered)));
    if (box.exec() != QMessageBox::Ok)
        return;
    // As if chosen in the Font Color dialog.
    FontColorDialog()->SetColor(*offered);
    ContrastLabel->SetTextColor(*offered);
    FontColorChosen();
}

void TMainForm::ExportForWebClick()
{
    TExportDialog dialog(this, Texture(), TextureInputs(), ExportChoice);
    connect(&dialog, &TExportDialog::Saved, Status, &TStatusLine::SaySaved);
    connect(&dialog, &TExportDialog::Copied, Status, &TStatusLine::Say);
    Status->Follow(tr("Measuring the files for the web\u2026"), [meter = &dialog.Meter()]() -> std::optional<double> {
        if (!meter->Busy())
            return std::nullopt;
        return meter->Fraction();
    });
    dialog.exec();
    Status->EndFollowing();
    ExportChoice = dialog.Choice();
}

}  // namespace velmora
