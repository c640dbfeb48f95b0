#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/text/TextTag.h"

namespace fog {

// The custom tags one text knows, each with its handler. A text without a registry, or a tag
// name the registry does not hold, treats the tag as unknown: unknown tags stay in the text
// as plain characters, so a typo shows on screen instead of silently vanishing.
class TextTagRegistry {
public:
    using TagHandler = std::function<void(const TextTag&, TextTagContext&)>;
    // Runs at the start of every layout, before the first tag (handlers reset their counts).
    using BeginHandler = std::function<void()>;

    // Registers (or replaces) the handler of `name` (compared without case).
    void Register(std::string_view name, TagHandler onTag, BeginHandler onBegin = {});
    void Unregister(std::string_view name);
    bool Has(std::string_view name) const;

    void BeginLayout() const;
    // False when no handler is registered for the tag's name.
    bool Handle(const TextTag& tag, TextTagContext& context) const;

private:
    struct Entry {
        TagHandler onTag;
        BeginHandler onBegin;
    };
    std::unordered_map<std::string, Entry> m_entries;
};

}  // namespace fog
