#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fog {

// A dialog sheet as the story sources name it: CHARACTER:SERIAL:TYPE, the character by name
// (Latin letters in either case) or id, the serial 0-32767, the type main, branch or chat (or
// 1-3): "周可可:2:branch", "N:81:main". The whole number is a name too.
// Spaces around the whole and around each part are ignored. A whole number must name a
// character 1-10 and a type 1-3.
struct SheetName {
    // The sheet id, or nullopt with `reason` set.
    static std::optional<int> Parse(std::string_view text, std::string& reason);
    // The character id of a sheet name's first part (a name in either case, or 1-10).
    static std::optional<int> Character(std::string_view name);
    // "周可可:2:branch".
    static std::string Format(int dsid);
    // "main", "branch" or "chat" ("?" for an id of no such type).
    static const char* TypeName(int dsid);
};

}  // namespace fog
