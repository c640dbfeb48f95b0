#include "state/SaveFiles.h"

#include "core/CommonDefine.h"
#include "core/DebugLogDefine.h"
#include "core/EncryptHelper.h"
#include "platform/base/Files.h"
#include "platform/base/Logger.h"

namespace fog {

namespace {

bool SaveAndLog(const std::string& path, const GameState& gameState) {
    std::string error;
    try {
        if (SaveFiles::WriteSave(path, gameState, &error)) {
            Logger::InfoTag(DebugLogDefine::SYSTEM, "Save Player data Succeed! ");
            return true;
        }
    } catch (const std::exception& e) {
        error = e.what();
    }
    Logger::Error(DebugLogDefine::SYSTEM, "Save Player data failed! Msg: {0}", error);
    return false;
}

}  // namespace

std::string SaveFiles::SaveText(const GameState& gameState) {
    return EncryptHelper::EncryptDES(gameState.ToJson());
}

bool SaveFiles::WriteSave(const std::string& path, const GameState& gameState, std::string* error) {
    return Files::WriteFileAtomic(path, SaveText(gameState), error);
}

bool SaveFiles::SavePlyaerData(const GameState& gameState) {
    return SaveAndLog(CommonDefine::SAVE_PATH(), gameState);
}

bool SaveFiles::SaveTempData(const GameState& gameState) {
    return SaveAndLog(CommonDefine::SAVE_TEMP_PATH(), gameState);
}

SaveFiles::ReadResult SaveFiles::ReadSave(const std::string& path, GameState& gameState) {
    if (!Files::Exists(path))
        return ReadResult::Missing;
    const auto file = Files::ReadFile(path);
    if (!file)
        return ReadResult::Missing;
    // The file is read as text: a byte-order mark an editor put before it is not part of it.
    std::string_view text = *file;
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    const std::string plain = EncryptHelper::DecryptDES(text);
    if (plain.empty())
        return ReadResult::Empty;
    switch (GameState::Parse(plain, gameState)) {
        case GameState::ParseResult::Ok:
            return ReadResult::Ok;
        case GameState::ParseResult::NotJson:
            return ReadResult::NotJson;
        case GameState::ParseResult::NotAGameState:
            return ReadResult::NotAGameState;
    }
    return ReadResult::NotJson;
}

bool SaveFiles::LoadGameStateFromSaving(const std::string& saveDataPath, GameState& gameState) {
    const ReadResult result = ReadSave(saveDataPath, gameState);
    if (result == ReadResult::NotAGameState) {
        Logger::Error(DebugLogDefine::SYSTEM, "Parse Player data failed!");
    }
    return result == ReadResult::Ok;
}

void SaveFiles::LoadTempData() {
    GameState savePoint;
    if (ReadSave(CommonDefine::SAVE_TEMP_PATH(), savePoint) != ReadResult::Ok)
        return;
    SavePlyaerData(savePoint);
}

SaveFiles::StartSource SaveFiles::LoadAtStartUp(GameState& gameState,
                                                const GameDataManager& index) {
    RemoveLeftoverTemporaries();
    StartSource source = StartSource::NewGame;
    if (LoadGameStateFromSaving(CommonDefine::SAVE_PATH(), gameState)) {
        source = StartSource::SaveFile;
    } else if (LoadGameStateFromSaving(CommonDefine::SAVE_TEMP_PATH(), gameState)) {
        source = StartSource::SavePoint;
    } else {
        gameState = GameState{};
        gameState.LoadDefault(index);
    }
    gameState.LoadNonSaveData();
    return source;
}

void SaveFiles::RemoveLeftoverTemporaries() {
    Files::RemoveLeftoverTemporary(CommonDefine::SAVE_PATH());
    Files::RemoveLeftoverTemporary(CommonDefine::SAVE_TEMP_PATH());
}

}  // namespace fog
