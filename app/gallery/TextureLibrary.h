// The textures a user comes back to: the history of every run and the
// favourites, kept in the desktop's state folder with a small picture of
// each, and the window that shows them.
#pragma once
#include <vector>

#include <QString>

#include "texture/TextureBitmap.h"
#include "texture/TextureInputs.h"

namespace velmora {

// Where the history, the favourites and the pictures are kept:
// $XDG_STATE_HOME/velmora, ~/.local/state/velmora by default.
QString StateFolder();

// The favourites, the oldest first, and the thumbnails of every texture
// kept: the top left corner of the texture at its own pixels, a PNG named
// after the texture's inputs.
class TTextureLibrary {
public:
    // How large a thumbnail is at most, a side.
    static constexpr int ThumbnailSide = 96;

    TTextureLibrary();

    const std::vector<TTextureInputs>& Favourites() const { return favourites_; }
    bool IsFavourite(const TTextureInputs& inputs) const;
    // Adds it, or takes it out when it is one already; true when it is one now.
    bool ToggleFavourite(const TTextureInputs& inputs);
    void RemoveFavourite(const TTextureInputs& inputs);

    // Keeps the thumbnail of a texture on show, unless it has one.
    void KeepThumbnail(const TextureBitmap& texture, const TTextureInputs& inputs) const;
    QString ThumbnailOf(const TTextureInputs& inputs) const;
    // Removes the thumbnails of textures that neither the history nor the
    // favourites hold any more.
    void DropThumbnailsBut(const std::vector<TTextureInputs>& history) const;

    static QString HistoryFile();

private:
    void Write() const;

    QString folder_;
    std::vector<TTextureInputs> favourites_;
};

}  // namespace velmora
