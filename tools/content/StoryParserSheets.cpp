// The dialog sheets of the story sources: header fields, the body's sentence tree (replies,
// right and wrong branches, ends) and each sentence's attributes.
#include "StoryParser.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string_view>

#include <fmt/format.h>

#include "ParseText.h"
#include "Suggestion.h"
#include "core/CommonDefine.h"

namespace fog::content {

namespace {

// The list ReadFields is given as the header's keys, and the one the error messages below print. A
// key added here also needs its own case in ParseSheet's field loop; without one it is recorded in
// `sheet.fields` and otherwise changes nothing.
const std::vector<std::string_view> kSheetKeys = {
    "start",       "after-article", "until-article", "after-item", "until-item",   "after-sheet",
    "until-sheet", "affinity",      "hours",         "delay",      "timeout",      "mark",
    "tag",         "priority",      "opens",         "file",       "system-event", "hp",
    "ends-story",  "ends-chapter"};

// `wrong ITEM:` (WrongCard) begins the reaction to one particular wrong card.
enum class LineKind { Character, Player, Right, Wrong, WrongCard, End };

// One accepted line of the body. `split` is filled for Character and Player lines, `card` for
// WrongCard; a label or 'end' leaves `split` empty, as it never becomes a sentence.
struct BodyLine {
    LineKind kind = LineKind::Character;
    int indent = 0;
    SourceLocation where;
    SplitLine split;
    // Kept whole, speaker and attributes included, because the attribute offsets in `split` count
    // from the start of this text and are turned into columns from it.
    std::string raw;   // the line's text after its indentation
    std::string card;  // the item of a `wrong ITEM:` line, as written
};

// "wrong 10001:" → "10001"; nothing for any other line.
std::optional<std::string> WrongCardLabel(std::string_view text) {
    constexpr std::string_view kWrong = "wrong ";
    // The prefix ends in a space, so plain 'wrong:' does not match, and the prefix can't overlap
    // the closing colon. That keeps the length computed below from going under zero: 'wrong :'
    // gives 7 - 1 - 6 = 0, an empty label that ParseSheet reports.
    if (text.substr(0, kWrong.size()) != kWrong)
        return std::nullopt;
    // The full-width colon is longer than one byte, so its own size is taken off. The colon must
    // close the line: 'wrong 10001: text' is no label and goes on to be read as a speaker's line.
    for (std::string_view colon : {":", "："}) {
        if (text.size() >= colon.size() && text.substr(text.size() - colon.size()) == colon)
            return std::string(
                Trim(text.substr(kWrong.size(), text.size() - colon.size() - kWrong.size())));
    }
    return std::nullopt;
}

bool IsBranchLabel(LineKind kind) {
    return kind == LineKind::Right || kind == LineKind::Wrong || kind == LineKind::WrongCard;
}

// Declared ahead because steps nest: a Step holds options, and these hold vectors of Step again.
// The vectors may name the type here but can be used only once Step is complete.
struct Step;
// The reaction to one particular wrong card.
struct CardBranch {
    // Still text at this stage. It becomes an item id in ParseSheet after the reply's attributes
    // are read, since only then can it be compared with the evidence and the answer.
    std::string card;
    SourceLocation where;
    std::vector<Step> steps;
};
// One reply with what is indented under it. `hasBranches` tells which half counts: false means
// `continuation`, true means `right`, `wrong` and `cards`. A location whose line is 0 means that
// label was not written, which is different from a label with nothing under it.
struct Option {
    int sentence = -1;
    std::vector<Step> continuation;
    bool hasBranches = false;
    std::vector<Step> right, wrong;
    SourceLocation rightWhere, wrongWhere;
    std::vector<CardBranch> cards;
};
// One unit of a level. `sentence` is set for Kind::Sentence and `options` for Kind::Choice; an End
// carries just its place, since it ends the talk without being a sentence.
struct Step {
    enum class Kind { Sentence, Choice, End } kind = Kind::Sentence;
    int sentence = -1;
    std::vector<Option> options;
    SourceLocation where;
};

// Builds the sentence tree of a sheet body: ids in the order written, children by
// indentation. Consecutive replies at one level are offered together; the lines after them
// at that level follow every reply.
class SheetBuilder {
public:
    // All three arguments are held by reference and must outlive the builder. `lineOfSentence` is
    // its second result: entry N is the index in `lines` of the line that became sentence N.
    SheetBuilder(std::vector<BodyLine>& lines, Diagnostics& diag, std::vector<int>& lineOfSentence)
        : m_lines(lines), m_diag(diag), m_lineOfSentence(lineOfSentence) {}

    // Reads the steps that stand at `indent` and stops at the first line indented less, or at the
    // end. `pos` is a cursor shared with ParseOption: each call leaves it on the first line it did
    // not take, and its caller goes on from there.
    std::vector<Step> ParseLevel(std::size_t& pos, int indent) {
        std::vector<Step> steps;
        while (pos < m_lines.size() && m_lines[pos].indent >= indent) {
            BodyLine& line = m_lines[pos];
            // ParseOption has already taken the lines under a reply, so a deeper line met here
            // belongs to nothing.
            if (line.indent > indent) {
                m_diag.Error(line.where,
                             fmt::format("unexpected indentation: expected column {0}, as the "
                                         "line before; only the lines that follow a reply ('>') "
                                         "are indented under it",
                                         indent + 1));
                // Passing one column less than the line's own makes the skip cover the line
                // itself, so the loop moves on. With the level at 0 and a stray block at 4, lines
                // at 4 or deeper go under one error; a later line at 2 gets its own.
                SkipDeeper(pos, line.indent - 1);
                continue;
            }
            switch (line.kind) {
                case LineKind::Character: {
                    Step s;
                    s.kind = Step::Kind::Sentence;
                    s.sentence = NewSentence(pos);
                    s.where = line.where;
                    steps.push_back(std::move(s));
                    ++pos;
                    break;
                }
                // No NewSentence here: 'end' takes no id. SheetLinker turns it into an empty list
                // of followers.
                case LineKind::End: {
                    Step s;
                    s.kind = Step::Kind::End;
                    s.where = line.where;
                    steps.push_back(std::move(s));
                    ++pos;
                    break;
                }
                // A label outside a reply. The lines under it are dropped along with it, otherwise
                // they would be reported again as unexpected indentation.
                case LineKind::Right:
                case LineKind::Wrong:
                case LineKind::WrongCard:
                    m_diag.Error(line.where,
                                 "'right:' and 'wrong:' stand indented under a "
                                 "reply ('>') that asks for evidence");
                    ++pos;
                    SkipDeeper(pos, indent);
                    break;
                case LineKind::Player: {
                    Step s;
                    s.kind = Step::Kind::Choice;
                    s.where = line.where;
                    // ParseOption takes a reply together with its deeper lines, so the next reply
                    // at this indent is a neighbour even when a long continuation stands between
                    // the two. A character line or 'end' at this level closes the group.
                    while (pos < m_lines.size() && m_lines[pos].indent == indent &&
                           m_lines[pos].kind == LineKind::Player) {
                        s.options.push_back(ParseOption(pos, indent));
                    }
                    steps.push_back(std::move(s));
                    break;
                }
            }
        }
        return steps;
    }

private:
    // The id is the sentence's position in `m_lineOfSentence`. The cursor only moves forward and a
    // reply takes its id before the lines under it, so ids follow the written order. Labels, 'end'
    // and skipped lines take none, so an id and a line index soon differ.
    int NewSentence(std::size_t pos) {
        m_lineOfSentence.push_back(static_cast<int>(pos));
        return static_cast<int>(m_lineOfSentence.size()) - 1;
    }

    void SkipDeeper(std::size_t& pos, int indent) {
        while (pos < m_lines.size() && m_lines[pos].indent > indent)
            ++pos;
    }

    // Expects `pos` on the reply itself and leaves it after the last line that belongs to it. The
    // first deeper line decides the form: a branch label means branches, anything else a plain
    // continuation.
    Option ParseOption(std::size_t& pos, int indent) {
        Option o;
        o.sentence = NewSentence(pos);
        ++pos;
        // A reply with nothing under it is complete: its empty continuation makes the linker lead
        // it straight to whatever follows the group of replies.
        if (pos >= m_lines.size() || m_lines[pos].indent <= indent)
            return o;
        // The first line sets the depth for the rest, so any step of indentation will do as long
        // as it is kept.
        const int inner = m_lines[pos].indent;
        if (!IsBranchLabel(m_lines[pos].kind)) {
            // A line between the two depths, say at 2 when the reply is at 0 and `inner` is 4,
            // ends this inner level and is then reported by the ParseLevel that called for the
            // reply.
            o.continuation = ParseLevel(pos, inner);
            return o;
        }
        o.hasBranches = true;
        bool seenRight = false, seenWrong = false;
        while (pos < m_lines.size() && m_lines[pos].indent > indent) {
            BodyLine& line = m_lines[pos];
            if (line.indent != inner || !IsBranchLabel(line.kind)) {
                m_diag.Error(line.where,
                             fmt::format("under a reply with 'right:' and 'wrong:', every line "
                                         "belongs to one of the branches: expected 'right:', "
                                         "'wrong:' or 'wrong ITEM:' at column {0}, or a line "
                                         "indented deeper under one of them",
                                         inner + 1));
                // The step past the line has to come first: it may be indented less than `inner`,
                // and then SkipDeeper alone would not move and the loop would not end.
                ++pos;
                SkipDeeper(pos, inner);
                continue;
            }
            // Repeated cards are not looked for here, as the label is still text; ParseSheet
            // compares the item ids.
            if (line.kind == LineKind::WrongCard) {
                CardBranch card{line.card, line.where, {}};
                ++pos;
                // Each branch takes its depth from its own first line, so two branches of one
                // reply may be indented differently. If the next line is no deeper than the label,
                // the branch stays empty.
                if (pos < m_lines.size() && m_lines[pos].indent > inner)
                    card.steps = ParseLevel(pos, m_lines[pos].indent);
                o.cards.push_back(std::move(card));
                continue;
            }
            const bool right = line.kind == LineKind::Right;
            bool& seen = right ? seenRight : seenWrong;
            // The second branch is still read and replaces the first, so mistakes inside it are
            // reported in the same run.
            if (seen)
                m_diag.Error(line.where, fmt::format("'{0}:' is given twice for one reply",
                                                     right ? "right" : "wrong"));
            seen = true;
            (right ? o.rightWhere : o.wrongWhere) = line.where;
            ++pos;
            std::vector<Step> branch;
            if (pos < m_lines.size() && m_lines[pos].indent > inner)
                branch = ParseLevel(pos, m_lines[pos].indent);
            (right ? o.right : o.wrong) = std::move(branch);
        }
        // Whether 'wrong:' is needed depends on the cards the reply accepts, checked once its
        // attributes are read.
        if (!seenRight) {
            // The first line under the reply was a label, so with neither 'right:' nor 'wrong:'
            // seen there is at least one card branch, and `cards.front()` is valid.
            m_diag.Error(seenWrong ? o.wrongWhere : o.cards.front().where,
                         "a reply with branches needs 'right:', the branch of its answer");
        }
        return o;
    }

    std::vector<BodyLine>& m_lines;
    Diagnostics& m_diag;
    std::vector<int>& m_lineOfSentence;
};

// Links the steps to what follows them; returns the ids that come first.
class SheetLinker {
public:
    // What the linker learns of a reply with branches.
    struct Branches {
        // False for character lines and for replies without labels; ParseSheet's evidence checks
        // pass over those.
        bool branched = false;
        SourceLocation wrongWhere;  // line 0: no 'wrong:'
        // Every `wrong ITEM:` as written, and those whose reactions are children 2 on.
        std::vector<const CardBranch*> cards, cardChildren;
    };

    // Both tables are indexed by sentence id and must already have one entry per sentence. Linking
    // also stores pointers to the CardBranch objects inside the steps, so the step tree must stay
    // alive and unchanged as long as `branches` is read.
    SheetLinker(std::vector<std::vector<int>>& children, std::vector<Branches>& branches,
                Diagnostics& diag)
        : m_children(children), m_branches(branches), m_diag(diag) {}

    std::vector<int> Link(const std::vector<Step>& steps, std::vector<int> next) {
        for (std::size_t k = steps.size(); k-- > 0;) {
            const Step& s = steps[k];
            switch (s.kind) {
                case Step::Kind::Sentence:
                    m_children[s.sentence] = next;
                    next = {s.sentence};
                    break;
                case Step::Kind::End:
                    // Just a warning: the steps after 'end' keep their ids and stay in the sheet,
                    // but no step before 'end' links to them.
                    if (k + 1 < steps.size())
                        m_diag.Warning(steps[k + 1].where,
                                       "this line can never be shown: 'end' stands before it");
                    // Also drops what the caller passed in, so an 'end' inside a reply's
                    // continuation closes the talk there instead of rejoining the lines after the
                    // replies.
                    next.clear();
                    break;
                case Step::Kind::Choice: {
                    std::vector<int> entry;
                    // Every reply of the group is linked against the same `next`, which is what
                    // brings them together again afterwards; `entry` gathers their ids in written
                    // order as the choices offered to the step before.
                    for (const Option& o : s.options) {
                        if (o.hasBranches) {
                            LinkBranches(o, next);
                        } else {
                            m_children[o.sentence] = Link(o.continuation, next);
                        }
                        entry.push_back(o.sentence);
                    }
                    next = std::move(entry);
                    break;
                }
            }
        }
        return next;
    }

private:
    // Children: the general wrong branch, the right one, then the reactions to particular
    // cards. Without 'wrong:' the first card's reaction takes the general place, which is
    // sound only when every wrong card has its own: the check of the reply's evidence sees to
    // that.
    void LinkBranches(const Option& o, const std::vector<int>& next) {
        // The facts are recorded even if a branch turns out unusable below, so that the checks of
        // cards and evidence in ParseSheet still run for this reply.
        Branches& b = m_branches[o.sentence];
        b.branched = true;
        b.wrongWhere = o.wrongWhere;
        const bool general = o.wrongWhere.line != 0;
        // Turns false as soon as one branch does not begin with exactly one sentence. The
        // positions in the children list carry meaning, so a list with a gap must not be stored.
        bool whole = true;
        auto entry = [&](const std::vector<Step>& steps, const SourceLocation& where) {
            // A branch is linked to the same `next` as its siblings, so all of them rejoin after
            // the replies. An empty branch returns `next` itself and so counts as whole when
            // exactly one sentence follows.
            auto first = Link(steps, next);
            CheckBranch(first, where);
            whole = whole && first.size() == 1;
            // The -1 is a placeholder: an empty entry has also cleared `whole`, so it never
            // reaches the children.
            return first.empty() ? -1 : first[0];
        };
        const int wrong = general ? entry(o.wrong, o.wrongWhere) : -1;
        const int right = entry(o.right, o.rightWhere);
        std::vector<int> cards;
        for (const CardBranch& card : o.cards) {
            cards.push_back(entry(card.steps, card.where));
            b.cards.push_back(&card);
        }
        // The reply keeps an empty children list. An error has been reported by then, either by
        // CheckBranch or, for a missing 'right:', by ParseOption.
        if (!whole)
            return;
        // Suppose the right branch starts at 3 and two card branches at 5 and 6. With a 'wrong:'
        // starting at 4 the list is {4, 3, 5, 6}; without one it is {5, 3, 6}; with neither
        // 'wrong:' nor cards it would be {3}.
        std::vector<int> children;
        std::size_t k = 0;
        if (general)
            children = {wrong, right};
        else if (!cards.empty())
            children = {cards[k++], right};
        else
            children = {right};  // no wrong branch: only the answer can be presented
        // `k` is already 1 if the first card took the general place, so that card is not listed
        // twice. The two pushes go together: entry i of `cardChildren` belongs to child i + 2, and
        // ParseSheet builds `wrongitemids` in that order.
        for (; k < cards.size(); ++k) {
            children.push_back(cards[k]);
            b.cardChildren.push_back(b.cards[k]);
        }
        m_children[o.sentence] = std::move(children);
    }

    void CheckBranch(const std::vector<int>& entry, const SourceLocation& where) {
        // The label was not written, so there is no place to point at; ParseOption has already
        // reported a missing 'right:'.
        if (where.line == 0)
            return;
        if (entry.size() != 1)
            m_diag.Error(where,
                         "a right or wrong branch must begin with a line of the character "
                         "(the branch is empty, or it begins with replies, or the sheet "
                         "ends there)");
    }

    std::vector<std::vector<int>>& m_children;
    std::vector<Branches>& m_branches;
    Diagnostics& m_diag;
};

}  // namespace

// Reads the id and header, sorts the body into lines, builds the step tree, links it, then reads
// the attributes and checks branches against evidence. A bad id or a body without usable lines
// ends the work and adds nothing to the model. Other mistakes are reported and reading goes on, so
// one run shows as many as it can.
void StoryParser::ParseSheet(const Block& block, StoryModel& model) {
    SheetSource sheet;
    sheet.where = block.where;
    std::string reason;
    auto dsid = ParseSheetId(block.argument, reason);
    if (!dsid) {
        m_diag.Error(block.argumentWhere, reason);
        return;
    }
    sheet.data.dsid = *dsid;
    // The id itself says whose conversation this is, and it indexes the name table, so it is used
    // only after ParseSheetId has accepted it. Each character line in the body is compared with
    // this value.
    const int character = DialogSheetData::GetCharacterIDFrom(*dsid);
    const std::string_view characterName = CommonDefine::CHARACTER_NAMES[character];

    std::vector<Field> fields;
    // Returns where the header stops; the body loop below starts at that index of `block.lines`.
    const std::size_t bodyStart = ReadFields(block, kSheetKeys, fields, true);
    DialogSheetData& d = sheet.data;
    for (const Field& f : fields) {
        sheet.fields.emplace_back(f.key, f.keyWhere);
        if (f.key == "start") {
            sheet.hasStart = true;
            auto words = SplitWords(f.value);
            // An empty 'start' gives an empty word, which matches no case and ends in the error
            // for unknown values.
            const std::string_view how = words.empty() ? std::string_view() : words[0];
            if (how == "character" || how == "ai") {
                d.triggertype = static_cast<int>(DSTriggerType::TRI_AI);
            } else if (how == "player") {
                d.triggertype = static_cast<int>(DSTriggerType::TRI_PLAYER);
            } else if (how == "item") {
                d.triggertype = static_cast<int>(DSTriggerType::TRI_ITEM);
                if (words.size() < 2)
                    m_diag.Error(f.valueWhere,
                                 "an item-triggered sheet names its item: "
                                 "'start: item 20001'");
                else
                    d.itemid = ItemRef(words[1], f.valueWhere, model);
            } else {
                m_diag.Error(f.valueWhere, fmt::format("'start' is character, player or item "
                                                       "ITEM, not '{0}'",
                                                       f.value));
            }
        } else if (f.key == "after-article") {
            d.beginchapterid = ArticleRef(f.value, f.valueWhere, model);
        } else if (f.key == "until-article") {
            d.endchapterid = ArticleRef(f.value, f.valueWhere, model);
        } else if (f.key == "after-item") {
            d.enabledbyitemid = ItemRef(f.value, f.valueWhere, model);
        } else if (f.key == "until-item") {
            d.disabledbyitemid = ItemRef(f.value, f.valueWhere, model);
        } else if (f.key == "after-sheet") {
            d.enabledbydsid = SheetRef(f, model);
        } else if (f.key == "until-sheet") {
            d.disabledbydsid = SheetRef(f, model);
        } else if (f.key == "affinity") {
            d.affinitythreshold = Int(f).value_or(0);
        } else if (f.key == "hours") {
            // '20-22' splits at index 2 into 20 and 22. Without a dash `to` stays empty and the
            // value is rejected.
            const std::size_t dash = f.value.find('-');
            auto from = ToInt(std::string_view(f.value).substr(0, dash));
            auto to = dash == std::string::npos ? std::nullopt
                                                : ToInt(std::string_view(f.value).substr(dash + 1));
            // Both ends may be the same hour, but the window can't run past midnight: '22-2' is
            // refused because 22 is greater than 2. A refused value leaves both times at their
            // defaults.
            if (!from || !to || *from < 0 || *from > 23 || *to < 0 || *to > 23 || *from > *to) {
                m_diag.Error(f.valueWhere,
                             "'hours' is a window of local hours FROM-TO, "
                             "0 to 23, as in 'hours: 20-22'");
            } else {
                d.begintime = *from;
                d.entime = *to;
            }
        } else if (f.key == "delay") {
            d.aidelay = Int(f).value_or(-1);
        } else if (f.key == "timeout") {
            auto v = Int(f);
            if (v && *v < 0)
                m_diag.Error(f.valueWhere, "'timeout' is a number of seconds, 0 or more");
            d.suspendtime = v.value_or(-1);
        } else if (f.key == "mark") {
            // A word for a value of `edittag`, the field 'tag' sets by number. If a sheet has
            // both, the one later in `fields` stands.
            if (f.value == "waiting")
                d.edittag = 7;
            else if (f.value == "shake")
                d.edittag = 5;
            else
                m_diag.Error(f.valueWhere, "'mark' is waiting or shake");
        } else if (f.key == "tag") {
            d.edittag = Int(f).value_or(-1);
        } else if (f.key == "priority") {
            d.priority = Int(f).value_or(1);
        } else if (f.key == "opens") {
            sheet.opensArticle = ArticleRef(f.value, f.valueWhere, model);
            sheet.opensWhere = f.valueWhere;
        } else if (f.key == "file") {
            sheet.fileName = f.value;
            sheet.fileNameWhere = f.valueWhere;
        } else if (f.key == "system-event") {
            d.systemeventid = Int(f).value_or(0);
        } else if (f.key == "hp") {
            d.usinghp = Int(f).value_or(0);
        } else if (f.key == "ends-story") {
            sheet.endsStory = Bool(f).value_or(false);
        } else if (f.key == "ends-chapter") {
            auto v = Int(f);
            if (v && *v < 0)
                m_diag.Error(f.valueWhere,
                             "'ends-chapter' is a chapter number, 0 for the prologue");
            // 0 is a real value, the prologue, so -1 stands for no chapter end. A negative number
            // has been reported above and is folded into -1.
            sheet.endsChapter = std::max(-1, v.value_or(-1));
        }
    }
    // The end marks writers put after a sheet's last line say the same.
    for (const Line& line : block.rawLines) {
        // Matched to the letter, capitals included. '# END OF CHAPTER 3' leaves 'CHAPTER 3' and
        // sets `endsChapter` to 3. As this runs after the fields, a mark overrides 'ends-chapter';
        // a mark that fits none of the forms is ignored without a message.
        std::string_view text = line.text;
        constexpr std::string_view kEnd = "# END OF ";
        if (text.substr(0, kEnd.size()) != kEnd)
            continue;
        text.remove_prefix(kEnd.size());
        const auto words = SplitWords(text);
        if (words.size() >= 2 && words[0] == "THE" && words[1] == "PROLOGUE")
            sheet.endsChapter = 0;
        else if (words.size() >= 2 && words[0] == "THE" && words[1] == "STORY")
            sheet.endsStory = true;
        else if (words.size() >= 2 && words[0] == "CHAPTER")
            if (auto n = ToInt(words[1]); n && *n >= 0)
                sheet.endsChapter = *n;
    }
    // The game reads a threshold of 0 as a gate like any other, so one reply that costs
    // affinity would hold back every later sheet of that character: a sheet without
    // 'affinity' is written with no gate at all.
    const bool gated = std::any_of(fields.begin(), fields.end(),
                                   [](const Field& f) { return f.key == "affinity"; });
    // What counts is whether the key is present, not its value: a written 'affinity: 0' keeps a
    // real gate at 0.
    if (!gated)
        d.affinitythreshold = kNoAffinityGate;
    // Has to wait until the field loop is over, because 'after-article' may come later in the
    // header than 'start'.
    if (d.triggertype == static_cast<int>(DSTriggerType::TRI_ITEM)) {
        // The rules read the article condition of an item-triggered sheet from this field.
        d.unlockchapterid = d.beginchapterid;
    }
    if (sheet.fileName.empty())
        sheet.fileName = std::to_string(*dsid);

    // The body: one sentence per line.
    std::vector<BodyLine> lines;
    for (std::size_t i = bodyStart; i < block.lines.size(); ++i) {
        const Line& line = block.lines[i];
        BodyLine b;
        b.indent = line.indent;
        b.where = At(line, 0);
        std::string_view text = line.text;
        // The fixed words are tested before the speaker is looked for: 'right:' has a colon too
        // and would otherwise be taken for a character's name.
        if (text == "end") {
            b.kind = LineKind::End;
        } else if (text == "right:" || text == "right：") {
            b.kind = LineKind::Right;
        } else if (text == "wrong:" || text == "wrong：") {
            b.kind = LineKind::Wrong;
        } else if (auto card = WrongCardLabel(text)) {
            b.kind = LineKind::WrongCard;
            b.card = *card;
            // The line is kept in spite of the error, so the lines under it still have a label to
            // belong to. Its item counts as 0 in the card checks.
            if (b.card.empty())
                m_diag.Error(b.where,
                             "'wrong ITEM:' names the wrong card it answers, as in "
                             "'wrong 10001:'");
        } else if (text.front() == '>') {
            // Reached by calling `front()`, so the lines in `block.lines` must not be empty. The 1
            // passed on is the length of the '>' cut off, which keeps attribute offsets relative
            // to the whole line.
            b.kind = LineKind::Player;
            b.split = SplitAttributes(text.substr(1), 1);
        } else {
            // The colon's length comes along with its position because it may be the longer
            // full-width one; both are needed to find where the spoken text starts.
            auto [colon, colonLength] = FindColon(text);
            const std::string_view speaker =
                colon == std::string_view::npos ? std::string_view() : Trim(text.substr(0, colon));
            auto who = colon == std::string_view::npos ? std::nullopt : ParseCharacter(speaker);
            if (!who) {
                // The guesses go from the most certain to the vaguest: a real field in the wrong
                // place, a misspelt field while no dialogue has been accepted yet, a misspelt
                // speaker, then the general rule. Whichever applies, the line is dropped and gets
                // no sentence.
                if (Contains(kSheetKeys, speaker))
                    m_diag.Error(b.where, fmt::format("header field '{0}' after the first line "
                                                      "of dialogue; fields come first",
                                                      speaker));
                else if (lines.empty() && LooksLikeFieldName(speaker))
                    // A misspelt field ends the header: it is no line of dialogue either.
                    m_diag.Error(b.where,
                                 fmt::format("unknown header field '{0}'{1} (known: {2})", speaker,
                                             Suggestion::DidYouMean(speaker, Strings(kSheetKeys)),
                                             fmt::join(kSheetKeys, ", ")));
                else if (auto name = Suggestion::Closest(speaker, CharacterNames()); !name.empty())
                    m_diag.Error(b.where, fmt::format("unknown speaker '{0}'; did you mean "
                                                      "'{1}'?",
                                                      speaker, name));
                else
                    m_diag.Error(b.where, fmt::format("a line of dialogue starts with the "
                                                      "character's name and ':' ({0}: …), or "
                                                      "with '>' for the player",
                                                      characterName));
                continue;
            }
            if (*who != character) {
                m_diag.Error(b.where,
                             fmt::format("a line of {0} in a sheet of {1}; a sheet is "
                                         "one character's conversation",
                                         CommonDefine::CHARACTER_NAMES[*who], characterName));
                continue;
            }
            b.kind = LineKind::Character;
            b.split = SplitAttributes(text.substr(colon + colonLength), colon + colonLength);
        }
        b.raw = line.text;
        lines.push_back(std::move(b));
    }
    if (lines.empty()) {
        m_diag.Error(block.where, "the sheet has no lines of dialogue");
        return;
    }

    std::vector<int> lineOfSentence;
    SheetBuilder builder(lines, m_diag, lineOfSentence);
    std::size_t pos = 0;
    // The first accepted line sets the sheet's base column, so a whole body may be indented.
    const int rootIndent = lines[0].indent;
    auto steps = builder.ParseLevel(pos, rootIndent);
    while (pos < lines.size()) {
        // Lines indented less than the first one.
        m_diag.Error(lines[pos].where,
                     fmt::format("this line is indented less than the sheet's first line: "
                                 "expected column {0} or deeper",
                                 rootIndent + 1));
        ++pos;
        // ParseLevel stopped at a line left of its level. That line is reported and dropped, and
        // reading resumes at its indent, so the lines after it are checked too. With a base of 4
        // and a line at 0, the rest is read at 0.
        auto more = builder.ParseLevel(pos, lines[pos - 1].indent);
        steps.insert(steps.end(), more.begin(), more.end());
    }

    const std::size_t count = lineOfSentence.size();
    // Sized before linking, as the linker writes by id and does not grow the tables.
    std::vector<std::vector<int>> children(count);
    std::vector<SheetLinker::Branches> branches(count);
    SheetLinker linker(children, branches, m_diag);
    // Nothing follows the top level, so its last sentences get no children, and that is how a talk
    // ends without 'end'.
    const auto entry = linker.Link(steps, {});
    if (entry.size() > 1)
        m_diag.Error(lines[0].where, fmt::format("a sheet begins with one sentence, but its first "
                                                 "lines offer {0} replies at once",
                                                 entry.size()));

    // Sentences and their attributes.
    for (std::size_t id = 0; id < count; ++id) {
        const BodyLine& line = lines[lineOfSentence[id]];
        SentenceData s;
        // `sid` equals the index in `d.sentences`, `sheet.sentenceSources`, `d.schildren` and
        // `branches`. The loops below rely on this, so no sentence may be left out or moved.
        s.sid = static_cast<int>(id);
        s.type = line.kind == LineKind::Player ? 0 : 1;
        s.text = line.split.text;
        SentenceSource src;
        src.where = line.where;
        bool hasAnswer = false;
        SourceLocation answerWhere;
        for (const auto& [attr, offset] : line.split.attributes) {
            // The offset lies within the raw text, which itself starts at the line's column. If
            // the text begins at column 5 and the attribute is at column 12 of it, the report says
            // 5 + 12 - 1 = 16.
            SourceLocation where = line.where;
            where.column = line.where.column + SourceReader::ColumnOf(line.raw, offset) - 1;
            // 'item 20001' gives 'item' and '20001'. Only the first space divides, so a button's
            // text may contain more; an attribute without a space has an empty value.
            const std::size_t space = attr.find(' ');
            const std::string name = attr.substr(0, space);
            const std::string value = space == std::string::npos
                                          ? ""
                                          : std::string(Trim(std::string_view(attr).substr(space)));
            // Wrapped as a header field so that Int can read it; both of its locations point at
            // the attribute.
            Field f{name, value, where, where};
            if ((name == "picture" || name == "voice" || name == "attach") && !StaysInRoot(value))
                m_diag.Error(where, OutsideRootMessage(value));
            if (name == "delay") {
                if (s.type == 0)
                    m_diag.Warning(where,
                                   "a delay on a player's line has no effect: the player's "
                                   "replies show at once");
                s.delay = Int(f).value_or(0);
                if (s.delay < 0)
                    m_diag.Error(where, "a delay is a number of seconds, 0 or more");
                // Set only when the line itself has a 'delay', apart from the value in the
                // sentence.
                src.writtenDelay = s.delay;
            } else if (name == "item") {
                s.unlockitemid = ItemRef(value, where, model);
            } else if (name == "term") {
                s.unlocktermid = TermRef(value, where, model);
            } else if (name == "affinity") {
                s.endaffinity = Int(f).value_or(0);
            } else if (name == "picture") {
                // Any dot in the value counts as an extension: 'ferry' becomes 'ferry.png',
                // 'ferry.jpg' stays. An empty value becomes '.png', which is why the test below
                // looks at `value`. Picture, voice and attach share one field, so the last on the
                // line stands.
                s.attachment = value.find('.') == std::string::npos ? value + ".png" : value;
                if (value.empty())
                    m_diag.Error(where, "'picture' names a picture: '| picture ferry'");
            } else if (name == "voice") {
                s.attachment = value.find('.') == std::string::npos ? value + ".ogg" : value;
                if (value.empty())
                    m_diag.Error(where, "'voice' names a voice clip: '| voice keke_01'");
            } else if (name == "attach") {
                s.attachment = value;
            } else if (name == "button") {
                if (s.type != 0)
                    m_diag.Error(where,
                                 "'button' is the reply button's text; only a player's "
                                 "line has one");
                s.optiontext = value;
            } else if (name == "evidence") {
                if (s.type != 0)
                    m_diag.Error(where, "only a player's reply can ask for evidence");
                // Items are appended, so a second 'evidence' on the same line adds to the first,
                // and the limit below applies to the sum.
                for (auto word : SplitWords(value))
                    s.optionalitemids.push_back(ItemRef(word, where, model));
                if (s.optionalitemids.empty())
                    m_diag.Error(where, "'evidence' lists the items the player may present");
                if (s.optionalitemids.size() > kEvidenceCards)
                    m_diag.Error(where, fmt::format("{0} pieces of evidence for one reply; the "
                                                    "chat window's item panel holds {1} cards",
                                                    s.optionalitemids.size(), kEvidenceCards));
            } else if (name == "answer") {
                s.answeritemid = ItemRef(value, where, model);
                // Only noted here: 'answer' may be written before 'evidence', so the two are
                // compared once all attributes of the line are read.
                hasAnswer = true;
                answerWhere = where;
            } else {
                m_diag.Error(where, fmt::format("unknown attribute '{0}'{1} (known: delay, item, "
                                                "term, affinity, picture, voice, attach, button, "
                                                "evidence, answer)",
                                                name,
                                                Suggestion::DidYouMean(
                                                    name, {"delay", "item", "term", "affinity",
                                                           "picture", "voice", "attach", "button",
                                                           "evidence", "answer"})));
            }
        }
        if (hasAnswer) {
            if (s.optionalitemids.empty())
                m_diag.Error(answerWhere,
                             "an answer without evidence: add '| evidence …' with "
                             "the items the player may present");
            else if (std::find(s.optionalitemids.begin(), s.optionalitemids.end(),
                               s.answeritemid) == s.optionalitemids.end())
                m_diag.Error(answerWhere, fmt::format("the answer {0} is not among the "
                                                      "evidence this reply accepts",
                                                      s.answeritemid));
        } else if (!s.optionalitemids.empty()) {
            m_diag.Warning(line.where,
                           "the reply accepts evidence but names no answer, so every "
                           "item counts as wrong");
        }
        // Button text does not count as content; the line needs words or an attachment of its own.
        if (s.text.empty() && s.attachment.empty())
            m_diag.Error(line.where, "a line with no text and no picture or voice");
        sheet.sentenceSources.push_back(src);
        d.sentences.push_back(std::move(s));
    }
    d.schildren.resize(count);
    for (std::size_t id = 0; id < count; ++id)
        d.schildren[id].children = children[id];

    // The reactions to particular wrong cards: each for a card the reply accepts that is not
    // its answer, at most one per card, and 'wrong:' exactly when some wrong card has none.
    for (std::size_t id = 0; id < count; ++id) {
        const SheetLinker::Branches& b = branches[id];
        if (!b.branched)
            continue;
        SentenceData& reply = d.sentences[id];
        const auto& evidence = reply.optionalitemids;
        // Keyed by the branch object, because `cards` and `cardChildren` point to the same ones.
        // Each label is thus resolved once and its id reused for `wrongitemids`.
        std::map<const CardBranch*, int> cardIds;
        std::vector<int> answered;
        for (const CardBranch* card : b.cards) {
            SourceLocation itemWhere = card->where;
            itemWhere.column += 6;  // after "wrong "
            const int item = card->card.empty() ? 0 : ItemRef(card->card, itemWhere, model);
            cardIds[card] = item;
            // No item to compare, so the checks are skipped. The 0 stays in `cardIds`, which keeps
            // `wrongitemids` in step with the children.
            if (item == 0)
                continue;
            if (item == reply.answeritemid)
                m_diag.Error(card->where,
                             fmt::format("item {0} is this reply's answer: its branch is "
                                         "'right:'; 'wrong ITEM:' is for a wrong card",
                                         item));
            else if (std::find(evidence.begin(), evidence.end(), item) == evidence.end())
                m_diag.Error(card->where,
                             fmt::format("item {0} is not among the evidence this reply "
                                         "accepts, so this reaction can never be shown",
                                         item));
            else if (std::find(answered.begin(), answered.end(), item) != answered.end())
                m_diag.Error(card->where,
                             fmt::format("'wrong {0}:' is given twice for one reply", item));
            answered.push_back(item);
        }
        // Entry i names the card whose reaction is child i + 2. A first card that took the general
        // place has no entry: with 'wrong 10002:' and 'wrong 10003:' but no 'wrong:', the list
        // holds 10003 alone.
        for (const CardBranch* card : b.cardChildren)
            reply.wrongitemids.push_back(cardIds[card]);
        // The wrong cards without a reaction of their own. With evidence 10001, 10002, 10003,
        // answer 10001 and only 'wrong 10002:', this is {10003}: fine if there is a 'wrong:', an
        // error if not. Add 'wrong 10003:' and it is empty, so a 'wrong:' would be idle.
        std::vector<std::string> bare;
        for (int item : evidence)
            if (item != 0 && item != reply.answeritemid &&
                std::find(answered.begin(), answered.end(), item) == answered.end())
                bare.push_back(std::to_string(item));
        const bool general = b.wrongWhere.line != 0;
        if (!general && !bare.empty())
            m_diag.Error(sheet.sentenceSources[id].where,
                         fmt::format("the wrong card{0} {1} {2} no reaction: add 'wrong:' (for "
                                     "every wrong card without one of its own) or 'wrong ITEM:'",
                                     bare.size() > 1 ? "s" : "", fmt::join(bare, ", "),
                                     bare.size() > 1 ? "have" : "has"));
        else if (general && bare.empty() && !evidence.empty())
            m_diag.Warning(b.wrongWhere,
                           "'wrong:' is never shown: every wrong card this reply accepts has a "
                           "reaction of its own");
    }

    // Replies with branches whose evidence can never be wrong.
    for (std::size_t id = 0; id < count; ++id) {
        // Kept apart from the idle 'wrong:' warning above, which leaves out replies without
        // evidence, so such a reply is not warned about its 'wrong:' twice.
        if (branches[id].branched && d.sentences[id].optionalitemids.empty()) {
            m_diag.Warning(sheet.sentenceSources[id].where,
                           "'right:' and 'wrong:' need evidence: this reply asks for none, so it "
                           "always counts as right and 'wrong:' is never shown (add 'evidence' "
                           "and 'answer', or drop the branches)");
        }
    }
    // Reached even when errors were reported, so the sheet may hold defaults or refused values.
    // Whether it is usable shows in the diagnostics, not in its presence in the model.
    model.sheets.push_back(std::move(sheet));
}

}  // namespace fog::content
