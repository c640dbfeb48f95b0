#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace fog {

// What a Signal's Connect returns: it removes its listener when it goes (or on Disconnect),
// and only while the Signal still lives, so a view may keep one for a widget that can be
// destroyed before the view (a child, a sibling) without reading freed memory.
class SignalConnection {
public:
    SignalConnection() = default;
    SignalConnection(std::weak_ptr<void> owner, std::function<void(int)> remove, int id)
        : m_owner(std::move(owner)), m_remove(std::move(remove)), m_id(id) {}
    SignalConnection(SignalConnection&& other) noexcept { *this = std::move(other); }
    SignalConnection& operator=(SignalConnection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            m_owner = std::move(other.m_owner);
            m_remove = std::move(other.m_remove);
            m_id = std::exchange(other.m_id, 0);
        }
        return *this;
    }
    SignalConnection(const SignalConnection&) = delete;
    SignalConnection& operator=(const SignalConnection&) = delete;
    ~SignalConnection() { Disconnect(); }

    // Whether the listener is still attached to a living Signal.
    bool Connected() const { return m_id != 0 && !m_owner.expired(); }
    void Disconnect() {
        if (m_id != 0 && m_owner.lock())
            m_remove(m_id);
        m_id = 0;
        m_owner.reset();
        m_remove = nullptr;
    }

private:
    std::weak_ptr<void> m_owner;
    std::function<void(int)> m_remove;
    int m_id = 0;
};

// A widget event (a click, a value change): listeners run in the order they were added.
template <typename... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;

    Signal() = default;
    // A copy has the same listeners but lives on its own.
    Signal(const Signal& other) : m_listeners(other.m_listeners), m_nextId(other.m_nextId) {}
    Signal& operator=(const Signal& other) {
        m_listeners = other.m_listeners;
        m_nextId = other.m_nextId;
        return *this;
    }

    int Add(Listener listener) {
        const int id = m_nextId++;
        m_listeners.push_back({id, std::move(listener)});
        return id;
    }
    // Like Add; the listener goes with the returned connection, if the Signal is still there.
    [[nodiscard]] SignalConnection Connect(Listener listener) {
        if (!m_alive)
            m_alive = std::make_shared<char>();
        const int id = Add(std::move(listener));
        return SignalConnection(
            m_alive, [this](int i) { Remove(i); }, id);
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
    // Expires with this Signal; connections check it before removing themselves.
    std::shared_ptr<char> m_alive;
};

}  // namespace fog
