#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace fog {

// A widget event (a click, a value change): listeners run in the order they were added.
template <typename... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;

    int Add(Listener listener) {
        const int id = m_nextId++;
        m_listeners.push_back({id, std::move(listener)});
        return id;
    }
    void Remove(int id) {
        for (auto it = m_listeners.begin(); it != m_listeners.end(); ++it) {
            if (it->first == id) {
                m_listeners.erase(it);
                return;
            }
        }
    }
    void Clear() { m_listeners.clear(); }
    std::size_t Count() const { return m_listeners.size(); }

    void Invoke(Args... args) const {
        // A listener may add or remove listeners; run the ones present at the start.
        const auto snapshot = m_listeners;
        for (const auto& entry : snapshot)
            entry.second(args...);
    }

private:
    std::vector<std::pair<int, Listener>> m_listeners;
    int m_nextId = 1;
};

}  // namespace fog
