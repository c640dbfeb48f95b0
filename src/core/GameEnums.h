#pragma once

// Every enumeration shared by rules and screens. The numbers are stored in content files and
// in the save, so they never change.

namespace fog {

enum class ActorType : int { ACTOR_PLAYER = 0, ACTOR_AI = 1 };

enum class DSType : int { DS_INVALID_TYPE = 0, DS_MAIN = 1, DS_BRANCH = 2, DS_CHAT = 3 };

enum class DSTriggerType : int { TRI_INVALID = 0, TRI_ITEM = 1, TRI_PLAYER = 2, TRI_AI = 3 };

enum class DSSystemEvent : int {
    SE_INVALID = 0,
    SE_ENGLISH = 1,
    SE_JAPANESE = 2,
    SE_DEVICE_SHAKING = 3,
    SE_STEPS_UP = 4
};

enum class ItemType : int {
    ITEM_INVALID = 0,
    ITEM_CHARACTER = 1,
    ITEM_EVENT = 2,
    ITEM_REASONING = 3
};

enum class ChapterType : int {
    CHAPTER_INVALID = 0,
    CHAPTER_MEMORY = 1,
    CHAPTER_NOWADAYS = 2,
    CHAPTER_NREPORTS = 3,
    CHAPTER_EVERYONE = 4,
    CHAPTER_NSECRET = 5,
    CHAPTER_NIGHTVOYAGE = 6
};

enum class ItemDsState : int { NONE = 0, WAIT = 1, CAN_TRIGGER = 2, TRIGGERED = 3 };

enum class ItemAndTermState : int {
    INVALID = 0,
    LOCKED = 1,
    UNLOCKED = 2,
    SCANNED = 3,
    COLLECTED = 4
};

enum class ArticleReadState : int { INVALID = 0, LOCKED = 1, READING = 2, FINISHED = 3 };

enum class StoryTagType : int { NONE = 0, ITEM = 1, TERM = 2 };

enum class ChatBubbleType : int { NONE = 0, TEXT = 1, IMAGE = 2, VOICE = 3 };

enum class MainInterfaceType : int { None = 0, Chat = 1, Collection = 2, Story = 3, Setting = 4 };

enum class StorySubViewType : int { None = 0, Chapter = 1, Section = 2, Aarticle = 3 };

// The state names used in log lines ("... Its state is UNLOCKED").
const char* ToString(ItemAndTermState state);
const char* ToString(ArticleReadState state);

}  // namespace fog
