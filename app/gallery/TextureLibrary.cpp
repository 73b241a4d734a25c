#include "TextureLibrary.h"

#include <algorithm>
#include <cstdio>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "app/TextureImage.h"
#include "app/history/HistoryFile.h"

namespace velmora {

namespace {

QString FavouritesFile(const QString& folder)
{
    return folder + QStringLiteral("/favourites");
}

// A texture's name among the files: its inputs' bytes, in hexadecimal.
QString KeyOf(const TTextureInputs& inputs)
{
    const std::vector<std::uint8_t> record = EncodeInputs({inputs});
    return QByteArray(reinterpret_cast<const char*>(record.data()) + 5, static_cast<qsizetype>(record.size() - 5)).toHex();
}

}  // namespace

QString StateFolder()
{
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    return (QDir::isAbsolutePath(state) ? state : QDir::homePath() + QStringLiteral("/.local/state")) +
           QStringLiteral("/velmora");
}

TTextureLibrary::TTextureLibrary() : folder_(StateFolder())
{
    favourites_ = ReadInputsFile(QFile::encodeName(FavouritesFile(folder_)).toStdString());
}

QString TTextureLibrary::HistoryFile()
{
    return StateFolder() + QStringLiteral("/history");
}

bool TTextureLibrary::IsFavourite(const TTextureInputs& inputs) const
{
    return std::find(favourites_.begin(), favourites_.end(), inputs) != favourites_.end();
}

bool TTextureLibrary::ToggleFavourite(const TTextureInputs& inputs)
{
    if (IsFavourite(inputs)) {
        RemoveFavourite(inputs);
        return false;
    }
    favourites_.push_back(inputs);
    Write();
    return true;
}

void TTextureLibrary::RemoveFavourite(const TTextureInputs& inputs)
{
    std::erase(favourites_, inputs);
    Write();
}

void TTextureLibrary::Write() const
{
    QDir().mkpath(folder_);
    WriteInputsFile(QFile::encodeName(FavouritesFile(folder_)).toStdString(), favourites_);
}

QString TTextureLibrary::ThumbnailOf(const TTextureInputs& inputs) const
{
    return folder_ + QStringLiteral("/thumbnails/") + KeyOf(inputs) + QStringLiteral(".png");
}

void TTextureLibrary::KeepThumbnail(const TextureBitmap& texture, const TTextureInputs& inputs) const
{
    const QString file = ThumbnailOf(inputs);
    if (texture.Empty() || QFile::exists(file))
        return;
    QDir().mkpath(QFileInfo(file).absolutePath());
    const QImage corner = TextureImage(texture).copy(0, 0, std::min(texture.Width(), ThumbnailSide),
                                                     std::min(texture.Height(), ThumbnailSide));
    // Written beside and renamed, so that a half-written picture never shows.
    const QString part = file + QStringLiteral(".part");
    if (!corner.save(part, "PNG") || !QFile::rename(part, file))
        QFile::remove(part);
}

void TTextureLibrary::DropThumbnailsBut(const std::vector<TTextureInputs>& history) const
{
    QSet<QString> kept;
    for (const auto* list : {&history, &favourites_})
        for (const TTextureInputs& inputs : *list)
            kept.insert(KeyOf(inputs) + QStringLiteral(".png"));
    QDir thumbnails(folder_ + QStringLiteral("/thumbnails"));
    for (const QString& name : thumbnails.entryList({QStringLiteral("*.png")}, QDir::Files))
        if (!kept.contains(name))
            thumbnails.remove(name);
}

}  // namespace velmora
