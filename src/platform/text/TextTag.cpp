/*
 * Finds a tag's attribute by name; the first of duplicates wins, and the returned pointer refers
 * into the tag itself.
 */
#include "platform/text/TextTag.h"

#include <strings.h>

namespace fog {

const std::string* TextTag::Attribute(std::string_view attributeName) const {
    for (const auto& [key, val] : attributes) {
        if (key.size() == attributeName.size() &&
            strncasecmp(key.data(), attributeName.data(), key.size()) == 0) {
            return &val;
        }
    }
    return nullptr;
}

}  // namespace fog
