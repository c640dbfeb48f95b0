#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fog::test {

// The four interfaces' templates in a shell test: their real classes on an empty node each, so
// the shell is tested on its own, whatever the screens' own templates hold.
inline const char* const kInterfaceStubs[][2] = {
    {"prefabs/UI/Chat/ChatInterface.json", "ChatInterface"},
    {"prefabs/UI/Collection/CollectionInterface.json", "CollectionInterface"},
    {"prefabs/UI/Story/StoryInterface.json", "StoryInterface"},
    {"prefabs/UI/Setting/SettingInterface.json", "SettingInterface"},
};

// A resource root of the shipped story, the shell's templates and the sprites, in a temporary
// folder that a test may add files to.
class ShellResources {
public:
    explicit ShellResources(bool withInterfaces) {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "fogtalk-shell-XXXXXX").string();
        m_root = mkdtemp(pattern.data());
        const fs::path res = FOGTALK_RES_DIR;
        for (const char* sub : {"config", "data", "sprites", "prefabs/UI/Main", "prefabs/UI/Common",
                                "prefabs/UI/Start"}) {
            fs::create_directories(fs::path(m_root) / sub);
            fs::copy(res / sub, fs::path(m_root) / sub, fs::copy_options::recursive);
        }
        if (withInterfaces) {
            for (const auto& stub : kInterfaceStubs)
                Write(stub[0],
                      std::string(R"({ "components": [ { "type": ")") + stub[1] + R"(" } ] })");
        }
    }
    ~ShellResources() {
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    void Write(const std::string& path, const std::string& text) const {
        const auto file = std::filesystem::path(m_root) / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    const std::string& Root() const { return m_root; }

private:
    std::string m_root;
};

}  // namespace fog::test
