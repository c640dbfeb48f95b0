/*
 * Runs the content check on small stories and compares the messages it prints, down to file, line
 * and column. The tests start from the valid story of StoryFixture, replace or add source files in
 * memory, then write them to a temporary folder and load them, usually through CheckLines. Where
 * one mistake can cause further messages, a test looks for its own line among all that were
 * printed; the tests of the untouched story and of the grouping compare the complete output. Where
 * a place is expected, adding or removing a line in the source text moves the numbers of
 * everything after it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ContentTool.h"
#include "StoryFixture.h"

namespace fog::content {
namespace {

using namespace std::string_literals;

using testing::StoryFixture;

// Each call writes the sources to disk again, so a test may change the fixture and check it a
// second time. The model that Load returns is dropped, as only the messages are compared.
std::vector<std::string> CheckLines(const StoryFixture& story) {
    Diagnostics diag;
    ContentTool::Load(story.Write(), diag);
    return diag.Lines();
}

// A line printed beneath its cause is indented; the place and reason are what counts here.
bool HasLine(const std::vector<std::string>& lines, const std::string& expected) {
    // Compares the whole rest of the line, so a text that is only part of a message does not
    // match. Each line must hold something besides spaces: for a blank one find_first_not_of gives
    // npos, and substr then throws std::out_of_range.
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.substr(line.find_first_not_of(' ')) == expected;
    });
}

// The other tests rest on this one: a message that the base story causes by itself would turn up
// in their output too and could be taken for the result of their change. Warnings count as well,
// since the list must be empty.
TEST(StoryChecker, BaseFixtureIsClean) {
    StoryFixture story;
    EXPECT_EQ(CheckLines(story), std::vector<std::string>{});
}

// One broken source per kind of error: the file to write, its text, and the one line the
// check must print for it (place and reason).
struct BrokenCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores, as GoogleTest demands.
    const char* name;
    // The name of a base file replaces that file as a whole; a new name such as x.txt adds a file
    // beside the others. A case for characters.txt therefore runs with just the characters in its
    // own text.
    const char* file;
    // A std::string and not a char pointer because NulInText has a zero byte in the middle: with
    // the `s` suffix the literal keeps its full length, where a pointer would end the text at that
    // byte.
    std::string text;
    // Columns count characters from 1, not bytes: in `看<clue id=1>` the tag is at column 2, though
    // 看 takes three bytes in UTF-8. `{src}` stands for the source folder, which is not known until
    // the fixture exists; a text that begins with it names its own file and gets no file name put
    // in front.
    const char* expected;  // "LINE:COLUMN: error: reason", after the file name
};

// The number printed after a sheet's name is built from its parts: the sheet's number times 65536,
// plus the character's id times 256, plus 1 for `main` or 3 for `chat`. N is character 1, so
// N:2:main is 131072 + 256 + 1 = 131329; 苏岚 is character 2, so 苏岚:9:chat is 589824 + 512 + 3 =
// 590339. DuplicateSheet relies on this: its 65793 is N:1:main, which sheets.txt defines in its
// first line.
const BrokenCase kBroken[] = {
    {"UnknownBlockKind", "x.txt", "=== scene 1\n",
     "1:5: error: unknown block kind 'scene'; use "
     "sheet, article, item, term, character, chapter, guide or tuning"},
    {"TextOutsideBlock", "x.txt", "你好\n",
     "1:1: error: text outside a block; a block starts "
     "with a line '=== kind id', as in '=== sheet 苏岚:1:main'"},
    {"DuplicateSheet", "x.txt", "=== sheet 65793\nstart: character\n\nN: 又一次\n",
     "1:1: error: duplicate sheet 65793 (first defined at {src}/sheets.txt:1)"},
    {"DuplicateItem", "x.txt", "=== item 10001\ntitle: 又一个\n",
     "1:10: error: duplicate item 10001 (first defined at {src}/items.txt:1)"},
    {"BadSheetId", "x.txt", "=== sheet 路人:1:main\n",
     "1:11: error: unknown character '路人' "
     "in sheet id '路人:1:main'"},
    {"UnknownItem", "x.txt", "=== sheet N:2:main\nstart: character\n\nN: 看 | item 19999\n",
     "4:8: error: no item 19999 in the sources"},
    {"UnknownArticle", "x.txt", "=== sheet N:2:main\nstart: character\nopens: 1002\n\nN: 嗯\n",
     "3:8: error: no article 1002 in the sources; did you mean 1001?"},
    {"UnknownSheet", "x.txt",
     "=== sheet N:2:main\nstart: character\nafter-sheet: 苏岚:9:chat\n\nN: 嗯\n",
     "3:14: error: no sheet 苏岚:9:chat (590339) in the sources"},
    {"UnknownTerm", "x.txt", "=== sheet N:2:main\nstart: character\n\nN: 嗯 | term 30009\n",
     "4:8: error: no term 30009 in the sources; did you mean 30002?"},
    {"WrongSpeaker", "x.txt", "=== sheet N:2:main\nstart: character\n\n苏岚: 我不是N\n",
     "4:1: error: a line of 苏岚 in a sheet of N; a sheet is one character's conversation"},
    {"MisspeltHeaderField", "x.txt", "=== sheet N:2:main\nstart: character\ndelya: 5\n\nN: 嗯\n",
     "3:1: error: unknown header field 'delya'; did you mean 'delay'? (known: start, "
     "after-article, until-article, after-item, until-item, after-sheet, until-sheet, affinity, "
     "hours, delay, timeout, mark, tag, priority, opens, file, system-event, hp, ends-story, "
     "ends-chapter)"},
    {"MisspeltSpeaker", "x.txt", "=== sheet 苏岚:2:main\nstart: character\n\n苏兰: 是我\n",
     "4:1: error: unknown speaker '苏兰'; did you mean '苏岚'?"},
    {"MisspeltSheetReference", "x.txt",
     "=== sheet N:2:main\nstart: character\nafter-sheet: N:5:main\n\nN: 嗯\n",
     "3:14: error: no sheet N:5:main (327937) in the sources; did you mean 'N:1:main'?"},
    {"MisspeltAttribute", "x.txt", "=== sheet N:2:main\nstart: character\n\nN: 嗯 | iten 20001\n",
     "4:8: error: unknown attribute 'iten'; did you mean 'item'? (known: delay, item, term, "
     "affinity, picture, voice, attach, button, evidence, answer)"},
    {"MixedSpeakers", "x.txt",
     "=== sheet N:2:main\nstart: character\n\nN: 证据？\n"
     "> 这个 | evidence 10001 | answer 10001\n"
     "  right:\n    N: 对\n  wrong:\n    > 我再想想\n",
     "5:1: error: the lines that may follow this one mix the character's lines and the "
     "player's replies"},
    {"FourReplies", "x.txt",
     "=== sheet N:2:main\nstart: character\n\nN: 选\n> 一\n> 二\n> 三\n> 四\n",
     "8:1: error: 4 replies are offered at once; the reply table holds 3"},
    {"AnswerNotAmongEvidence", "x.txt",
     "=== sheet N:2:main\nstart: character\n\nN: 证据？\n> 这个 | evidence 10001 | answer "
     "20001\nN: 好\n",
     "5:25: error: the answer 20001 is not among the evidence this reply accepts"},
    {"PlayerSheetOpensWithCharacter", "x.txt", "=== sheet N:2:chat\nstart: player\n\nN: 我先说\n",
     "4:1: error: a player-started sheet begins with the player's line ('> …')"},
    {"ItemSheetWithoutItem", "x.txt", "=== sheet N:2:branch\nstart: item\n\nN: 嗯\n",
     "2:8: error: an item-triggered sheet names its item: 'start: item 20001'"},
    {"NoStart", "x.txt", "=== sheet N:2:main\n\nN: 嗯\n",
     "1:1: error: the sheet has no 'start' (character, player or item ITEM)"},
    {"SheetNeverReached", "x.txt", "=== sheet 韩若溪:1:main\nstart: character\n\n韩若溪: 你好\n",
     "1:1: error: no path of play reaches this sheet: its character 韩若溪 is never unlocked "
     "(unlock at the start, or list a sheet of theirs in CharacterUnlockDsList)"},
    {"ItemSheetWhoseItemIsNeverCollected", "x.txt",
     "=== item 20002\ntitle: 没有藏起来\nunlocked: yes\n\n"
     "=== sheet N:2:branch\nstart: item 20002\n\nN: 嗯\n",
     "5:1: error: no path of play reaches this sheet: its item 20002 can never be collected"},
    {"ArticleNeverUnlocked", "x.txt", "=== article 2001\ntitle: 孤岛\n\n没有人来。\n",
     "1:1: error: no path of play unlocks this article: nothing opens it (give a sheet or an "
     "article 'opens: 2001')"},
    {"ClueInArticleThatNeverUnlocks", "x.txt",
     "=== article 2001\ntitle: 孤岛\n\n有<clue itemid=10001>线索</clue>。\n",
     "4:2: error: the clue 10001 hides in article 2001, which never unlocks"},
    {"ClueTagBadAttribute", "x.txt",
     "=== sheet N:2:main\nstart: character\nopens: 2001\n\nN: 嗯\n\n"
     "=== article 2001\ntitle: 二\n\n看<clue id=1>这里</clue>\n",
     "10:2: error: a clue tag has one attribute, itemid or termid, not 'id=1'"},
    {"ClueTagNotClosed", "x.txt",
     "=== sheet N:2:main\nstart: character\nopens: 2001\n\nN: 嗯\n\n"
     "=== article 2001\ntitle: 二\n\n看<clue itemid=10001>这里\n",
     "10:2: error: this '<clue …>' has no '</clue>'"},
    {"CycleOfConditions", "x.txt",
     "=== sheet N:2:main\nstart: character\nafter-sheet: N:3:main\n\nN: 二\n\n"
     "=== sheet N:3:main\nstart: character\nafter-sheet: N:2:main\n\nN: 三\n",
     "1:1: error: conditions form a cycle, so none of them can happen: sheet N:2:main (131329) "
     "needs sheet N:3:main (196865), needs sheet N:2:main (131329)"},
    {"UnexpectedIndentation", "x.txt", "=== sheet N:2:main\nstart: character\n\nN: 一\n  N: 二\n",
     "5:3: error: unexpected indentation: expected column 1, as the line before; only the "
     "lines that follow a reply ('>') are indented under it"},
    {"StrayLineUnderBranches", "x.txt",
     "=== sheet N:2:main\nstart: character\n\nN: 证据？\n"
     "> 这个 | evidence 20001 | answer 20001\n  right:\n    N: 对\n  N: 多余\n  wrong:\n"
     "    N: 错\n",
     "8:3: error: under a reply with 'right:' and 'wrong:', every line belongs to one of the "
     "branches: expected 'right:', 'wrong:' or 'wrong ITEM:' at column 3, or a line indented "
     "deeper under one of them"},
    // A reaction of its own to a wrong card: the card must be one the reply accepts, not its
    // answer, given once, and the cards left without one need 'wrong:'.
    {"WrongCardUnknownItem", "x.txt",
     "=== sheet N:2:main\nstart: character\n\nN: 证据？\n"
     "> 这个 | evidence 10001 20001 | answer 20001\n  right:\n    N: 对\n"
     "  wrong 19999:\n    N: 错\n  wrong:\n    N: 错\n",
     "8:9: error: no item 19999 in the sources"},
    {"WrongCardIsTheAnswer", "x.txt",
     "=== sheet N:2:main\nstart: character\n\nN: 证据？\n"
     "> 这个 | evidence 10001 20001 | answer 20001\n  right:\n    N: 对\n"
     "  wrong 20001:\n    N: 错\n  wrong:\n    N: 错\n",
     "8:3: error: item 20001 is this reply's answer: its branch is 'right:'; 'wrong ITEM:' is "
     "for a wrong card"},
    {"WrongCardNotAmongTheEvidence", "x.txt",
     "=== sheet N:2:main\nstart: character\n\nN: 证据？\n"
     "> 这个 | evidence 20001 | answer 20001\n  right:\n    N: 对\n"
     "  wrong 10001:\n    N: 错\n",
     "8:3: error: item 10001 is not among the evidence this reply accepts, so this reaction can "
     "never be shown"},
    {"WrongCardTwice", "x.txt",
     "=== sheet N:2:main\nstart: character\n\nN: 证据？\n"
     "> 这个 | evidence 10001 20001 | answer 20001\n  right:\n    N: 对\n"
     "  wrong 10001:\n    N: 错\n  wrong 10001:\n    N: 又错\n",
     "10:3: error: 'wrong 10001:' is given twice for one reply"},
    {"WrongCardWithoutAReaction", "x.txt",
     "=== sheet N:2:main\nstart: character\n\nN: 证据？\n"
     "> 这个 | evidence 10001 20001 | answer 20001\n  right:\n    N: 对\n",
     "5:1: error: the wrong card 10001 has no reaction: add 'wrong:' (for every wrong card "
     "without one of its own) or 'wrong ITEM:'"},
    {"UnknownField", "x.txt", "=== item 10002\ntitle: 新\ncolour: red\n",
     "3:1: error: unknown field 'colour' in an item block (known: title, text, folder, in, "
     "unlocked)"},
    {"FieldAfterDialogue", "x.txt", "=== sheet N:2:main\nstart: character\n\nN: 一\ndelay: 5\n",
     "5:1: error: header field 'delay' after the first line of dialogue; fields come first"},
    {"BadHours", "x.txt", "=== sheet N:2:main\nstart: character\nhours: 22-20\n\nN: 一\n",
     "3:8: error: 'hours' is a window of local hours FROM-TO, 0 to 23, as in 'hours: 20-22'"},
    {"WrongCharacterName", "characters.txt", "=== character 1\nname: M\nunlocked: yes\n",
     "2:7: error: character 1 is named 'N' in the game, not 'M'"},
    {"FirstLinesOfferTwoReplies", "x.txt", "=== sheet N:2:chat\nstart: player\n\n> 一\n> 二\n",
     "4:1: error: a sheet begins with one sentence, but its first lines offer 2 replies at "
     "once"},
    {"DanglingGuideStep", "x.txt", "=== guide 21\nnext: 22\ntip: 多余\n",
     "2:7: error: no guide step 22 in the sources"},
    // Unlocked in one branch of an earlier sheet only: the player who answered the other way
    // is asked for a card they cannot have.
    {"EvidenceUnlockedInAnotherBranch", "x.txt",
     "=== item 20002\ntitle: 船票\n\n"
     "=== article 2001\ntitle: 二\n\n<clue itemid=20002>船票</clue>\n\n"
     "=== sheet N:2:main\nstart: character\nafter-article: 1001\nopens: 2001\n\n"
     "N: 要看吗？\n> 要 \n  N: 给你 | item 20002\n> 不要\n  N: 好\nN: 读吧。\n\n"
     "=== sheet N:3:main\nstart: character\nafter-article: 2001\n\n"
     "N: 证据？\n> 这个 | evidence 20001 20002 | answer 20002\n  right:\n    N: 对\n"
     "  wrong:\n    N: 错\n",
     "26:1: error: the reply offers item 20002 as evidence, which the player may not hold yet: "
     "on the way N:1:main → article 1001 → N:2:main → article 2001 → N:3:main, the line of "
     "N:2:main that unlocks it need not have been shown yet"},
    {"EvidenceInAFolderNeverCollected", "x.txt",
     "=== item 10002\ntitle: 苏岚\nfolder: yes\n\n=== item 20002\ntitle: 船票\nin: 10002\n"
     "unlocked: yes\n\n=== article 2001\ntitle: 二\n\n<clue itemid=20002>船票</clue>\n\n"
     "=== sheet N:2:main\nstart: character\nafter-article: 1001\nopens: 2001\n\nN: 读吧。\n\n"
     "=== sheet N:3:main\nstart: character\nafter-article: 2001\n\n"
     "N: 证据？\n> 这个 | evidence 20002 | answer 20002\n  right:\n    N: 对\n"
     "  wrong:\n    N: 错\n",
     "27:1: error: the reply offers item 20002 as evidence, which the player may not hold yet: "
     "on the way N:1:main → article 1001 → N:2:main → article 2001 → N:3:main, no article "
     "hides its folder 10002"},
    // N dies when N:106 ends; her sheet that waits for it can never start.
    {"DeadCharactersSheet", "x.txt",
     "=== sheet N:106:main\nstart: character\nafter-article: 1001\n\nN: 再见。\n\n"
     "=== sheet N:107:main\nstart: character\nafter-sheet: N:106:main\n\nN: 我还在。\n",
     "7:1: error: this sheet can never start: N dies when sheet N:106:main (6947073) ends, and "
     "it starts only after that (N:1:main → article 1001 → N:106:main → N:107:main)"},
    {"CharacterDeadFromTheStart", "characters.txt",
     "=== character 1\nname: N\nunlocked: yes\nalive: no\n",
     "{src}/sheets.txt:1:1: error: this sheet can never start: N is dead from the start "
     "('alive: no')"},
    {"AffinityGateNeverOpens", "x.txt",
     "=== sheet N:6:main\nstart: character\nafter-sheet: N:1:main\naffinity: 2\n\nN: 谢谢。\n\n"
     "=== sheet N:7:main\nstart: player\n\n> 在吗？\nN: 在。 | affinity 1\n",
     "1:1: error: no way of play raises N's affinity to 2, which this sheet waits for: the "
     "most the other sheets give is 1"},
    {"EndOutOfReach", "x.txt",
     "=== sheet N:9:main\nstart: character\nafter-sheet: N:8:main\nends-story: yes\n\nN: 完\n\n"
     "=== sheet N:8:main\nstart: character\nafter-article: 2001\n\nN: 快了\n\n"
     "=== article 2001\ntitle: 孤岛\n\n没有人来。\n",
     "1:1: error: the story cannot reach its end: no path of play reaches this sheet "
     "('ends-story')"},
    {"ClosingClueTagWithoutOpening", "x.txt",
     "=== sheet N:2:main\nstart: character\nopens: 2001\n\nN: 嗯\n\n"
     "=== article 2001\ntitle: 二\n\n看这里</clue>\n",
     "10:4: error: '</clue>' without an opening '<clue …>'"},
    {"ClueWrapsNoText", "x.txt",
     "=== sheet N:2:main\nstart: character\nopens: 2001\n\nN: 嗯\n\n"
     "=== article 2001\ntitle: 二\n\n雾港<clue termid=30002></clue>\n",
     "10:3: error: the clue tag wraps no text"},
    {"MoreEvidenceThanCards", "x.txt",
     "=== sheet N:2:main\nstart: character\n\nN: 哪个？\n"
     "> 这个 | evidence 10001 20001 10001 20001 10001 20001 | answer 20001\n"
     "  right:\n    N: 对\n  wrong:\n    N: 错\n",
     "5:8: error: 6 pieces of evidence for one reply; the chat window's item panel holds 5 "
     "cards"},
    {"ClueWrapsOnlySpaces", "x.txt",
     "=== sheet N:2:main\nstart: character\nopens: 2001\n\nN: 嗯\n\n"
     "=== article 2001\ntitle: 二\n\n<clue termid=30002>  </clue>\n",
     "10:1: error: the clue tag wraps no text"},
    {"PictureLeavesTheRoot", "x.txt",
     "=== sheet N:2:main\nstart: character\n\nN: 看 | picture ../../../etc/passwd\n",
     "4:8: error: '../../../etc/passwd' would leave the resource root: name a file inside it "
     "(no '..', no leading '/', no '\\' or ':')"},
    {"VoiceFromAnAbsolutePath", "x.txt",
     "=== sheet N:2:main\nstart: character\n\nN: 听 | voice /tmp/x.ogg\n",
     "4:8: error: '/tmp/x.ogg' would leave the resource root: name a file inside it (no '..', "
     "no leading '/', no '\\' or ':')"},
    {"MusicLeavesTheRoot", "chapters.txt", "=== chapter 1001\nmusic: sound/../../x\n",
     "2:8: error: 'sound/../../x' would leave the resource root: name a file inside it (no "
     "'..', no leading '/', no '\\' or ':')"},
    {"NulInText", "x.txt", "=== item 10002\ntitle: 坏\0字\n"s,
     "2:9: error: control character U+0000; remove it (it does not show in an editor)"},
    {"EscapeInArticle", "x.txt", "=== item 10002\ntitle: 好\n\x1b[31m\n",
     "3:1: error: control character U+001B; remove it (it does not show in an editor)"},
    {"TabIndentation", "x.txt", "=== sheet N:2:main\nstart: character\n\nN: 一\n> 二\n\tN: 三\n",
     "6:1: error: a tab; indent and space with spaces (a tab's width depends on the editor)"},
};

// GoogleTest finds this function by the type of its argument, so it must stay in the namespace of
// BrokenCase. Without it a failing case would be shown as the raw bytes of the struct instead of
// its name.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

// What a case gets from the base story matters as much as its own text. Only N and 苏岚 are unlocked
// at the start, and 周可可 is let in by the tuning block, so a sheet of 韩若溪 is never reached.
// N:1:main opens article 1001, so a sheet that waits for 1001 can run, while article 2001 has to
// be opened by the case itself. A change to the fixture can therefore make a case report something
// else.
class BrokenSources : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenSources, ReportsTheErrorWithItsPlace) {
    const BrokenCase& c = GetParam();
    StoryFixture story;
    story.Set(c.file, c.text);
    const auto lines = CheckLines(story);
    // "{src}/other.txt:…": the error is reported in another file than the broken one.
    const std::string marker = "{src}";
    std::string expected = std::string(c.expected).rfind(marker, 0) == 0
                               ? std::string(c.expected)
                               : story.Shown(c.file) + ":" + c.expected;
    // Only the first marker is replaced, so a text can name the source folder once. In
    // DuplicateSheet this turns `{src}/sheets.txt:1` into the path inside the temporary folder; a
    // text without a marker stays as it is.
    if (auto at = expected.find(marker); at != std::string::npos)
        expected.replace(at, marker.size(), story.Source());
    // Further lines do not fail the case. In EndOutOfReach, for one, nothing opens article 2001,
    // which is an error of its own in ArticleNeverUnlocked, but here only the line about the end
    // of the story is asked for.
    EXPECT_TRUE(HasLine(lines, expected)) << "expected: " << expected << "\ngot:\n"
                                          << ::testing::PrintToString(lines);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BrokenSources, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

// One wrong id, one error: what cannot happen because of it is printed beneath it.
TEST(StoryChecker, GroupsConsequencesUnderTheirCause) {
    StoryFixture story;
    // The chain runs through the whole text: there is no article 1002, so N:2:main cannot start;
    // N:3:main waits for N:2:main; article 2001 is opened only by N:3:main; and the clue to item
    // 20002 hides in that article. Each link is sound apart from the one before it, so a single
    // wrong id explains them all.
    story.Set("x.txt",
              "=== sheet N:2:main\nstart: character\nafter-article: 1002\n\nN: 二\n\n"
              "=== sheet N:3:main\nstart: character\nafter-sheet: N:2:main\nopens: 2001\n\n"
              "N: 三\n\n"
              "=== item 20002\ntitle: 船票\nunlocked: yes\n\n"
              "=== article 2001\ntitle: 二\n\n<clue itemid=20002>船票</clue>\n");
    // Calls Load directly instead of CheckLines because the error count is needed as well as the
    // lines.
    Diagnostics diag;
    ContentTool::Load(story.Write(), diag);
    const std::string f = story.Shown("x.txt");
    // The whole output is compared because HasLine strips the indentation, which is the very thing
    // under test: two more spaces for each step away from the cause, with the lines in the order
    // of the chain.
    EXPECT_EQ(diag.Lines(),
              (std::vector<std::string>{
                  f + ":3:16: error: no article 1002 in the sources; did you mean 1001?",
                  "  " + f +
                      ":1:1: error: no path of play reaches this sheet: article 1002 never "
                      "unlocks",
                  "    " + f +
                      ":7:1: error: no path of play reaches this sheet: sheet N:2:main "
                      "(131329) never runs",
                  "      " + f +
                      ":18:1: error: no path of play unlocks this article: what opens "
                      "it never happens: sheet N:3:main (196865)",
                  "        " + f +
                      ":21:1: error: the clue 20002 hides in article 2001, which "
                      "never unlocks"}));
    // All five lines read `error`, yet the count is one: what is printed beneath a cause is not
    // counted again.
    EXPECT_EQ(diag.ErrorCount(), 1);
}

// Missing ids that the rules and the screens rely on, and all errors in one run.
TEST(StoryChecker, ReportsMissingFixedIdsAllAtOnce) {
    StoryFixture story;
    // Replacing the file takes 10001 and 20001 away together, though the base sheets and the first
    // article still name 20001. The loop at the end therefore looks for its own reasons and lets
    // other lines pass.
    story.Set("items.txt", "=== item 10002\ntitle: 别的\nunlocked: yes\n");
    story.Set("terms.txt", "=== term 30001\ntext: 雾港\nunlocked: yes\n");
    std::string guide;
    // Stops one short of the 20 steps that the screens request, so that exactly step 20 is
    // missing.
    for (int id = 1; id <= 19; ++id)
        guide += "=== guide " + std::to_string(id) + "\ntip: 提示\n\n";
    story.Set("guide.txt", guide);
    // Has to come before the sources are first written: Write does not delete files that are
    // already on disk, so a later removal would have no effect on the check.
    story.Remove("tuning.txt");
    const auto lines = CheckLines(story);
    // One run has to give all five reasons, so a check that stopped at the first missing id would
    // fail here.
    for (const char* reason :
         {"error: item 10001 is missing: the screens rely on it",
          "error: item 20001 is missing: the screens rely on it",
          "error: term 30002 is missing: the first article's tutorial scrolls to it",
          "error: guide step 20 is missing: the screens request steps 1 to 20",
          "error: the tuning block is missing"}) {
        // Searches inside the line because HasLine would need the complete text with its place,
        // and the place given for something missing is left open here.
        const bool found = std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(reason) != std::string::npos;
        });
        EXPECT_TRUE(found) << reason << "\n" << ::testing::PrintToString(lines);
    }
}

// The right evidence must be something the player can hold while the question is asked.
TEST(StoryChecker, RefusesEvidenceThatComesOnlyAfterTheQuestion) {
    StoryFixture story;
    story.Set("x.txt",
              "=== item 20002\ntitle: 后来的线索\n\n"
              "=== article 2001\ntitle: 二\n\n<clue itemid=20002>后来</clue>\n\n"
              "=== sheet N:2:main\nstart: character\nafter-article: 1001\nopens: 2001\n\n"
              "N: 证据？\n> 这个 | evidence 20001 20002 | answer 20002\n  right:\n    N: 对\n"
              "  wrong:\n    N: 错\n"
              "> 那个 | evidence 20001 | answer 20001\n  right:\n    N: 对\n  wrong:\n    N: "
              "错\n\n"
              "=== sheet N:3:main\nstart: character\nafter-sheet: N:2:main\n\nN: 给你 | item "
              "20002\n");
    const auto lines = CheckLines(story);
    const std::string file = story.Shown("x.txt");
    // The way given in the message follows the conditions that lead to the question: N:1:main
    // opens article 1001, and N:2:main waits for that article. N:3:main is not on it, which is why
    // its line cannot be counted on.
    EXPECT_TRUE(HasLine(lines, file + ":15:1: error: the reply offers item 20002 as evidence, "
                                      "which the player may not hold yet: on the way N:1:main → "
                                      "article 1001 → N:2:main, the line of N:3:main that "
                                      "unlocks it need not have been shown yet"))
        << ::testing::PrintToString(lines);
    // 20001 is collected from the first article, before the question: no warning for it.
    for (const auto& line : lines)
        EXPECT_EQ(line.find("the answer 20001"), std::string::npos) << line;
}

TEST(StoryChecker, WarnsWhenTheResurrectionMayComeBeforeTheDeath) {
    StoryFixture story;
    // The tuning block of the base story names 卫然:90:main as ResurrectionDsId, and the warning
    // takes N:81:main as the sheet in which 卫然 dies. Here both wait for article 1001 but not for
    // each other, so either may run first.
    story.Set("x.txt",
              "=== sheet 卫然:90:main\nstart: character\nafter-article: 1001\n\n卫然: 我没回来\n\n"
              "=== sheet N:81:main\nstart: character\nafter-article: 1001\n\nN: 卫然死了。\n");
    const auto lines = CheckLines(story);
    EXPECT_TRUE(HasLine(lines, story.Shown("x.txt") +
                                   ":1:1: warning: the resurrection sheet may start before 卫然 "
                                   "dies: make it wait for sheet N:81:main (5308673) (N:1:main → "
                                   "article 1001 → 卫然:90:main)"))
        << ::testing::PrintToString(lines);
    // Set replaces the earlier x.txt, and the next Write overwrites it on disk. Only the condition
    // of 卫然:90:main differs: it now waits for N:81:main, which leaves one possible order, article
    // 1001, then N:81:main, then 卫然:90:main.
    story.Set(
        "x.txt",
        "=== sheet 卫然:90:main\nstart: character\nafter-sheet: N:81:main\n\n卫然: 我没回来\n\n"
        "=== sheet N:81:main\nstart: character\nafter-article: 1001\n\nN: 卫然死了。\n");
    // Any line that mentions the resurrection fails the test, so the warning cannot slip through
    // by being reported at another place.
    for (const auto& line : CheckLines(story))
        EXPECT_EQ(line.find("resurrection"), std::string::npos) << line;
}

TEST(StoryChecker, WarnsAboutLikelyMistakes) {
    StoryFixture story;
    story.Set("x.txt",
              "=== sheet N:2:main\nstart: character\ntimeout: 3\n\n"
              "N: 这一句很长很长很长很长很长很长很长很长很长很长很长很长很长很长\n"
              "> 随便 \n"
              "  right:\n    N: 对\n  wrong:\n    N: 错\n\n"
              "=== sheet N:3:chat\nstart: player\naffinity: 2\nopens: 1001\n\n> 嗨\n\n"
              "=== sheet 莫白:2:main\nstart: character\n\n莫白: 在\n\n"
              "=== sheet N:4:main\nstart: character\nhours: 20-22\ndelay: 30\n\nN: 晚上好\n\n"
              "=== sheet N:8:main\nstart: character\nafter-article: 1001\n\nN: 证据？\n"
              "> 这个 | evidence 10001 20001 | answer 20001\n  right:\n    N: 对\n"
              "  wrong 10001:\n    N: 错\n  wrong:\n    N: 多余\n");
    const auto lines = CheckLines(story);
    const std::string file = story.Shown("x.txt");
    // The reply accepts 10001 and 20001, and 20001 is the answer. That leaves 10001 as the one
    // wrong card, and `wrong 10001:` takes it, so nothing is left for the general branch. If the
    // evidence held a third card without a branch of its own, `wrong:` would be needed, as
    // WrongCardWithoutAReaction shows.
    EXPECT_TRUE(HasLine(lines, file + ":41:3: warning: 'wrong:' is never shown: every wrong card "
                                      "this reply accepts has a reaction of its own"))
        << ::testing::PrintToString(lines);
    EXPECT_TRUE(HasLine(lines, file + ":1:1: warning: the time-out (3 s) is shorter than the "
                                      "sheet's shortest typing time (4 s)"))
        << ::testing::PrintToString(lines);
    EXPECT_TRUE(HasLine(lines, file + ":6:1: warning: 'right:' and 'wrong:' need evidence: this "
                                      "reply asks for none, so it always counts as right and "
                                      "'wrong:' is never shown (add 'evidence' and 'answer', or "
                                      "drop the branches)"))
        << ::testing::PrintToString(lines);
    // On a sheet that the character starts, the same field is a condition that can block the
    // sheet, as in AffinityGateNeverOpens. With `start: player` it has no effect, so this is a
    // warning and not an error.
    EXPECT_TRUE(HasLine(lines, file + ":14:1: warning: 'affinity' has no effect on a "
                                      "player-started sheet"))
        << ::testing::PrintToString(lines);
    // N:1:main comes from the base story and not from x.txt. Its header opens article 1001 first,
    // which makes the `opens: 1001` of N:3:chat the second; column 8 is where the id starts after
    // `opens: `.
    EXPECT_TRUE(HasLine(lines, file + ":15:8: warning: article 1001 is opened by sheet "
                                      "N:1:main (65793) already; the second unlock is refused"))
        << ::testing::PrintToString(lines);
    // 133633 is 莫白:2:main: 2 * 65536 + 10 * 256 + 1, as 莫白 is character 10 in the base story.
    EXPECT_TRUE(HasLine(lines, file + ":19:1: warning: 133633 is the first shake sheet: give it "
                                      "'mark: shake'"))
        << ::testing::PrintToString(lines);
    // It takes both fields to cause this warning, so it is placed at the sheet's first line and
    // not at `hours` or `delay`.
    EXPECT_TRUE(HasLine(lines, file + ":24:1: warning: 'delay' has no effect when 'hours' is "
                                      "given: the sheet is scheduled at a random time in its "
                                      "hours"))
        << ::testing::PrintToString(lines);
}

}  // namespace
}  // namespace fog::content
