/*
 * Checks that the DES key and IV can come from a JSON file, from two environment variables or from
 * both together, and that unusable settings are refused with a reason. A test writes its own
 * cipher.json, loads it and then compares an envelope with a known one, which matches only if the
 * right key and IV arrived. The key is static state in EncryptHelper, so the fixture clears it
 * around each test.
 */
#include "core/CipherSettings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "fixtures/FixtureEnvironment.h"

namespace fog {
namespace {

// Sets or clears an environment variable for the lifetime of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name) {
        // Copied into a string at once, because the setenv or unsetenv below may invalidate the
        // pointer that getenv returned.
        if (const char* old = getenv(name))
            m_old = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // An empty m_old means the variable was not set before, which is different from set to an
        // empty value, so it is removed again.
        if (m_old) {
            setenv(m_name, m_old->c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

class CipherSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { EncryptHelper::ClearKey(); }
    void TearDown() override { EncryptHelper::ClearKey(); }

    std::string Write(const std::string& text) {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the path is handed out.
        std::ofstream(m_folder.File("cipher.json")) << text;
        return m_folder.File("cipher.json");
    }

    // Hides the variables of the machine running the tests. As members they are restored only
    // after TearDown.
    ScopedEnv m_key{"FOGTALK_CIPHER_KEY", std::nullopt};
    ScopedEnv m_iv{"FOGTALK_CIPHER_IV", std::nullopt};
    test::ScopedDataFolder m_folder;
};

TEST_F(CipherSettingsTest, SettingsFileSetsTheKey) {
    const auto path = Write(R"({"key": "133457799BBCDFF1", "iv": "0102030405060708"})");
    std::string error;
    ASSERT_TRUE(CipherSettings::LoadFromFile(path, &error)) << error;
    EXPECT_EQ(EncryptHelper::EncryptDES(""), "oNiybPQ8MzI=");
}

TEST_F(CipherSettingsTest, EnvironmentOverridesTheFileValueByValue) {
    const auto path = Write(R"({"key": "0E329232EA6D0D73", "iv": "0102030405060708"})");
    // The file holds another key, so the envelope matches only if the environment wins; the IV
    // still comes from the file. Small hex digits are accepted too.
    ScopedEnv key("FOGTALK_CIPHER_KEY", "133457799bbcdff1");
    ASSERT_TRUE(CipherSettings::LoadFromFile(path));
    EXPECT_EQ(EncryptHelper::EncryptDES(""), "oNiybPQ8MzI=");
}

TEST_F(CipherSettingsTest, EnvironmentAloneIsEnoughWithoutAFile) {
    ScopedEnv key("FOGTALK_CIPHER_KEY", "133457799BBCDFF1");
    ScopedEnv iv("FOGTALK_CIPHER_IV", "0102030405060708");
    // A missing file is no error as long as both values are in the environment.
    ASSERT_TRUE(CipherSettings::LoadFromFile(m_folder.File("absent.json")));
    EXPECT_EQ(EncryptHelper::EncryptDES(""), "oNiybPQ8MzI=");
}

TEST_F(CipherSettingsTest, BadSettingsFailClearlyAndLeaveNoKey) {
    struct Case {
        std::optional<std::string> file;  // nullopt: no file
        std::string errorPart;
    };
    const Case cases[] = {
        {std::nullopt, "no cipher key configured"},
        {R"({"key": "133457799BBCDFF1"})", "no cipher key configured"},
        {"not json", "not a JSON object"},
        {R"({"key": "1334577", "iv": "0102030405060708"})", "key"},
        {R"({"key": "0101010101010101", "iv": "0102030405060708"})", "weak DES key"},
        {R"({"key": "133457799BBCDFF1", "iv": "01020304050607zz"})", "IV"},
    };
    for (const auto& c : cases) {
        // Removes the file of the previous case, so that nullopt really means no file.
        std::filesystem::remove(m_folder.File("cipher.json"));
        if (c.file)
            Write(*c.file);
        std::string error;
        EXPECT_FALSE(CipherSettings::LoadFromFile(m_folder.File("cipher.json"), &error));
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        // Also holds for the last case, where the key alone would be usable: key and IV are taken
        // together or not at all.
        EXPECT_FALSE(EncryptHelper::HasKey());
    }
}

TEST_F(CipherSettingsTest, ResourceRootCarriesTheSettings) {
    test::MountFixtures();
    EXPECT_TRUE(EncryptHelper::HasKey());
}

}  // namespace
}  // namespace fog
