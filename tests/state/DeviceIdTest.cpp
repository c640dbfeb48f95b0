/*
 * Tests how a device gets a stable id: derived from the machine id when there is a valid one,
 * otherwise random and kept in a file. The derivation is checked for its form, for repeatability
 * and against systemd's own tool. The fallback test runs Compute three times on one folder, and
 * each call depends on the files left by the steps before it.
 */
#include "platform/base/DeviceId.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "fixtures/FixtureEnvironment.h"
#include "platform/base/Files.h"

namespace fog {
namespace {

// The digit at index 12 is where a UUID written without hyphens keeps its version, so a 4 marks
// the random kind. Upper-case digits are refused.
bool IsHexId(const std::string& id) {
    return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos &&
           id[12] == '4';
}

TEST(DeviceIdTest, DerivedFromTheMachineIdWithoutRevealingIt) {
    const std::string machine = "5a0e17c2d9b34f8e8c61f0b7a2d4e913";
    const auto id = DeviceId::FromMachineId(machine + "\n");
    ASSERT_TRUE(id);
    EXPECT_TRUE(IsHexId(*id)) << *id;
    EXPECT_NE(*id, machine);
    // The trailing newline of a machine id file must not change the result.
    EXPECT_EQ(DeviceId::FromMachineId(machine), id);
    EXPECT_NE(DeviceId::FromMachineId("6a0e17c2d9b34f8e8c61f0b7a2d4e913"), id);
    for (const char* bad :
         {"", "uninitialized\n", "5a0e17c2d9b34f8e8c61f0b7a2d4e91",
          "00000000000000000000000000000000", "zz0e17c2d9b34f8e8c61f0b7a2d4e913"}) {
        EXPECT_FALSE(DeviceId::FromMachineId(bad)) << bad;
    }
}

// Same derivation as systemd's application-specific machine ids, so the two can be checked
// against each other where systemd is installed.
TEST(DeviceIdTest, MatchesSystemdsApplicationSpecificId) {
    const auto machine = Files::ReadFile("/etc/machine-id");
    FILE* tool = popen((std::string("systemd-id128 machine-id --app-specific=") + DeviceId::APP_ID +
                        " 2>/dev/null")
                           .c_str(),
                       "r");
    char line[64] = {};
    // popen succeeds even where the tool is missing, because it only starts a shell. A line of
    // output is the sign that the tool ran.
    const bool ran = tool && fgets(line, sizeof line, tool) != nullptr;
    if (tool)
        pclose(tool);
    if (!machine || !ran)
        GTEST_SKIP() << "no machine id or no systemd-id128 here";
    // The tool's line ends with a newline, so only its first 32 characters are compared.
    EXPECT_EQ(DeviceId::FromMachineId(*machine).value_or(""), std::string(line, 32));
}

TEST(DeviceIdTest, WithoutAMachineIdARandomIdIsKeptInTheDataFolder) {
    test::ScopedDataFolder folder;
    const std::string fallback = folder.File(DeviceId::FALLBACK_FILE_NAME);
    const std::string first = DeviceId::Compute(folder.File("no-machine-id"), fallback);
    EXPECT_TRUE(IsHexId(first)) << first;
    EXPECT_EQ(Files::ReadFile(fallback).value_or(""), first);
    // The second call must read the kept file back, since a new random id would differ.
    EXPECT_EQ(DeviceId::Compute(folder.File("no-machine-id"), fallback), first);

    // A machine id wins over the kept one.
    std::ofstream(folder.File("machine-id")) << "5a0e17c2d9b34f8e8c61f0b7a2d4e913\n";
    // The fallback file still exists here, which is what makes this a test of precedence.
    EXPECT_EQ(DeviceId::Compute(folder.File("machine-id"), fallback),
              DeviceId::FromMachineId("5a0e17c2d9b34f8e8c61f0b7a2d4e913"));
}

}  // namespace
}  // namespace fog
