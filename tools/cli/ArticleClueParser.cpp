/*
 * Turns an article body with clue tags into a list of links, or into plain text. Parse scans once
 * from left to right, passing each tag's attributes to ReadAttribute and its words to StripTags. A
 * tag with unusable attributes still yields a link, with no kind and id 0, while a tag that is
 * never closed ends the scan. Nothing is kept between calls.
 */
#include "ArticleClueParser.h"

#include <cctype>
#include <charconv>

namespace fog {

namespace {

std::string StripTags(std::string_view text) {
    std::string out;
    bool inTag = false;
    for (char c : text) {
        if (c == '<') {
            inTag = true;
        } else if (c == '>') {
            inTag = false;
        } else if (!inTag) {
            out += c;
        }
    }
    return out;
}

std::string_view Trim(std::string_view s) {
    // The cast matters for UTF-8 text: isspace is undefined for the negative values a plain char
    // can hold.
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// The attribute part of an opening tag, e.g. ` itemid="10001"`: exactly one itemid or termid
// with a number gives the link its kind.
void ReadAttribute(std::string_view attrs, ClueLink& link) {
    attrs = Trim(attrs);
    const auto eq = attrs.find('=');
    if (eq == std::string_view::npos)
        return;
    const std::string_view name = Trim(attrs.substr(0, eq));
    std::string_view value = Trim(attrs.substr(eq + 1));
    // Only a matching pair of quotes is taken off, and the length check keeps a lone quote from
    // counting as both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    int id = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), id);
    // The number must fill the whole value: 12a is refused, as is one too large for int.
    if (ec != std::errc() || end != value.data() + value.size())
        return;
    if (name == "itemid") {
        link.kind = StoryTagType::ITEM;
    } else if (name == "termid") {
        link.kind = StoryTagType::TERM;
    } else {
        return;
    }
    link.id = id;
}

}  // namespace

std::vector<ClueLink> ArticleClueParser::Parse(std::string_view body) {
    static constexpr std::string_view kOpen = "<clue";
    static constexpr std::string_view kClose = "</clue>";
    std::vector<ClueLink> links;
    std::size_t pos = 0;
    while ((pos = body.find(kOpen, pos)) != std::string_view::npos) {
        const std::size_t after = pos + kOpen.size();
        // The name must end here, so a longer tag such as <clues> is passed over.
        if (after >= body.size() || (body[after] != '>' && body[after] != ' ')) {
            pos = after;
            continue;
        }
        const std::size_t tagEnd = body.find('>', after);
        if (tagEnd == std::string_view::npos)
            break;
        const std::size_t close = body.find(kClose, tagEnd + 1);
        if (close == std::string_view::npos)
            break;
        ClueLink link;
        ReadAttribute(body.substr(after, tagEnd - after), link);
        // In <clue itemid=5>a</clue>, after is 5, tagEnd 14 and close 16, so the text starts at 15
        // and is 1 long; the scan resumes at 23.
        link.text = StripTags(body.substr(tagEnd + 1, close - tagEnd - 1));
        links.push_back(std::move(link));
        pos = close + kClose.size();
    }
    return links;
}

std::string ArticleClueParser::PlainText(std::string_view body) {
    return StripTags(body);
}

}  // namespace fog
