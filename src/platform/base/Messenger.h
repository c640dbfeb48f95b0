#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/base/Vector3.h"

namespace fog {

using Action = std::function<void()>;

namespace messenger_detail {

// Names of the argument types a named event may carry, for the refusal message.
template <typename T>
struct ArgName;
template <>
struct ArgName<int> {
    static constexpr const char* value = "int";
};
template <>
struct ArgName<bool> {
    static constexpr const char* value = "bool";
};
template <>
struct ArgName<std::string> {
    static constexpr const char* value = "string";
};
template <>
struct ArgName<Action> {
    static constexpr const char* value = "Action";
};
template <>
struct ArgName<Vector3> {
    static constexpr const char* value = "Vector3";
};

template <typename... Args>
std::string CallbackName() {
    std::string name = "Callback<";
    bool first = true;
    ((name += (first ? "" : ", "), name += ArgName<Args>::value, first = false), ...);
    return name + ">";
}

// A string literal broadcast as an argument is a string; a lambda or nullptr broadcast where
// an action goes is an Action.
template <typename T>
using Normalize = std::conditional_t<
    std::is_same_v<std::decay_t<T>, std::nullptr_t> ||
        std::is_invocable_r_v<void, std::decay_t<T>>,
    Action,
    std::conditional_t<std::is_convertible_v<T, std::string_view> &&
                           !std::is_same_v<std::decay_t<T>, std::string>,
                       std::string, std::decay_t<T>>>;

template <typename F>
struct CallableTraits : CallableTraits<decltype(&F::operator())> {};
template <typename C, typename R, typename... Args>
struct CallableTraits<R (C::*)(Args...) const> {
    using Function = std::function<void(std::decay_t<Args>...)>;
};
template <typename C, typename R, typename... Args>
struct CallableTraits<R (C::*)(Args...)> {
    using Function = std::function<void(std::decay_t<Args>...)>;
};
template <typename... Args>
struct CallableTraits<std::function<void(Args...)>> {
    using Function = std::function<void(Args...)>;
};

template <typename Fn>
struct FunctionArgs;
template <typename... Args>
struct FunctionArgs<std::function<void(Args...)>> {
    static std::string Name() { return CallbackName<Args...>(); }
};

}  // namespace messenger_detail

// Named events with zero to three typed arguments (int, bool, string, Action, Vector3).
// Delivery is synchronous, in the order listeners were added; a broadcast made inside a
// listener is delivered completely before the outer one goes on. A broadcast whose argument
// types differ from the listeners' does nothing; a listener whose argument types differ from
// those already registered under the name is refused with an error.
class Messenger {
public:
    using ListenerId = std::uint64_t;
    static constexpr ListenerId kRefused = 0;

    // Returns the id to remove the listener with, or kRefused.
    template <typename F>
    static ListenerId AddListener(std::string_view name, F&& callback) {
        using Fn = typename messenger_detail::CallableTraits<std::decay_t<F>>::Function;
        auto holder = std::make_shared<Fn>(std::forward<F>(callback));
        return Add(name, std::type_index(typeid(Fn)), messenger_detail::FunctionArgs<Fn>::Name(),
                   std::static_pointer_cast<void>(holder));
    }

    static void RemoveListener(std::string_view name, ListenerId id);

    template <typename... Args>
    static void Broadcast(std::string_view name, Args&&... args) {
        using Fn = std::function<void(messenger_detail::Normalize<Args>...)>;
        for (const auto& fn : Snapshot(name, std::type_index(typeid(Fn)))) {
            if (!*fn.alive) continue;
            (*static_cast<Fn*>(fn.callback.get()))(messenger_detail::Normalize<Args>(args)...);
        }
    }

    static bool HasListeners(std::string_view name);
    // Drops every listener (tests and tools that build a fresh game).
    static void Clear();

private:
    struct Live {
        std::shared_ptr<void> callback;
        std::shared_ptr<bool> alive;
    };
    static ListenerId Add(std::string_view name, std::type_index type, std::string typeName,
                          std::shared_ptr<void> callback);
    static std::vector<Live> Snapshot(std::string_view name, std::type_index type);
};

}  // namespace fog
