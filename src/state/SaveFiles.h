#pragma once

#include <string>

#include "state/GameState.h"

namespace fog {

class GameDataManager;

// The save file (CommonDefine::SAVE_PATH, rewritten often) and the save point
// (CommonDefine::SAVE_TEMP_PATH, rewritten when an article unlocks). Each holds one line of
// text: the envelope of the record's compact JSON. Writes are crash-safe: a save interrupted at
// any moment leaves the previous file whole.
class SaveFiles {
public:
    // How reading a save file went, in the order the checks are made.
    enum class ReadResult { Ok, Missing, Empty, NotJson, NotAGameState };

    // Writes the record to the save file; logs "Save Player data Succeed! " or
    // "Save Player data failed! Msg: ..." under "SYSTEM". False when the write failed.
    static bool SavePlyaerData(const GameState& gameState);
    // The same, to the save point.
    static bool SaveTempData(const GameState& gameState);
    // Makes the save point the save file; nothing happens when there is no readable save
    // point. The running game's state is not touched.
    static void LoadTempData();

    // Start-up's read of one save file: true and `gameState` replaced when the file holds a
    // record; false (gameState untouched) when it is missing, empty, undecipherable or no
    // record. Only a text that is JSON but no record logs "Parse Player data failed!".
    static bool LoadGameStateFromSaving(const std::string& saveDataPath, GameState& gameState);

    // The same read, telling why a file is refused; logs nothing of its own.
    static ReadResult ReadSave(const std::string& path, GameState& gameState);
    // The file content for a record: the envelope of its compact JSON.
    static std::string SaveText(const GameState& gameState);
    // Writes a record to any path, crash-safe, without logging.
    static bool WriteSave(const std::string& path, const GameState& gameState,
                          std::string* error = nullptr);

    // Where start-up took the game state from.
    enum class StartSource { SaveFile, SavePoint, NewGame };
    // Start-up: the save file, else the save point, else a new game's record built from the
    // index (which must be loaded); then the parts that are never saved are filled from
    // content. A temporary file left by an interrupted write is ignored and deleted.
    static StartSource LoadAtStartUp(GameState& gameState, const GameDataManager& index);

    // Deletes temporary files that a write interrupted by a crash left beside the two files.
    static void RemoveLeftoverTemporaries();
};

}  // namespace fog
