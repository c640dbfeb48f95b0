// The story sources' records: items, terms, characters, chapter descriptions, guide steps and
// tuning values.
#include "StoryParser.h"

#include <algorithm>

#include <fmt/format.h>

#include "ParseText.h"
#include "Suggestion.h"
#include "core/CommonDefine.h"

namespace fog::content {

namespace {

// The key lists decide which fields are known and which names the error message offers. A new
// field needs its key here and a branch in the block's handler; with the key alone it would be
// accepted and ignored without a message.
const std::vector<std::string_view> kItemKeys = {"title", "text", "folder", "in", "unlocked"};
const std::vector<std::string_view> kTermKeys = {"text", "unlocked"};
const std::vector<std::string_view> kCharacterKeys = {"name",      "unlocked",        "alive",
                                                      "affinity",  "typing",          "pause",
                                                      "ends-with", "never-ends-with", "never-uses"};
const std::vector<std::string_view> kChapterKeys = {"music",     "music-start", "loops",
                                                    "cover",     "think-count", "consuming",
                                                    "lock-hint", "lock-hint-id"};
const std::vector<std::string_view> kGuideKeys = {"point", "panel",  "next",
                                                  "delay", "forced", "tip"};
// This list is also the list of required values: ParseTuning reports each name here that the block
// does not give. Adding a name makes existing sources fail until they set it.
const std::vector<std::string_view> kTuningKeys = {"WaitSecondsWhenAIDsTriggerIsBlocked",
                                                   "SentenceDelayPerWord",
                                                   "SentenceDelayMin",
                                                   "ShowReplyAnswerDelay",
                                                   "PopdownReplyTableDelay",
                                                   "SmallThinkCD",
                                                   "BigThinkCD",
                                                   "ScanLines",
                                                   "TipThinkCD",
                                                   "ResurrectionDsId",
                                                   "CharacterUnlockDsList"};

}  // namespace

// Without a readable id there is nothing to store and the block is dropped. Later errors leave the
// item in the model with default values. Its place is that of the id in the header, so messages
// about the item can point there.
void StoryParser::ParseItem(const Block& block, StoryModel& model) {
    ItemSource item;
    item.where = block.argumentWhere;
    std::string reason;
    auto id = ParseItemId(block.argument, reason);
    if (!id) {
        m_diag.Error(block.argumentWhere, reason);
        return;
    }
    item.data.itemid = *id;
    std::vector<Field> fields;
    // Every line must be a field here, so the returned index is of no use. A longer text goes on
    // indented lines below "text:".
    ReadFields(block, kItemKeys, fields, false);
    ReportUnknownFields(fields, "an item", kItemKeys);
    // An unreadable folder or unlocked value counts as no, and an unreadable 'in' leaves the
    // parent id 0. In each case the helper has already reported it.
    for (const Field& f : fields) {
        if (f.key == "title")
            item.data.title = f.value;
        else if (f.key == "text")
            item.data.text = f.value;
        else if (f.key == "folder")
            item.data.isdir = Bool(f).value_or(false);
        else if (f.key == "in")
            item.data.preitemid = ItemRef(f.value, f.valueWhere, model);
        else if (f.key == "unlocked")
            item.unlockedAtStart = Bool(f).value_or(false);
    }
    if (item.data.title.empty())
        m_diag.Error(block.where, "the item has no 'title'");
    model.items.push_back(std::move(item));
}

// Follows the same steps as ParseItem, but a term has no named notation: its argument is a plain
// number, which may be negative.
void StoryParser::ParseTerm(const Block& block, StoryModel& model) {
    TermSource term;
    term.where = block.argumentWhere;
    auto id = ToInt(block.argument);
    if (!id || *id == 0) {
        m_diag.Error(block.argumentWhere,
                     fmt::format("'{0}' is not a term id (a non-zero number)", block.argument));
        return;
    }
    term.data.termid = *id;
    std::vector<Field> fields;
    ReadFields(block, kTermKeys, fields, false);
    ReportUnknownFields(fields, "a term", kTermKeys);
    for (const Field& f : fields) {
        if (f.key == "text")
            term.data.termtext = f.value;
        else if (f.key == "unlocked")
            term.unlockedAtStart = Bool(f).value_or(false);
    }
    // The missing text is reported at the block's header, since there is no field to point at, and
    // the term is still added.
    if (term.data.termtext.empty())
        m_diag.Error(block.where, "the term has no 'text'");
    model.terms.push_back(std::move(term));
}

void StoryParser::ParseCharacter(const Block& block, StoryModel& model) {
    CharacterSource c;
    c.where = block.argumentWhere;
    // This picks the overload that takes text and returns an id, not this method, because the
    // argument is a string.
    auto id = ParseCharacter(block.argument);
    if (!id) {
        m_diag.Error(
            block.argumentWhere,
            fmt::format("unknown character '{0}'{1}; the characters are 1 to 10, by id "
                        "or by name",
                        block.argument, Suggestion::DidYouMean(block.argument, CharacterNames())));
        return;
    }
    c.state.Id = *id;
    // A character is alive unless the block says otherwise, and an unreadable 'alive' falls back
    // to the same value.
    c.state.IsAlive = true;
    std::vector<Field> fields;
    ReadFields(block, kCharacterKeys, fields, false);
    ReportUnknownFields(fields, "a character", kCharacterKeys);
    for (const Field& f : fields) {
        // The field does not rename anyone. It must repeat the game's own name for this id and so
        // catches a block written under the wrong number.
        if (f.key == "name") {
            c.name = f.value;
            if (f.value != CommonDefine::CHARACTER_NAMES[*id])
                m_diag.Error(f.valueWhere,
                             fmt::format("character {0} is named '{1}' in the "
                                         "game, not '{2}'",
                                         *id, CommonDefine::CHARACTER_NAMES[*id], f.value));
        } else if (f.key == "unlocked") {
            c.state.IsUnlock = Bool(f).value_or(false);
        } else if (f.key == "alive") {
            c.state.IsAlive = Bool(f).value_or(true);
        } else if (f.key == "affinity") {
            c.state.Affability = Int(f).value_or(0);
        } else if (f.key == "typing") {
            // A value that is refused leaves typing unset, which means the tuning's
            // SentenceDelayPerWord applies. Writing 0 is different: it sets a typing time of zero.
            auto v = ToFloat(f.value);
            if (!v || *v < 0 || *v > 60)
                m_diag.Error(f.valueWhere,
                             "'typing' is the seconds one character of text takes "
                             "to type, as in 'typing: 0.3'");
            else
                c.typing = *v;
        } else if (f.key == "pause") {
            // A negative pause is reported and then raised to 0, so -2 cannot shorten the delay of
            // the character's lines.
            auto v = Int(f);
            if (v && *v < 0)
                m_diag.Error(f.valueWhere, "'pause' is a number of seconds, 0 or more");
            c.pause = std::max(0, v.value_or(0));
        } else if (f.key == "ends-with" || f.key == "never-ends-with" || f.key == "never-uses") {
            // The three fields share one syntax. The reference picks the list inside c.voice that
            // the code below fills, so it must stay a reference: a copy would lose the marks.
            auto& list = f.key == "ends-with"         ? c.voice.endsWith
                         : f.key == "never-ends-with" ? c.voice.neverEndsWith
                                                      : c.voice.neverUses;
            for (auto word : SplitWords(f.value)) {
                // The whole word stands for this set of Chinese and Latin marks and may be mixed
                // with others, as in "punctuation 哈".
                if (word == "punctuation") {
                    for (const char* p : {"。", "，", "、", "！", "？", "；", "：", "…", "—", "~",
                                          ".", ",", "!", "?", ";"})
                        list.emplace_back(p);
                    continue;
                }
                // Each character of a word is one mark: "。！" means either.
                for (std::size_t i = 0; i < word.size();) {
                    std::size_t n = 1;
                    // The lead byte gives the length of the UTF-8 character: "。" starts with 0xE3,
                    // which is at least 0xE0 but below 0xF0, so three bytes are taken. "。！" is six
                    // bytes and gives two marks. A byte below 0xC0 is taken alone, so the loop
                    // moves on whatever the input.
                    const auto lead = static_cast<unsigned char>(word[i]);
                    n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
                    list.emplace_back(word.substr(i, n));
                    i += n;
                }
            }
            if (list.empty())
                m_diag.Error(f.valueWhere,
                             fmt::format("'{0}' lists marks, as in '{0}: 。' or 'never-uses: "
                                         "punctuation'",
                                         f.key));
            if (c.voice.where.line == 0)
                c.voice.where = f.keyWhere;
        }
    }
    model.characters.push_back(std::move(c));
}

// A chapter block is named by an article id and describes that article, so the id is read as an
// article's and recorded as a reference to it.
void StoryParser::ParseChapter(const Block& block, StoryModel& model) {
    ChapterSource c;
    c.where = block.argumentWhere;
    std::string reason;
    auto id = ParseArticleId(block.argument, reason);
    if (!id) {
        m_diag.Error(block.argumentWhere, reason);
        return;
    }
    model.references.push_back({RefKind::Article, *id, block.argumentWhere});
    c.desc.Id = *id;
    std::vector<Field> fields;
    ReadFields(block, kChapterKeys, fields, false);
    ReportUnknownFields(fields, "a chapter", kChapterKeys);
    for (const Field& f : fields) {
        if (f.key == "music") {
            c.desc.BGMId = f.value;
            if (!StaysInRoot(f.value))
                m_diag.Error(f.valueWhere, OutsideRootMessage(f.value));
        } else if (f.key == "music-start") {
            // The limits apply to the number as written, so 100 is accepted and 100.5 is reported.
            // A text that is no number leaves the position at 0.
            auto v = ToFloat(f.value);
            if (!v || *v < 0 || *v > 100)
                m_diag.Error(f.valueWhere,
                             "'music-start' is a scroll depth from 0 to 100 (per "
                             "cent of the article, from the bottom)");
            c.desc.BGMPosition = v.value_or(0);
        } else if (f.key == "loops") {
            c.desc.LoopTime = Int(f).value_or(0);
        } else if (f.key == "cover") {
            c.desc.CoverText = f.value;
        } else if (f.key == "think-count") {
            c.desc.TipsThinkNeedCount = Int(f).value_or(0);
        } else if (f.key == "consuming") {
            c.desc.Consuming = Int(f).value_or(0);
        } else if (f.key == "lock-hint") {
            // Either of the two hint fields creates the hint, so they may come in any order and
            // one may be left out. The id is set in both branches for the same reason.
            if (!c.lockHint)
                c.lockHint.emplace();
            c.lockHint->Id = *id;
            c.lockHint->TipsText = f.value;
        } else if (f.key == "lock-hint-id") {
            if (!c.lockHint)
                c.lockHint.emplace();
            c.lockHint->Id = *id;
            c.lockHint->UnlockId = Int(f).value_or(0);
        }
    }
    // This is a warning and the hint is kept. A chapter block for 1001 is of type 1 and gets it,
    // while 4012 is of type 4 and does not.
    if (c.lockHint && StoryData::GetChapterTypeID(*id) < 4)
        m_diag.Warning(block.argumentWhere,
                       "a lock hint shows only beside articles of chapter "
                       "types 4 to 6");
    model.chapters.push_back(std::move(c));
}

// Guide steps are numbered from 1. Zero is refused as an id because 'next' uses it to name no
// step.
void StoryParser::ParseGuide(const Block& block, StoryModel& model) {
    GuideSource g;
    g.where = block.argumentWhere;
    auto id = ToInt(block.argument);
    if (!id || *id <= 0) {
        m_diag.Error(block.argumentWhere,
                     fmt::format("'{0}' is not a guide step id (1, 2, …)", block.argument));
        return;
    }
    g.step.Id = *id;
    std::vector<Field> fields;
    ReadFields(block, kGuideKeys, fields, false);
    ReportUnknownFields(fields, "a guide", kGuideKeys);
    // Both numbers are read before either is stored, so "120 40" sets x and y, while "120" or "120
    // up" is reported and leaves the two as they were.
    auto pair = [&](const Field& f, int& x, int& y) {
        auto words = SplitWords(f.value);
        auto a = words.size() == 2 ? ToInt(words[0]) : std::nullopt;
        auto b = words.size() == 2 ? ToInt(words[1]) : std::nullopt;
        if (!a || !b) {
            m_diag.Error(f.valueWhere, fmt::format("'{0}' is two whole numbers X Y", f.key));
            return;
        }
        x = *a;
        y = *b;
    };
    for (const Field& f : fields) {
        if (f.key == "point") {
            pair(f, g.step.PointX, g.step.PointY);
        } else if (f.key == "panel") {
            pair(f, g.step.PanelX, g.step.PanelY);
        } else if (f.key == "next") {
            auto v = Int(f);
            // A step written with 'next: 0', or with a value that cannot be read, gets 0 and
            // records no reference. Any other number is recorded and not looked up here, so a step
            // may name one that is written further down.
            g.step.NextId = v.value_or(0);
            if (v && *v != 0)
                model.references.push_back({RefKind::GuideStep, *v, f.valueWhere});
        } else if (f.key == "delay") {
            g.step.Delay = Int(f).value_or(0);
        } else if (f.key == "forced") {
            // The step keeps this as a number, so yes and no become 1 and 0.
            g.step.IsForced = Bool(f).value_or(false) ? 1 : 0;
        } else if (f.key == "tip") {
            g.step.TipText = f.value;
        }
    }
    if (g.step.TipText.empty())
        m_diag.Error(block.where, "the guide step has no 'tip'");
    model.guides.push_back(std::move(g));
}

void StoryParser::ParseTuning(const Block& block, StoryModel& model) {
    // The model is shared by the parsed files, so this also finds a second block in another file.
    // The first one stays, and the fields of the second are not read.
    if (model.tuning) {
        m_diag.Error(block.where, fmt::format("a second tuning block (the first is at {0}:{1})",
                                              model.tuning->where.file, model.tuning->where.line));
        return;
    }
    TuningSource t;
    t.where = block.where;
    std::vector<Field> fields;
    ReadFields(block, kTuningKeys, fields, false);
    ReportUnknownFields(fields, "the tuning", kTuningKeys);
    GameplayConfig& c = t.config;
    // Text that is no number is reported and stores 0. The message names the field, so one helper
    // serves all the values given as fractions.
    auto number = [&](const Field& f, float& out) {
        auto v = ToFloat(f.value);
        if (!v || *v < 0)
            m_diag.Error(f.valueWhere, fmt::format("'{0}' is a number, 0 or more", f.key));
        out = v.value_or(0);
    };
    for (const Field& f : fields) {
        // The name is noted before its value is read, so a bad value gets its own error and is not
        // reported as missing too.
        t.written.push_back(f.key);
        if (f.key == "WaitSecondsWhenAIDsTriggerIsBlocked")
            c.m_waitSecondsWhenAIDsTriggerIsBlocked = Int(f).value_or(0);
        else if (f.key == "SentenceDelayPerWord")
            number(f, c.m_sentenceDelayPerWord);
        else if (f.key == "SentenceDelayMin")
            number(f, c.m_sentenceDelayMin);
        else if (f.key == "ShowReplyAnswerDelay")
            number(f, c.m_showReplyAnswerDelay);
        else if (f.key == "PopdownReplyTableDelay")
            number(f, c.m_popdownReplyTableDelay);
        else if (f.key == "SmallThinkCD")
            number(f, c.m_smallThinkCD);
        else if (f.key == "BigThinkCD")
            number(f, c.m_bigThinkCD);
        else if (f.key == "ScanLines")
            number(f, c.m_scanLines);
        else if (f.key == "TipThinkCD")
            number(f, c.m_tipThinkCD);
        else if (f.key == "ResurrectionDsId")
            c.m_resurrectionDsId = SheetRef(f, model, true);
        else if (f.key == "CharacterUnlockDsList") {
            // The sheets are written in one value, divided into words. Each word gets its own copy
            // of the field, so that SheetRef reports and records the place of that word and not
            // the start of the list.
            for (auto word : SplitWords(f.value)) {
                Field one = f;
                one.value = std::string(word);
                // Both columns count from 1, so one is taken off the sum: a value at column 24
                // with a word at its 8th character gives 24 + 8 - 1 = 31. The word points into
                // f.value, so its offset must be measured from there and not from the copy in
                // 'one'.
                one.valueWhere.column =
                    f.valueWhere.column +
                    SourceReader::ColumnOf(f.value,
                                           static_cast<std::size_t>(word.data() - f.value.data())) -
                    1;
                // Planned sheets are not allowed in this list, unlike in ResurrectionDsId. A word
                // that cannot be read still adds an entry, with id 0, after its error.
                c.m_characterUnlockDsList.push_back(SheetRef(one, model));
            }
        }
    }
    // This runs after all fields are read, so their order in the block is free. Each absent name
    // gets its own error at the block's header.
    for (auto key : kTuningKeys) {
        if (std::find(t.written.begin(), t.written.end(), key) == t.written.end())
            m_diag.Error(block.where, fmt::format("the tuning value '{0}' is missing", key));
    }
    // The block is stored even when values were bad or missing, and from then on another tuning
    // block is refused.
    model.tuning = std::move(t);
}

}  // namespace fog::content
