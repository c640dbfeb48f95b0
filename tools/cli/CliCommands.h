#pragma once

#include <functional>
#include <istream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ArticleClueParser.h"
#include "CliGame.h"
#include "CliOutput.h"

namespace fog {

// The text player's commands, one per line. Each prints a short answer; a command that is
// unknown or whose argument is bad prints one "error: ..." line and changes nothing.
class CliCommands {
public:
    CliCommands(CliGame& game, CliOutput& out);

    // Runs one line ('#' starts a comment). False when the command failed.
    bool Execute(std::string_view line);
    bool QuitRequested() const { return m_quit; }

    // Runs lines until the input ends or `quit`; each command is echoed as "> command" when
    // `echo` is set. Stops at the first failure unless `keepGoing`. The number of failed
    // commands is returned. At the end of the input the game saves as `quit` does.
    int Run(std::istream& in, bool echo, bool keepGoing, const std::string& prompt = {});

    // The command list for `help`.
    static const char* const HELP;

private:
    using Args = std::vector<std::string>;

    bool Contacts(const Args& args);
    bool Open(const Args& args);
    bool Close(const Args& args);
    bool Reply(const Args& args);
    bool Present(const Args& args);
    bool Start(const Args& args);
    bool Articles(const Args& args);
    bool Read(const Args& args);
    bool Scan(const Args& args);
    bool Collect(const Args& args);
    bool Finish(const Args& args);
    bool Notebook(const Args& args);
    bool Think(const Args& args);
    bool Shake(const Args& args);
    bool Wait(const Args& args);
    bool Clock(const Args& args);
    bool State(const Args& args);
    bool Log(const Args& args);
    bool Quit(const Args& args);
    bool Help(const Args& args);

    bool WantArgs(const Args& args, std::size_t count, const char* usage);
    bool ParseId(const std::string& text, int& out);
    bool ParseCharacter(const std::string& text, int& out);
    // Leaves whatever window is open and shows the tab.
    void ShowTab(CliTab tab);
    void ShowChatWindow(int characterId);
    void LoadArticle(int chapterId);
    void CheckScannedHint();
    // The open article's links; false (and an error) when no article is open.
    bool OpenArticleLinks(const std::vector<ClueLink>*& links);
    const std::vector<ClueLink>& Links(int chapterId);
    // The folder items of the article that still block its finish button.
    std::vector<int> BlockingFolders(int chapterId);
    void PrintArticle(int chapterId);

    CliGame& m_game;
    CliOutput& m_out;
    bool m_quit = false;
    std::map<std::string, std::function<bool(const Args&)>, std::less<>> m_commands;
    std::map<int, std::vector<ClueLink>> m_links;
    std::map<int, std::string> m_titles;
    std::map<int, std::string> m_texts;  // the bodies as the reader shows them, tags removed
};

}  // namespace fog
