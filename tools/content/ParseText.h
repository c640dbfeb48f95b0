#pragma once

// The small text readers that the story parser's parts share: trimming, numbers, words, the
// "| attribute" parts of a sheet line, field names and resource-root names.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fog::content {

inline constexpr std::string_view kFullWidthColon = "\xEF\xBC\x9A";  // "："

// Without leading and trailing spaces and tabs.
std::string_view Trim(std::string_view s);
bool IsComment(std::string_view text);
// The first ':' or '：' in `s`: its byte offset and length, or npos.
std::pair<std::size_t, std::size_t> FindColon(std::string_view s);
// A whole number, a leading '+' allowed; nullopt for anything else.
std::optional<int> ToInt(std::string_view s);
std::optional<float> ToFloat(std::string_view s);
// Words split at spaces, tabs and commas.
std::vector<std::string_view> SplitWords(std::string_view s);

// A sheet line's text and its "| attribute" parts; "\|" is a literal bar.
struct SplitLine {
    std::string text;
    std::vector<std::pair<std::string, std::size_t>> attributes;  // text, byte offset
};

// `baseOffset` is the byte offset of `s` in its line, so the attributes' offsets are the line's.
SplitLine SplitAttributes(std::string_view s, std::size_t baseOffset);

// A field name is plain lower-case ASCII ("after-sheet"); a speaker is a character's name.
bool LooksLikeFieldName(std::string_view name);
std::vector<std::string> Strings(const std::vector<std::string_view>& keys);
// The ten characters' display names.
std::vector<std::string> CharacterNames();
bool Contains(const std::vector<std::string_view>& keys, std::string_view key);
// "a, b, c".
std::string JoinKeys(const std::vector<std::string_view>& keys);

// Whether a file name written in the sources stays inside the resource root: no leading '/',
// no ".." step, no '\\' or drive ':'.
bool StaysInRoot(std::string_view name);
std::string OutsideRootMessage(std::string_view name);

}  // namespace fog::content
