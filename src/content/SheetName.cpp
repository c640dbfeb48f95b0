/*
 * Turns typed names of dialog sheets into numeric sheet ids and back. Parse trims the text and
 * tries it as a whole number first, then as three parts split at colons, and explains a refusal
 * through `reason`. It checks the ranges itself and leaves the packing of the id to
 * DialogSheetData. Format and TypeName go the other way without refusing an id, so they can also
 * print one that Parse would reject.
 */
#include "content/SheetName.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <vector>

#include <fmt/format.h>

#include "content/DialogSheetData.h"
#include "core/CommonDefine.h"

namespace fog {

namespace {

// The number must run to the very end of the text: "12a" stops at the a and is refused, as is a
// value too large for an int.
std::optional<int> WholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// The four-iterator std::equal also compares lengths, so the mere beginning of a name does not
// match. The casts keep bytes above 127 from reaching std::tolower as negative values, which it
// does not accept.
bool SameName(std::string_view typed, std::string_view name) {
    return std::equal(typed.begin(), typed.end(), name.begin(), name.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

const char* TypeWord(DSType type) {
    switch (type) {
        case DSType::DS_MAIN:
            return "main";
        case DSType::DS_BRANCH:
            return "branch";
        case DSType::DS_CHAT:
            return "chat";
        default:
            return "?";
    }
}

}  // namespace

std::optional<int> SheetName::Character(std::string_view name) {
    name = Trim(name);
    for (int id : CommonDefine::CHARACTER_IDS) {
        if (name == std::to_string(id) || SameName(name, CommonDefine::CharacterName(id)))
            return id;
    }
    return std::nullopt;
}

std::optional<int> SheetName::Parse(std::string_view text, std::string& reason) {
    text = Trim(text);
    // A number too large for an int counts as no number here, so it falls through to the split and
    // gets the reason about the three parts.
    if (auto whole = WholeNumber(text)) {
        const int type = static_cast<int>(DialogSheetData::GetDsTypeFrom(*whole));
        const int character = DialogSheetData::GetCharacterIDFrom(*whole);
        if (*whole <= 0 || type < 1 || type > 3 || character < 1 || character > 10) {
            reason = fmt::format("{0} is not a sheet id (character 1-10, type 1-3)", text);
            return std::nullopt;
        }
        return whole;
    }
    std::vector<std::string_view> parts;
    // "N:81:main" has colons at 1 and 4 and gives N, 81 and main. A trailing colon adds an empty
    // part.
    for (std::size_t start = 0;;) {
        const std::size_t colon = text.find(':', start);
        parts.push_back(
            Trim(text.substr(start, colon == std::string_view::npos ? colon : colon - start)));
        if (colon == std::string_view::npos)
            break;
        start = colon + 1;
    }
    if (parts.size() != 3) {
        reason = fmt::format(
            "'{0}' is not a sheet id; write character:serial:type, as in 苏岚:1:main, or the "
            "whole number",
            text);
        return std::nullopt;
    }
    const auto character = Character(parts[0]);
    if (!character) {
        reason = fmt::format("unknown character '{0}' in sheet id '{1}'", parts[0], text);
        return std::nullopt;
    }
    // The serial sits above the low 16 bits, as the shift in Format shows; 32767 is the largest
    // that leaves a signed id positive.
    const auto serial = WholeNumber(parts[1]);
    if (!serial || *serial < 0 || *serial > 32767) {
        reason = fmt::format("the serial of sheet id '{0}' must be a number from 0 to 32767", text);
        return std::nullopt;
    }
    DSType type = DSType::DS_INVALID_TYPE;
    for (DSType t : {DSType::DS_MAIN, DSType::DS_BRANCH, DSType::DS_CHAT}) {
        // The type word must be in lower case, unlike a character's name; "2" also gives
        // DS_BRANCH.
        if (parts[2] == TypeWord(t) || parts[2] == std::to_string(static_cast<int>(t)))
            type = t;
    }
    if (type == DSType::DS_INVALID_TYPE) {
        reason = fmt::format("the type of sheet id '{0}' must be main, branch or chat", text);
        return std::nullopt;
    }
    return DialogSheetData::MakeDsId(*serial, *character, type);
}

std::string SheetName::Format(int dsid) {
    const int character = DialogSheetData::GetCharacterIDFrom(dsid);
    // An id of no known character still reads back: its character by number.
    const std::string_view name = CommonDefine::CharacterName(character);
    return fmt::format("{}:{}:{}", name.empty() ? std::to_string(character) : std::string(name),
                       static_cast<std::uint32_t>(dsid) >> 16, TypeName(dsid));
}

const char* SheetName::TypeName(int dsid) {
    return TypeWord(DialogSheetData::GetDsTypeFrom(dsid));
}

}  // namespace fog
