/*
 * Splits article ids into chapter type and sequence, cuts content paths, and resets the story
 * records to their empty state.
 */
#include "content/StoryData.h"

namespace fog {

int StoryData::GetChapterTypeID(int chapterId) {
    if (chapterId == 0)
        return -1;
    // Three articles sit outside their number's chapter type.
    if (chapterId == 4002 || chapterId == 4011)
        return 5;
    if (chapterId == 4012)
        return 6;
    return chapterId / CHAPTER_MULTIPLIER_MASK;
}

int StoryData::GetSequenceIdFrom(int chapterid) {
    if (chapterid == 0)
        return -1;
    // The exceptions need no case here: 4011 has type 5 but still sequence 11.
    return chapterid % CHAPTER_MULTIPLIER_MASK;
}

std::string StoryData::ContentPathOf(const std::string& path) {
    // Without a dot, find returns npos and substr keeps the whole path.
    return path.substr(0, path.find('.'));
}

void StoryData::Reset() {
    chapterid = 0;
    bydsid = 0;
    title.clear();
    text.clear();
}

void StoryBasicContent::Reset() {
    chapterid = 0;
    path.clear();
    title.clear();
}

void TermData::Reset() {
    termid = 0;
    termtext.clear();
}

}  // namespace fog
