/*
 * Advances tweens by frame time and turns each position into loops, eased values and callbacks.
 * Tick moves top-level cores through SetPosition, and a SequenceCore passes its loop time on to
 * its children the same way. Killing only sets a flag, because a callback can kill a tween whose
 * code is still on the stack; Compact frees dead cores after the walk. Tweens added during a tick
 * wait in m_pending, and m_byId finds a core whether a list or a sequence owns it.
 */
#include "platform/tween/TweenEngine.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/base/FrameTime.h"

namespace fog {

// ---- TweenCore

float TweenCore::TotalLength() const {
    int count = loops < 0 ? 1 : std::max(1, loops);
    return delay + LoopDuration() * count;
}

void TweenCore::ApplyAt(float loopTime, int loopIndex) {
    float d = LoopDuration();
    float progress = d > 0.0f ? loopTime / d : 1.0f;
    // Mirrored before easing, so the way back retraces the same curve: in loop 1, 0.25 becomes
    // 0.75.
    if (loopType == LoopType::Yoyo && (loopIndex % 2) == 1)
        progress = 1.0f - progress;
    Apply(Evaluate(ease, progress));
}

void TweenCore::ApplyEnd() {
    int count = loops < 0 ? 1 : std::max(1, loops);
    // An even number of yoyo loops ends on the way back: 2 loops end at 0, 3 at 1.
    bool backAtStart = loopType == LoopType::Yoyo && loops >= 0 && count % 2 == 0;
    Apply(backAtStart ? 0.0f : 1.0f);
}

void TweenCore::SetPosition(double newPosition) {
    if (dead || completed)
        return;
    position = newPosition;
    if (position < delay)
        return;
    // Happens once, when the delay has passed. A sequence's loop restart leaves `started` set, so
    // replays keep the first start value.
    if (!started) {
        started = true;
        Capture();
        if (onStart)
            onStart();
        // A callback may kill this tween, so `dead` is tested again before anything more is
        // applied.
        if (dead)
            return;
    }
    const double t = position - delay;
    const float d = LoopDuration();
    const bool endless = loops < 0;
    const int count = endless ? INT_MAX : std::max(1, loops);
    int loop;
    if (d <= 0.0f) {
        loop = count;
    } else {
        double raw = std::floor(t / d);
        loop = raw >= count ? count : static_cast<int>(raw);
    }
    // A long frame may pass several loop ends; an endless tween skips to its current loop.
    if (loop - currentLoop > 1000)
        currentLoop = loop - 1;
    // Closes each passed loop at its end. With 3 loops of 1 second and a first t of 2.5, loops 0
    // and 1 are closed here and loop 2 is applied at 0.5 below.
    while (currentLoop < loop) {
        ApplyAt(d, currentLoop);
        if (dead)
            return;
        ++currentLoop;
        // No restart after the last loop, as it would reset a sequence's finished children.
        if (currentLoop < count)
            OnLoopRestart();
        if (d <= 0.0f && endless)
            break;
    }
    if ((!endless && currentLoop >= count) || (d <= 0.0f)) {
        ApplyEnd();
        if (dead)
            return;
        if (onUpdate)
            onUpdate();
        if (dead)
            return;
        Finish();
        return;
    }
    ApplyAt(static_cast<float>(t - static_cast<double>(loop) * d), loop);
    if (dead)
        return;
    if (onUpdate)
        onUpdate();
}

void TweenCore::CompleteNow() {
    if (dead || completed)
        return;
    if (!started) {
        started = true;
        Capture();
        if (onStart)
            onStart();
        if (dead)
            return;
    }
    // SequenceCore::ApplyEnd does nothing, so this call is what moves a sequence's children and
    // fires its waiting callbacks.
    ApplyAt(LoopDuration(), loops < 0 ? currentLoop : std::max(1, loops) - 1);
    if (dead)
        return;
    ApplyEnd();
    if (dead)
        return;
    Finish();
}

void TweenCore::Finish() {
    // Set before the callback, so that calling Complete from inside it returns at once.
    completed = true;
    if (onComplete)
        onComplete();
    // A child stays (finished) until its sequence restarts a loop or goes away.
    if (!inSequence)
        KillNow();
}

void TweenCore::KillNow() {
    if (dead)
        return;
    dead = true;
    ForEachChild([](TweenCore& child) { child.KillNow(); });
    if (onKill)
        onKill();
}

// ---- SequenceCore

float SequenceCore::LoopDuration() const {
    // Worked out afresh on each call, so a child's delay or loops changed after it was added still
    // count.
    float end = 0.0f;
    for (const Item& item : m_items)
        end = std::max(end, item.at + item.Length());
    return end;
}

void SequenceCore::ApplyAt(float loopTime, int loopIndex) {
    for (Item& item : m_items) {
        if (dead)
            return;
        if (loopTime < item.at)
            continue;
        if (item.callback) {
            if (!item.fired) {
                // Marked first, so a callback that completes its own sequence does not run twice.
                item.fired = true;
                item.callback();
            }
        } else if (item.tween && !item.tween->dead && !item.tween->completed) {
            // Child time starts at the item: with `at` 2, loop time 2.5 gives position 0.5, which
            // includes the child's own delay.
            item.tween->SetPosition(loopTime - item.at);
        }
    }
}

void SequenceCore::OnLoopRestart() {
    for (Item& item : m_items) {
        item.fired = false;
        if (item.tween) {
            item.tween->completed = false;
            item.tween->currentLoop = 0;
            item.tween->position = 0.0;
        }
    }
}

void SequenceCore::ForEachChild(const std::function<void(TweenCore&)>& fn) {
    for (Item& item : m_items) {
        if (item.tween)
            fn(*item.tween);
    }
}

void SequenceCore::Add(float at, Item item) {
    if (at < 0.0f)
        at = 0.0f;
    item.at = at;
    m_lastAt = at;
    if (item.tween)
        item.tween->inSequence = true;
    // upper_bound goes past equal times, so items with the same start run in the order they were
    // added.
    auto pos = std::upper_bound(m_items.begin(), m_items.end(), at,
                                [](float t, const Item& it) { return t < it.at; });
    m_items.insert(pos, std::move(item));
}

void SequenceCore::ShiftAll(float seconds) {
    for (Item& item : m_items)
        item.at += seconds;
    m_lastAt += seconds;
}

// ---- TweenEngine

TweenEngine& TweenEngine::Instance() {
    static TweenEngine engine;
    return engine;
}

Tween TweenEngine::Add(std::unique_ptr<TweenCore> core) {
    // Ids start at 1 and are not reused, so a default handle (0) or an old one cannot reach
    // another tween.
    core->id = m_nextId++;
    m_byId[core->id] = core.get();
    Tween handle(core->id);
    (m_ticking ? m_pending : m_active).push_back(std::move(core));
    return handle;
}

TweenCore* TweenEngine::Find(Tween::Id id) {
    auto it = m_byId.find(id);
    return it == m_byId.end() ? nullptr : it->second;
}

std::unique_ptr<TweenCore> TweenEngine::Extract(Tween::Id id) {
    for (auto* list : {&m_active, &m_pending}) {
        for (auto& c : *list) {
            // Leaves a null slot, as Tick may be walking the list; Compact removes it. The id
            // stays in m_byId, so handles still work.
            if (c && c->id == id && !c->dead)
                return std::move(c);
        }
    }
    return nullptr;
}

void TweenEngine::Forget(TweenCore& core) {
    core.ForEachChild([this](TweenCore& child) { Forget(child); });
    m_byId.erase(core.id);
}

void TweenEngine::Tick() {
    m_ticking = true;
    const float scaled = FrameTime::DeltaTime();
    const float unscaled = FrameTime::UnscaledDeltaTime();
    for (std::size_t i = 0; i < m_active.size(); ++i) {
        TweenCore* core = m_active[i].get();
        if (!core || core->dead)
            continue;
        float dt = core->timeKind == TimeKind::Scaled ? scaled : unscaled;
        core->SetPosition(core->position + dt);
    }
    m_ticking = false;
    Compact();
    for (auto& c : m_pending)
        m_active.push_back(std::move(c));
    m_pending.clear();
}

void TweenEngine::Compact() {
    auto dead = [this](std::unique_ptr<TweenCore>& c) {
        if (!c)
            return true;
        if (!c->dead)
            return false;
        // Ids go before the core is freed, or Find would return a dangling pointer.
        Forget(*c);
        return true;
    };
    m_active.erase(std::remove_if(m_active.begin(), m_active.end(), dead), m_active.end());
    m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(), dead), m_pending.end());
}

void TweenEngine::Clear() {
    if (m_ticking) {
        // Called from a callback: the tick still walks the list; it drops them at its end.
        for (auto* list : {&m_active, &m_pending}) {
            for (auto& c : *list) {
                // OnKill does not run, here or in the direct clear below.
                if (c)
                    c->dead = true;
            }
        }
        return;
    }
    m_active.clear();
    m_pending.clear();
    m_byId.clear();
}

std::size_t TweenEngine::ActiveCount() const {
    std::size_t n = 0;
    for (auto* list : {&m_active, &m_pending}) {
        for (auto& c : *list) {
            if (c && !c->dead)
                ++n;
        }
    }
    return n;
}

}  // namespace fog
