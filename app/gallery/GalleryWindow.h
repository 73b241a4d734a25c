#pragma once
#include <vector>

#include <QDialog>

#include "texture/TextureInputs.h"

class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;

namespace velmora {

class TTextureLibrary;

// The "Textures" window: the favourites and the textures of every run as
// thumbnails with their size, colour and parameters. A click brings a
// texture back, Delete takes the selected out, and Copy Commands puts their
// velmora-render commands on the clipboard, one a line.
class TGalleryWindow : public QDialog {
    Q_OBJECT
public:
    TGalleryWindow(QWidget* parent, TTextureLibrary& library);

    // Shows the favourites and the history, the newest first.
    void ShowTextures(const std::vector<TTextureInputs>& history);

    QTabWidget* Lists;
    QListWidget* Favourites;
    QListWidget* Recent;
    QPushButton* CopyCommands;

signals:
    void Chosen(const TTextureInputs& inputs);
    // Textures the user took out of the history.
    void Removed(const std::vector<TTextureInputs>& textures);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QListWidget* MakeList(const QString& name);
    void Fill(QListWidget* list, const std::vector<TTextureInputs>& textures);
    std::vector<TTextureInputs> Selected(const QListWidget* list) const;
    void RemoveSelected();
    void CopySelected();

    TTextureLibrary& library_;
    std::vector<TTextureInputs> history_;
};

// The velmora-render command that writes this texture to a file named after
// it, for a script: "velmora-render --params ... -o velmora-....png".
QString ScriptLine(const TTextureInputs& inputs);

}  // namespace velmora
