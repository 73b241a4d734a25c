#include "StatusLine.h"

#include <QAccessible>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QUrl>

#include "app/ShownNumbers.h"

namespace velmora {

TStatusLine::TStatusLine(QWidget* parent)
    : QStatusBar(parent), text_(new QLabel(this)), bar_(new QProgressBar(this)), dark_(new QLabel(tr("Dark"), this))
{
    setObjectName(QStringLiteral("StatusLine"));
    setSizeGripEnabled(false);
    setAccessibleName(tr("Status"));
    text_->setObjectName(QStringLiteral("StatusText"));
    text_->setTextFormat(Qt::RichText);
    text_->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(text_, &QLabel::linkActivated, this, [](const QString& link) { QDesktopServices::openUrl(QUrl(link)); });
    addWidget(text_, 1);
    bar_->setObjectName(QStringLiteral("StatusProgress"));
    bar_->setRange(0, 1000);
    bar_->setFixedWidth(120);
    bar_->setTextVisible(false);
    addPermanentWidget(bar_);
    bar_->hide();
    dark_->setObjectName(QStringLiteral("StatusDark"));
    dark_->setToolTip(tr("The dark twin of the texture is on show (Ctrl+Shift+D)"));
    addPermanentWidget(dark_);
    dark_->hide();
    clear_.setSingleShot(true);
    connect(&clear_, &QTimer::timeout, this, [this] { Show({}, {}); });
    poll_.setInterval(100);
    connect(&poll_, &QTimer::timeout, this, &TStatusLine::Update);
}

void TStatusLine::Say(const QString& text)
{
    Show(text, text.toHtmlEscaped());
    clear_.start(ShownFor);
}

void TStatusLine::SaySaved(const QString& file)
{
    const QFileInfo saved(file);
    const QString said = tr("Saved %1 (%2) in %3"), size = ShownSize(saved.size()), folder = saved.absolutePath();
    const QString link = QStringLiteral("<a href=\"%1\">%2</a>")
                             .arg(QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded).toHtmlEscaped(),
                                  ShortFolderName(folder).toHtmlEscaped());
    Show(said.arg(saved.fileName(), size, ShortFolderName(folder)),
         said.toHtmlEscaped().arg(saved.fileName().toHtmlEscaped(), size, link));
    clear_.start(ShownFor);
}

void TStatusLine::Follow(const QString& label, std::function<std::optional<double>()> fraction)
{
    fraction_ = std::move(fraction);
    label_ = label;
    clear_.stop();
    Show(label, label.toHtmlEscaped());
    bar_->setValue(0);
    bar_->show();
    poll_.start();
}

void TStatusLine::Update()
{
    const std::optional<double> fraction = fraction_ ? fraction_() : std::nullopt;
    if (!fraction)
        return EndFollowing();
    if (*fraction < 0) {
        bar_->setRange(0, 0);
    } else {
        bar_->setRange(0, 1000);
        bar_->setValue(static_cast<int>(*fraction * 1000));
    }
}

void TStatusLine::ShowDark(bool dark)
{
    dark_->setVisible(dark);
}

// The label goes with the bar, unless something was said since.
void TStatusLine::EndFollowing()
{
    poll_.stop();
    bar_->hide();
    fraction_ = nullptr;
    if (Text() == label_)
        Show({}, {});
}

QString TStatusLine::Text() const
{
    return accessibleDescription();
}

// The message's words go to screen readers as the strip's description, whose
// change they hear, a message said again included.
void TStatusLine::Show(const QString& plain, const QString& rich)
{
    text_->setText(rich);
    setAccessibleDescription(plain);
    QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}

QString ShortFolderName(const QString& folder)
{
    const QString clean = QDir::cleanPath(folder), home = QDir::homePath();
    if (clean == home)
        return QStringLiteral("~");
    if (clean.startsWith(home + QLatin1Char('/')))
        return QStringLiteral("~") + clean.mid(home.size());
    return QDir::toNativeSeparators(clean);
}

QString ShownSize(qint64 bytes)
{
    return ShownNumbers().formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat);
}

}  // namespace velmora
