#include "Forms.h"

#include "About.h"
#include "Main.h"
#include "Size.h"

namespace velmora {

TForms::TForms()
{
    main_ = std::make_unique<TMainForm>();
    MainForm = main_.get();
    size_ = std::make_unique<TSizeForm>(MainForm);
    SizeForm = size_.get();
    about_ = std::make_unique<TAboutForm>(MainForm);
    AboutForm = about_.get();
}

TForms::~TForms()
{
    about_.reset();
    AboutForm = nullptr;
    size_.reset();
    SizeForm = nullptr;
    main_.reset();
    MainForm = nullptr;
}

}  // namespace velmora
