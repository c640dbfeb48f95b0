/*
 * Keeps delayed calls in an unsorted list and, on each tick, runs the due call with the earliest
 * time again and again until none is left. A due time is an absolute reading of the call's own
 * clock, fixed when it is added. Rising ids serve for cancelling, for breaking ties in order of
 * adding, and for holding back calls added during the tick.
 */
#include "platform/base/Timers.h"

#include <algorithm>
#include <vector>

#include "platform/base/FrameTime.h"

namespace fog {

namespace {

struct Call {
    Timers::TimerId id;
    TimeKind kind;
    double due;
    std::function<void()> callback;
};

std::vector<Call>& Queue() {
    static std::vector<Call> queue;
    return queue;
}

Timers::TimerId g_nextTimerId = 1;

double Now(TimeKind kind) {
    return kind == TimeKind::Scaled ? FrameTime::Time() : FrameTime::UnscaledTime();
}

}  // namespace

Timers::TimerId Timers::After(double seconds, std::function<void()> callback, TimeKind kind) {
    const TimerId id = g_nextTimerId++;
    Queue().push_back({id, kind, Now(kind) + std::max(0.0, seconds), std::move(callback)});
    return id;
}

void Timers::Cancel(TimerId id) {
    auto& q = Queue();
    q.erase(std::remove_if(q.begin(), q.end(), [id](const Call& p) { return p.id == id; }),
            q.end());
}

void Timers::Tick() {
    // Only calls that existed when the tick began may run in it.
    const TimerId lastExisting = g_nextTimerId - 1;
    while (true) {
        auto& q = Queue();
        auto best = q.end();
        for (auto it = q.begin(); it != q.end(); ++it) {
            if (it->id > lastExisting || it->due > Now(it->kind))
                continue;
            if (best == q.end() || it->due < best->due ||
                (it->due == best->due && it->id < best->id)) {
                best = it;
            }
        }
        if (best == q.end())
            return;
        // The entry is moved out and erased before it runs, because the callback may add, cancel
        // or clear calls and so invalidate iterators. The search then starts afresh.
        auto callback = std::move(best->callback);
        q.erase(best);
        callback();
    }
}

std::size_t Timers::Pending() {
    return Queue().size();
}

void Timers::Clear() {
    Queue().clear();
}

}  // namespace fog
