#include "StoryParser.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <map>

#include <fmt/format.h>

#include "Suggestion.h"
#include "content/ResourcePaths.h"
#include "content/SheetName.h"
#include "core/CommonDefine.h"

namespace fog::content {

namespace {

constexpr std::string_view kFullWidthColon = "\xEF\xBC\x9A";  // "："

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

bool IsComment(std::string_view text) {
    return !text.empty() && text.front() == '#';
}

// The first ':' or '：' in `s`: its byte offset and length, or npos.
std::pair<std::size_t, std::size_t> FindColon(std::string_view s) {
    const std::size_t ascii = s.find(':');
    const std::size_t wide = s.find(kFullWidthColon);
    if (ascii == std::string_view::npos && wide == std::string_view::npos)
        return {std::string_view::npos, 0};
    if (wide == std::string_view::npos || (ascii != std::string_view::npos && ascii < wide))
        return {ascii, 1};
    return {wide, kFullWidthColon.size()};
}

std::optional<int> ToInt(std::string_view s) {
    s = Trim(s);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    int value = 0;
    const auto* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, value);
    if (s.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

std::vector<std::string_view> SplitWords(std::string_view s) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == ','))
            ++i;
        const std::size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != ',')
            ++i;
        if (i > start)
            words.push_back(s.substr(start, i - start));
    }
    return words;
}

// A sheet line's text and its "| attribute" parts; "\|" is a literal bar.
struct SplitLine {
    std::string text;
    std::vector<std::pair<std::string, std::size_t>> attributes;  // text, byte offset
};

SplitLine SplitAttributes(std::string_view s, std::size_t baseOffset) {
    SplitLine out;
    std::string current;
    std::size_t currentStart = 0;
    bool inText = true;
    auto flush = [&]() {
        std::string_view trimmed = Trim(current);
        if (inText) {
            out.text = std::string(trimmed);
        } else {
            const std::size_t lead = std::string_view(current).find_first_not_of(" \t");
            out.attributes.emplace_back(
                std::string(trimmed),
                baseOffset + currentStart + (lead == std::string_view::npos ? 0 : lead));
        }
    };
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == '|') {
            current += '|';
            ++i;
            continue;
        }
        if (s[i] == '|') {
            flush();
            current.clear();
            currentStart = i + 1;
            inText = false;
            continue;
        }
        current += s[i];
    }
    flush();
    return out;
}

const std::vector<std::string_view> kSheetKeys = {
    "start",       "after-article", "until-article", "after-item", "until-item",   "after-sheet",
    "until-sheet", "affinity",      "hours",         "delay",      "timeout",      "mark",
    "tag",         "priority",      "opens",         "file",       "system-event", "hp",
    "ends-story",  "ends-chapter"};
// A field name is plain lower-case ASCII ("after-sheet"); a speaker is a character's name.
bool LooksLikeFieldName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || c == '-' || c == '_';
    });
}

const std::vector<std::string_view> kArticleKeys = {"title", "opens", "by", "path"};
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

std::vector<std::string> Strings(const std::vector<std::string_view>& keys) {
    return {keys.begin(), keys.end()};
}

std::vector<std::string> CharacterNames() {
    return {CommonDefine::CHARACTER_NAMES.begin() + 1, CommonDefine::CHARACTER_NAMES.end()};
}

bool Contains(const std::vector<std::string_view>& keys, std::string_view key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

std::string JoinKeys(const std::vector<std::string_view>& keys) {
    std::string out;
    for (auto k : keys) {
        if (!out.empty())
            out += ", ";
        out += k;
    }
    return out;
}

std::optional<float> ToFloat(std::string_view s) {
    s = Trim(s);
    float value = 0;
    const auto* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, value);
    if (s.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

// Whether a file name written in the sources stays inside the resource root: no leading '/',
// no ".." step, no '\\' or drive ':'.
bool StaysInRoot(std::string_view name) {
    if (!name.empty() && name.front() == '/')
        return false;
    if (name.find_first_of("\\:") != std::string_view::npos)
        return false;
    for (std::size_t start = 0;;) {
        const std::size_t slash = name.find('/', start);
        if (name.substr(start, slash == std::string_view::npos ? slash : slash - start) == "..")
            return false;
        if (slash == std::string_view::npos)
            return true;
        start = slash + 1;
    }
}

std::string OutsideRootMessage(std::string_view name) {
    return fmt::format(
        "'{0}' would leave the resource root: name a file inside it (no '..', "
        "no leading '/', no '\\' or ':')",
        name);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Ids

std::optional<int> StoryParser::ParseCharacter(std::string_view text) {
    text = Trim(text);
    for (int id = 1; id < static_cast<int>(CommonDefine::CHARACTER_NAMES.size()); ++id) {
        if (CommonDefine::CHARACTER_NAMES[id] == text)
            return id;
    }
    auto number = ToInt(text);
    if (number && *number >= 1 && *number <= 10)
        return number;
    return std::nullopt;
}

std::optional<int> StoryParser::ParseSheetId(std::string_view text, std::string& reason) {
    text = Trim(text);
    auto id = SheetName::Parse(text, reason);
    // A mistyped name gets the names it is closest to.
    const std::string_view first = text.substr(0, text.find(':'));
    if (!id && std::count(text.begin(), text.end(), ':') == 2 && !SheetName::Character(first))
        reason += Suggestion::DidYouMean(Trim(first), CharacterNames());
    return id;
}

std::optional<int> StoryParser::ParseItemId(std::string_view text, std::string& reason) {
    text = Trim(text);
    if (auto whole = ToInt(text)) {
        const int type = *whole / ItemData::ITEM_MULTIPLIER_MASK;
        if (*whole <= 0 || type < 1 || type > 3) {
            reason =
                fmt::format("{0} is not an item id (type × 10000 + serial, type 1 to 3)", text);
            return std::nullopt;
        }
        return whole;
    }
    const std::size_t colon = text.find(':');
    static const std::map<std::string_view, int, std::less<>> kTypes = {
        {"character", 1}, {"event", 2}, {"reasoning", 3}};
    if (colon != std::string_view::npos) {
        auto type = kTypes.find(Trim(text.substr(0, colon)));
        auto serial = ToInt(text.substr(colon + 1));
        if (type != kTypes.end() && serial && *serial > 0 && *serial < 10000)
            return type->second * ItemData::ITEM_MULTIPLIER_MASK + *serial;
    }
    reason = fmt::format(
        "'{0}' is not an item id; write 10001 or character:1, event:1, "
        "reasoning:1",
        text);
    return std::nullopt;
}

std::optional<int> StoryParser::ParseArticleId(std::string_view text, std::string& reason) {
    text = Trim(text);
    if (auto whole = ToInt(text)) {
        const int type = StoryData::GetChapterTypeID(*whole);
        if (*whole <= 0 || type < 1 || type > 6 || *whole % 1000 == 0) {
            reason = fmt::format(
                "{0} is not an article id (chapter type × 1000 + number, "
                "type 1 to 6)",
                text);
            return std::nullopt;
        }
        return whole;
    }
    static const std::map<std::string_view, int, std::less<>> kTypes = {
        {"memory", 1},   {"nowadays", 2}, {"reports", 3},
        {"everyone", 4}, {"secret", 5},   {"nightvoyage", 6}};
    const std::size_t colon = text.find(':');
    if (colon != std::string_view::npos) {
        auto type = kTypes.find(Trim(text.substr(0, colon)));
        auto serial = ToInt(text.substr(colon + 1));
        if (type != kTypes.end() && serial && *serial > 0 && *serial < 1000)
            return type->second * StoryData::CHAPTER_MULTIPLIER_MASK + *serial;
    }
    reason = fmt::format("'{0}' is not an article id; write 1001 or memory:1", text);
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// Files and blocks

SourceLocation StoryParser::At(const Line& line, std::size_t byteInText) const {
    return {m_file, line.number, line.indent + SourceReader::ColumnOf(line.text, byteInText)};
}

void StoryParser::Parse(const SourceFile& file, StoryModel& model) {
    m_file = file.path;
    std::optional<Block> block;
    for (std::size_t i = 0; i < file.lines.size(); ++i) {
        const std::string& raw = file.lines[i];
        Line line;
        line.number = static_cast<int>(i) + 1;
        std::size_t b = 0;
        while (b < raw.size() && (raw[b] == ' ' || raw[b] == '\t')) {
            line.indent += raw[b] == '\t' ? 4 - line.indent % 4 : 1;
            ++b;
        }
        line.indentBytes = b;
        line.text = raw.substr(b);
        while (!line.text.empty() && (line.text.back() == ' ' || line.text.back() == '\t'))
            line.text.pop_back();

        if (line.indent == 0 && line.text.rfind("===", 0) == 0) {
            if (block)
                ParseBlock(*block, model);
            block.emplace();
            block->where = {m_file, line.number, 1};
            std::string_view rest = Trim(std::string_view(line.text).substr(3));
            const std::size_t space = rest.find(' ');
            block->kind = std::string(rest.substr(0, space));
            block->argument =
                space == std::string_view::npos ? "" : std::string(Trim(rest.substr(space)));
            const std::size_t argAt =
                block->argument.empty() ? line.text.size() : line.text.find(block->argument, 3);
            block->argumentWhere = At(line, argAt);
            continue;
        }
        if (!block) {
            if (!line.text.empty() && !IsComment(line.text))
                m_diag.Error(At(line, 0),
                             "text outside a block; a block starts with a line "
                             "'=== kind id', as in '=== sheet 苏岚:1:main'");
            continue;
        }
        block->rawLines.push_back(line);
        if (!line.text.empty() && !IsComment(line.text))
            block->lines.push_back(line);
    }
    if (block)
        ParseBlock(*block, model);
}

void StoryParser::ParseBlock(const Block& block, StoryModel& model) {
    if (block.kind == "sheet")
        ParseSheet(block, model);
    else if (block.kind == "article")
        ParseArticle(block, model);
    else if (block.kind == "item")
        ParseItem(block, model);
    else if (block.kind == "term")
        ParseTerm(block, model);
    else if (block.kind == "character")
        ParseCharacter(block, model);
    else if (block.kind == "chapter")
        ParseChapter(block, model);
    else if (block.kind == "guide")
        ParseGuide(block, model);
    else if (block.kind == "tuning")
        ParseTuning(block, model);
    else
        m_diag.Error({m_file, block.where.line, 5},
                     fmt::format("unknown block kind '{0}'{1}; use sheet, article, item, term, "
                                 "character, chapter, guide or tuning",
                                 block.kind,
                                 Suggestion::DidYouMean(
                                     block.kind, {"sheet", "article", "item", "term", "character",
                                                  "chapter", "guide", "tuning"})));
}

std::size_t StoryParser::ReadFields(const Block& block, const std::vector<std::string_view>& keys,
                                    std::vector<Field>& fields, bool stopAtUnknown) {
    std::size_t i = 0;
    const auto& lines = block.lines;
    while (i < lines.size()) {
        const Line& line = lines[i];
        auto [colon, colonLength] = FindColon(line.text);
        if (colon == std::string_view::npos || colon == 0) {
            if (stopAtUnknown)
                break;
            m_diag.Error(At(line, 0), "expected a field 'name: value'");
            ++i;
            continue;
        }
        std::string key(Trim(std::string_view(line.text).substr(0, colon)));
        const bool known = Contains(keys, key);
        if (!known && stopAtUnknown)
            break;
        if (!known && key.find(' ') != std::string::npos) {
            m_diag.Error(At(line, 0), "expected a field 'name: value'");
            ++i;
            continue;
        }
        Field f;
        f.key = key;
        f.keyWhere = At(line, 0);
        std::size_t valueAt = colon + colonLength;
        while (valueAt < line.text.size() && line.text[valueAt] == ' ')
            ++valueAt;
        f.value = std::string(Trim(std::string_view(line.text).substr(valueAt)));
        f.valueWhere = At(line, valueAt);
        ++i;
        if (f.value.empty()) {
            // A value written on the indented lines below its name.
            bool first = true;
            while (i < lines.size() && lines[i].indent > line.indent) {
                if (first)
                    f.valueWhere = At(lines[i], 0);
                else
                    f.value += "\n";
                f.value += lines[i].text;
                first = false;
                ++i;
            }
        }
        for (const auto& other : fields) {
            if (other.key == f.key) {
                m_diag.Error(f.keyWhere, fmt::format("field '{0}' is given twice (first at "
                                                     "line {1})",
                                                     f.key, other.keyWhere.line));
            }
        }
        fields.push_back(std::move(f));
    }
    return i;
}

void StoryParser::ReportUnknownFields(const std::vector<Field>& fields, std::string_view blockKind,
                                      const std::vector<std::string_view>& keys) {
    for (const auto& f : fields) {
        if (!Contains(keys, f.key))
            m_diag.Error(
                f.keyWhere,
                fmt::format("unknown field '{0}' in {1} block{2} (known: {3})", f.key, blockKind,
                            Suggestion::DidYouMean(f.key, Strings(keys)), JoinKeys(keys)));
    }
}

std::optional<int> StoryParser::Int(const Field& f) {
    auto v = ToInt(f.value);
    if (!v)
        m_diag.Error(f.valueWhere,
                     fmt::format("'{0}' needs a whole number, not '{1}'", f.key, f.value));
    return v;
}

std::optional<bool> StoryParser::Bool(const Field& f) {
    const std::string_view v = f.value;
    if (v == "yes" || v == "true" || v == "是")
        return true;
    if (v == "no" || v == "false" || v == "否")
        return false;
    m_diag.Error(f.valueWhere, fmt::format("'{0}' needs yes or no, not '{1}'", f.key, f.value));
    return std::nullopt;
}

int StoryParser::SheetRef(const Field& f, StoryModel& model, bool allowPlanned) {
    std::string_view text = f.value;
    bool planned = false;
    if (allowPlanned) {
        constexpr std::string_view kPlanned = "(planned)";
        if (text.size() >= kPlanned.size() &&
            text.substr(text.size() - kPlanned.size()) == kPlanned) {
            planned = true;
            text = Trim(text.substr(0, text.size() - kPlanned.size()));
        }
    }
    std::string reason;
    auto id = ParseSheetId(text, reason);
    if (!id) {
        m_diag.Error(f.valueWhere, reason);
        return 0;
    }
    model.references.push_back({RefKind::Sheet, *id, f.valueWhere, planned});
    return *id;
}

int StoryParser::ItemRef(std::string_view text, const SourceLocation& where, StoryModel& model) {
    std::string reason;
    auto id = ParseItemId(text, reason);
    if (!id) {
        m_diag.Error(where, reason);
        return 0;
    }
    model.references.push_back({RefKind::Item, *id, where});
    return *id;
}

int StoryParser::ArticleRef(std::string_view text, const SourceLocation& where, StoryModel& model) {
    std::string reason;
    auto id = ParseArticleId(text, reason);
    if (!id) {
        m_diag.Error(where, reason);
        return 0;
    }
    model.references.push_back({RefKind::Article, *id, where});
    return *id;
}

int StoryParser::TermRef(std::string_view text, const SourceLocation& where, StoryModel& model) {
    auto id = ToInt(text);
    if (!id || *id == 0) {
        m_diag.Error(where, fmt::format("'{0}' is not a term id (a non-zero number)", text));
        return 0;
    }
    model.references.push_back({RefKind::Term, *id, where});
    return *id;
}

// ---------------------------------------------------------------------------------------------
// Dialog sheets

namespace {

enum class LineKind { Character, Player, Right, Wrong, End };

struct BodyLine {
    LineKind kind = LineKind::Character;
    int indent = 0;
    SourceLocation where;
    SplitLine split;
    std::string raw;  // the line's text after its indentation
};

struct Step;
struct Option {
    int sentence = -1;
    std::vector<Step> continuation;
    bool hasBranches = false;
    std::vector<Step> right, wrong;
    SourceLocation rightWhere, wrongWhere;
};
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
    SheetBuilder(std::vector<BodyLine>& lines, Diagnostics& diag, std::vector<int>& lineOfSentence)
        : m_lines(lines), m_diag(diag), m_lineOfSentence(lineOfSentence) {}

    std::vector<Step> ParseLevel(std::size_t& pos, int indent) {
        std::vector<Step> steps;
        while (pos < m_lines.size() && m_lines[pos].indent >= indent) {
            BodyLine& line = m_lines[pos];
            if (line.indent > indent) {
                m_diag.Error(line.where,
                             fmt::format("unexpected indentation: expected column {0}, as the "
                                         "line before; only the lines that follow a reply ('>') "
                                         "are indented under it",
                                         indent + 1));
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
                case LineKind::End: {
                    Step s;
                    s.kind = Step::Kind::End;
                    s.where = line.where;
                    steps.push_back(std::move(s));
                    ++pos;
                    break;
                }
                case LineKind::Right:
                case LineKind::Wrong:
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
    int NewSentence(std::size_t pos) {
        m_lineOfSentence.push_back(static_cast<int>(pos));
        return static_cast<int>(m_lineOfSentence.size()) - 1;
    }

    void SkipDeeper(std::size_t& pos, int indent) {
        while (pos < m_lines.size() && m_lines[pos].indent > indent)
            ++pos;
    }

    Option ParseOption(std::size_t& pos, int indent) {
        Option o;
        o.sentence = NewSentence(pos);
        ++pos;
        if (pos >= m_lines.size() || m_lines[pos].indent <= indent)
            return o;
        const int inner = m_lines[pos].indent;
        const bool labels =
            m_lines[pos].kind == LineKind::Right || m_lines[pos].kind == LineKind::Wrong;
        if (!labels) {
            o.continuation = ParseLevel(pos, inner);
            return o;
        }
        o.hasBranches = true;
        bool seenRight = false, seenWrong = false;
        while (pos < m_lines.size() && m_lines[pos].indent > indent) {
            BodyLine& line = m_lines[pos];
            const bool isLabel = line.kind == LineKind::Right || line.kind == LineKind::Wrong;
            if (line.indent != inner || !isLabel) {
                m_diag.Error(line.where,
                             fmt::format("under a reply with 'right:' and 'wrong:', every line "
                                         "belongs to one of the two branches: expected "
                                         "'right:' or 'wrong:' at column {0}, or a line "
                                         "indented deeper under one of them",
                                         inner + 1));
                ++pos;
                SkipDeeper(pos, inner);
                continue;
            }
            const bool right = line.kind == LineKind::Right;
            bool& seen = right ? seenRight : seenWrong;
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
        if (!seenRight || !seenWrong) {
            m_diag.Error(seenRight ? o.rightWhere : o.wrongWhere,
                         "a reply with branches needs both 'right:' and 'wrong:'");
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
    SheetLinker(std::vector<std::vector<int>>& children, std::vector<bool>& branched,
                Diagnostics& diag)
        : m_children(children), m_branched(branched), m_diag(diag) {}

    std::vector<int> Link(const std::vector<Step>& steps, std::vector<int> next) {
        for (std::size_t k = steps.size(); k-- > 0;) {
            const Step& s = steps[k];
            switch (s.kind) {
                case Step::Kind::Sentence:
                    m_children[s.sentence] = next;
                    next = {s.sentence};
                    break;
                case Step::Kind::End:
                    if (k + 1 < steps.size())
                        m_diag.Warning(steps[k + 1].where,
                                       "this line can never be shown: 'end' stands before it");
                    next.clear();
                    break;
                case Step::Kind::Choice: {
                    std::vector<int> entry;
                    for (const Option& o : s.options) {
                        if (o.hasBranches) {
                            m_branched[o.sentence] = true;
                            const auto wrong = Link(o.wrong, next);
                            const auto right = Link(o.right, next);
                            CheckBranch(wrong, o.wrongWhere);
                            CheckBranch(right, o.rightWhere);
                            if (wrong.size() == 1 && right.size() == 1)
                                m_children[o.sentence] = {wrong[0], right[0]};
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
    void CheckBranch(const std::vector<int>& entry, const SourceLocation& where) {
        if (where.line == 0)
            return;
        if (entry.size() != 1)
            m_diag.Error(where,
                         "a right or wrong branch must begin with a line of the character "
                         "(the branch is empty, or it begins with replies, or the sheet "
                         "ends there)");
    }

    std::vector<std::vector<int>>& m_children;
    std::vector<bool>& m_branched;
    Diagnostics& m_diag;
};

}  // namespace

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
    const int character = DialogSheetData::GetCharacterIDFrom(*dsid);
    const std::string_view characterName = CommonDefine::CHARACTER_NAMES[character];

    std::vector<Field> fields;
    const std::size_t bodyStart = ReadFields(block, kSheetKeys, fields, true);
    DialogSheetData& d = sheet.data;
    for (const Field& f : fields) {
        sheet.fields.emplace_back(f.key, f.keyWhere);
        if (f.key == "start") {
            sheet.hasStart = true;
            auto words = SplitWords(f.value);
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
            const std::size_t dash = f.value.find('-');
            auto from = ToInt(std::string_view(f.value).substr(0, dash));
            auto to = dash == std::string::npos ? std::nullopt
                                                : ToInt(std::string_view(f.value).substr(dash + 1));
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
            sheet.endsChapter = std::max(-1, v.value_or(-1));
        }
    }
    // The end marks writers put after a sheet's last line say the same.
    for (const Line& line : block.rawLines) {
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
    if (!gated)
        d.affinitythreshold = kNoAffinityGate;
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
        if (text == "end") {
            b.kind = LineKind::End;
        } else if (text == "right:" || text == "right：") {
            b.kind = LineKind::Right;
        } else if (text == "wrong:" || text == "wrong：") {
            b.kind = LineKind::Wrong;
        } else if (text.front() == '>') {
            b.kind = LineKind::Player;
            b.split = SplitAttributes(text.substr(1), 1);
        } else {
            auto [colon, colonLength] = FindColon(text);
            const std::string_view speaker =
                colon == std::string_view::npos ? std::string_view() : Trim(text.substr(0, colon));
            auto who = colon == std::string_view::npos ? std::nullopt : ParseCharacter(speaker);
            if (!who) {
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
    const int rootIndent = lines[0].indent;
    auto steps = builder.ParseLevel(pos, rootIndent);
    while (pos < lines.size()) {
        // Lines indented less than the first one.
        m_diag.Error(lines[pos].where,
                     fmt::format("this line is indented less than the sheet's first line: "
                                 "expected column {0} or deeper",
                                 rootIndent + 1));
        ++pos;
        auto more = builder.ParseLevel(pos, lines[pos - 1].indent);
        steps.insert(steps.end(), more.begin(), more.end());
    }

    const std::size_t count = lineOfSentence.size();
    std::vector<std::vector<int>> children(count);
    std::vector<bool> branched(count, false);
    SheetLinker linker(children, branched, m_diag);
    const auto entry = linker.Link(steps, {});
    if (entry.size() > 1)
        m_diag.Error(lines[0].where, fmt::format("a sheet begins with one sentence, but its first "
                                                 "lines offer {0} replies at once",
                                                 entry.size()));

    // Sentences and their attributes.
    for (std::size_t id = 0; id < count; ++id) {
        const BodyLine& line = lines[lineOfSentence[id]];
        SentenceData s;
        s.sid = static_cast<int>(id);
        s.type = line.kind == LineKind::Player ? 0 : 1;
        s.text = line.split.text;
        SentenceSource src;
        src.where = line.where;
        bool hasAnswer = false;
        SourceLocation answerWhere;
        for (const auto& [attr, offset] : line.split.attributes) {
            SourceLocation where = line.where;
            where.column = line.where.column + SourceReader::ColumnOf(line.raw, offset) - 1;
            const std::size_t space = attr.find(' ');
            const std::string name = attr.substr(0, space);
            const std::string value = space == std::string::npos
                                          ? ""
                                          : std::string(Trim(std::string_view(attr).substr(space)));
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
                src.writtenDelay = s.delay;
            } else if (name == "item") {
                s.unlockitemid = ItemRef(value, where, model);
            } else if (name == "term") {
                s.unlocktermid = TermRef(value, where, model);
            } else if (name == "affinity") {
                s.endaffinity = Int(f).value_or(0);
            } else if (name == "picture") {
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
        if (s.text.empty() && s.attachment.empty())
            m_diag.Error(line.where, "a line with no text and no picture or voice");
        sheet.sentenceSources.push_back(src);
        d.sentences.push_back(std::move(s));
    }
    d.schildren.resize(count);
    for (std::size_t id = 0; id < count; ++id)
        d.schildren[id].children = children[id];

    // Replies with branches whose evidence can never be wrong.
    for (std::size_t id = 0; id < count; ++id) {
        if (branched[id] && d.sentences[id].optionalitemids.empty()) {
            m_diag.Warning(sheet.sentenceSources[id].where,
                           "'right:' and 'wrong:' need evidence: this reply asks for none, so it "
                           "always counts as right and 'wrong:' is never shown (add 'evidence' "
                           "and 'answer', or drop the branches)");
        }
    }
    model.sheets.push_back(std::move(sheet));
}

// ---------------------------------------------------------------------------------------------
// Articles and their clue tags

void StoryParser::ParseArticle(const Block& block, StoryModel& model) {
    ArticleSource a;
    a.where = block.where;
    std::string reason;
    auto id = ParseArticleId(block.argument, reason);
    if (!id) {
        m_diag.Error(block.argumentWhere, reason);
        return;
    }
    a.data.chapterid = *id;
    std::vector<Field> fields;
    // The fields are the leading known lines; the body is everything after them, verbatim.
    const std::size_t firstBody = ReadFields(block, kArticleKeys, fields, true);
    for (const Field& f : fields) {
        if (f.key == "title") {
            a.data.title = f.value;
        } else if (f.key == "opens") {
            a.opensArticle = ArticleRef(f.value, f.valueWhere, model);
            a.opensWhere = f.valueWhere;
        } else if (f.key == "by") {
            a.data.bydsid = SheetRef(f, model);
        } else if (f.key == "path") {
            a.path = f.value;
        }
    }
    if (a.path.empty())
        a.path = ResourcePaths::ARTICLE_FOLDER + std::to_string(*id);
    if (a.data.title.empty())
        m_diag.Error(block.where, "the article has no 'title'");

    // Body: the raw lines from the first body line on, comments dropped.
    const int firstBodyLine = firstBody < block.lines.size() ? block.lines[firstBody].number
                                                             : std::numeric_limits<int>::max();
    std::vector<const Line*> body;
    for (const Line& line : block.rawLines) {
        if (line.number < firstBodyLine || IsComment(line.text))
            continue;
        body.push_back(&line);
    }
    while (!body.empty() && body.back()->text.empty())
        body.pop_back();
    std::string text;
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (i > 0)
            text += "\n";
        text += std::string(body[i]->indentBytes, ' ') + body[i]->text;
    }
    if (body.empty())
        m_diag.Error(block.where, "the article has no text");

    // Clue tags: <clue itemid=10001>…</clue> or <clue termid="30002">…</clue>.
    bool open = false;
    SourceLocation openWhere;
    for (const Line* linePtr : body) {
        const Line& line = *linePtr;
        const std::string& s = line.text;
        // Columns are counted on from the previous tag, so a line of many tags stays linear.
        std::size_t countedBytes = 0;
        int column = line.indent + 1;
        auto locate = [&](std::size_t byte) {
            for (; countedBytes < byte && countedBytes < s.size(); ++countedBytes)
                if ((static_cast<unsigned char>(s[countedBytes]) & 0xC0) != 0x80)
                    ++column;
            return SourceLocation{m_file, line.number, column};
        };
        std::size_t at = 0;
        while ((at = s.find("<", at)) != std::string::npos) {
            SourceLocation where = locate(at);
            if (s.compare(at, 7, "</clue>") == 0) {
                if (!open)
                    m_diag.Error(where, "'</clue>' without an opening '<clue …>'");
                open = false;
                at += 7;
                continue;
            }
            if (s.compare(at, 5, "<clue") != 0 ||
                (at + 5 < s.size() && s[at + 5] != ' ' && s[at + 5] != '>')) {
                ++at;
                continue;
            }
            const std::size_t close = s.find('>', at);
            if (close == std::string::npos) {
                m_diag.Error(where, "a '<clue' tag is not closed with '>' on its line");
                break;
            }
            if (open)
                m_diag.Error(where, fmt::format("clue tags do not nest: the tag opened at line "
                                                "{0} is not closed",
                                                openWhere.line));
            open = true;
            openWhere = where;
            std::string_view attrs = Trim(std::string_view(s).substr(at + 5, close - at - 5));
            const std::size_t eq = attrs.find('=');
            std::string_view name = Trim(attrs.substr(0, eq));
            std::string_view value =
                eq == std::string_view::npos ? std::string_view() : Trim(attrs.substr(eq + 1));
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                value.back() == value.front())
                value = value.substr(1, value.size() - 2);
            ClueTag tag;
            tag.where = where;
            if (name == "itemid") {
                tag.kind = StoryTagType::ITEM;
                tag.id = ItemRef(value, where, model);
            } else if (name == "termid") {
                tag.kind = StoryTagType::TERM;
                tag.id = TermRef(value, where, model);
            } else {
                m_diag.Error(where, fmt::format("a clue tag has one attribute, itemid or termid, "
                                                "not '{0}'",
                                                attrs));
            }
            if (tag.kind != StoryTagType::NONE && value.find_first_of(" \t") != std::string::npos)
                m_diag.Error(where, "a clue tag has exactly one attribute");
            std::size_t inner = close + 1;
            while (inner < s.size() && (s[inner] == ' ' || s[inner] == '\t'))
                ++inner;
            if (s.compare(inner, 7, "</clue>") == 0)
                m_diag.Error(where, "the clue tag wraps no text");
            if (tag.id != 0)
                a.clues.push_back(tag);
            at = close + 1;
        }
    }
    if (open)
        m_diag.Error(openWhere, "this '<clue …>' has no '</clue>'");
    a.data.text = std::move(text);
    model.articles.push_back(std::move(a));
}

// ---------------------------------------------------------------------------------------------
// Items, terms, characters, chapter descriptions, guide steps, tuning values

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
    ReadFields(block, kItemKeys, fields, false);
    ReportUnknownFields(fields, "an item", kItemKeys);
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
    if (term.data.termtext.empty())
        m_diag.Error(block.where, "the term has no 'text'");
    model.terms.push_back(std::move(term));
}

void StoryParser::ParseCharacter(const Block& block, StoryModel& model) {
    CharacterSource c;
    c.where = block.argumentWhere;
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
    c.state.IsAlive = true;
    std::vector<Field> fields;
    ReadFields(block, kCharacterKeys, fields, false);
    ReportUnknownFields(fields, "a character", kCharacterKeys);
    for (const Field& f : fields) {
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
            auto v = ToFloat(f.value);
            if (!v || *v < 0 || *v > 60)
                m_diag.Error(f.valueWhere,
                             "'typing' is the seconds one character of text takes "
                             "to type, as in 'typing: 0.3'");
            else
                c.typing = *v;
        } else if (f.key == "pause") {
            auto v = Int(f);
            if (v && *v < 0)
                m_diag.Error(f.valueWhere, "'pause' is a number of seconds, 0 or more");
            c.pause = std::max(0, v.value_or(0));
        } else if (f.key == "ends-with" || f.key == "never-ends-with" || f.key == "never-uses") {
            auto& list = f.key == "ends-with"         ? c.voice.endsWith
                         : f.key == "never-ends-with" ? c.voice.neverEndsWith
                                                      : c.voice.neverUses;
            for (auto word : SplitWords(f.value)) {
                if (word == "punctuation") {
                    for (const char* p : {"。", "，", "、", "！", "？", "；", "：", "…", "—", "~",
                                          ".", ",", "!", "?", ";"})
                        list.emplace_back(p);
                    continue;
                }
                // Each character of a word is one mark: "。！" means either.
                for (std::size_t i = 0; i < word.size();) {
                    std::size_t n = 1;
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
    if (c.lockHint && StoryData::GetChapterTypeID(*id) < 4)
        m_diag.Warning(block.argumentWhere,
                       "a lock hint shows only beside articles of chapter "
                       "types 4 to 6");
    model.chapters.push_back(std::move(c));
}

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
            g.step.NextId = v.value_or(0);
            if (v && *v != 0)
                model.references.push_back({RefKind::GuideStep, *v, f.valueWhere});
        } else if (f.key == "delay") {
            g.step.Delay = Int(f).value_or(0);
        } else if (f.key == "forced") {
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
    auto number = [&](const Field& f, float& out) {
        auto v = ToFloat(f.value);
        if (!v || *v < 0)
            m_diag.Error(f.valueWhere, fmt::format("'{0}' is a number, 0 or more", f.key));
        out = v.value_or(0);
    };
    for (const Field& f : fields) {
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
            for (auto word : SplitWords(f.value)) {
                Field one = f;
                one.value = std::string(word);
                one.valueWhere.column =
                    f.valueWhere.column +
                    SourceReader::ColumnOf(f.value,
                                           static_cast<std::size_t>(word.data() - f.value.data())) -
                    1;
                c.m_characterUnlockDsList.push_back(SheetRef(one, model));
            }
        }
    }
    for (auto key : kTuningKeys) {
        if (std::find(t.written.begin(), t.written.end(), key) == t.written.end())
            m_diag.Error(block.where, fmt::format("the tuning value '{0}' is missing", key));
    }
    model.tuning = std::move(t);
}

}  // namespace fog::content
