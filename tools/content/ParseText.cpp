/*
 * Small parsing helpers for text read line by line: trimming, finding a colon, reading numbers,
 * splitting into words or '|' attributes, and checking file names. They share no state; the number
 * readers and SplitAttributes build on Trim. Trim and SplitWords return views into the caller's
 * text, which must outlive them, while SplitAttributes returns copies.
 */
#include "ParseText.h"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "core/CommonDefine.h"

namespace fog::content {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

bool IsComment(std::string_view text) {
    return !text.empty() && text.front() == '#';
}

// Gives the position and byte length of whichever colon comes first, so that the caller can step
// over either kind. With no colon the result is npos and 0.
std::pair<std::size_t, std::size_t> FindColon(std::string_view s) {
    const std::size_t ascii = s.find(':');
    const std::size_t wide = s.find(kFullWidthColon);
    if (ascii == std::string_view::npos && wide == std::string_view::npos)
        return {std::string_view::npos, 0};
    if (wide == std::string_view::npos || (ascii != std::string_view::npos && ascii < wide))
        return {ascii, 1};
    return {wide, kFullWidthColon.size()};
}

std::optional<int> ToInt(std::string_view s) {
    s = Trim(s);
    // from_chars takes a minus but no plus, so the plus is removed first.
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    int value = 0;
    const auto* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, value);
    // The whole text must be the number: "12a" stops before the end and fails, as do an empty text
    // and a value too large for int.
    if (s.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

std::vector<std::string_view> SplitWords(std::string_view s) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < s.size()) {
        // Runs of separators count as one, so "a, b,,c" gives three words and no empty ones.
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == ','))
            ++i;
        const std::size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != ',')
            ++i;
        if (i > start)
            words.push_back(s.substr(start, i - start));
    }
    return words;
}

SplitLine SplitAttributes(std::string_view s, std::size_t baseOffset) {
    SplitLine out;
    std::string current;
    std::size_t currentStart = 0;
    bool inText = true;
    auto flush = [&]() {
        std::string_view trimmed = Trim(current);
        if (inText) {
            out.text = std::string(trimmed);
        } else {
            // The offset points at the attribute's first character that is not blank. In "hi | a"
            // with a base of 4, the piece starts at 4 and has one blank, giving 4 + 4 + 1 = 9.
            const std::size_t lead = std::string_view(current).find_first_not_of(" \t");
            out.attributes.emplace_back(
                std::string(trimmed),
                baseOffset + currentStart + (lead == std::string_view::npos ? 0 : lead));
        }
    };
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Only a backslash directly before '|' is an escape; any other is kept as written.
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == '|') {
            current += '|';
            ++i;
            continue;
        }
        if (s[i] == '|') {
            flush();
            current.clear();
            currentStart = i + 1;
            inText = false;
            continue;
        }
        current += s[i];
    }
    flush();
    return out;
}

bool LooksLikeFieldName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || c == '-' || c == '_';
    });
}

std::vector<std::string> Strings(const std::vector<std::string_view>& keys) {
    return {keys.begin(), keys.end()};
}

std::vector<std::string> CharacterNames() {
    // Entry 0 is left out, so position 0 here is entry 1 there.
    return {CommonDefine::CHARACTER_NAMES.begin() + 1, CommonDefine::CHARACTER_NAMES.end()};
}

bool Contains(const std::vector<std::string_view>& keys, std::string_view key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

std::string JoinKeys(const std::vector<std::string_view>& keys) {
    std::string out;
    for (auto k : keys) {
        if (!out.empty())
            out += ", ";
        out += k;
    }
    return out;
}

std::optional<float> ToFloat(std::string_view s) {
    s = Trim(s);
    float value = 0;
    const auto* end = s.data() + s.size();
    // Unlike ToInt, a leading plus is refused. The decimal sign is a dot whatever the locale.
    auto [ptr, ec] = std::from_chars(s.data(), end, value);
    if (s.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

bool StaysInRoot(std::string_view name) {
    if (!name.empty() && name.front() == '/')
        return false;
    if (name.find_first_of("\\:") != std::string_view::npos)
        return false;
    for (std::size_t start = 0;;) {
        const std::size_t slash = name.find('/', start);
        // Compares whole path parts: "a/../b" is refused, but "a/..b" passes.
        if (name.substr(start, slash == std::string_view::npos ? slash : slash - start) == "..")
            return false;
        if (slash == std::string_view::npos)
            return true;
        start = slash + 1;
    }
}

std::string OutsideRootMessage(std::string_view name) {
    return fmt::format(
        "'{0}' would leave the resource root: name a file inside it (no '..', "
        "no leading '/', no '\\' or ':')",
        name);
}

}  // namespace fog::content
