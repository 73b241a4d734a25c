#pragma once
#include <memory>

#include "DialogPlacement.h"
#include "FocusRing.h"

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
