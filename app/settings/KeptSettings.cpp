#include "KeptSettings.h"

#include <cstdio>

#include <QDir>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include "texture/Limits.h"

namespace velmora {

namespace {

// Reads each key by its type and range, noting those it had to leave out.
class Reader {
public:
    explicit Reader(QSettings& file) : file_(file) {}

    std::optional<qint64> Number(const char* key, qint64 least, qint64 most)
    {
        const QString text = Text(key);
        if (text.isNull())
            return std::nullopt;
        bool ok = false;
        const qint64 value = text.toLongLong(&ok);
        if (ok && value >= least && value <= most)
            return value;
        Ignored << QLatin1String(key);
        return std::nullopt;
    }
    std::optional<int> Int(const char* key, int least, int most)
    {
        const auto value = Number(key, least, most);
        return value ? std::optional<int>(static_cast<int>(*value)) : std::nullopt;
    }
    std::optional<bool> Bool(const char* key)
    {
        const QString text = Text(key);
        if (text.isNull())
            return std::nullopt;
        if (text == u"true" || text == u"false")
            return text == u"true";
        Ignored << QLatin1String(key);
        return std::nullopt;
    }
    // "#RRGGBB", as the web writes colours.
    std::optional<TColor> Color(const char* key)
    {
        const QString text = Text(key);
        if (text.isNull())
            return std::nullopt;
        static const QRegularExpression web(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
        if (!web.match(text).hasMatch()) {
            Ignored << QLatin1String(key);
            return std::nullopt;
        }
        const unsigned rgb = text.mid(1).toUInt(nullptr, 16);
        return TColor{(rgb >> 16) & 0xFF} | TColor{(rgb >> 8) & 0xFF} << 8 | TColor{rgb & 0xFF} << 16;
    }
    // An absolute path, of a sane length.
    QString Folder(const char* key)
    {
        const QString text = Text(key);
        if (text.isNull())
            return {};
        if (text.size() <= 4096 && QDir::isAbsolutePath(text) && !text.contains(QChar(0)))
            return QDir::cleanPath(text);
        Ignored << QLatin1String(key);
        return {};
    }
    QString Choice(const char* key, const QStringList& choices)
    {
        const QString text = Text(key);
        if (text.isNull() || choices.contains(text))
            return text;
        Ignored << QLatin1String(key);
        return {};
    }

    QStringList Ignored;

private:
    // A value that is not plain text (a list, a number written by hand in
    // another form) is not one the program wrote.
    QString Text(const char* key)
    {
        const QVariant value = file_.value(QLatin1String(key));
        if (!value.isValid())
            return {};
        if (value.typeId() != QMetaType::QString) {
            Ignored << QLatin1String(key);
            return {};
        }
        return value.toString();
    }
    QSettings& file_;
};

QString WebColorText(TColor color)
{
    return QStringLiteral("#%1%2%3")
        .arg(RedOf(color), 2, 16, QLatin1Char('0'))
        .arg(GreenOf(color), 2, 16, QLatin1Char('0'))
        .arg(BlueOf(color), 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString Number(qint64 value)
{
    return QString::number(value);
}

}  // namespace

QString SettingsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/velmora/velmora.conf");
}

TKeptSettings ReadSettings()
{
    QSettings file(SettingsFile(), QSettings::IniFormat);
    if (file.status() != QSettings::NoError) {
        std::fprintf(stderr, "velmora: cannot read the settings in %s: starting from the defaults\n",
                     qPrintable(SettingsFile()));
        return {};
    }
    Reader read(file);
    TKeptSettings kept;
    kept.Color = read.Color("texture/color");
    kept.Width = read.Int("texture/width", MinSide, MaxSide);
    kept.Height = read.Int("texture/height", MinSide, MaxSide);
    kept.Contrast = read.Int("texture/contrast", MinContrast, MaxContrast);
    kept.Smooth = read.Bool("texture/smooth");
    kept.Tile = read.Bool("preview/tile");
    kept.FontColor = read.Color("testpage/fontColor");
    kept.DarkFontColor = read.Color("testpage/darkFontColor");
    kept.Dark = read.Bool("texture/dark");
    kept.SaveFolder = read.Folder("folders/save");
    kept.PageFolder = read.Folder("folders/page");
    kept.BackgroundFolder = read.Folder("folders/background");
    const auto x = read.Int("window/x", -100000, 100000), y = read.Int("window/y", -100000, 100000);
    if (x && y)
        kept.WindowPosition = QPoint(*x, *y);
    for (int page = 1; page <= 10; ++page)
        if (const QString file = read.Folder(QStringLiteral("pages/recent%1").arg(page).toLatin1().constData()); !file.isEmpty())
            kept.RecentPages << file;
    kept.ExportFormat = read.Choice("export/format", {QStringLiteral("png"), QStringLiteral("webp"), QStringLiteral("jpeg"),
                                                      QStringLiteral("gif")});
    kept.ExportQuality = read.Int("export/quality", 1, 100);
    kept.ExportBudget = read.Number("export/budget", 0, qint64(1) << 40);
    if (!read.Ignored.isEmpty())
        std::fprintf(stderr, "velmora: ignored settings in %s that are not valid: %s\n", qPrintable(SettingsFile()),
                     qPrintable(read.Ignored.join(QStringLiteral(", "))));
    return kept;
}

void WriteSettings(const TKeptSettings& kept)
{
    QSettings file(SettingsFile(), QSettings::IniFormat);
    file.clear();
    const auto put = [&file](const char* key, const auto& value) {
        if (value)
            file.setValue(QLatin1String(key), *value);
    };
    const auto color = [](std::optional<TColor> c) { return c ? std::optional<QString>(WebColorText(*c)) : std::nullopt; };
    const auto number = [](auto n) { return n ? std::optional<QString>(Number(*n)) : std::nullopt; };
    const auto boolean = [](std::optional<bool> b) {
        return b ? std::optional<QString>(*b ? QStringLiteral("true") : QStringLiteral("false")) : std::nullopt;
    };
    const auto text = [](const QString& s) { return s.isEmpty() ? std::nullopt : std::optional<QString>(s); };
    put("texture/color", color(kept.Color));
    put("texture/width", number(kept.Width));
    put("texture/height", number(kept.Height));
    put("texture/contrast", number(kept.Contrast));
    put("texture/smooth", boolean(kept.Smooth));
    put("preview/tile", boolean(kept.Tile));
    put("testpage/fontColor", color(kept.FontColor));
    put("testpage/darkFontColor", color(kept.DarkFontColor));
    put("texture/dark", boolean(kept.Dark));
    put("folders/save", text(kept.SaveFolder));
    put("folders/page", text(kept.PageFolder));
    put("folders/background", text(kept.BackgroundFolder));
    if (kept.WindowPosition) {
        put("window/x", number(std::optional<int>(kept.WindowPosition->x())));
        put("window/y", number(std::optional<int>(kept.WindowPosition->y())));
    }
    for (int page = 0; page < kept.RecentPages.size() && page < 10; ++page)
        put(QStringLiteral("pages/recent%1").arg(page + 1).toLatin1().constData(), text(kept.RecentPages[page]));
    put("export/format", text(kept.ExportFormat));
    put("export/quality", number(kept.ExportQuality));
    put("export/budget", number(kept.ExportBudget));
    file.sync();
    if (file.status() != QSettings::NoError)
        std::fprintf(stderr, "velmora: cannot write the settings to %s\n", qPrintable(SettingsFile()));
}

}  // namespace velmora
