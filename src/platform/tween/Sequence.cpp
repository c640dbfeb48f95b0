/*
 * Builds a sequence's timeline through its handle. Each call looks the core up by id and changes
 * nothing when it is dead or not a sequence. An added tween is first taken from the engine, then
 * given a start time, then stored by SequenceCore::Add, which also records that time for a later
 * Join.
 */
#include "platform/tween/Sequence.h"

#include "platform/tween/TweenEngine.h"

namespace fog {
namespace {

SequenceCore* Seq(Tween::Id id) {
    TweenCore* core = TweenEngine::Instance().Find(id);
    if (!core || core->dead)
        return nullptr;
    return dynamic_cast<SequenceCore*>(core);
}

// The tween leaves the engine's list for the sequence; nullptr when it cannot (unknown, dead,
// already in a sequence, or the sequence itself).
std::unique_ptr<TweenCore> Take(Tween tween, Tween::Id sequenceId) {
    if (tween.GetId() == sequenceId)
        return nullptr;
    return TweenEngine::Instance().Extract(tween.GetId());
}

// Moves the tween into the sequence at the time `at` picks once the tween is taken.
template <typename At>
void AddTween(Tween::Id sequenceId, Tween tween, At at) {
    SequenceCore* seq = Seq(sequenceId);
    if (!seq)
        return;
    auto core = Take(tween, sequenceId);
    if (!core)
        return;
    // Runs after the tween is taken, since Prepend's `at` shifts the whole timeline: a tween that
    // cannot be taken must leave it untouched.
    const float when = at(*seq, *core);
    SequenceCore::Item item;
    item.tween = std::move(core);
    seq->Add(when, std::move(item));
}

}  // namespace

Sequence& Sequence::Append(Tween tween) {
    // The latest end of all items, not the end of the last one added: with items over 0-5 and 1-2
    // seconds it is 5.
    AddTween(GetId(), tween, [](SequenceCore& seq, TweenCore&) { return seq.LoopDuration(); });
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    SequenceCore* seq = Seq(GetId());
    if (!seq || seconds <= 0.0f)
        return *this;
    SequenceCore::Item item;
    item.interval = seconds;
    seq->Add(seq->LoopDuration(), std::move(item));
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    SequenceCore* seq = Seq(GetId());
    if (!seq)
        return *this;
    SequenceCore::Item item;
    item.callback = std::move(callback);
    seq->Add(seq->LoopDuration(), std::move(item));
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    // Intervals count as items too: after a 2 second tween and an interval, the joined tween
    // starts at 2, together with the interval.
    AddTween(GetId(), tween, [](SequenceCore& seq, TweenCore&) { return seq.LastAt(); });
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, Tween tween) {
    AddTween(GetId(), tween, [atSeconds](SequenceCore&, TweenCore&) { return atSeconds; });
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    SequenceCore* seq = Seq(GetId());
    if (!seq)
        return *this;
    SequenceCore::Item item;
    item.callback = std::move(callback);
    seq->Add(atSeconds, std::move(item));
    return *this;
}

Sequence& Sequence::Prepend(Tween tween) {
    AddTween(GetId(), tween, [](SequenceCore& seq, TweenCore& core) {
        // The length includes delay and loops: a delay of 0.5 and 3 loops of 2 seconds shift the
        // rest by 6.5.
        seq.ShiftAll(core.TotalLength());
        return 0.0f;
    });
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    SequenceCore* seq = Seq(GetId());
    if (seq && seconds > 0.0f)
        seq->ShiftAll(seconds);
    return *this;
}

}  // namespace fog
