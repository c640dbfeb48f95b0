/*
 * Turns text lines into player actions on a running game and prints what comes of them. Run reads
 * lines from a stream and hands each one to Execute, which looks up the first word in a table and
 * calls the handler with the remaining words. A handler checks its arguments, then whether the
 * action is allowed in the present state, and only then calls the state managers or the chat
 * window. Handlers share the view (tab, open article, think table), so scan and collect work only
 * after read has opened an article. A handler's false result counts as a failure in Run, which
 * stops there unless told to keep going.
 */
#include "CliCommands.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <iostream>
#include <set>
#include <sstream>

#include <fmt/format.h>

#include "CliText.h"
#include "content/ContentText.h"
#include "content/SheetName.h"
#include "core/CommonDefine.h"
#include "core/EventNames.h"
#include "platform/base/Messenger.h"
#include "platform/base/WallClock.h"
#include "rules/CharacterStateManager.h"
#include "rules/ChatStateManager.h"
#include "rules/GameEventManager.h"
#include "rules/GameplayManager.h"
#include "rules/ItemStateManager.h"
#include "rules/PlayerStateManager.h"
#include "rules/StoryStateManager.h"
#include "state/SaveFiles.h"

namespace fog {

namespace {

// The longest single wait: a month of simulated time.
constexpr double MAX_WAIT_SECONDS = 31.0 * 86400.0;

// A value outside the four named states leaves the switch and prints as "?".
const char* ToString(ItemDsState state) {
    switch (state) {
        case ItemDsState::NONE:
            return "NONE";
        case ItemDsState::WAIT:
            return "WAIT";
        case ItemDsState::CAN_TRIGGER:
            return "CAN_TRIGGER";
        case ItemDsState::TRIGGERED:
            return "TRIGGERED";
    }
    return "?";
}

// The separator goes in only once the result holds text, so {"a", "b"} with "," gives "a,b" and an
// empty list gives "", which the callers print as "[]". An empty part at the front adds no
// separator.
std::string Join(const std::vector<std::string>& parts, std::string_view sep) {
    std::string out;
    for (const auto& p : parts) {
        if (!out.empty())
            out += sep;
        out += p;
    }
    return out;
}

// Splits on whitespace, with a run of blanks counting as one break. There is no quoting, so an
// argument can't contain a space. A blank line gives an empty list.
std::vector<std::string> Tokenize(std::string_view line) {
    std::vector<std::string> tokens;
    std::istringstream in{std::string(line)};
    std::string token;
    while (in >> token)
        tokens.push_back(token);
    return tokens;
}

// Succeeds only when the whole text is one finite number: "10s" fails because parsing stops at the
// "s". Infinity and NaN are refused here because from_chars accepts them, and NaN would pass the
// callers' range checks, where every comparison with it is false. The output may already be
// written on failure, so callers must look at the result first.
bool ParseSeconds(const std::string& text, double& out) {
    const char* begin = text.data();
    // from_chars takes a leading minus but not a plus, so the plus of "+3600" is stepped over.
    if (!text.empty() && text.front() == '+')
        ++begin;
    const auto [end, ec] = std::from_chars(begin, text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// A character's name as typed: Latin letters in either case ("n" is N).
bool SameName(std::string_view typed, std::string_view name) {
    // The four-iterator form also compares lengths, so a mere beginning of a name does not match.
    // The casts matter because tolower is undefined for negative values, which the bytes of
    // non-Latin UTF-8 names would be where char is signed.
    return std::equal(typed.begin(), typed.end(), name.begin(), name.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

// A text the player reads (an article, an item's card): its non-blank lines, each marked "  | ".
void PrintText(CliOutput& out, const std::string& text) {
    // A line that holds only a carriage return counts as blank, so text with Windows line ends
    // prints no empty rows. Kept lines keep their indentation, and an empty text prints nothing.
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.find_first_not_of(" \t\r") != std::string::npos)
            out.Line("  | " + line);
    }
}

// Looks through the whole story list by chapter id. Null means the story has no such article, and
// the commands use that as their existence check before asking for a read state. The caller does
// not own the result.
const StoryBasicContent* FindArticle(int chapterId) {
    for (const auto& info : GameplayManager::Instance()->StoryMgr->StoryBasicList()) {
        if (info.chapterid == chapterId)
            return &info;
    }
    return nullptr;
}

// Null means no item has this id. An article's link can carry an id without item data behind it,
// so callers test the pointer before they read isdir, preitemid or the texts.
const ItemData* FindItem(int itemId) {
    for (const auto& item : GameplayManager::Instance()->ItemMgr->GetItemDataList()) {
        if (item.itemid == itemId)
            return &item;
    }
    return nullptr;
}

}  // namespace

// Written by hand and not built from the command table, so a new command needs a line here as well
// as an entry there. The last line must keep its newline, because Help cuts off the final
// character.
const char* const CliCommands::HELP =
    "contacts            unlocked characters in rank order, with marks and latest line\n"
    "open C              open the chat window of character C (id or name)\n"
    "close               close the chat window, the think window or the article\n"
    "reply N             pick offered reply N (or opener N when no conversation runs)\n"
    "present ITEM        present evidence for the offered reply that asks for it\n"
    "start SHEET         start a conversation, by its id or as the sources name it\n"
    "                    (周可可:2:branch); in the think window: its chat button\n"
    "articles            the story's articles with their states\n"
    "read A              open article A in the reader\n"
    "scan CLUE           find an unlocked clue of the open article\n"
    "collect ITEM        collect a found item of the open article\n"
    "finish A            press the finish button of article A\n"
    "notebook            the collected items\n"
    "think ITEM          open the think table of a collected item\n"
    "shake               shake the phone\n"
    "wait SECONDS        let simulated time pass (60 frames a second)\n"
    "clock +SECONDS      move the device clock only (- moves it back)\n"
    "state               the game state as saved (JSON)\n"
    "log on|off          echo the game's log lines\n"
    "quit                save and leave\n";

CliCommands::CliCommands(CliGame& game, CliOutput& out) : m_game(game), m_out(out) {
    // Wraps a member function so the table can hold it as a plain callable. The wrapper captures
    // this, so the table's entries are tied to this very object: a copied or moved CliCommands
    // would still call into the old one.
    const auto bind = [this](bool (CliCommands::*fn)(const Args&)) {
        return [this, fn](const Args& args) { return (this->*fn)(args); };
    };
    m_commands = {
        {"contacts", bind(&CliCommands::Contacts)}, {"open", bind(&CliCommands::Open)},
        {"close", bind(&CliCommands::Close)},       {"reply", bind(&CliCommands::Reply)},
        {"present", bind(&CliCommands::Present)},   {"start", bind(&CliCommands::Start)},
        {"articles", bind(&CliCommands::Articles)}, {"read", bind(&CliCommands::Read)},
        {"scan", bind(&CliCommands::Scan)},         {"collect", bind(&CliCommands::Collect)},
        {"finish", bind(&CliCommands::Finish)},     {"notebook", bind(&CliCommands::Notebook)},
        {"think", bind(&CliCommands::Think)},       {"shake", bind(&CliCommands::Shake)},
        {"wait", bind(&CliCommands::Wait)},         {"clock", bind(&CliCommands::Clock)},
        {"state", bind(&CliCommands::State)},       {"log", bind(&CliCommands::Log)},
        {"quit", bind(&CliCommands::Quit)},         {"help", bind(&CliCommands::Help)},
    };
}

// A blank or comment-only line is a success that does nothing. Names are matched exactly, so
// "Open" is not "open".
bool CliCommands::Execute(std::string_view line) {
    // The cut is made at the first '#' wherever it stands, even inside a word, so no argument can
    // contain one. "open 3 # back to him" runs as "open 3".
    if (const auto hash = line.find('#'); hash != std::string_view::npos) {
        line = line.substr(0, hash);
    }
    const Args tokens = Tokenize(line);
    if (tokens.empty())
        return true;
    const auto it = m_commands.find(tokens.front());
    if (it == m_commands.end()) {
        m_out.Error(fmt::format("unknown command \"{}\" (help lists the commands)", tokens[0]));
        return false;
    }
    // The command's own name is dropped: "read 12" reaches Read as {"12"}, so args[0] is the first
    // real argument.
    const bool ok = it->second(Args(tokens.begin() + 1, tokens.end()));
    m_out.Flush();
    return ok;
}

// Returns the number of failed commands, which is at most 1 unless keepGoing is set. An empty
// prompt means that none is printed.
int CliCommands::Run(std::istream& in, bool echo, bool keepGoing, const std::string& prompt) {
    int failures = 0;
    std::string line;
    int lineNo = 0;
    // Tested before each read, so lines that follow a quit in a script stay unread.
    while (!m_quit) {
        if (!prompt.empty()) {
            // The prompt has no line end, so it is flushed to be visible before getline blocks.
            std::cout << prompt << std::flush;
        }
        if (!std::getline(in, line)) {
            // The end of the input leaves the game as quit does.
            Execute("quit");
            break;
        }
        ++lineNo;
        // Execute cuts the comment again by itself. It is cut here as well so that comment-only
        // lines can be skipped and the echo shows just the command: "read 12  # intro" echoes as
        // "> read 12".
        std::string_view command = line;
        if (const auto hash = command.find('#'); hash != std::string_view::npos) {
            command = command.substr(0, hash);
        }
        // Skipping here keeps empty lines out of the echo and spares them the write to disk below.
        if (Tokenize(command).empty())
            continue;
        if (echo)
            m_out.Line("> " +
                       std::string(command.substr(0, command.find_last_not_of(" \t\r") + 1)));
        const bool ok = Execute(line);
        // What a command saved is on disk before the next one is read, as the player of a
        // script (or a test killing it) expects of a finished command.
        SaveFiles::FlushWrites();
        if (!ok) {
            ++failures;
            if (!keepGoing) {
                m_out.Line(fmt::format("stopped at line {}", lineNo));
                break;
            }
        }
    }
    m_out.Flush();
    return failures;
}

// The count must match exactly, so surplus words are refused as well. Handlers call this first in
// their condition, and the short circuit is what keeps args[0] from being read when there is no
// argument.
bool CliCommands::WantArgs(const Args& args, std::size_t count, const char* usage) {
    if (args.size() == count)
        return true;
    m_out.Error(fmt::format("usage: {}", usage));
    return false;
}

// The whole text must be a number that fits an int: "12a", "+3" and "99999999999" are refused.
// Negative numbers and zero pass, and the later lookups must turn them away. The error line is
// printed here, so callers just return false.
bool CliCommands::ParseId(const std::string& text, int& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (ec == std::errc() && end == text.data() + text.size())
        return true;
    m_out.Error(fmt::format("\"{}\" is not a number", text));
    return false;
}

// The id is compared as text, so "3" matches and "03" does not. Success means the id is one of
// CHARACTER_IDS, and callers need no range check of their own.
bool CliCommands::ParseCharacter(const std::string& text, int& out) {
    for (int id : CommonDefine::CHARACTER_IDS) {
        if (text == std::to_string(id) || SameName(text, CommonDefine::CharacterName(id))) {
            out = id;
            return true;
        }
    }
    m_out.Error(fmt::format("no character \"{}\" (an id 1-10 or a name)", text));
    return false;
}

// Switches tabs with the chat window and the think table closed, so at most one of them is open at
// a time. A caller that wants the think table open must set thinkOpen after this call. The article
// id stays in the view, but it counts only while the Story tab is current.
void CliCommands::ShowTab(CliTab tab) {
    CliView& view = m_game.View();
    if (m_game.Chat().IsShown())
        m_game.Chat().Hide();
    view.thinkOpen = false;
    view.tab = tab;
}

// The order matters: ShowTab hides any open chat window, so calling it after Show would close the
// window just opened.
void CliCommands::ShowChatWindow(int characterId) {
    ShowTab(CliTab::Chat);
    m_game.Chat().Show(characterId);
}

// ---- chat ----

bool CliCommands::Contacts(const Args& args) {
    if (!WantArgs(args, 0, "contacts"))
        return false;
    auto& gm = m_game.Gm();
    std::vector<std::pair<int, int>> rows;  // character id, rank priority
    for (int id : CommonDefine::CHARACTER_IDS) {
        if (gm.CharacterMgr->IsCharacterUnlocked(id)) {
            rows.emplace_back(id, gm.ChatMgr->GetContactRankPriority(id));
        }
    }
    // Higher priority comes first. The stable sort keeps characters of equal priority in
    // CHARACTER_IDS order, so the same state always lists the same way.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    // The result is not used. The call comes before the rows read IsCanShake, in the same order as
    // in Shake.
    gm.EventMgr->GetHaveAIShakeDs();
    if (rows.empty())
        m_out.Line("(no contacts)");
    for (const auto& [id, priority] : rows) {
        const std::string latest = gm.ChatMgr->GetLatestMsgText(id);
        bool newMsg = gm.ChatMgr->GotNewMsg(id);
        bool canTalk = false;
        // Unread takes precedence, so a row never shows both "unread" and "can-chat". Only when
        // neither flag is set does the list of conversations open to the player decide about
        // "can-chat".
        if (newMsg || gm.ChatMgr->GotCanChat(id)) {
            canTalk = !newMsg;
        } else {
            std::vector<int> available;
            gm.EventMgr->GetAvailablePlayerDsList(id, available);
            canTalk = !available.empty();
        }
        bool waiting = gm.EventMgr->GetHaveAIWaitDs(id);
        // The revived character is never marked dead, even while IsCharacterAlive still says no.
        const bool revived = gm.CharacterMgr->ResurrectionCharacterId() == id;
        const bool dead = !gm.CharacterMgr->IsCharacterAlive(id) && !revived;
        // A dead character's row drops the three conversation marks, whatever the managers report
        // for it.
        if (dead)
            newMsg = canTalk = waiting = false;
        std::vector<std::string> marks;
        if (newMsg)
            marks.emplace_back("unread");
        if (canTalk)
            marks.emplace_back("can-chat");
        if (waiting)
            marks.emplace_back("waiting");
        if (id == GameEventManager::SHAKE_CHARACTER_ID && gm.EventMgr->IsCanShake) {
            marks.emplace_back("shake");
        }
        if (dead)
            marks.emplace_back("dead");
        if (revived)
            marks.emplace_back("revived");
        std::string row = fmt::format("{} [{}]", CliText::Character(id), Join(marks, ","));
        if (!latest.empty())
            row += " " + latest;
        m_out.Line(row);
    }
    return true;
}

bool CliCommands::Open(const Args& args) {
    int id = 0;
    if (!WantArgs(args, 1, "open C") || !ParseCharacter(args[0], id))
        return false;
    // Tested before anything on screen changes, so a refused open leaves the current window, table
    // or article as it was.
    if (!m_game.Gm().CharacterMgr->IsCharacterUnlocked(id)) {
        m_out.Error(fmt::format("{} is not among the contacts yet", CliText::Character(id)));
        return false;
    }
    ShowChatWindow(id);
    return true;
}

// Closes only what the current tab shows. Closing an article clears just the view, not its read
// state, but scan and collect then need another read first.
bool CliCommands::Close(const Args& args) {
    if (!WantArgs(args, 0, "close"))
        return false;
    CliView& view = m_game.View();
    if (view.tab == CliTab::Chat && m_game.Chat().IsShown()) {
        // The line is printed before Hide so the character is read while the window is still open.
        m_out.Line("closed chat " + CliText::Character(m_game.Chat().CurCharacterId()));
        m_game.Chat().Hide();
    } else if (view.tab == CliTab::Notebook && view.thinkOpen) {
        m_out.Line(fmt::format("closed think {}", view.thinkItemId));
        view.thinkOpen = false;
    } else if (view.tab == CliTab::Story && view.articleId != 0) {
        m_out.Line(fmt::format("closed article {}", view.articleId));
        view.articleId = 0;
    } else {
        m_out.Error("nothing is open");
        return false;
    }
    return true;
}

bool CliCommands::Reply(const Args& args) {
    int n = 0;
    if (!WantArgs(args, 1, "reply N") || !ParseId(args[0], n))
        return false;
    // The number goes on unchecked, zero and negatives included, since only the chat window knows
    // what is on offer.
    return m_game.Chat().Reply(n);
}

bool CliCommands::Present(const Args& args) {
    int item = 0;
    if (!WantArgs(args, 1, "present ITEM") || !ParseId(args[0], item))
        return false;
    return m_game.Chat().Present(item);
}

// Refusals come in order: a name that can't be parsed, a sheet the story lacks, a think table
// entry that is not ready, and last the game rules themselves. Nothing in the view changes until
// the sheet has started.
bool CliCommands::Start(const Args& args) {
    if (!WantArgs(args, 1, "start SHEET"))
        return false;
    std::string reason;
    const auto sheet = SheetName::Parse(args[0], reason);
    if (!sheet) {
        m_out.Error(reason);
        return false;
    }
    const int dsid = *sheet;
    auto& gm = m_game.Gm();
    // The rules would start a sheet the story does not have, and leave it running empty.
    if (!gm.GameDataMgr.GetDsBaseInfo(dsid)) {
        m_out.Error(fmt::format("no conversation {} in the story", dsid));
        return false;
    }
    CliView& view = m_game.View();
    // True only while the think table is open and lists this very sheet. The id list outlives a
    // closed table, which is why thinkOpen is tested too. A sheet started in any other way skips
    // the CAN_TRIGGER test and is judged by TryToStartOneDs alone.
    const bool fromThinkTable =
        view.tab == CliTab::Notebook && view.thinkOpen &&
        std::find(view.thinkDsIds.begin(), view.thinkDsIds.end(), dsid) != view.thinkDsIds.end();
    // The think table offers only the heads of conversations that can start now.
    if (fromThinkTable && gm.GetItemDsState(dsid) != ItemDsState::CAN_TRIGGER) {
        m_out.Error(
            fmt::format("conversation {} did not start: the think table offers no head "
                        "for it ({})",
                        dsid, ToString(gm.GetItemDsState(dsid))));
        return false;
    }
    if (!gm.TryToStartOneDs(dsid, true)) {
        m_out.Error(fmt::format("conversation {} did not start (log on tells why)", dsid));
        return false;
    }
    m_out.Line(fmt::format("started [{}] {}", dsid,
                           CliText::Character(DialogSheetData::GetCharacterIDFrom(dsid))));
    // The think table's chat button goes on to the conversation and closes the table. A chat
    // window already open on the character loads the new conversation, as on opening.
    const int characterId = DialogSheetData::GetCharacterIDFrom(dsid);
    if (fromThinkTable || m_game.Chat().IsChatingWith(characterId))
        ShowChatWindow(characterId);
    return true;
}

// ---- story ----

const std::vector<ClueLink>& CliCommands::Links(int chapterId) {
    // Each article is loaded and parsed once, and later calls return the stored list. An article
    // that can't be found or loaded is stored too, with no links and empty texts, so it is not
    // tried again.
    auto it = m_links.find(chapterId);
    if (it != m_links.end())
        return it->second;
    std::vector<ClueLink> links;
    std::string title;
    std::string text;
    if (const StoryBasicContent* info = FindArticle(chapterId)) {
        if (auto story = ContentText::Load<StoryData>(StoryData::ContentPathOf(info->path))) {
            links = ArticleClueParser::Parse(story->text);
            title = story->title;
            text = ArticleClueParser::PlainText(story->text);
        }
    }
    // Title and text are stored in the same step as the links, so they may be read only after
    // Links has run for the chapter.
    m_titles[chapterId] = title;
    m_texts[chapterId] = std::move(text);
    return m_links.emplace(chapterId, std::move(links)).first->second;
}

// Gives the folder items that keep the article from being finished, in order of first appearance
// and without repeats. Locked folders don't count, since scan refuses them and the player could
// never clear them. With folder 5 collected, 6 scanned and 7 locked, the result is {6}.
std::vector<int> CliCommands::BlockingFolders(int chapterId) {
    auto& items = *m_game.Gm().ItemMgr;
    std::vector<int> blocking;
    for (const ClueLink& link : Links(chapterId)) {
        if (link.kind != StoryTagType::ITEM)
            continue;
        const ItemData* data = FindItem(link.id);
        if (!data || !data->isdir)
            continue;
        const ItemAndTermState state = items.GetItemState(link.id);
        if (state != ItemAndTermState::COLLECTED && state != ItemAndTermState::LOCKED &&
            std::find(blocking.begin(), blocking.end(), link.id) == blocking.end()) {
            blocking.push_back(link.id);
        }
    }
    return blocking;
}

bool CliCommands::Articles(const Args& args) {
    if (!WantArgs(args, 0, "articles"))
        return false;
    auto& gm = m_game.Gm();
    auto& story = *gm.StoryMgr;
    // The section list's check before it shows its rows.
    if (FindArticle(StoryStateManager::PREVIEW_ARTICLE) &&
        story.GetArticleReadState(StoryStateManager::PREVIEW_ARTICLE) == ArticleReadState::LOCKED) {
        // Runs before the rows are built, so a state changed here shows in this same listing.
        story.CheckPreviewArticle();
    }
    if (story.StoryBasicList().empty())
        m_out.Line("(no articles)");
    for (const auto& info : story.StoryBasicList()) {
        std::vector<std::string> marks{ToString(story.GetArticleReadState(info.chapterid))};
        if (story.IsArticleNew(info.chapterid))
            marks.emplace_back("new");
        if (const int hidden = gm.GetHideItemCountByChapterId(info.chapterid); hidden > 0) {
            marks.push_back(fmt::format("hidden={}", hidden));
        }
        m_out.Line(fmt::format("{} [{}] {}", info.chapterid, Join(marks, ","), info.title));
    }
    return true;
}

// Drops the player's current hint once the hinted clue is found. It runs after an article is
// opened and after a scan.
void CliCommands::CheckScannedHint() {
    auto& gm = m_game.Gm();
    // Zero or less means no hint is set, and zero is also what clears it below.
    const int hinted = gm.PlayerMgr->ShowHintItemId();
    if (hinted <= 0)
        return;
    // The hinted id may belong to an item or a term, so both are tried, each looked up before its
    // state is asked for.
    const bool scanned =
        (FindItem(hinted) && gm.ItemMgr->GetItemState(hinted) == ItemAndTermState::SCANNED) ||
        (gm.ItemMgr->GetTermData(hinted) &&
         gm.ItemMgr->GetTermState(hinted) == ItemAndTermState::SCANNED);
    if (scanned) {
        gm.PlayerMgr->SetShowHintChapterId(0);
        gm.PlayerMgr->SetShowHintItemId(0);
    }
}

// Opening can change the read state, so Read prints the article only after this call. Finish comes
// through here as well when the article is not on screen.
void CliCommands::LoadArticle(int chapterId) {
    ShowTab(CliTab::Story);
    m_game.View().articleId = chapterId;
    m_game.Gm().StoryMgr->ReadArticle(chapterId);
    CheckScannedHint();
}

void CliCommands::PrintArticle(int chapterId) {
    auto& gm = m_game.Gm();
    // Must come before m_titles and m_texts are read, because this call fills them. Without it the
    // index operator would add empty entries and the article would print with no title or text.
    const auto& links = Links(chapterId);
    m_out.Line(fmt::format("article {} [{}] {}", chapterId,
                           ToString(gm.StoryMgr->GetArticleReadState(chapterId)),
                           m_titles[chapterId]));
    // The text comes first, as the reader shows it: a player reasons from these words.
    PrintText(m_out, m_texts[chapterId]);
    // A clue linked several times is listed once. The kind is part of the key because an item and
    // a term may share an id, and each then needs its own row.
    std::set<std::pair<int, int>> shown;
    for (const ClueLink& link : links) {
        if (!shown.insert({static_cast<int>(link.kind), link.id}).second)
            continue;
        if (link.kind == StoryTagType::ITEM) {
            const ItemData* data = FindItem(link.id);
            m_out.Line(fmt::format("  item {} {} [{}{}]", link.id, link.text,
                                   ToString(gm.ItemMgr->GetItemState(link.id)),
                                   data && data->isdir ? ",folder" : ""));
        } else if (link.kind == StoryTagType::TERM) {
            m_out.Line(fmt::format("  term {} {} [{}]", link.id, link.text,
                                   ToString(gm.ItemMgr->GetTermState(link.id))));
        } else {
            m_out.Line(fmt::format("  link {} (no kind)", link.text));
        }
    }
    if (const int hidden = gm.GetHideItemCountByChapterId(chapterId); hidden > 0) {
        m_out.Line(fmt::format("  hidden clues: {}", hidden));
    }
    // Uses the same folder test as Finish, so the ids named here are the ones finish would ask
    // for.
    if (gm.StoryMgr->GetArticleReadState(chapterId) == ArticleReadState::FINISHED) {
        m_out.Line("  finish: done");
    } else if (const auto blocking = BlockingFolders(chapterId); !blocking.empty()) {
        std::vector<std::string> ids;
        for (int id : blocking)
            ids.push_back(std::to_string(id));
        m_out.Line(fmt::format("  finish: collect {} first", Join(ids, ", ")));
    } else {
        m_out.Line("  finish: ready");
    }
}

bool CliCommands::Read(const Args& args) {
    int id = 0;
    if (!WantArgs(args, 1, "read A") || !ParseId(args[0], id))
        return false;
    if (!FindArticle(id)) {
        m_out.Error(fmt::format("no article {} in the story", id));
        return false;
    }
    // Must be checked before LoadArticle, which tells the story manager that the article is being
    // read.
    const ArticleReadState state = m_game.Gm().StoryMgr->GetArticleReadState(id);
    if (state == ArticleReadState::LOCKED || state == ArticleReadState::INVALID) {
        m_out.Error(fmt::format("article {} is {}", id, ToString(state)));
        return false;
    }
    LoadArticle(id);
    PrintArticle(id);
    return true;
}

// Sets the pointer only on success, and it points at the stored list, which the caller does not
// own. Callers put this last in their condition, so a bad argument is reported first and only one
// error line appears.
bool CliCommands::OpenArticleLinks(const std::vector<ClueLink>*& links) {
    const CliView& view = m_game.View();
    if (view.tab != CliTab::Story || view.articleId == 0) {
        m_out.Error("no article is open (read A first)");
        return false;
    }
    links = &Links(view.articleId);
    return true;
}

bool CliCommands::Scan(const Args& args) {
    int id = 0;
    const std::vector<ClueLink>* links = nullptr;
    if (!WantArgs(args, 1, "scan CLUE") || !ParseId(args[0], id) || !OpenArticleLinks(links)) {
        return false;
    }
    auto& items = *m_game.Gm().ItemMgr;
    bool hasItem = false, hasTerm = false;
    // The loop does not stop at the first match, because one id can stand for both an item and a
    // term in the same article.
    for (const ClueLink& link : *links) {
        if (link.id != id)
            continue;
        hasItem = hasItem || link.kind == StoryTagType::ITEM;
        hasTerm = hasTerm || link.kind == StoryTagType::TERM;
    }
    if (!hasItem && !hasTerm) {
        m_out.Error(fmt::format("article {} has no clue {}", m_game.View().articleId, id));
        return false;
    }
    // Only unlocked clues are found; an item also waits for the item it depends on.
    std::vector<std::string> refusals;
    // Item and term are judged separately, and one that can be scanned is enough. If item 12 is
    // already collected and term 12 is unlocked, the term is scanned and the item's refusal is not
    // printed.
    bool scanItem = false, scanTerm = false;
    if (hasItem) {
        const ItemAndTermState state = items.GetItemState(id);
        const ItemData* data = FindItem(id);
        if (state != ItemAndTermState::UNLOCKED) {
            // A preitemid of 0 means the item depends on nothing.
            refusals.push_back(fmt::format("item {} is {}", id, ToString(state)));
        } else if (data && data->preitemid != 0 &&
                   items.GetItemState(data->preitemid) != ItemAndTermState::COLLECTED) {
            refusals.push_back(fmt::format("item {} is found only after item {} is collected", id,
                                           data->preitemid));
        } else {
            scanItem = true;
        }
    }
    if (hasTerm) {
        const ItemAndTermState state = items.GetTermState(id);
        if (state != ItemAndTermState::UNLOCKED) {
            refusals.push_back(fmt::format("term {} is {}", id, ToString(state)));
        } else {
            scanTerm = true;
        }
    }
    if (!scanItem && !scanTerm) {
        m_out.Error(Join(refusals, "; "));
        return false;
    }
    // Printed ahead of the scan, so lines the scan itself causes appear beneath the command that
    // led to them.
    m_out.Line(fmt::format("scan {}", id));
    if (scanItem)
        items.ScanItem(id);
    if (scanTerm)
        items.ScanTerm(id);
    CheckScannedHint();
    return true;
}

bool CliCommands::Collect(const Args& args) {
    int id = 0;
    const std::vector<ClueLink>* links = nullptr;
    if (!WantArgs(args, 1, "collect ITEM") || !ParseId(args[0], id) || !OpenArticleLinks(links)) {
        return false;
    }
    // The kind is compared too, so a term with the same id does not pass for an item. This comes
    // before the state test, so an item from another article is reported as missing here even if
    // it has been found.
    const bool inArticle = std::any_of(links->begin(), links->end(), [id](const ClueLink& l) {
        return l.kind == StoryTagType::ITEM && l.id == id;
    });
    if (!inArticle) {
        m_out.Error(fmt::format("article {} has no item {}", m_game.View().articleId, id));
        return false;
    }
    auto& items = *m_game.Gm().ItemMgr;
    if (const ItemAndTermState state = items.GetItemState(id); state != ItemAndTermState::SCANNED) {
        m_out.Error(
            fmt::format("item {} is {}: only a found item can be collected", id, ToString(state)));
        return false;
    }
    m_out.Line("collect " + CliText::Item(id));
    items.CollectItem(id);
    return true;
}

bool CliCommands::Finish(const Args& args) {
    int id = 0;
    if (!WantArgs(args, 1, "finish A") || !ParseId(args[0], id))
        return false;
    if (!FindArticle(id)) {
        m_out.Error(fmt::format("no article {} in the story", id));
        return false;
    }
    auto& story = *m_game.Gm().StoryMgr;
    const ArticleReadState state = story.GetArticleReadState(id);
    // Only an article being read can be finished: one already finished is refused, and one not yet
    // opened must be read first.
    if (state != ArticleReadState::READING) {
        m_out.Error(fmt::format("article {} is {}", id, ToString(state)));
        return false;
    }
    if (const auto blocking = BlockingFolders(id); !blocking.empty()) {
        std::vector<std::string> ids;
        for (int item : blocking)
            ids.push_back(std::to_string(item));
        m_out.Error(
            fmt::format("只有将当前章节中的全部“明显线索”收集完成后，才能点击阅读完毕。 "
                        "(collect {})",
                        Join(ids, ", ")));
        return false;
    }
    // The finish button sits at the end of the article in the reader.
    const CliView& view = m_game.View();
    // Opens the article only if it is not on screen already, so ReadArticle is not called a second
    // time for the open one.
    if (view.tab != CliTab::Story || view.articleId != id)
        LoadArticle(id);
    m_out.Line("finish " + CliText::Article(id));
    story.FinishArticle(id);
    return true;
}

// ---- notebook ----

bool CliCommands::Notebook(const Args& args) {
    if (!WantArgs(args, 0, "notebook"))
        return false;
    auto& gm = m_game.Gm();
    std::vector<int> collected;
    gm.ItemMgr->GetCollectedItemList(collected);
    if (collected.empty())
        m_out.Line("(nothing collected)");
    for (int id : collected) {
        const ItemData* data = FindItem(id);
        std::vector<std::string> marks;
        if (data && data->isdir)
            marks.emplace_back("folder");
        if (gm.ItemMgr->IsItemUnread(id))
            marks.emplace_back("new");
        if (gm.CanItemTriggerNewDs(id))
            marks.emplace_back("can-think");
        // A collected id without item data still gets a row, with "?" for its title.
        m_out.Line(fmt::format("{} [{}] {}", id, Join(marks, ","), data ? data->title : "?"));
    }
    return true;
}

bool CliCommands::Think(const Args& args) {
    int id = 0;
    if (!WantArgs(args, 1, "think ITEM") || !ParseId(args[0], id))
        return false;
    auto& gm = m_game.Gm();
    const ItemData* data = FindItem(id);
    // The null test comes first and also covers the later uses of data for the card's text and
    // conversations.
    if (!data || gm.ItemMgr->GetItemState(id) != ItemAndTermState::COLLECTED) {
        m_out.Error(fmt::format("item {} is not in the notebook", id));
        return false;
    }
    // Goes before thinkOpen is set, because ShowTab clears that flag.
    ShowTab(CliTab::Notebook);
    // A new card is tapped (read) before its think button shows.
    if (gm.ItemMgr->IsItemUnread(id))
        gm.ItemMgr->ReadItem(id);
    CliView& view = m_game.View();
    view.thinkOpen = true;
    view.thinkItemId = id;
    // Start checks a sheet against this list to tell whether it was picked from the table.
    view.thinkDsIds = data->forworddsids;
    m_out.Line("think " + CliText::Item(id));
    // The tapped card shows the item's description, which often holds the answer.
    PrintText(m_out, data->text);
    if (data->forworddsids.empty())
        m_out.Line("  (no conversations)");
    for (int dsid : data->forworddsids) {
        const ItemDsState state = gm.GetItemDsState(dsid);
        // NONE and WAIT both show as "hidden", and start accepts only the entries marked "can
        // chat" while the table is open.
        const char* head = state == ItemDsState::CAN_TRIGGER ? "can chat"
                           : state == ItemDsState::TRIGGERED ? "started"
                                                             : "hidden";
        m_out.Line(fmt::format("  [{}] {} {} ({})", dsid,
                               CliText::Character(DialogSheetData::GetCharacterIDFrom(dsid)),
                               ToString(state), head));
    }
    return true;
}

bool CliCommands::Shake(const Args& args) {
    if (!WantArgs(args, 0, "shake"))
        return false;
    auto& events = *m_game.Gm().EventMgr;
    // Called before IsCanShake is read, and its own result is ignored.
    events.GetHaveAIShakeDs();
    if (!events.IsCanShake) {
        m_out.Error("no shake conversation waits, so the phone does not listen for a shake");
        return false;
    }
    m_out.Line("shake");
    // The shake is only announced to listeners, so success here means it was sent, not that a
    // conversation began.
    Messenger::Broadcast(EventNames::MSG_SHAKE_EVENT, true);
    return true;
}

// ---- time and state ----

bool CliCommands::Wait(const Args& args) {
    double seconds = 0.0;
    if (!WantArgs(args, 1, "wait SECONDS"))
        return false;
    // Zero is allowed and runs no frames. The upper limit also keeps the frame count small: 31
    // days at 60 frames a second is 160,704,000.
    if (!ParseSeconds(args[0], seconds) || seconds < 0.0 || seconds > MAX_WAIT_SECONDS) {
        m_out.Error(
            fmt::format("wait wants seconds from 0 to {}, not \"{}\"", MAX_WAIT_SECONDS, args[0]));
        return false;
    }
    // Time passes in whole frames, rounded to the nearest: 0.01 s is 0.6 of a frame and runs one,
    // while 0.005 s is 0.3 and runs none.
    const auto frames =
        static_cast<std::int64_t>(std::llround(seconds * CliGame::FRAMES_PER_SECOND));
    // The time shown is worked out from the rounded frame count and not from the typed seconds, so
    // it matches the time that will really pass. It is printed before the frames run, so events
    // during the wait follow it.
    m_out.Line(fmt::format(
        "wait {} s -> {}", args[0],
        WallClock::Now().AddSeconds(static_cast<double>(frames) / CliGame::FRAMES_PER_SECOND)));
    m_game.RunFrames(frames);
    return true;
}

bool CliCommands::Clock(const Args& args) {
    double seconds = 0.0;
    if (!WantArgs(args, 1, "clock +SECONDS"))
        return false;
    // The limit is ten years of 365 days in either direction.
    if (!ParseSeconds(args[0], seconds) || std::fabs(seconds) > 3650.0 * 86400.0) {
        m_out.Error(fmt::format("clock wants seconds like +3600 or -60, not \"{}\"", args[0]));
        return false;
    }
    // No frames are run here, unlike in Wait, so only the clock reading changes.
    m_game.MoveWallClock(seconds);
    m_out.Line(fmt::format("clock {}", WallClock::Now()));
    return true;
}

bool CliCommands::State(const Args& args) {
    if (!WantArgs(args, 0, "state"))
        return false;
    m_out.Line(m_game.Gm().State().ToJson());
    return true;
}

bool CliCommands::Log(const Args& args) {
    if (!WantArgs(args, 1, "log on|off"))
        return false;
    // Only the exact lower-case words are accepted, and anything else leaves the echo setting as
    // it was.
    if (args[0] != "on" && args[0] != "off") {
        m_out.Error("usage: log on|off");
        return false;
    }
    m_game.SetLogEcho(args[0] == "on");
    m_out.Line("log " + args[0]);
    return true;
}

bool CliCommands::Quit(const Args& args) {
    if (!WantArgs(args, 0, "quit"))
        return false;
    // The next session's device clock starts from this stamp (nothing in the rules reads it):
    // a clock moved since the last periodic save stays moved, as a phone's clock does.
    m_game.Gm().PlayerMgr->SaveOfflineTime();
    // Set before the save is tried, so a failed save still ends the session. Run then counts the
    // quit command as failed.
    m_quit = true;
    // Written as the game's own save is; a player told "saved" must find the game again.
    if (!SaveFiles::SavePlyaerData(m_game.Gm().State())) {
        m_out.Error(fmt::format("the game could not be saved to {} (log on tells why)",
                                CommonDefine::SAVE_PATH()));
        return false;
    }
    m_out.Line("saved, bye");
    return true;
}

bool CliCommands::Help(const Args&) {
    // Leaves out the newline that ends HELP, so the list is not followed by an empty line.
    m_out.Line(std::string_view(HELP, std::string_view(HELP).size() - 1));
    return true;
}

}  // namespace fog
