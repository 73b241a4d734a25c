#include "TextureHistory.h"

#include <cstdio>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSlider>

#include "HistoryFile.h"
#include "app/gallery/TextureLibrary.h"

#include "app/mainwindow/Main.h"

namespace velmora {

TTextureHistory::TTextureHistory(TMainForm& form) : QObject(&form), form_(form)
{
    steps_.Restore(ReadInputsFile(QFile::encodeName(TTextureLibrary::HistoryFile()).toStdString()));
    shown_ = steps_;
    keep_.setSingleShot(true);
    keep_.setInterval(1000);
    connect(&keep_, &QTimer::timeout, this, &TTextureHistory::Keep);
    connect(&form, &TMainForm::TextureAsked, this, &TTextureHistory::Asked);
    connect(&form, &TMainForm::TextureRebuilt, this, &TTextureHistory::Made);
    connect(&form, &TMainForm::RebuildCancelled, this, &TTextureHistory::Cancelled);
    // A slider action comes before the change of value that asks for the texture.
    connect(form.ContrastBar, &QSlider::sliderPressed, this, [this] { drag_ = ++gestures_; });
    connect(form.ContrastBar, &QSlider::actionTriggered, this, &TTextureHistory::SliderMoving);
}

void TTextureHistory::SetLimit(std::size_t limit)
{
    steps_.SetLimit(limit);
    shown_.SetLimit(limit);
    for (THistorySteps& steps : making_)
        steps.SetLimit(limit);
}

void TTextureHistory::Keep()
{
    keep_.stop();
    const std::vector<TTextureInputs>& all = shown_.Steps();
    const std::vector<TTextureInputs> kept(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(all.size(), shown_.Cursor() + 1)));
    const QString file = TTextureLibrary::HistoryFile();
    try {
        QDir().mkpath(QFileInfo(file).absolutePath());
        WriteInputsFile(QFile::encodeName(file).toStdString(), kept);
    } catch (const std::exception& error) {
        // The history is a convenience: the window goes on without it.
        std::fprintf(stderr, "velmora: cannot keep the history in %s: %s\n", qPrintable(file), error.what());
    }
}

void TTextureHistory::Remove(const std::vector<TTextureInputs>& textures)
{
    for (const TTextureInputs& inputs : textures)
        if (inputs != form_.TextureInputs()) {
            steps_.Remove(inputs);
            shown_.Remove(inputs);
        }
    Keep();
}

void TTextureHistory::Undo()
{
    if (CanUndo())
        Show(steps_.GoBack());
}

void TTextureHistory::Redo()
{
    if (CanRedo())
        Show(steps_.GoForward());
}

// The rebuild asks for the step's texture, which is the current step already.
void TTextureHistory::Show(const TTextureInputs& inputs)
{
    form_.ShowInputs(inputs);
    form_.RebuildTexture();
}

void TTextureHistory::SliderMoving()
{
    QSlider* slider = form_.ContrastBar;
    THistorySteps::Gesture gesture = drag_;
    if (!slider->isSliderDown()) {
        const Clock::time_point now = Now();
        if (burst_ == 0 || now - lastMove_ >= std::chrono::seconds(1))
            burst_ = ++gestures_;
        lastMove_ = now;
        gesture = burst_;
    }
    move_ = Move{gesture, slider->sliderPosition()};
}

void TTextureHistory::Asked(const TTextureInputs& inputs)
{
    // The slider's move, if this is the texture it asks for: only the contrast changes, to where the slider went.
    THistorySteps::Gesture gesture = 0;
    if (move_ && !steps_.Empty() && inputs.Contrast == move_->Position) {
        TTextureInputs before = steps_.Current();
        before.Contrast = inputs.Contrast;
        if (before == inputs && steps_.Current().Contrast != inputs.Contrast)
            gesture = move_->Gesture;
    }
    move_.reset();
    steps_.Record(inputs, gesture);
    // At most one texture is made while another waits; a new one replaces the one waiting.
    if (form_.TextureSettled())
        making_.clear();
    else if (making_.size() == 2)
        making_.pop_back();
    making_.push_back(steps_);
}

void TTextureHistory::Made()
{
    // One that failed to be made is passed over.
    while (making_.size() > 1 && making_.front().Current() != form_.TextureInputs())
        making_.pop_front();
    if (making_.empty())
        return;
    shown_ = std::move(making_.front());
    making_.pop_front();
    keep_.start();
}

void TTextureHistory::Cancelled()
{
    steps_ = shown_;
    making_.clear();
    move_.reset();
}

}  // namespace velmora
