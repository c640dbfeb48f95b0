#pragma once

#include <functional>

#include "platform/tween/Tween.h"

namespace fog {

// A timeline of tweens, intervals and callbacks that plays as one tween. Tweens added to a
// sequence leave the engine's own list and are played by the sequence (their start values are
// read when the sequence reaches them). Build the sequence in the frame it is created; it starts
// on the next tick like any tween.
class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(Id id) : Tween(id) {}

    // Adds after everything already in the sequence.
    Sequence& Append(Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    // Adds at the start time of the last appended (or inserted) item, so both play together.
    Sequence& Join(Tween tween);
    // Adds at a fixed time from the sequence's start.
    Sequence& Insert(float atSeconds, Tween tween);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);
    // Adds at the start and pushes everything else back by the tween's length.
    Sequence& Prepend(Tween tween);
    Sequence& PrependInterval(float seconds);
};

}  // namespace fog
