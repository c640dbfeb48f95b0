#pragma once

#include <functional>
#include <string>
#include <vector>

#include "state/GameState.h"

namespace fog {

class GameDataManager;
class SaveWriter;

// The save file (CommonDefine::SAVE_PATH, rewritten often) and the save point
// (CommonDefine::SAVE_TEMP_PATH, rewritten when an article unlocks). Each holds one line of
// text: the envelope of the record's compact JSON. Writes are crash-safe: a save interrupted at
// any moment leaves the previous file whole.
//
// The record is serialised on the caller's (main) thread and written on the save writer's
// thread, so a frame never waits for the disk. A save is reported (its log line, a failure's
// MSG_SAVE_FAILED) on the main thread only once its write finished. Everything here that reads
// a save first waits for the writes queued before it.
class SaveFiles {
public:
    // How reading a save file went, in the order the checks are made.
    // Unreadable: the file is there but reading it fails (a damaged disk, no permission).
    enum class ReadResult { Ok, Missing, Unreadable, Empty, NotJson, NotAGameState };
    // What a read found besides its result: where a text stops being JSON, and the members
    // that took their defaults because their values had the wrong type or were out of range.
    struct ReadDetail {
        std::string where;
        std::vector<std::string> warnings;
    };
    // Why a file that is there could not be read, in a few words ("it is not JSON (line 1,
    // column 3)"); empty for Ok and Missing.
    static std::string Describe(ReadResult result, const ReadDetail& detail);

    // Writes the record to the save file and waits for it; logs "Save Player data Succeed! " or
    // "Save Player data failed! Msg: ..." under "SYSTEM", and tells the player of the first
    // failure of a run through MSG_SAVE_FAILED. False when the write failed.
    static bool SavePlyaerData(const GameState& gameState);
    // The same, to the save point.
    static bool SaveTempData(const GameState& gameState);
    // The frame's saves: the record is serialised now and written in the background; the log
    // line and MSG_SAVE_FAILED come from DeliverWrites or FlushWrites once it is on disk.
    static void QueuePlayerData(const GameState& gameState);
    static void QueueTempData(const GameState& gameState);
    // Reports the saves whose writes finished; the main loop calls it every frame.
    static void DeliverWrites();
    // Waits for every save queued so far, then reports them: before the game quits, and
    // wherever a file is read that a save may be writing.
    static void FlushWrites();
    // Makes the save point the save file (written in the background); nothing happens when
    // there is no readable save point. The running game's state is not touched.
    static void LoadTempData();

    // Something to do once a record is on disk, made as the record is taken: a tool following
    // the saves (the play bot) notes its progress then and tells it once the save is reported.
    // Not called for a save a newer one replaced before it was written. Empty: none.
    using WrittenHook = std::function<std::function<void()>(const GameState&)>;
    static void SetWrittenHook(WrittenHook hook);
    // The writer the saves go through (tests hand in one with a slow or failing write);
    // nullptr: the game's own, which writes with Files::WriteFileAtomic and finishes its
    // writes when the process exits. Flush the one in use before changing it.
    static void UseWriter(SaveWriter* writer);

    // Start-up's read of one save file: true and `gameState` replaced when the file holds a
    // record; false (gameState untouched) when it is missing, empty, undecipherable or no
    // record. Only a text that is JSON but no record logs "Parse Player data failed!".
    static bool LoadGameStateFromSaving(const std::string& saveDataPath, GameState& gameState);

    // The same read, telling why a file is refused; logs nothing of its own. What can be read
    // is kept: a member of the wrong type or out of range takes its default and is named in
    // `detail`; only a text that is no JSON or no game state at all is refused.
    static ReadResult ReadSave(const std::string& path, GameState& gameState,
                               ReadDetail* detail = nullptr);
    // The file content for a record: the envelope of its compact JSON.
    static std::string SaveText(const GameState& gameState);
    // Writes a record to any path, crash-safe, without logging, on the caller's thread.
    static bool WriteSave(const std::string& path, const GameState& gameState,
                          std::string* error = nullptr);

    // Where start-up took the game state from.
    enum class StartSource { SaveFile, SavePoint, NewGame };
    // A file start-up found but could not use. It is copied beside itself before anything can
    // write over it, so a changed key or a damaged disk never costs the player the progress.
    struct RejectedFile {
        std::string path;
        ReadResult result = ReadResult::Missing;
        std::string problem;  // Describe()'s words
        std::string keptAs;   // the copy; empty when none could be made (then `keepError`)
        std::string keepError;
    };
    // What start-up has to tell the player, whatever the logger does.
    struct StartupReport {
        StartSource source = StartSource::NewGame;
        std::vector<RejectedFile> rejected;
        // "FogtalkSave: member Player.IsShowCopyright has a value of the wrong type …"
        std::vector<std::string> warnings;
        // A file read with members defaulted is kept as it was too (the next save writes the
        // defaults); its path is empty when every file read whole.
        RejectedFile partlyRead;
        // Why no save can be written at all (a folder where the save file goes, a data folder
        // that is a file or read-only); empty when saving works.
        std::string unwritable;
        bool HasNews() const {
            return !rejected.empty() || !warnings.empty() || !unwritable.empty();
        }
        // One line each, in English, for the tools.
        std::vector<std::string> Lines() const;
        // The message the game window shows the player, in the game's language.
        std::string ForPlayer() const;
    };
    static const StartupReport& LastStartup();
    // Start-up: the save file, else the save point, else a new game's record built from the
    // index (which must be loaded); then the parts that are never saved are filled from
    // content. A temporary file left by an interrupted write is ignored and deleted.
    // Files start-up rejects are kept (see RejectedFile) and everything worth telling is in
    // LastStartup(), also logged under SYSTEM.
    static StartSource LoadAtStartUp(GameState& gameState, const GameDataManager& index);
    // The reading half of LoadAtStartUp: the save file, else the save point, into `gameState`
    // (untouched for NewGame, which the caller builds), with the same keeping and report.
    static StartSource ReadAtStartUp(GameState& gameState);

    // Deletes temporary files that a write interrupted by a crash left beside the two files.
    static void RemoveLeftoverTemporaries();
};

}  // namespace fog
