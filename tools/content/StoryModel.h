#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "content/ChapterDesc.h"
#include "content/DialogSheetData.h"
#include "content/GameplayConfig.h"
#include "content/GuideData.h"
#include "content/ItemData.h"
#include "content/StoryData.h"
#include "core/GameEnums.h"
#include "state/CharacterState.h"

namespace fog::content {

// What the chat window can show of one reply point: the answer slots of its reply table and
// the cards of its item panel (assets/prefabs/UI/Chat/ChatWindow.json).
constexpr std::size_t kReplySlots = 3;
constexpr std::size_t kEvidenceCards = 5;
// The affinity threshold of a character's sheet written without 'affinity': lower than any
// affinity a character can have, so the game schedules it whatever the player did.
constexpr int kNoAffinityGate = -32768;
// The article a new game opens with, and the preview article that finishing it unlocks.
constexpr int kFirstArticle = 1001;
constexpr int kPreviewArticle = 4012;

// Where something was written: the file as the writer names it, 1-based line and column
// (columns count characters, not bytes).
struct SourceLocation {
    std::string file;
    int line = 0;
    int column = 0;
};

// What a reference in the sources points at.
enum class RefKind { Sheet, Item, Term, Article, GuideStep };

// One id written in the sources that must name something that exists.
struct Reference {
    RefKind kind = RefKind::Sheet;
    int id = 0;
    SourceLocation where;
    // A sheet that a later chapter will add; only the tuning values may name one.
    bool planned = false;
};

// Where a sentence is written.
struct SentenceSource {
    SourceLocation where;
    int writtenDelay = 0;  // the line's own 'delay', before the character's typing is added
};

struct SheetSource {
    SourceLocation where;
    DialogSheetData data;  // header, sentences and their children
    std::string fileName;
    SourceLocation fileNameWhere;
    std::vector<SentenceSource> sentenceSources;  // parallel to data.sentences
    int opensArticle = 0;
    SourceLocation opensWhere;
    // Header conditions as written, for the checks of conditions the rules never read.
    std::vector<std::pair<std::string, SourceLocation>> fields;
    bool hasStart = false;
    // The story's last conversation: check proves that play can reach it.
    bool endsStory = false;
    // The chapter this sheet closes (0 the prologue), or -1; for the pacing and the figures.
    int endsChapter = -1;
};

// A clue tag found in an article body.
struct ClueTag {
    StoryTagType kind = StoryTagType::NONE;
    int id = 0;
    SourceLocation where;
};

struct ArticleSource {
    SourceLocation where;
    StoryData data;    // chapterid, bydsid, title, text
    std::string path;  // the content path of its text
    int opensArticle = 0;
    SourceLocation opensWhere;
    std::vector<ClueTag> clues;
};

struct ItemSource {
    SourceLocation where;
    ItemData data;
    bool unlockedAtStart = false;
};

struct TermSource {
    SourceLocation where;
    TermData data;
    bool unlockedAtStart = false;
};

// How a character writes, as the writer states it; checked against every line of theirs.
struct VoiceRules {
    std::vector<std::string> endsWith;       // every line ends with one of these
    std::vector<std::string> neverEndsWith;  // no line ends with one of these
    std::vector<std::string> neverUses;      // no line contains one of these
    SourceLocation where;                    // the first rule's field
};

struct CharacterSource {
    SourceLocation where;
    CharacterState state;
    std::string name;
    // Seconds one character of text takes them to type; unset: the tuning's
    // SentenceDelayPerWord. Compiled into each of their lines' delay.
    std::optional<float> typing;
    // Seconds added before each of their lines.
    int pause = 0;
    VoiceRules voice;
};

// A chapter description, and the lock hint of a character chapter when it has one.
struct ChapterSource {
    SourceLocation where;
    ChapterDes desc;
    std::optional<CharacterChapterStory> lockHint;
};

struct GuideSource {
    SourceLocation where;
    GuideDataListItem step;
};

struct TuningSource {
    SourceLocation where;
    GameplayConfig config;
    // The tuning names that were written, to report the missing ones.
    std::vector<std::string> written;
};

// Everything the sources say, in the order written (files sorted by path).
struct StoryModel {
    std::vector<SheetSource> sheets;
    std::vector<ArticleSource> articles;
    std::vector<ItemSource> items;
    std::vector<TermSource> terms;
    std::vector<CharacterSource> characters;
    std::vector<ChapterSource> chapters;
    std::vector<GuideSource> guides;
    std::optional<TuningSource> tuning;
    std::vector<Reference> references;
};

}  // namespace fog::content
