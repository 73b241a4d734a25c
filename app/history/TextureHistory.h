#pragma once
#include <chrono>
#include <deque>
#include <functional>
#include <optional>

#include <QObject>
#include <QTimer>

#include "HistorySteps.h"

namespace velmora {

class TMainForm;

// The main window's history: every texture asked for is a step, Undo and Redo
// ask for the one before or after through the one rebuild path, which shows
// it at once while its texture is kept, and a rebuild the user cancels leaves
// no step behind. The random sequence is not
// touched.
class TTextureHistory : public QObject {
    Q_OBJECT
public:
    explicit TTextureHistory(TMainForm& form);

    bool CanUndo() const { return steps_.CanGoBack(); }
    bool CanRedo() const { return steps_.CanGoForward(); }
    void Undo();
    void Redo();
    const THistorySteps& Steps() const { return steps_; }
    // Takes these textures out of the history, all but the one on show.
    void Remove(const std::vector<TTextureInputs>& textures);

    // The history is kept in the state folder across runs: read when the
    // window is made, so that Undo goes back into the earlier run, and
    // written, up to the step on show, a moment after each texture and
    // when the window closes.
    void Keep();
    // Tests keep fewer steps than the user's thousand.
    void SetLimit(std::size_t limit);

    // Moves of the slider by keys or the wheel less than a second apart are
    // one step. Tests give the history a clock of their own.
    using Clock = std::chrono::steady_clock;
    std::function<Clock::time_point()> Now = Clock::now;

private:
    void Show(const TTextureInputs& inputs);
    void Asked(const TTextureInputs& inputs);
    void Made();
    void Cancelled();
    void SliderMoving();

    TMainForm& form_;
    QTimer keep_;
    THistorySteps steps_;
    // As the history stood when the texture on show was asked for, and when
    // the one being made and the one waiting were.
    THistorySteps shown_;
    std::deque<THistorySteps> making_;

    // The move of the slider about to ask for a texture.
    struct Move {
        THistorySteps::Gesture Gesture;
        int Position;
    };
    std::optional<Move> move_;
    THistorySteps::Gesture gestures_ = 0, drag_ = 0, burst_ = 0;
    Clock::time_point lastMove_;
};

}  // namespace velmora
