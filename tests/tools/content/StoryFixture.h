/*
 * Gives the content tests a story on disk and a way to run the tool inside the test process. A
 * fixture keeps the sources in memory as a map from file name to text, filled with the base story
 * at the start. Set and Remove change just that map, and Write brings it to the temporary folder,
 * so a change has no effect on the tool until the next Write. The folder lives only as long as the
 * fixture, and paths taken from it lead nowhere afterwards.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "ContentTool.h"

namespace fog::content::testing {

// One run of fogtalk-content: its exit code and what it printed.
struct ToolResult {
    int code = 0;
    std::string out, err;
};

// Calls the tool's entry point with string streams in place of the console, so the exit code and
// both outputs can be compared without starting a process.
inline ToolResult Tool(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    ToolResult r;
    r.code = ContentTool::Run(args, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

// A story source folder in a fresh temporary directory: a small valid story that each test
// breaks in one place.
class StoryFixture {
public:
    StoryFixture() {
        // The process id keeps apart test programs that run at the same time, and the counter
        // keeps apart the fixtures within one process.
        static int counter = 0;
        m_root = std::filesystem::temp_directory_path() /
                 ("fogtalk-content-test-" + std::to_string(::getpid()) + "-" +
                  std::to_string(counter++));
        // Process ids are used again, so a folder left by a run that broke off is cleared first;
        // old sources in it would be read along with the new ones.
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root / "src");
        m_files = BaseStory();
    }
    ~StoryFixture() { std::filesystem::remove_all(m_root); }
    // Two copies would share one folder, and the first to be destroyed would delete it under the
    // other.
    StoryFixture(const StoryFixture&) = delete;
    StoryFixture& operator=(const StoryFixture&) = delete;

    // Replaces (or adds) one source file, by its path under the source folder.
    void Set(const std::string& name, const std::string& text) { m_files[name] = text; }
    void Remove(const std::string& name) { m_files.erase(name); }

    // Writes the sources; returns the source folder.
    std::string Write() const {
        for (const auto& [name, text] : m_files) {
            const auto path = m_root / "src" / name;
            std::filesystem::create_directories(path.parent_path());
            // Binary mode and the std::string keep every byte, zero bytes included. The stream is
            // a temporary, so the file is closed at the end of this statement.
            std::ofstream(path, std::ios::binary) << text;
        }
        return Source();
    }
    std::string Source() const { return (m_root / "src").string(); }
    std::string Root() const { return m_root.string(); }
    // What a message calls a source file.
    std::string Shown(const std::string& name) const { return Source() + "/" + name; }

    static std::map<std::string, std::string> BaseStory() {
        std::map<std::string, std::string> files;
        std::string characters;
        const char* names[] = {"N",      "苏岚", "周可可", "韩若溪", "卫然",
                               "赵德明", "顾远", "严立刚", "邵小川", "莫白"};
        for (int id = 1; id <= 10; ++id) {
            characters += "=== character " + std::to_string(id) + "\nname: " + names[id - 1] +
                          "\n" + (id <= 2 ? "unlocked: yes\n" : "") + "\n";
        }
        files["characters.txt"] = characters;
        std::string guide;
        for (int id = 1; id <= 20; ++id)
            guide += "=== guide " + std::to_string(id) + "\npoint: 0 0\npanel: 0 100\ntip: 提示" +
                     std::to_string(id) + "\n\n";
        files["guide.txt"] = guide;
        // ResurrectionDsId names a sheet that the base story does not have and marks it
        // `(planned)`; the story must still pass without a message. The unlock list is what lets
        // 周可可 in, since only characters 1 and 2 are unlocked from the start.
        files["tuning.txt"] =
            "=== tuning\n"
            "WaitSecondsWhenAIDsTriggerIsBlocked: 20\n"
            "SentenceDelayPerWord: 0.1\n"
            "SentenceDelayMin: 1\n"
            "ShowReplyAnswerDelay: 0.5\n"
            "PopdownReplyTableDelay: 1\n"
            "SmallThinkCD: 30\n"
            "BigThinkCD: 180\n"
            "ScanLines: 3\n"
            "TipThinkCD: 300\n"
            "ResurrectionDsId: 卫然:90:main (planned)\n"
            "CharacterUnlockDsList: 周可可:1:main\n";
        files["items.txt"] =
            "=== item 10001\ntitle: 叶秋云\nfolder: yes\nunlocked: yes\n\n"
            "=== item 20001\ntitle: 截图\nin: 10001\n\n"
            // The events book needs a folder of its own, or the checker warns it stays empty.
            "=== item 20099\ntitle: 事件\nfolder: yes\nunlocked: yes\n";
        files["terms.txt"] = "=== term 30002\ntext: 雾港七号\nunlocked: yes\n";
        files["articles.txt"] =
            "=== article 1001\ntitle: 第一篇\n\n"
            "<clue itemid=10001>叶秋云</clue>在<clue termid=30002>雾港七号</clue>上。\n"
            "<clue itemid=\"20001\">截图</clue><clue itemid=20099>事件</clue>\n\n"
            "=== article 4012\ntitle: 预告\n\n夜航。\n";
        files["sheets.txt"] =
            "=== sheet N:1:main\nstart: character\nopens: 1001\n\n"
            "N: 你好。 | item 20001\n"
            "> 你是谁？\n"
            "  N: 叫我N。\n"
            "> 打错了。\n"
            "N: 读完它。\n\n"
            "=== sheet 周可可:1:main\nstart: character\nafter-article: 1001\n\n"
            "周可可: 哈喽！\n\n"
            "=== sheet N:5:branch\nstart: item 20001\nafter-article: 1001\n\n"
            "> 你看这张截图。\nN: 嗯。\n";
        return files;
    }

private:
    std::filesystem::path m_root;
    std::map<std::string, std::string> m_files;
};

}  // namespace fog::content::testing
