#pragma once

// Every named event of the game. A name equals its constant; call sites use the constants.
// Arguments are listed beside each name; every sender and listener of a name use them.

namespace fog::EventNames {

inline constexpr const char* MSG_GAME_LOAD_COMPLETE = "MSG_GAME_LOAD_COMPLETE";  // ()
// A save could not be written although the one before it was (string: why); sent once per run
// of failures, so the player hears of it once while the game keeps trying.
inline constexpr const char* MSG_SAVE_FAILED = "MSG_SAVE_FAILED";
inline constexpr const char* MSG_DS_START = "MSG_DS_START";                      // (int dsid)
inline constexpr const char* MSG_DS_END = "MSG_DS_END";                          // (int dsid)
inline constexpr const char* MSG_CHARACTER_UNLOCKED = "MSG_CHARACTER_UNLOCKED";  // (int id)
inline constexpr const char* MSG_CHARACTER_ALIVEORDEAD_CHANGE =
    "MSG_CHARACTER_ALIVEORDEAD_CHANGE";  // ()
inline constexpr const char* MSG_CHARACTER_AFFABILITY_CHANGED =
    "MSG_CHARACTER_AFFABILITY_CHANGED";                                      // (int id)
inline constexpr const char* MSG_ITEM_UNLOCKED = "MSG_ITEM_UNLOCKED";        // (int itemId)
inline constexpr const char* MSG_ITEM_SCANNED = "MSG_ITEM_SCANNED";          // (int itemId)
inline constexpr const char* MSG_ITEM_COLLECTED = "MSG_ITEM_COLLECTED";      // (int itemId)
inline constexpr const char* MSG_TERM_UNLOCKED = "MSG_TERM_UNLOCKED";        // (int termId)
inline constexpr const char* MSG_TERM_SCANNED = "MSG_TERM_SCANNED";          // (int termId)
inline constexpr const char* MSG_PLAYER_READ_ITEM = "MSG_PLAYER_READ_ITEM";  // (int itemId)
inline constexpr const char* MSG_STORY_ARTICLE_UNLOCKED = "MSG_STORY_ARTICLE_UNLOCKED";  // (int)
inline constexpr const char* MSG_STORY_ARTICLE_FINISHED = "MSG_STORY_ARTICLE_FINISHED";  // (int)
inline constexpr const char* MSG_STORY_PLAYER_READ_CHAPTER =
    "MSG_STORY_PLAYER_READ_CHAPTER";                               // (int chapterType)
inline constexpr const char* MSG_SHAKE_EVENT = "MSG_SHAKE_EVENT";  // (bool, always true)
inline constexpr const char* MSG_GESTURE_EVENT_LEFT = "MSG_GESTURE_EVENT_LEFT";        // ()
inline constexpr const char* MSG_GESTURE_EVENT_RIGHT = "MSG_GESTURE_EVENT_RIGHT";      // ()
inline constexpr const char* MSG_GESTURE_EVENT_UP = "MSG_GESTURE_EVENT_UP";            // ()
inline constexpr const char* MSG_GESTURE_EVENT_DOWN = "MSG_GESTURE_EVENT_DOWN";        // ()
inline constexpr const char* MSG_CHAT_HEADICON_ONCLICK = "MSG_CHAT_HEADICON_ONCLICK";  // (int)
inline constexpr const char* MSG_CHAT_IMAGE_ONCLICK = "MSG_CHAT_IMAGE_ONCLICK";  // (string name)
// (int guideId, Action onDismissed, Action openNext); either action may be empty.
inline constexpr const char* MSG_SHOW_GUIDE = "MSG_SHOW_GUIDE";
// (int guideId, Vector3 worldPosition)
inline constexpr const char* MSG_SHOW_GUIDE_POSITION = "MSG_SHOW_GUIDE_POSITION";
inline constexpr const char* MSG_HIDE_GUIDE = "MSG_HIDE_GUIDE";  // ()
// (string key): one of the player's own settings changed ("pace", "textSize", ...).
inline constexpr const char* MSG_SETTINGS_CHANGED = "MSG_SETTINGS_CHANGED";

}  // namespace fog::EventNames
