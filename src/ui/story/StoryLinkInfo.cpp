/*
 * Works out where a link lies, what it says and how it splits over lines, reading the characters
 * of its text component. Everything starts from the first character index and the length, and end
 * indexes are inclusive. Nothing is cached, so results follow the text's current layout; without a
 * text component the answers are zero, empty or false.
 */
#include "ui/story/StoryLinkInfo.h"

#include "platform/widgets/Text.h"

namespace fog {

namespace {

// pageNumber counts from 0 and pageToDisplay from 1, so page 0 is on screen when pageToDisplay is
// 1. Other overflow modes hide nothing here.
bool OnHiddenPage(Text& text, const TextCharInfo& c) {
    const TextSettings& s = text.Settings();
    return s.overflow == TextOverflow::Page && c.pageNumber + 1 != s.pageToDisplay;
}

}  // namespace

Vector3 StoryLinkInfo::GetCenterPos(int start, int end) const {
    if (!textComponent)
        return {};
    const TextCharInfo a = textComponent->LocalCharacter(start);
    const TextCharInfo b = textComponent->LocalCharacter(end);
    // With a left edge at 10, a right edge at 50, an ascender of 8 and a descender of -4, the
    // centre is (30, 2).
    return {(a.topLeftX + b.bottomRightX) / 2.0f, (a.ascender + b.descender) / 2.0f, 0.0f};
}

Vector3 StoryLinkInfo::GetFirstCharacterPos() const {
    return GetCenterPos(linkTextfirstCharacterIndex, linkTextfirstCharacterIndex);
}

float StoryLinkInfo::GetLength(int start, int end) const {
    if (!textComponent)
        return 0.0f;
    return textComponent->LocalCharacter(end).bottomRightX -
           textComponent->LocalCharacter(start).topLeftX;
}

std::string StoryLinkInfo::GetText(int start, int end) const {
    // An empty link ends one before its start: first 5 with length 0 gives last 4, and so an empty
    // string.
    if (!textComponent || end < start)
        return {};
    return textComponent->CharacterText(start, end);
}

std::string StoryLinkInfo::GetText() const {
    return GetText(linkTextfirstCharacterIndex, LastCharacterIndex());
}

bool StoryLinkInfo::IsVisible() const {
    if (!textComponent)
        return false;
    const auto& chars = textComponent->Layout().characters;
    for (int c = linkTextfirstCharacterIndex; c <= LastCharacterIndex(); ++c) {
        // The bounds test keeps indexes recorded at one layout from reading past the end of a
        // shorter one.
        if (c >= 0 && c < static_cast<int>(chars.size()) && chars[c].visible)
            return true;
    }
    return false;
}

// Opens a segment at the first shown character and closes it where the next character has another
// line number. A link over characters 5 to 9 whose line breaks before 8 gives {5, 7} and {8, 9}.
void StoryLinkInfo::GetSegments(std::vector<StoryLinkSegment>& out) const {
    out.clear();
    if (!textComponent || linkTextLength <= 0)
        return;
    const auto& chars = textComponent->Layout().characters;
    const int count = static_cast<int>(chars.size());
    const int last = LastCharacterIndex();
    bool open = false;
    int start = 0;
    int previous = 0;
    for (int c = linkTextfirstCharacterIndex; c <= last && c < count; ++c) {
        if (c < 0 || OnHiddenPage(*textComponent, chars[c]))
            continue;
        previous = c;
        if (!open) {
            open = true;
            start = c;
        }
        // A segment also closes on the character that opened it, so a character left alone
        // at the end of a wrapped link still makes its own segment.
        const bool lineEnds = c + 1 < count && chars[c + 1].lineNumber != chars[c].lineNumber;
        if (c == last || lineEnds) {
            out.push_back({start, c});
            open = false;
        }
    }
    if (open)  // the link's last characters lie on a page that is not shown
        out.push_back({start, previous});
}

}  // namespace fog
