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

}  // namespace

Sequence& Sequence::Append(Tween tween) {
    SequenceCore* seq = Seq(GetId());
    if (!seq)
        return *this;
    auto core = Take(tween, GetId());
    if (!core)
        return *this;
    SequenceCore::Item item;
    item.tween = std::move(core);
    seq->Add(seq->LoopDuration(), std::move(item));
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
    SequenceCore* seq = Seq(GetId());
    if (!seq)
        return *this;
    auto core = Take(tween, GetId());
    if (!core)
        return *this;
    SequenceCore::Item item;
    item.tween = std::move(core);
    seq->Add(seq->LastAt(), std::move(item));
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, Tween tween) {
    SequenceCore* seq = Seq(GetId());
    if (!seq)
        return *this;
    auto core = Take(tween, GetId());
    if (!core)
        return *this;
    SequenceCore::Item item;
    item.tween = std::move(core);
    seq->Add(atSeconds, std::move(item));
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
    SequenceCore* seq = Seq(GetId());
    if (!seq)
        return *this;
    auto core = Take(tween, GetId());
    if (!core)
        return *this;
    seq->ShiftAll(core->TotalLength());
    SequenceCore::Item item;
    item.tween = std::move(core);
    seq->Add(0.0f, std::move(item));
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    SequenceCore* seq = Seq(GetId());
    if (seq && seconds > 0.0f)
        seq->ShiftAll(seconds);
    return *this;
}

}  // namespace fog
