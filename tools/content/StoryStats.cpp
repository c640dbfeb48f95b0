/*
 * Prints a plain-text report on a story model: tables of sheets, articles, characters and
 * chapters, then clue and Hanzi totals, then the unused content. The sheet and article loops write
 * their own rows while they fill the per-character and per-chapter tallies, so the two later
 * tables depend on both loops having run. The model is only read. Texts are walked as UTF-8 by
 * lead byte, both to count Hanzi and to line up columns.
 */
#include "StoryStats.h"

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include <fmt/format.h>

#include "Guarantees.h"
#include "StoryChecker.h"
#include "core/CommonDefine.h"

namespace fog::content {

namespace {

// Keeps the sheet name up to its first space; with no space, find gives npos and the whole name
// stays.
std::string ShortName(int dsid) {
    const std::string name = StoryChecker::SheetName(dsid);
    return name.substr(0, name.find(' '));
}

// Pads to a width in columns, a Chinese character counting two.
std::string Pad(const std::string& text, int width) {
    int columns = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // Three- and four-byte characters take two columns, so "ab" plus one Hanzi is 4 columns
        // and gets 8 spaces at width 12.
        columns += n >= 3 ? 2 : 1;
        i += n;
    }
    // At least one space is added, so an overlong text shifts its row but doesn't run into the
    // next column.
    return text + std::string(static_cast<std::size_t>(std::max(1, width - columns)), ' ');
}

}  // namespace

int StoryStats::Hanzi(const std::string& text) {
    int count = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Unless a three- or four-byte sequence is decoded below, cp stays the lead byte, which
        // lies under all the ranges tested and so doesn't count.
        std::uint32_t cp = lead;
        std::size_t n = 1;
        if (lead >= 0xF0 && i + 3 < text.size()) {
            n = 4;
            cp = ((lead & 0x07u) << 18) | ((text[i + 1] & 0x3Fu) << 12) |
                 ((text[i + 2] & 0x3Fu) << 6) | (text[i + 3] & 0x3Fu);
        } else if (lead >= 0xE0 && i + 2 < text.size()) {
            n = 3;
            // Bytes E4 B8 AD give 0x4000 + 0xE00 + 0x2D = 0x4E2D, inside the first range below.
            cp = ((lead & 0x0Fu) << 12) | ((text[i + 1] & 0x3Fu) << 6) | (text[i + 2] & 0x3Fu);
        } else if (lead >= 0xC0) {
            n = 2;
        }
        if ((cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0x3400 && cp <= 0x4DBF) ||
            (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0x20000 && cp <= 0x2FA1F))
            ++count;
        i += n;
    }
    return count;
}

std::string StoryStats::ChapterName(int chapter) {
    return chapter == 0 ? "prologue" : fmt::format("chapter {0}", chapter);
}

void StoryStats::Print(const StoryModel& model, std::ostream& out) {
    Guarantees facts(model);
    struct Count {
        int sheets = 0, articles = 0, lines = 0, hanzi = 0;
    };
    std::map<int, Count> byCharacter;  // 0: the player
    std::map<int, Count> byChapter;
    int sheetHanzi = 0, articleHanzi = 0, itemHanzi = 0, termHanzi = 0;

    // The headings are spaced by hand to match the Pad widths and format fields of the rows (here
    // 28, 12, 5 and 5); change them together.
    out << "Sheets                      chapter     lines  Hanzi\n";
    for (const auto& s : model.sheets) {
        const int character = s.data.GetCharacterId();
        const int chapter = facts.ChapterOfSheet(s.data.dsid);
        int hanzi = 0;
        for (const auto& sentence : s.data.sentences) {
            const int h = Hanzi(sentence.text) + Hanzi(sentence.optiontext);
            hanzi += h;
            // Type 1 lines belong to the sheet's character, all others to the player under key 0.
            // The sheet's own total takes both.
            Count& who = byCharacter[sentence.type == 1 ? character : 0];
            who.lines += 1;
            who.hanzi += h;
        }
        byCharacter[character].sheets += 1;
        byChapter[chapter].sheets += 1;
        byChapter[chapter].hanzi += hanzi;
        sheetHanzi += hanzi;
        out << Pad(ShortName(s.data.dsid), 28) << Pad(ChapterName(chapter), 12)
            << fmt::format("{0:>5}  {1:>5}\n", s.data.sentences.size(), hanzi);
    }

    out << "\nArticles                    chapter     Hanzi  item clues  term clues\n";
    // Tags are counted with repeats, and a tag that isn't an ITEM counts as a term.
    int itemTags = 0, termTags = 0;
    for (const auto& a : model.articles) {
        const int chapter = facts.ChapterOfArticle(a.data.chapterid);
        const int hanzi = Hanzi(a.data.title) + Hanzi(a.data.text);
        const auto items = std::count_if(a.clues.begin(), a.clues.end(), [](const ClueTag& c) {
            return c.kind == StoryTagType::ITEM;
        });
        itemTags += static_cast<int>(items);
        termTags += static_cast<int>(a.clues.size() - items);
        byChapter[chapter].articles += 1;
        byChapter[chapter].hanzi += hanzi;
        articleHanzi += hanzi;
        out << Pad(fmt::format("{0} {1}", a.data.chapterid, a.data.title), 28)
            << Pad(ChapterName(chapter), 12)
            << fmt::format("{0:>5}  {1:>10}  {2:>10}\n", hanzi, items, a.clues.size() - items);
    }
    // Item and term texts belong to no chapter here, so they enter only the grand total, which can
    // exceed the sum of the chapter rows.
    for (const auto& i : model.items)
        itemHanzi += Hanzi(i.data.title) + Hanzi(i.data.text);
    for (const auto& t : model.terms)
        termHanzi += Hanzi(t.data.termtext);

    out << "\nCharacters     sheets  lines  Hanzi\n";
    for (int id = 1; id <= 10; ++id) {
        // operator[] creates a zero entry for a character without a sheet, so it still gets a row
        // and the unused check below finds sheets == 0.
        const Count& c = byCharacter[id];
        out << Pad(std::string(CommonDefine::CharacterName(id)), 15)
            << fmt::format("{0:>6}  {1:>5}  {2:>5}\n", c.sheets, c.lines, c.hanzi);
    }
    // The sheets column is left blank because key 0 stands for the player's lines, not for a
    // sheet's owner.
    out << Pad("player", 15)
        << fmt::format("{0:>6}  {1:>5}  {2:>5}\n", "", byCharacter[0].lines, byCharacter[0].hanzi);

    out << "\nChapters       sheets  articles  Hanzi\n";
    // The map is ordered, so the prologue (0) comes before chapter 1; a chapter with neither sheet
    // nor article has no row.
    for (const auto& [chapter, c] : byChapter)
        out << Pad(ChapterName(chapter), 15)
            << fmt::format("{0:>6}  {1:>8}  {2:>5}\n", c.sheets, c.articles, c.hanzi);

    // Sets keep each id once: three tags for the same item add 3 to itemTags but 1 to hiddenItems.
    std::unordered_set<int> hiddenItems, hiddenTerms;
    for (const auto& a : model.articles)
        for (const auto& c : a.clues)
            (c.kind == StoryTagType::ITEM ? hiddenItems : hiddenTerms).insert(c.id);
    out << fmt::format(
        "\nClues: {0} item tags and {1} term tags; {2} of {3} items and {4} of {5} terms hide in "
        "an article\n",
        itemTags, termTags, hiddenItems.size(), model.items.size(), hiddenTerms.size(),
        model.terms.size());
    out << fmt::format("Hanzi: {0} in all (sheets {1}, articles {2}, items {3}, terms {4})\n",
                       sheetHanzi + articleHanzi + itemHanzi + termHanzi, sheetHanzi, articleHanzi,
                       itemHanzi, termHanzi);

    // Unused: what nothing in play ever asks for.
    std::unordered_set<int> usedItems;
    // Being hidden in an article doesn't make an item used; it must be named by a sheet, by a
    // sentence's optional items or by another item.
    for (const auto& s : model.sheets) {
        usedItems.insert(s.data.itemid);
        usedItems.insert(s.data.enabledbyitemid);
        usedItems.insert(s.data.disabledbyitemid);
        for (const auto& sentence : s.data.sentences)
            usedItems.insert(sentence.optionalitemids.begin(), sentence.optionalitemids.end());
    }
    // This pass has to finish before the next one tests anything, since an item may be the
    // prerequisite of one listed earlier. It isn't transitive: a prerequisite counts as used even
    // if the item that names it is unused.
    for (const auto& i : model.items)
        usedItems.insert(i.data.preitemid);
    std::vector<std::string> unused;
    for (const auto& i : model.items)
        if (!usedItems.count(i.data.itemid))
            unused.push_back(fmt::format("item {0} {1} (no sheet waits for it or asks for it)",
                                         i.data.itemid, i.data.title));
    for (int id = 1; id <= 10; ++id)
        if (byCharacter[id].sheets == 0)
            unused.push_back(
                fmt::format("character {0} {1} (no sheet)", id, CommonDefine::CharacterName(id)));
    // Articles are checked one by one, so two articles sharing an undescribed chapterid give two
    // identical entries.
    std::unordered_set<int> described;
    for (const auto& c : model.chapters)
        described.insert(c.desc.Id);
    for (const auto& a : model.articles)
        if (!described.count(a.data.chapterid))
            unused.push_back(
                fmt::format("article {0} has no chapter description", a.data.chapterid));
    // The entries were collected first because their number is printed ahead of them.
    out << "\nUnused (" << unused.size() << ")\n";
    for (const auto& u : unused)
        out << "  " << u << "\n";
}

}  // namespace fog::content
