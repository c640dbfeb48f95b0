/*
 * Checks which folder is chosen for the program's data as environment variables are set or
 * missing. Each case puts its variables in place, resets the resolver, then compares the resolved
 * path. The variables belong to the whole process, so scoped objects put the earlier values back
 * after each case.
 */
#include "platform/base/DataFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace fog {
namespace {

// Sets (or unsets) an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        // Copied into a string because setenv or unsetenv may invalidate the pointer getenv
        // returned.
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    // Kept as a bare pointer, so the name must outlive the object; the callers here pass literals.
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(DataFolderTest, ResolutionOrder) {
    const std::string home =
        (std::filesystem::temp_directory_path() / ("fogtalk-home-" + std::to_string(getpid())))
            .string();
    struct Case {
        const char* name;
        std::optional<std::string> dataDir;
        std::optional<std::string> xdg;
        std::string expected;
    };
    const Case cases[] = {
        {"our variable first", home + "/ours", home + "/xdg", home + "/ours"},
        {"then the XDG data home", std::nullopt, home + "/xdg", home + "/xdg/fogtalk"},
        {"empty XDG data home is unset", std::nullopt, "", home + "/.local/share/fogtalk"},
        // The XDG rules make a relative path invalid: it would move with the working folder.
        {"relative XDG data home is ignored", std::nullopt, "xdg", home + "/.local/share/fogtalk"},
        {"neither: the home folder", std::nullopt, std::nullopt, home + "/.local/share/fogtalk"},
    };
    const ScopedEnv homeEnv("HOME", home.c_str());
    for (const auto& c : cases) {
        // A nullopt becomes null, which unsets the variable, so a value from the developer's own
        // shell cannot decide the case.
        const ScopedEnv dataDir("FOGTALK_DATA_DIR", c.dataDir ? c.dataDir->c_str() : nullptr);
        const ScopedEnv xdg("XDG_DATA_HOME", c.xdg ? c.xdg->c_str() : nullptr);
        // Must come after the variables are set and before Path, so that no earlier answer carries
        // over.
        DataFolder::Reset();
        EXPECT_EQ(DataFolder::Path(), c.expected) << c.name;
    }
    DataFolder::Reset();
    std::filesystem::remove_all(home);
}

}  // namespace
}  // namespace fog
