/*
 * Maps lower-cased tag names to handlers, which a layout calls first to begin and then once per
 * matching tag.
 */
#include "platform/text/TextTagRegistry.h"

#include <algorithm>
#include <cctype>

namespace fog {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

void TextTagRegistry::Register(std::string_view name, TagHandler onTag, BeginHandler onBegin) {
    // Registering a name again, in any case, replaces both of its handlers.
    m_entries[Lower(name)] = Entry{std::move(onTag), std::move(onBegin)};
}

void TextTagRegistry::Unregister(std::string_view name) {
    m_entries.erase(Lower(name));
}

bool TextTagRegistry::Has(std::string_view name) const {
    return m_entries.find(Lower(name)) != m_entries.end();
}

void TextTagRegistry::BeginLayout() const {
    // Handlers must not register or unregister tags here, as that would change the container being
    // walked.
    for (const auto& [name, entry] : m_entries) {
        if (entry.onBegin)
            entry.onBegin();
    }
}

bool TextTagRegistry::Handle(const TextTag& tag, TextTagContext& context) const {
    // Needs a name already in lower case, as the tag parser delivers it.
    auto it = m_entries.find(tag.name);
    if (it == m_entries.end())
        return false;
    if (it->second.onTag)
        it->second.onTag(tag, context);
    // A tag registered without a handler is still taken out of the text.
    return true;
}

}  // namespace fog
