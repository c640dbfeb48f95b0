#include "content/ContentText.h"

#include "content/DialogSheetData.h"

namespace fog {

std::string ContentText::DialogSheetPath(int dsid, const std::string& fileName) {
    return "data/ds/" + std::to_string(DialogSheetData::GetCharacterIDFrom(dsid)) + "/" + fileName;
}

std::optional<nlohmann::json> ContentText::ParseObject(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return std::nullopt;
    return json;
}

}  // namespace fog
