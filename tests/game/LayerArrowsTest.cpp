// The layers' arrows point down only: every #include line of src/ is held to the layer of the
// file it is in. A wrong arrow fails here with the file, the line and the rule it breaks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace fog {
namespace {

namespace fs = std::filesystem;

// Lowest first; a layer may include its own and lower ones. The platform is apart: it knows
// nothing of the game, and its base knows nothing of SDL.
enum class Layer { PlatformBase, Platform, Core, Content, State, Rules, Services, Ui, Game, App };

// Expects a path relative to src/ with forward slashes, such as "rules/GameplayManager.cpp". The
// result is compared by enum order in Breaks, so a new folder needs both a prefix here and its
// right place in the enum.
std::optional<Layer> LayerOf(const std::string& path) {
    // Searching backwards from position 0 can match only at the start, which makes this a
    // starts-with test.
    const auto starts = [&](const char* prefix) { return path.rfind(prefix, 0) == 0; };
    // Must come before "platform/", which is a prefix of these paths too and would claim the base
    // for the wider layer.
    if (starts("platform/base/"))
        return Layer::PlatformBase;
    if (starts("platform/"))
        return Layer::Platform;
    if (starts("core/"))
        return Layer::Core;
    if (starts("content/"))
        return Layer::Content;
    if (starts("state/"))
        return Layer::State;
    if (starts("rules/"))
        return Layer::Rules;
    if (starts("services/"))
        return Layer::Services;
    if (starts("ui/"))
        return Layer::Ui;
    if (starts("game/"))
        return Layer::Game;
    if (starts("app/"))
        return Layer::App;
    // Breaks applies no layer rule to a path without a known folder.
    return std::nullopt;
}

// The screen folder of a ui/ path ("chat", "shell", ...); empty for ui/'s own files.
std::string ScreenFolder(const std::string& path) {
    if (path.rfind("ui/", 0) != 0)
        return {};
    // Looks for the slash after "ui/": in "ui/chat/ChatWindow.cpp" it is at 7, which gives the
    // four characters "chat". "ui/UiComponents.cpp" has none and gives an empty name.
    const auto slash = path.find('/', 3);
    return slash == std::string::npos ? std::string{} : path.substr(3, slash - 3);
}

// Compares whole paths, so another shared interface has to be added here, and the count in Breaks'
// message changed with it.
bool IsInterfaceHeader(const std::string& include) {
    return include == "ui/chat/ChatInterface.h" || include == "ui/story/StoryInterface.h" ||
           include == "ui/collection/CollectionInterface.h" ||
           include == "ui/settings/SettingInterface.h";
}

// Why `file` (relative to src/) may not include `include`; empty when it may.
std::string Breaks(const std::string& file, const std::string& include, bool angled) {
    // The first rule that matches gives the reason, so the order below decides which message is
    // shown.
    const auto from = LayerOf(file);
    if (!from)
        return {};
    // Comes before the test for angle brackets, since SDL headers are usually included that way
    // and would pass there. The prefix also covers names such as SDL_mixer.h.
    const bool sdl = include.rfind("SDL", 0) == 0;
    if (sdl) {
        // Core to Rules is a range over the enum's order; a layer put between them falls under
        // this ban too.
        if (*from == Layer::PlatformBase || (*from >= Layer::Core && *from <= Layer::Rules))
            return "core, content, state, rules and the platform base never see SDL";
        return {};
    }
    // Other bracketed includes are taken for system or library headers.
    if (angled)
        return {};
    const auto to = LayerOf(include);
    if (!to)
        return {};
    // The general upward rule below skips platform targets, so this is the one check that stops
    // the base from including the rest of the platform.
    if (*from == Layer::PlatformBase && *to != Layer::PlatformBase)
        return "the platform base includes only itself";
    // The upward rule would catch this as well; testing it here gives the clearer reason.
    if (*from == Layer::Platform && *to > Layer::Platform)
        return "the platform knows nothing of the game";
    // Such an arrow does point down, but Core to Rules may reach only platform/base/. Services and
    // higher layers may use the whole platform.
    if (*from >= Layer::Core && *to == Layer::Platform)
        if (*from <= Layer::Rules)
            return "core, content, state and rules use only the platform base";
    // Equal layers pass, so files of one layer may include each other.
    if (*to > *from && *to >= Layer::Core)
        return "an arrow pointing up";
    const std::string a = ScreenFolder(file), b = ScreenFolder(include);
    // An empty name on either side lifts the rule: ui/'s own files and game/ may include any
    // screen. The shell may be included by every screen but gets no freedom itself, so ui/shell/
    // including a ui/collection/ view breaks the rule.
    if (!a.empty() && !b.empty() && a != b && b != "shell" && !IsInterfaceHeader(include))
        return "a screen folder reaches into another's internals (only ui/shell and the four "
               "interfaces are shared)";
    return {};
}

struct Violation {
    std::string where;
    std::string why;
};

std::vector<Violation> Scan(const fs::path& src) {
    // Group 1 is the opening bracket or quote and group 2 the path. Blanks around the # are
    // allowed, and an include behind // does not match.
    static const std::regex includeLine(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Violation> out;
    // A missing folder throws here, so a wrong source path fails the test instead of finding
    // nothing.
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
            continue;
        // generic_string gives forward slashes on every platform, as LayerOf's prefixes need.
        const std::string file = fs::relative(entry.path(), src).generic_string();
        std::ifstream in(entry.path());
        std::string line;
        // Counting in the loop header keeps the number right for lines that are skipped.
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (!std::regex_search(line, m, includeLine))
                continue;
            // The match points into `line`, so it has to be used before the next getline.
            const std::string why = Breaks(file, m[2], m[1] == "<");
            if (!why.empty())
                out.push_back({file + ":" + std::to_string(number) + ": " + m[2].str(), why});
        }
    }
    return out;
}

// Checks the rules on made-up pairs, since the scan below would also pass if Breaks let everything
// through.
TEST(LayerArrows, TheRulesCatchEachKindOfWrongArrow) {
    const struct {
        const char* file;
        const char* include;
        bool angled;
        bool breaks;
    } cases[] = {
        {"rules/ChatStateManager.cpp", "ui/chat/ChatInterface.h", false, true},
        {"core/Utils.cpp", "rules/GameplayManager.h", false, true},
        {"state/GameState.cpp", "content/GameDataManager.h", false, false},
        {"rules/GameplayManager.cpp", "SDL.h", true, true},
        {"rules/GameplayManager.cpp", "platform/widgets/Text.h", false, true},
        {"rules/GameplayManager.cpp", "platform/base/Logger.h", false, false},
        {"platform/base/Files.cpp", "SDL.h", true, true},
        {"platform/widgets/Text.cpp", "core/EventNames.h", false, true},
        {"services/AudioManager.cpp", "ui/shell/UIRoot.h", false, true},
        {"services/AudioManager.cpp", "game/GameKernal.h", false, true},
        {"ui/shell/UIRoot.cpp", "game/GameScenes.h", false, true},
        {"ui/shell/UIRoot.cpp", "services/AudioManager.h", false, false},
        {"ui/chat/ChatWindow.cpp", "ui/story/StoryArticleView.h", false, true},
        {"ui/chat/ChatWindow.cpp", "ui/story/StoryInterface.h", false, false},
        {"ui/chat/ChatWindow.cpp", "ui/shell/UIRoot.h", false, false},
        {"ui/shell/UIRoot.cpp", "ui/collection/CollectionWidowView.h", false, true},
        {"ui/UiComponents.cpp", "ui/chat/ChatComponents.h", false, false},
        {"game/GameKernal.cpp", "ui/shell/UIRoot.h", false, false},
        {"app/main.cpp", "game/HeadlessGame.h", false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!Breaks(c.file, c.include, c.angled).empty(), c.breaks)
            << c.file << " → " << c.include;
}

TEST(LayerArrows, EveryIncludeOfTheSourceTreePointsDown) {
    // ADD_FAILURE does not stop the test, so one run lists every wrong include.
    for (const Violation& v : Scan(fs::path(FOGTALK_SOURCE_DIR) / "src"))
        ADD_FAILURE() << v.where << ": " << v.why;
}

}  // namespace
}  // namespace fog
