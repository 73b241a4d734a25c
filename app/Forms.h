#pragma once
#include <memory>

namespace velmora {

class TMainForm;
class TSizeForm;
class TAboutForm;

// The program's three windows, made in the order they rely on (the size
// dialog copies the texture size from the main window when it is made) and
// reachable as MainForm, SizeForm and AboutForm while they live.
class TForms {
public:
    TForms();
    ~TForms();
    TForms(const TForms&) = delete;
    TForms& operator=(const TForms&) = delete;

private:
    std::unique_ptr<TMainForm> main_;
    std::unique_ptr<TSizeForm> size_;
    std::unique_ptr<TAboutForm> about_;
};

}  // namespace velmora
