/*
 * Splits an authoring file into blocks and turns them into StoryModel records. Parse cuts the
 * lines at "===" headers and hands a block to ParseBlock when the next header or the end of the
 * file arrives; the handler for its kind then reads the fields and converts the values. The Ref
 * helpers turn a written id into a number and record it as a Reference, without looking for its
 * target. Problems go to m_diag and reading goes on with a fallback value, so a filled model can
 * still come from sources with errors. Places are built from m_file, which Parse sets first.
 */
#include "StoryParser.h"

#include <algorithm>
#include <limits>
#include <map>

#include <fmt/format.h>

#include "ParseText.h"
#include "Suggestion.h"
#include "content/ResourcePaths.h"
#include "content/SheetName.h"
#include "core/CommonDefine.h"

namespace fog::content {

namespace {

// ReadFields ends an article's fields at the first line whose key is not in this list. A key added
// here is therefore taken out of the text of an article whose first body line happens to start
// with it.
const std::vector<std::string_view> kArticleKeys = {"title", "opens", "by", "path"};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Ids

std::optional<int> StoryParser::ParseCharacter(std::string_view text) {
    // The display name is tried before the number, and the text must match a name exactly once the
    // spaces around it are gone.
    text = Trim(text);
    // Slot 0 of the name table is passed over because character ids begin at 1.
    for (int id = 1; id < static_cast<int>(CommonDefine::CHARACTER_NAMES.size()); ++id) {
        if (CommonDefine::CHARACTER_NAMES[id] == text)
            return id;
    }
    // A number outside 1 to 10 is refused like an unknown name. The caller writes the message,
    // since this notation has no reason to fill in.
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
    // The suggestion is added only to a text with exactly two colons, the form
    // character:number:name, and only when its first part is no known character. With another
    // shape, or a fault in a later part, the reason from SheetName::Parse stands alone.
    if (!id && std::count(text.begin(), text.end(), ':') == 2 && !SheetName::Character(first))
        reason += Suggestion::DidYouMean(Trim(first), CharacterNames());
    return id;
}

// A text that is a whole number is judged as a complete id and does not fall through to the named
// form, so its error can speak about the number itself.
std::optional<int> StoryParser::ParseItemId(std::string_view text, std::string& reason) {
    text = Trim(text);
    if (auto whole = ToInt(text)) {
        // Integer division leaves the type: 20005 / 10000 is 2, an event item, while 40001 gives 4
        // and is refused.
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
        // The upper limit keeps the serial out of the type's digit. Without it character:10001
        // would become 1 × 10000 + 10001 = 20001, the same id as event:1.
        if (type != kTypes.end() && serial && *serial > 0 && *serial < 10000)
            return type->second * ItemData::ITEM_MULTIPLIER_MASK + *serial;
    }
    reason = fmt::format(
        "'{0}' is not an item id; write 10001 or character:1, event:1, "
        "reasoning:1",
        text);
    return std::nullopt;
}

// Works like ParseItemId, with 1000 as the step between types: reports:12 becomes 3 × 1000 + 12 =
// 3012.
std::optional<int> StoryParser::ParseArticleId(std::string_view text, std::string& reason) {
    text = Trim(text);
    if (auto whole = ToInt(text)) {
        const int type = StoryData::GetChapterTypeID(*whole);
        // Numbers count from 1 within a type, so 2000, which would be number 0 of type 2, is
        // refused here just as nowadays:0 is below.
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
        // A serial of 1000 or more would run into the next type: memory:1001 would give 2001,
        // which is nowadays:1.
        if (type != kTypes.end() && serial && *serial > 0 && *serial < 1000)
            return type->second * StoryData::CHAPTER_MULTIPLIER_MASK + *serial;
    }
    reason = fmt::format("'{0}' is not an article id; write 1001 or memory:1", text);
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// Files and blocks

SourceLocation StoryParser::At(const Line& line, std::size_t byteInText) const {
    // The text has lost its indentation, so the indent in columns is added back to the column
    // inside the text. The byte offset must therefore count from the start of line.text, not of
    // the raw line.
    return {m_file, line.number, line.indent + SourceReader::ColumnOf(line.text, byteInText)};
}

// May be called for one file after another with the same model, since records are appended. The
// open block is local, so a block cannot run on into the next file.
void StoryParser::Parse(const SourceFile& file, StoryModel& model) {
    m_file = file.path;
    std::optional<Block> block;
    for (std::size_t i = 0; i < file.lines.size(); ++i) {
        const std::string& raw = file.lines[i];
        Line line;
        line.number = static_cast<int>(i) + 1;
        std::size_t b = 0;
        while (b < raw.size() && (raw[b] == ' ' || raw[b] == '\t')) {
            // A tab moves to the next multiple of four instead of adding a fixed four: after one
            // space it adds 3, and after four columns it adds 4.
            line.indent += raw[b] == '\t' ? 4 - line.indent % 4 : 1;
            ++b;
        }
        line.indentBytes = b;
        line.text = raw.substr(b);
        while (!line.text.empty() && (line.text.back() == ' ' || line.text.back() == '\t'))
            line.text.pop_back();

        // Only an unindented "===" starts a block. A body line that has to begin with these
        // characters must be indented, or it would end the article.
        if (line.indent == 0 && line.text.rfind("===", 0) == 0) {
            if (block)
                ParseBlock(*block, model);
            block.emplace();
            block->where = {m_file, line.number, 1};
            std::string_view rest = Trim(std::string_view(line.text).substr(3));
            // In "=== sheet 苏岚:1:main" the first space divides the kind "sheet" from the argument,
            // which is the whole rest of the line. A header without an argument gets an empty one,
            // and the handler decides whether that is an error.
            const std::size_t space = rest.find(' ');
            block->kind = std::string(rest.substr(0, space));
            block->argument =
                space == std::string_view::npos ? "" : std::string(Trim(rest.substr(space)));
            const std::size_t argAt =
                block->argument.empty() ? line.text.size() : line.text.find(block->argument, 3);
            block->argumentWhere = At(line, argAt);
            continue;
        }
        // Lines before the first header belong to no block. Blank lines and comments are allowed
        // there, and any other line is reported by itself.
        if (!block) {
            if (!line.text.empty() && !IsComment(line.text))
                m_diag.Error(At(line, 0),
                             "text outside a block; a block starts with a line "
                             "'=== kind id', as in '=== sheet 苏岚:1:main'");
            continue;
        }
        // Both lists keep the file's line numbers. ParseArticle relies on this to find in rawLines
        // the place it reached in lines, because the indexes differ once a blank or comment line
        // has been left out.
        block->rawLines.push_back(line);
        if (!line.text.empty() && !IsComment(line.text))
            block->lines.push_back(line);
    }
    if (block)
        ParseBlock(*block, model);
}

// An unknown kind costs one error for the whole block: its lines are not looked at, so a mistyped
// header does not produce an error for each field. A new kind needs a branch here and its name in
// both the message and the suggestion list.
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

// With stopAtUnknown the first line that is not a known field ends the reading, and its index
// tells the caller where the body starts. Without it every line is gone through, bad ones are
// reported, and the result is the number of lines.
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
        // An unknown key with a space in it is more likely prose with a colon than a mistyped
        // name, so it gets the general message. An unknown key without a space is kept for
        // ReportUnknownFields to name.
        if (!known && key.find(' ') != std::string::npos) {
            m_diag.Error(At(line, 0), "expected a field 'name: value'");
            ++i;
            continue;
        }
        Field f;
        f.key = key;
        f.keyWhere = At(line, 0);
        std::size_t valueAt = colon + colonLength;
        // The spaces after the colon are skipped by hand so that valueWhere points at the first
        // character of the value and not at the gap before it.
        while (valueAt < line.text.size() && line.text[valueAt] == ' ')
            ++valueAt;
        f.value = std::string(Trim(std::string_view(line.text).substr(valueAt)));
        f.valueWhere = At(line, valueAt);
        ++i;
        if (f.value.empty()) {
            // A value written on the indented lines below its name.
            bool first = true;
            // The lines are joined with line breaks and lose their indentation: "text:" followed
            // by indented "a" and "b" gives "a\nb". They come from block.lines, so blank lines and
            // comments between them do not reach the value. They are not checked for being fields,
            // so a colon in them does no harm.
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
        // The repeated field is reported but still added. Handlers go through the fields in order,
        // so for a single value the later one replaces the earlier.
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

// Useful only after a ReadFields call with stopAtUnknown false, because otherwise unknown keys
// never get into the list.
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

// The error is reported here, so callers just supply a default with value_or and must not report
// the same value again.
std::optional<int> StoryParser::Int(const Field& f) {
    auto v = ToInt(f.value);
    if (!v)
        m_diag.Error(f.valueWhere,
                     fmt::format("'{0}' needs a whole number, not '{1}'", f.key, f.value));
    return v;
}

// The words are compared exactly: "Yes" or "TRUE" is an error, not a yes.
std::optional<bool> StoryParser::Bool(const Field& f) {
    const std::string_view v = f.value;
    if (v == "yes" || v == "true" || v == "是")
        return true;
    if (v == "no" || v == "false" || v == "否")
        return false;
    m_diag.Error(f.valueWhere, fmt::format("'{0}' needs yes or no, not '{1}'", f.key, f.value));
    return std::nullopt;
}

// Returns 0 when the id cannot be read, and then records no reference, so one mistake does not
// bring a second error about a missing sheet.
int StoryParser::SheetRef(const Field& f, StoryModel& model, bool allowPlanned) {
    std::string_view text = f.value;
    bool planned = false;
    if (allowPlanned) {
        // The marker is cut off before the id is parsed, and the space before it is trimmed, so
        // "2:1:1 (planned)" is read as "2:1:1" with planned set. When it is not allowed, it stays
        // in the text given to ParseSheetId.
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

// Takes text and place separately instead of a Field, because clue tags use it too and have no
// field to point at.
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

// A negative term id is accepted. Zero is not, since it is the value that reports failure to the
// caller.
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
// Articles and their clue tags

void StoryParser::ParseArticle(const Block& block, StoryModel& model) {
    // An unreadable id drops the whole article, unlike the errors further down, which are reported
    // while the article is still added to the model.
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
    // Without a 'path' the text's place follows from the id: article 1001 gets the article folder
    // followed by "1001".
    if (a.path.empty())
        a.path = ResourcePaths::ARTICLE_FOLDER + std::to_string(*id);
    if (a.data.title.empty())
        m_diag.Error(block.where, "the article has no 'title'");

    // Body: the raw lines from the first body line on, comments dropped.
    const int firstBodyLine = firstBody < block.lines.size() ? block.lines[firstBody].number
                                                             : std::numeric_limits<int>::max();
    // With no body line the limit is the largest int, so every raw line lies before it and the
    // body stays empty. Blank lines between the fields and the first body line are passed over in
    // the same way, while those inside the body are kept.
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
    // The open state lives outside the line loop, so a clue may begin on one line and be closed on
    // a later one.
    SourceLocation openWhere;
    for (const Line* linePtr : body) {
        const Line& line = *linePtr;
        const std::string& s = line.text;
        // Columns are counted on from the previous tag, so a line of many tags stays linear.
        std::size_t countedBytes = 0;
        int column = line.indent + 1;
        // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a three-byte
        // character adds one column. The count only moves forward: calls within a line must come
        // with rising offsets.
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
            // The character after "<clue" must be a space, '>' or the end of the line, so
            // "<clues>" and other tags pass as plain text.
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
            // The new tag replaces the open one after the error, so a later '</clue>' closes it
            // and an error at the end names the latest opening.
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
            // Quotes are removed only as a matching pair, so "30002" and 30002 in a tag mean the
            // same id, while a single stray quote stays in the value and fails as an id.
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
            // Everything after the first '=' is the value, so a second attribute shows up as a
            // space inside it: in "itemid=10001 x=1" the value is "10001 x=1".
            if (tag.kind != StoryTagType::NONE && value.find_first_of(" \t") != std::string::npos)
                m_diag.Error(where, "a clue tag has exactly one attribute");
            std::size_t inner = close + 1;
            while (inner < s.size() && (s[inner] == ' ' || s[inner] == '\t'))
                ++inner;
            if (s.compare(inner, 7, "</clue>") == 0)
                m_diag.Error(where, "the clue tag wraps no text");
            // A tag whose id failed has id 0 and is left out, though it still counts as open, so
            // its '</clue>' is not reported as stray.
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

}  // namespace fog::content
