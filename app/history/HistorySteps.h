#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "texture/TextureInputs.h"

namespace velmora {

// The inputs of the textures asked for, the newest thousand of them, and the
// step the user stands on. A gesture (one drag of the contrast slider, one
// burst of its keys) is one step however many textures it asks for.
class THistorySteps {
public:
    static constexpr std::size_t DefaultLimit = 1000;
    using Gesture = std::uint64_t;  // 0: a change of its own

    // From the next step on, keeps no more than `limit`.
    void SetLimit(std::size_t limit) { limit_ = limit; }

    // A texture asked for. The current step asked again is no new one. A
    // change that goes on the gesture of the current step replaces that step,
    // or drops it when the gesture comes back to where it began. A new step
    // drops those ahead of the current one, as in any editor, and the oldest
    // when there are more than the limit.
    void Record(const TTextureInputs& inputs, Gesture gesture = 0);
    bool CanGoBack() const { return cursor_ > 0; }
    bool CanGoForward() const { return cursor_ + 1 < steps_.size(); }
    const TTextureInputs& GoBack();
    const TTextureInputs& GoForward();

    // Takes every step of these inputs out but the current one; the user
    // stays on the step they stood on.
    void Remove(const TTextureInputs& inputs);
    // The steps an earlier run left, the newest last, standing on it.
    void Restore(std::vector<TTextureInputs> steps);

    const std::vector<TTextureInputs>& Steps() const { return steps_; }
    std::size_t Cursor() const { return cursor_; }
    const TTextureInputs& Current() const { return steps_[cursor_]; }
    bool Empty() const { return steps_.empty(); }

private:
    std::size_t limit_ = DefaultLimit;
    std::vector<TTextureInputs> steps_;
    std::size_t cursor_ = 0;
    Gesture gesture_ = 0;       // of the last change recorded
    bool gestureStep_ = false;  // the current step is that gesture's own
};

}  // namespace velmora
