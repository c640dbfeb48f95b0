/*
 * Turns the game record into encrypted text and back, and picks at start-up which of two files the
 * game goes on from. A queued save is serialised on the caller's thread, handed to a SaveWriter
 * and reported when its result is delivered; a blocking save is a queued one followed by a flush.
 * A read flushes first, then checks existence, reads, decrypts and parses, and the first step to
 * fail gives the result. The writer in use, the hook, the failure flag and the last start-up
 * report are statics without a lock, so these calls belong on the main thread.
 */
#include "state/SaveFiles.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "core/CommonDefine.h"
#include "core/DebugLogDefine.h"
#include "core/EncryptHelper.h"
#include "core/EventNames.h"
#include "platform/base/Files.h"
#include "platform/base/Logger.h"
#include "platform/base/Messenger.h"
#include "platform/base/WallClock.h"
#include "state/SaveWriter.h"

namespace fog {

namespace {

// Replaced whole near the end of ReadAtStartUp; until then it says NewGame with no news.
SaveFiles::StartupReport s_lastStartup;
// Whether the last write failed: the player is told once per run of failures.
bool s_failing = false;
SaveFiles::WrittenHook s_writtenHook;
SaveWriter* s_writer = nullptr;  // a test's; nullptr: the game's own

SaveWriter& GameWriter() {
    // Never destroyed, so that a save made while statics are torn down still has a writer;
    // its thread finishes the queued writes and is joined when the process exits.
    static SaveWriter* const writer = [] {
        auto* made =
            new SaveWriter([](const std::string& path, std::string_view bytes, std::string* error) {
                return Files::WriteFileAtomic(path, bytes, error);
            });
        // The handler runs at exit, when the static is long set; calling GameWriter directly in
        // this initialiser would re-enter it. A save made after this Stop is written on its
        // caller's thread.
        std::atexit([] { GameWriter().Stop(); });
        return made;
    }();
    return *writer;
}

// Looked up anew at each call, so a flush reaches only the writer that is in use at that moment.
SaveWriter& Writer() {
    return s_writer ? *s_writer : GameWriter();
}

// The outcome of a write, told on the main thread.
void Report(bool ok, const std::string& error) {
    if (ok) {
        Logger::InfoTag(DebugLogDefine::SYSTEM, "Save Player data Succeed! ");
        s_failing = false;
        return;
    }
    Logger::Error(DebugLogDefine::SYSTEM, "Save Player data failed! Msg: {0}", error);
    // Fail, fail broadcasts once; fail, success, fail broadcasts twice, since a success clears the
    // flag. Each failure is logged either way.
    if (!s_failing) {
        s_failing = true;
        Messenger::Broadcast(EventNames::MSG_SAVE_FAILED, error);
    }
}

// Serialises the record and queues its write; `outcome`, when given, is set as it is reported.
void Queue(const std::string& path, const GameState& gameState, bool* outcome = nullptr) {
    std::string bytes;
    try {
        bytes = SaveFiles::SaveText(gameState);
    } catch (const std::exception& e) {
        // Nothing was queued, so the failure is reported at once instead of at delivery, and
        // `outcome` keeps the value its caller gave it.
        Report(false, e.what());
        return;
    }
    // The hook sees the record as it was serialised, before the caller can change it. It may
    // return an empty function, which is why `then` is tested before the call.
    std::function<void()> then = s_writtenHook ? s_writtenHook(gameState) : nullptr;
    // `outcome` is held as a plain pointer until delivery, so whoever passes one has to flush
    // before the variable goes out of scope.
    Writer().Submit(path, std::move(bytes),
                    [outcome, then = std::move(then)](bool ok, const std::string& error) {
                        Report(ok, error);
                        if (outcome)
                            *outcome = ok;
                        if (ok && then)
                            then();
                    });
}

bool SaveAndWait(const std::string& path, const GameState& gameState) {
    // Starts false so that a record that fails to serialise, and so never reaches the writer, also
    // returns false. The flush below sets it through the pointer, and reports the other saves
    // waiting at that time too.
    bool ok = false;
    Queue(path, gameState, &ok);
    SaveFiles::FlushWrites();
    return ok;
}

// Only a forward slash separates: "a/b" gives "b", and a path without one comes back whole.
std::string FileName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What the player is told of a copy kept: where it is, and that nothing writes over it.
std::string KeptSentence(const std::string& keptAs) {
    // The newline at the end separates entries in ForPlayer, which removes the last one.
    return "原文件已保留为“" + FileName(keptAs) + "”，不会被覆盖。\n";
}

// "FogtalkSave.unreadable-20261224-211530", made unique with "-2", "-3"… so no copy is ever
// written over.
SaveFiles::RejectedFile Keep(const std::string& path, SaveFiles::ReadResult result,
                             const std::string& problem) {
    // One of the two empty members is filled below: the name of the copy, or the texts of both
    // failed attempts.
    SaveFiles::RejectedFile kept{path, result, problem, {}, {}};
    const CivilTime now = WallClock::Now().ToCivil();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.year, now.month, now.day,
                  now.hour, now.minute, now.second);
    const std::string base = path + ".unreadable-" + stamp;
    std::string name = base;
    // With the base name taken it tries "-2", "-3" and so on. It stops at "-99" even if that
    // exists, and the copy and move below then fail instead of replacing it.
    for (int n = 2; Files::Exists(name) && n < 100; ++n)
        name = base + "-" + std::to_string(n);
    // A file that cannot be copied (a damaged disk, a full one) is moved aside instead, so the
    // next save cannot write over it. Neither ever replaces an existing file.
    std::string copyError;
    std::string moveError;
    if (Files::CopyToNew(path, name, &copyError) || Files::MoveToNew(path, name, &moveError))
        kept.keptAs = name;
    else
        kept.keepError = copyError + "; " + moveError;
    return kept;
}

}  // namespace

std::string SaveFiles::Describe(ReadResult result, const ReadDetail& detail) {
    switch (result) {
        case ReadResult::Ok:
        case ReadResult::Missing:
            return {};
        case ReadResult::Unreadable:
            return "reading it fails: the disk may be damaged, or the file is not readable";
        case ReadResult::Empty:
            // Decryption that yields no text gives this result just as an empty file does, so the
            // words name both causes.
            return "it is empty, or written with another cipher key";
        case ReadResult::NotJson:
            return "it is not JSON" + (detail.where.empty() ? "" : " (" + detail.where + ")") +
                   ": it was damaged, or written with another cipher key";
        case ReadResult::NotAGameState:
            return "it is JSON but not a game state" +
                   (detail.where.empty() ? "" : " (" + detail.where + ")");
    }
    // Reached only by a value outside the enum, as the switch handles each named one.
    return {};
}

std::vector<std::string> SaveFiles::StartupReport::Lines() const {
    std::vector<std::string> lines;
    for (const RejectedFile& file : rejected) {
        std::string line = "the save file " + file.path + " could not be read: " + file.problem;
        line += file.keptAs.empty() ? "; no copy could be kept (" + file.keepError + ")"
                                    : "; it is kept as " + file.keptAs;
        lines.push_back(line);
    }
    for (const std::string& warning : warnings)
        lines.push_back("save file " + warning);
    // An empty path means no file was read with defaults; an empty keptAs with a path means the
    // file was, but keeping it failed.
    if (!partlyRead.path.empty()) {
        lines.push_back(partlyRead.keptAs.empty()
                            ? "the save file as it was could not be kept (" + partlyRead.keepError +
                                  ")"
                            : "the save file as it was is kept as " + partlyRead.keptAs);
    }
    if (!unwritable.empty())
        lines.push_back("progress cannot be saved: " + unwritable);
    return lines;
}

std::string SaveFiles::StartupReport::ForPlayer() const {
    std::string text;
    for (const RejectedFile& file : rejected) {
        // The last choice stands for NotJson. Ok and Missing do not come up, because ReadAtStartUp
        // puts neither in `rejected`.
        const char* why = file.result == ReadResult::NotAGameState ? "里面不是存档"
                          : file.result == ReadResult::Unreadable
                              ? "读取失败，磁盘可能已损坏，或文件不可读"
                          : file.result == ReadResult::Empty ? "文件是空的，或是用别的密钥写成的"
                                                             : "内容已损坏，或是用别的密钥写成的";
        text += "存档“" + FileName(file.path) + "”无法读取：" + why + "。";
        text += file.keptAs.empty() ? "未能保留副本。\n" : KeptSentence(file.keptAs);
    }
    if (!warnings.empty()) {
        // The player gets only the number of damaged members; their names are in Lines().
        text += "存档中有 " + std::to_string(warnings.size()) +
                " 项数据已损坏，已恢复为默认值，其余进度保留。";
        text += partlyRead.keptAs.empty() ? "\n" : KeptSentence(partlyRead.keptAs);
    }
    if (!unwritable.empty())
        text += "进度目前无法保存：" + unwritable + "。请检查数据文件夹。\n";
    // The empty check comes first because back() on an empty string is undefined, and the text is
    // empty when there is no news.
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

// The reference stays valid, but its contents change with the next ReadAtStartUp.
const SaveFiles::StartupReport& SaveFiles::LastStartup() {
    return s_lastStartup;
}

std::string SaveFiles::SaveText(const GameState& gameState) {
    return EncryptHelper::EncryptDES(gameState.ToJson());
}

// Bypasses the writer and does not wait for it, so flush first if a save to the same path may be
// queued. An exception from serialising reaches the caller here, while Queue turns it into a
// report.
bool SaveFiles::WriteSave(const std::string& path, const GameState& gameState, std::string* error) {
    return Files::WriteFileAtomic(path, SaveText(gameState), error);
}

bool SaveFiles::SavePlyaerData(const GameState& gameState) {
    return SaveAndWait(CommonDefine::SAVE_PATH(), gameState);
}

bool SaveFiles::SaveTempData(const GameState& gameState) {
    return SaveAndWait(CommonDefine::SAVE_TEMP_PATH(), gameState);
}

void SaveFiles::QueuePlayerData(const GameState& gameState) {
    Queue(CommonDefine::SAVE_PATH(), gameState);
}

void SaveFiles::QueueTempData(const GameState& gameState) {
    Queue(CommonDefine::SAVE_TEMP_PATH(), gameState);
}

void SaveFiles::DeliverWrites() {
    Writer().Deliver();
}

void SaveFiles::FlushWrites() {
    Writer().Flush();
}

// Applies to saves queued from now on; those already queued keep the function they were given.
void SaveFiles::SetWrittenHook(WrittenHook hook) {
    s_writtenHook = std::move(hook);
}

// Only the pointer is stored, so the writer has to outlive its use here. Saves left on the
// previous one are no longer reached by DeliverWrites or FlushWrites.
void SaveFiles::UseWriter(SaveWriter* writer) {
    s_writer = writer;
}

SaveFiles::ReadResult SaveFiles::ReadSave(const std::string& path, GameState& gameState,
                                          ReadDetail* detail) {
    // Without this the read could return the record that a queued save is about to replace. It
    // also runs the callbacks of the finished saves.
    FlushWrites();
    if (!Files::Exists(path))
        return ReadResult::Missing;
    const auto file = Files::ReadFile(path);
    if (!file)
        return ReadResult::Unreadable;
    // The file is read as text: a byte-order mark an editor put before it is not part of it.
    std::string_view text = *file;
    // substr shortens itself to the text's length, so a file of fewer than three bytes simply does
    // not match. `text` is a view into `file`, which has to live until decryption is done.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    const std::string plain = EncryptHelper::DecryptDES(text);
    // Returns before parsing, so `gameState` and `detail` stay as they were.
    if (plain.empty())
        return ReadResult::Empty;
    GameState::ParseReport report;
    const GameState::ParseResult parsed = GameState::ParseLenient(plain, gameState, report);
    // Filled for refused texts as well, since Describe needs `where` to name the place.
    if (detail) {
        detail->where = std::move(report.where);
        detail->warnings = std::move(report.warnings);
    }
    switch (parsed) {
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
    // No detail is asked for, so a record with some members defaulted counts as a success and the
    // defaults go unmentioned.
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
    // The record is serialised again, not copied byte for byte, so members the read defaulted are
    // saved as defaults. That happens before this call returns, so the local record may go out of
    // scope.
    QueuePlayerData(savePoint);
}

SaveFiles::StartSource SaveFiles::LoadAtStartUp(GameState& gameState,
                                                const GameDataManager& index) {
    const StartSource source = ReadAtStartUp(gameState);
    if (source == StartSource::NewGame) {
        // Clears whatever the caller passed in, so none of it carries over into the new game.
        gameState = GameState{};
        gameState.LoadDefault(index);
    }
    // Runs for all three sources, as the saved text holds neither ChapterDesc nor GuideData.
    gameState.LoadNonSaveData();
    return source;
}

SaveFiles::StartSource SaveFiles::ReadAtStartUp(GameState& gameState) {
    // A write under way owns its temporary file.
    FlushWrites();
    RemoveLeftoverTemporaries();
    // Its source starts as NewGame and stays so when neither file can be read.
    StartupReport report;
    // The first readable file wins; every file that is there but unreadable is kept, the save
    // point too, since the next article unlock writes over it.
    auto tryFile = [&](const std::string& path) {
        // Fresh for each file, so what is found in a refused save file is not credited to the save
        // point.
        ReadDetail detail;
        const ReadResult result = ReadSave(path, gameState, &detail);
        if (result == ReadResult::NotAGameState)
            Logger::Error(DebugLogDefine::SYSTEM, "Parse Player data failed!");
        if (result == ReadResult::Ok) {
            for (const std::string& warning : detail.warnings)
                report.warnings.push_back(FileName(path) + ": " + warning);
            if (!detail.warnings.empty())
                report.partlyRead = Keep(path, result, {});
            return true;
        }
        // A missing file is not worth a report: on a first start neither exists.
        if (result != ReadResult::Missing)
            report.rejected.push_back(Keep(path, result, Describe(result, detail)));
        return false;
    };
    // Once the save file is read the save point is not opened at all, so its condition is neither
    // checked nor reported.
    if (tryFile(CommonDefine::SAVE_PATH())) {
        report.source = StartSource::SaveFile;
    } else if (tryFile(CommonDefine::SAVE_TEMP_PATH())) {
        report.source = StartSource::SavePoint;
    }
    // Asked even when a file was read well, since reading does not prove that writing works. The
    // save point is tried only if the save file passes, so a single reason is given.
    report.unwritable = Files::WhyNotWritable(CommonDefine::SAVE_PATH());
    if (report.unwritable.empty())
        report.unwritable = Files::WhyNotWritable(CommonDefine::SAVE_TEMP_PATH());
    // Each line is passed as an argument, not as the format, so braces in a path or error text are
    // not taken for placeholders. This has to come before the report is moved away.
    for (const std::string& line : report.Lines())
        Logger::Error(DebugLogDefine::SYSTEM, "{0}", line);
    // The flush above may have set the flag; clearing it lets the next failed save reach the
    // player.
    s_failing = false;
    s_lastStartup = std::move(report);
    return s_lastStartup.source;
}

// Does not wait for the writer itself, so a caller has to flush first, as ReadAtStartUp does.
void SaveFiles::RemoveLeftoverTemporaries() {
    Files::RemoveLeftoverTemporary(CommonDefine::SAVE_PATH());
    Files::RemoveLeftoverTemporary(CommonDefine::SAVE_TEMP_PATH());
}

}  // namespace fog
