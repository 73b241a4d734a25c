#include "HistorySteps.h"

namespace velmora {

void THistorySteps::Record(const TTextureInputs& inputs, Gesture gesture)
{
    const bool goesOn = gesture != 0 && gesture == gesture_ && gestureStep_;
    gesture_ = gesture;
    if (goesOn) {
        if (cursor_ > 0 && steps_[cursor_ - 1] == inputs) {
            steps_.pop_back();
            --cursor_;
            gestureStep_ = false;
        } else {
            steps_[cursor_] = inputs;
        }
        return;
    }
    if (!steps_.empty() && Current() == inputs) {
        gestureStep_ = false;
        return;
    }
    if (!steps_.empty())
        steps_.resize(cursor_ + 1);
    steps_.push_back(inputs);
    if (steps_.size() > limit_)
        steps_.erase(steps_.begin());
    cursor_ = steps_.size() - 1;
    gestureStep_ = gesture != 0;
}

void THistorySteps::Remove(const TTextureInputs& inputs)
{
    for (std::size_t k = steps_.size(); k-- > 0;)
        if (k != cursor_ && steps_[k] == inputs) {
            steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(k));
            if (k < cursor_)
                --cursor_;
        }
    gesture_ = 0;
    gestureStep_ = false;
}

void THistorySteps::Restore(std::vector<TTextureInputs> steps)
{
    if (steps.size() > limit_)
        steps.erase(steps.begin(), steps.end() - static_cast<std::ptrdiff_t>(limit_));
    steps_ = std::move(steps);
    cursor_ = steps_.empty() ? 0 : steps_.size() - 1;
    gesture_ = 0;
    gestureStep_ = false;
}

const TTextureInputs& THistorySteps::GoBack()
{
    gesture_ = 0;
    return steps_[--cursor_];
}

const TTextureInputs& THistorySteps::GoForward()
{
    gesture_ = 0;
    return steps_[++cursor_];
}

}  // namespace velmora
