#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Diagnostics.h"
#include "SourceReader.h"
#include "StoryModel.h"

namespace fog::content {

// Reads the authoring format (docs/writing.md) into a StoryModel. Every problem is reported
// with its place; parsing goes on after an error so that one run shows them all.
class StoryParser {
public:
    explicit StoryParser(Diagnostics& diagnostics) : m_diag(diagnostics) {}

    void Parse(const SourceFile& file, StoryModel& model);

    // Id notations, shared with the tests. Each returns nullopt and fills `reason` when the
    // text is not an id of that kind.
    // A sheet: "苏岚:1:main", "2:1:1" or the whole id "131585".
    static std::optional<int> ParseSheetId(std::string_view text, std::string& reason);
    // An item: "10001" or "character:1" / "event:1" / "reasoning:1".
    static std::optional<int> ParseItemId(std::string_view text, std::string& reason);
    // An article: "1001" or "memory:1", "nowadays:1", "reports:1", "everyone:1", "secret:1",
    // "nightvoyage:1".
    static std::optional<int> ParseArticleId(std::string_view text, std::string& reason);
    // A character: its display name or its id 1 to 10.
    static std::optional<int> ParseCharacter(std::string_view text);

private:
    struct Line {
        std::string text;  // without indentation
        int number = 0;
        int indent = 0;  // in columns; a tab counts four
        std::size_t indentBytes = 0;
    };
    struct Block {
        std::string kind;
        std::string argument;
        SourceLocation where;          // the block's header line
        SourceLocation argumentWhere;  // its id
        std::vector<Line> lines;       // the lines after the header, comments kept out
        std::vector<Line> rawLines;    // the same with comments, for article bodies
    };
    struct Field {
        std::string key;
        std::string value;
        SourceLocation keyWhere;
        SourceLocation valueWhere;
    };

    void ParseBlock(const Block& block, StoryModel& model);
    void ParseSheet(const Block& block, StoryModel& model);
    void ParseArticle(const Block& block, StoryModel& model);
    void ParseItem(const Block& block, StoryModel& model);
    void ParseTerm(const Block& block, StoryModel& model);
    void ParseCharacter(const Block& block, StoryModel& model);
    void ParseChapter(const Block& block, StoryModel& model);
    void ParseGuide(const Block& block, StoryModel& model);
    void ParseTuning(const Block& block, StoryModel& model);

    // Reads the leading `key: value` lines whose key is in `keys` (all lines when `keys` is
    // empty); returns the index of the first line that is not one. Multi-line values: an empty
    // value followed by lines indented deeper than the key.
    std::size_t ReadFields(const Block& block, const std::vector<std::string_view>& keys,
                           std::vector<Field>& fields, bool stopAtUnknown);
    void ReportUnknownFields(const std::vector<Field>& fields, std::string_view blockKind,
                             const std::vector<std::string_view>& keys);

    std::optional<int> Int(const Field& f);
    std::optional<bool> Bool(const Field& f);
    int SheetRef(const Field& f, StoryModel& model, bool allowPlanned = false);
    int ItemRef(std::string_view text, const SourceLocation& where, StoryModel& model);
    int ArticleRef(std::string_view text, const SourceLocation& where, StoryModel& model);
    int TermRef(std::string_view text, const SourceLocation& where, StoryModel& model);

    SourceLocation At(const Line& line, std::size_t byteInText) const;

    Diagnostics& m_diag;
    std::string m_file;
};

}  // namespace fog::content
