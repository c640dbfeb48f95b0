#include "core/CommonDefine.h"

#include "platform/base/DataFolder.h"

namespace fog {

std::string_view CommonDefine::CharacterName(int characterId) {
    if (characterId < 0 || characterId >= static_cast<int>(CHARACTER_NAMES.size())) return {};
    return CHARACTER_NAMES[static_cast<std::size_t>(characterId)];
}

// The data folder is resolved once (DataFolder caches it), so these stay fixed for a run;
// tests that switch folders reset DataFolder.
std::string CommonDefine::SAVE_PATH() { return DataFolder::Path() + "/FogtalkSave"; }

std::string CommonDefine::SAVE_TEMP_PATH() { return SAVE_PATH() + "Temp"; }

}  // namespace fog
