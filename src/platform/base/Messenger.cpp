/*
 * Keeps listeners by event name in one process-wide table, with callbacks stored untyped beside
 * the type they were added with. Add fixes a channel's type and Snapshot checks it, so a callback
 * is handed out only for a matching type. Removal clears a shared flag that earlier snapshots also
 * hold. Nothing here locks.
 */
#include "platform/base/Messenger.h"

#include <map>

#include "platform/base/Logger.h"

namespace fog {

namespace {

struct Listener {
    Messenger::ListenerId id;
    std::shared_ptr<void> callback;
    std::shared_ptr<bool> alive;
};

struct Channel {
    std::type_index type = std::type_index(typeid(void));
    std::string typeName;
    std::vector<Listener> listeners;
};

// The transparent comparator lets find and count take a string_view without building a string.
std::map<std::string, Channel, std::less<>>& Channels() {
    static std::map<std::string, Channel, std::less<>> channels;
    return channels;
}

Messenger::ListenerId g_nextListenerId = 1;

}  // namespace

Messenger::ListenerId Messenger::Add(std::string_view name, std::type_index type,
                                     std::string typeName, std::shared_ptr<void> callback) {
    auto& channels = Channels();
    auto it = channels.find(name);
    if (it == channels.end()) {
        // The first listener sets the channel's type; later ones must match it or are refused.
        it = channels.emplace(std::string(name), Channel{type, typeName, {}}).first;
    } else if (it->second.type != type) {
        Logger::Error("MESSENGER",
                      "Attempting to add listener with inconsistent signature for event type {0}. "
                      "Current listeners have type {1} and listener being added has type {2}",
                      std::string(name), it->second.typeName, typeName);
        return kRefused;
    }
    // Ids count up across all channels and are not reused, so an old id cannot remove a newer
    // listener.
    const ListenerId id = g_nextListenerId++;
    it->second.listeners.push_back({id, std::move(callback), std::make_shared<bool>(true)});
    return id;
}

void Messenger::RemoveListener(std::string_view name, ListenerId id) {
    auto& channels = Channels();
    auto it = channels.find(name);
    if (it == channels.end())
        return;
    auto& listeners = it->second.listeners;
    for (auto l = listeners.begin(); l != listeners.end(); ++l) {
        if (l->id == id) {
            *l->alive = false;  // a broadcast in progress skips it from now on
            listeners.erase(l);
            break;
        }
    }
    // An empty channel must go: HasListeners only looks for the name, and the next Add may then
    // set another type.
    if (listeners.empty())
        channels.erase(it);
}

// Copies the shared pointers, so adding or removing listeners while the result is walked neither
// invalidates it nor frees a callback in use.
std::vector<Messenger::Live> Messenger::Snapshot(std::string_view name, std::type_index type) {
    std::vector<Live> live;
    auto& channels = Channels();
    auto it = channels.find(name);
    if (it == channels.end() || it->second.type != type)
        return live;
    live.reserve(it->second.listeners.size());
    for (const auto& l : it->second.listeners)
        live.push_back({l.callback, l.alive});
    return live;
}

bool Messenger::HasListeners(std::string_view name) {
    return Channels().count(name) > 0;
}

void Messenger::Clear() {
    // Flags are cleared before the table, so snapshots taken earlier see their listeners as gone.
    for (auto& [name, channel] : Channels()) {
        for (auto& l : channel.listeners)
            *l.alive = false;
    }
    Channels().clear();
}

}  // namespace fog
