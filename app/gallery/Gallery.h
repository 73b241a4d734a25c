#pragma once
#include <QObject>

#include "TextureLibrary.h"

class QAction;

namespace velmora {

class TCommands;
class TGalleryWindow;
class TMainForm;

// The favourites and the "Textures" window, tied to the main window: Ctrl+D
// marks the texture on show, Ctrl+L opens the window, where a click brings a
// texture back as one step of the history.
class TGallery : public QObject {
    Q_OBJECT
public:
    TGallery(TMainForm& form, TCommands& commands);

    TTextureLibrary Library;
    QAction* FavouriteCommand;
    QAction* TexturesCommand;

    void ToggleFavourite();
    TGalleryWindow* ShowWindow();

private:
    void TextureShown();

    TMainForm& form_;
    TGalleryWindow* window_ = nullptr;
};

}  // namespace velmora
