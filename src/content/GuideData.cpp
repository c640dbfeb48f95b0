/*
 * Replaces the tutorial steps with those in the content text, or logs an error and keeps the old
 * ones.
 */
#include "content/GuideData.h"

#include "content/ContentText.h"
#include "core/DebugLogDefine.h"
#include "platform/base/Logger.h"

namespace fog {

void AllGuideData::LoadDefault() {
    const auto json = ContentText::ParseObject(Utils::GetJsonFileText(ContentText::GUIDE_DATA));
    try {
        if (!json)
            throw std::invalid_argument("no JSON object");
        // A member absent from the text keeps its value.
        if (json->contains("GuideDataList")) {
            // The whole vector is built before it is assigned, so one bad step leaves the previous
            // list intact.
            GuideDataList = json->at("GuideDataList").get<std::vector<GuideDataListItem>>();
        }
    } catch (const std::exception&) {
        Logger::Error(DebugLogDefine::SYSTEM, "Content text {0} could not be read",
                      ContentText::GUIDE_DATA);
    }
}

}  // namespace fog
