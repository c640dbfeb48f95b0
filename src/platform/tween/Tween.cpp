/*
 * Resolves a handle's id to its core whenever it is queried or changed, so a handle may outlive
 * its tween: once the core is dead or forgotten, queries return false or zero and setters do
 * nothing. Ease, delay and loops lock when the tween starts, as the running position is measured
 * against them. Callbacks, target and time kind can still change later.
 */
#include "platform/tween/Tween.h"

#include "platform/tween/TweenEngine.h"

namespace fog {
namespace {

TweenCore* Live(Tween::Id id) {
    TweenCore* core = TweenEngine::Instance().Find(id);
    return core && !core->dead ? core : nullptr;
}

}  // namespace

bool Tween::IsActive() const {
    TweenCore* core = Live(m_id);
    // A finished child of a sequence is still found, hence the extra test; a loop restart makes it
    // active again.
    return core && !core->completed;
}

bool Tween::IsPlaying() const {
    TweenCore* core = Live(m_id);
    return core && core->started && !core->completed;
}

float Tween::Elapsed() const {
    TweenCore* core = Live(m_id);
    // Counts across loops: with a delay of 0.5, position 2.0 gives 1.5 even when one loop lasts 1
    // second.
    if (!core || core->position < core->delay)
        return 0.0f;
    return static_cast<float>(core->position - core->delay);
}

float Tween::Duration() const {
    TweenCore* core = Live(m_id);
    return core ? core->LoopDuration() : 0.0f;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenCore* core = Live(m_id); core && !core->started)
        core->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenCore* core = Live(m_id); core && !core->started)
        core->delay = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (TweenCore* core = Live(m_id); core && !core->started) {
        // Any negative count becomes -1 (endless) and 0 becomes a single loop.
        core->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
        core->loopType = type;
    }
    return *this;
}

Tween& Tween::SetTimeKind(TimeKind kind) {
    // Tick reads this for top-level tweens only; inside a sequence, the sequence's own kind sets
    // the pace.
    if (TweenCore* core = Live(m_id))
        core->timeKind = kind;
    return *this;
}

Tween& Tween::SetTarget(const void* target) {
    if (TweenCore* core = Live(m_id))
        core->target = target;
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    if (TweenCore* core = Live(m_id))
        core->onStart = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (TweenCore* core = Live(m_id))
        core->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenCore* core = Live(m_id))
        core->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    if (TweenCore* core = Live(m_id))
        core->onKill = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    TweenCore* core = Live(m_id);
    if (!core)
        return;
    if (complete) {
        core->CompleteNow();
        // Finish kills a top-level tween itself but leaves a sequence's child merely completed, so
        // the child is killed here.
        if (core->inSequence)
            core->KillNow();
    } else {
        core->KillNow();
    }
}

void Tween::Complete() {
    if (TweenCore* core = Live(m_id))
        core->CompleteNow();
}

}  // namespace fog
