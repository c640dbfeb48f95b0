#pragma once

#include <string>
#include <vector>

#include "StoryModel.h"

namespace fog::content {

enum class MediaKind { Voice, Picture, Music };

// One clip or picture the story names.
struct MediaEntry {
    MediaKind kind = MediaKind::Voice;
    // Voice: the clip's resource path ("data/sound/keke_01.ogg"); picture: the sprite name;
    // music: the clip name a chapter description gives.
    std::string name;
    // Voice: the sentence it is spoken from.
    std::string text;
};

// The media a story names, for the build steps that render and draw them.
class MediaList {
public:
    // Voices and pictures in the order the sentences are written, then the music; each name
    // once (a voice clip keeps the text of its first sentence).
    static std::vector<MediaEntry> Collect(const StoryModel& model);
    // "voice\tNAME\tTEXT", "picture\tNAME", "music\tNAME"; tabs and line breaks in a text
    // become spaces so that every entry stays one line.
    static std::string Format(const MediaEntry& entry);
    // Whether an attachment shows a picture: the piece after its first '.' is "png".
    static bool IsPicture(const std::string& attachment);
    // The part before the first '.'.
    static std::string BaseName(const std::string& attachment);
};

}  // namespace fog::content
