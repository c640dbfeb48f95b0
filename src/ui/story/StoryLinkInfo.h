#pragma once

#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "platform/base/Vector3.h"

namespace fog {

class Text;

// A run of a link's characters that lies on one line (character indexes, inclusive).
struct StoryLinkSegment {
    int start = 0;
    int end = 0;
};

// One clue tag of an article's laid-out text: which laid-out characters it wrapped and which
// clue it names. Positions are in the text rectangle's local coordinates (y up).
struct StoryLinkInfo {
    Text* textComponent = nullptr;
    int linkTextfirstCharacterIndex = 0;
    int linkTextLength = 0;
    StoryTagType TagType = StoryTagType::NONE;
    int Id = 0;

    // Middle of the box from `start`'s top-left to `end`'s bottom-right; zero without a text.
    Vector3 GetCenterPos(int start, int end) const;
    Vector3 GetFirstCharacterPos() const;
    // Bottom-right x of `end` minus top-left x of `start`.
    float GetLength(int start, int end) const;
    std::string GetText(int start, int end) const;
    std::string GetText() const;
    // At least one character is drawn; false for an empty link.
    bool IsVisible() const;
    int LastCharacterIndex() const { return linkTextfirstCharacterIndex + linkTextLength - 1; }

    // The link's characters split where the line changes, skipping characters on pages that
    // are not shown. Clears `out` first.
    void GetSegments(std::vector<StoryLinkSegment>& out) const;
};

}  // namespace fog
