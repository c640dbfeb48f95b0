/*
 * Fills the chapter description record from its content text, each list on its own, and logs one
 * error for a missing JSON object or an unreadable list.
 */
#include "content/ChapterDesc.h"

#include "content/ContentText.h"
#include "core/DebugLogDefine.h"
#include "platform/base/Logger.h"

namespace fog {

void AllChapterDesc::LoadDefault() {
    const auto json =
        ContentText::ParseObject(Utils::GetJsonFileText(ContentText::CHAPTER_DESCRIPTION));
    // A null result is thrown so that it ends in the same log line as a list of the wrong type.
    try {
        if (!json)
            throw std::invalid_argument("no JSON object");
        // Members absent from the text keep their values.
        if (json->contains("ChapterDesList")) {
            ChapterDesList = json->at("ChapterDesList").get<std::vector<ChapterDes>>();
        }
        // By now ChapterDesList may already be replaced; a failure here leaves that in place and
        // keeps the old CharacterStoryList.
        if (json->contains("CharacterStoryList")) {
            CharacterStoryList =
                json->at("CharacterStoryList").get<std::vector<CharacterChapterStory>>();
        }
    } catch (const std::exception&) {
        Logger::Error(DebugLogDefine::SYSTEM, "Content text {0} could not be read",
                      ContentText::CHAPTER_DESCRIPTION);
    }
}

}  // namespace fog
