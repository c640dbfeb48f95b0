/*
 * Loads the tuning values and publishes one record for code that has no reference to it. The
 * published record is borrowed: SetCurrent stores just the pointer, so the record must stay alive
 * until another one or nullptr is set.
 */
#include "content/GameplayConfig.h"

#include "content/ContentText.h"

#include "core/DebugLogDefine.h"
#include "core/Utils.h"
#include "platform/base/Logger.h"

namespace fog {

namespace {

// Returns the pointer by reference so that SetCurrent can assign through the call.
const GameplayConfig*& CurrentConfig() {
    static const GameplayConfig* current = nullptr;
    return current;
}

}  // namespace

bool GameplayConfig::LoadFromText(std::string_view text) {
    if (text.empty())
        return false;
    // The range check comes before the conversion, and get builds a complete temporary before the
    // assignment, so a throw leaves this record as it was.
    try {
        const auto json = nlohmann::json::parse(text);
        if (!json.is_object())
            return false;
        if (const auto offender = ContentText::FindOutOfRange(json)) {
            Logger::Error(DebugLogDefine::SYSTEM, "Tuning values have a number out of range: {0}",
                          *offender);
            return false;
        }
        *this = json.get<GameplayConfig>();
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

bool GameplayConfig::Load() {
    if (LoadFromText(Utils::GetDesignerRecordText(RESOURCE_PATH)))
        return true;
    Logger::Error(DebugLogDefine::SYSTEM, "Tuning values {0} could not be read", RESOURCE_PATH);
    return false;
}

void GameplayConfig::SetCurrent(const GameplayConfig* config) {
    CurrentConfig() = config;
}

const GameplayConfig& GameplayConfig::Current() {
    // Static, so the returned reference stays valid when no record is set.
    static const GameplayConfig defaults;
    const GameplayConfig* current = CurrentConfig();
    return current ? *current : defaults;
}

}  // namespace fog
