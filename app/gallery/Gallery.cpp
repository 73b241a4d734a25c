#include "Gallery.h"

#include <QAction>
#include <QTabWidget>

#include "GalleryWindow.h"
#include "app/history/TextureCommands.h"
#include "app/history/TextureHistory.h"
#include "app/mainwindow/Commands.h"
#include "app/mainwindow/Main.h"
#include "app/mainwindow/StatusLine.h"

namespace velmora {

TGallery::TGallery(TMainForm& form, TCommands& commands) : QObject(&form), form_(form)
{
    FavouriteCommand = commands.Add(form.TabSheet1, tr("Favourite"), {QKeySequence(Qt::CTRL | Qt::Key_D)},
                                    [this] { ToggleFavourite(); });
    FavouriteCommand->setCheckable(true);
    commands.SetCanAct(FavouriteCommand, [&form] { return !form.Texture().Empty(); });
    TexturesCommand = commands.AddWindowCommand(tr("Textures\u2026"), {QKeySequence(Qt::CTRL | Qt::Key_L)},
                                                [this] { ShowWindow(); });
    connect(&form, &TMainForm::TextureRebuilt, this, &TGallery::TextureShown);
}

void TGallery::TextureShown()
{
    const TTextureInputs& inputs = form_.TextureInputs();
    FavouriteCommand->setChecked(Library.IsFavourite(inputs));
    Library.KeepThumbnail(form_.Texture(), inputs);
}

void TGallery::ToggleFavourite()
{
    const bool now = Library.ToggleFavourite(form_.TextureInputs());
    FavouriteCommand->setChecked(now);
    form_.Status->Say(now ? tr("Added to the favourites") : tr("Taken out of the favourites"));
    if (window_ && window_->isVisible())
        window_->ShowTextures(form_.TextureCommands->History->Steps().Steps());
}

TGalleryWindow* TGallery::ShowWindow()
{
    if (!window_) {
        window_ = new TGalleryWindow(&form_, Library);
        connect(window_, &TGalleryWindow::Chosen, this, [this](const TTextureInputs& inputs) {
            form_.PageControl1->setCurrentWidget(form_.TabSheet1);
            form_.TextureCommands->Restore(inputs);
        });
        connect(window_, &TGalleryWindow::Removed, this, [this](const std::vector<TTextureInputs>& textures) {
            form_.TextureCommands->History->Remove(textures);
            window_->ShowTextures(form_.TextureCommands->History->Steps().Steps());
        });
    }
    window_->ShowTextures(form_.TextureCommands->History->Steps().Steps());
    window_->show();
    window_->raise();
    window_->activateWindow();
    return window_;
}

}  // namespace velmora
