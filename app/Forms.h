// The desktop program. This folder holds its entry (Velmora.cpp) and what
// every window shares: the three windows made in their order (Forms), the
// command line read before them, the error box that ends a failed handler,
// the pictures, the texture as an image, the controls of the layouts, the
// focus ring and what a screen reader is told. A feature with several files
// has a folder of its own: mainwindow/ the main window, history/ the textures
// asked for and carried in and out, dialogs/ every dialog, browser/ the two
// browser pages, settings/ what the program keeps between runs.
#pragma once
#include <memory>

#include "FocusRing.h"
#include "app/dialogs/DialogPlacement.h"

namespace velmora {

class TMainForm;
class TSizeForm;
class TAboutForm;

// The program's three windows, made in the order they rely on (the size
// dialog copies the texture size from the main window when it is made) and
// reachable as MainForm, SizeForm and AboutForm while they live. Every dialog
// opens centred over the window it belongs to.
class TForms {
public:
    TForms();
    ~TForms();
    TForms(const TForms&) = delete;
    TForms& operator=(const TForms&) = delete;

private:
    TDialogPlacement dialogPlacement_;
    TFocusRing focusRing_;
    std::unique_ptr<TMainForm> main_;
    std::unique_ptr<TSizeForm> size_;
    std::unique_ptr<TAboutForm> about_;
};

}  // namespace velmora
