#pragma once

#include <string>
#include <vector>

#include "core/JsonRecord.h"

namespace fog {

// One article's entry in the story contents.
struct StoryBasicContent {
    int chapterid = 0;
    std::string path;  // content path of the article text; anything after the first "." is cut
    std::string title;

    void Reset();
};

FOG_JSON_RECORD(StoryBasicContent, chapterid, path, title)

struct TermData {
    int termid = 0;
    std::string termtext;

    void Reset();
};

FOG_JSON_RECORD(TermData, termid, termtext)

// The story contents file "data/story/storycontents".
struct StoryContents {
    std::vector<StoryBasicContent> contents;
    std::vector<TermData> terms;
};

FOG_JSON_RECORD(StoryContents, contents, terms)

// One article's text. Article id = chapter type * 1000 + sequence, except 4002 and 4011
// (type 5) and 4012 (type 6).
struct StoryData {
    static constexpr int CHAPTER_MULTIPLIER_MASK = 1000;

    int chapterid = 0;
    int bydsid = 0;
    std::string title;
    std::string text;  // body with clue tags

    static int GetChapterTypeID(int chapterId);
    static int GetSequenceIdFrom(int chapterid);
    // The content path of an article's `path` (cut at the first ".").
    static std::string ContentPathOf(const std::string& path);
    void Reset();
};

FOG_JSON_RECORD(StoryData, chapterid, bydsid, title, text)

}  // namespace fog
