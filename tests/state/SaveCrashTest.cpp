// A save interrupted at any moment (the game killed, the phone switched off) must leave a save
// that loads. A child process saves in a loop and is killed with SIGKILL at random moments.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "core/CommonDefine.h"
#include "fixtures/FixtureEnvironment.h"
#include "platform/base/Files.h"
#include "state/LateGameState.h"
#include "state/SaveFiles.h"

namespace fog {
namespace {

TEST(SaveCrashTest, SaveKilledAtRandomMomentsAlwaysLeavesALoadableSave) {
    test::MountFixtures();
    test::ScopedDataFolder folder;
    const std::string path = CommonDefine::SAVE_PATH();

    // Two records of different lengths, so that a torn write would show.
    GameState big = test::MakeLateGameState();
    GameState small;
    small.dui = "small";
    const std::string texts[2] = {SaveFiles::SaveText(big), SaveFiles::SaveText(small)};
    ASSERT_TRUE(Files::WriteFileAtomic(path, texts[0]));

    std::mt19937 random(20261223);
    int interruptedWrites = 0;
    for (int round = 0; round < 300; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            const char byte = 1;
            if (write(ready[1], &byte, 1) != 1)
                _exit(2);
            for (unsigned i = 0;; ++i)
                Files::WriteFileAtomic(path, texts[i % 2]);
        }
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        // A random moment within the next few writes (busy wait: no sleeping in tests).
        const auto spins = std::uniform_int_distribution<int>(0, 400000)(random);
        volatile int sink = 0;
        for (int i = 0; i < spins; ++i)
            sink = sink + 1;
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (Files::Exists(Files::TemporaryPathFor(path)))
            ++interruptedWrites;

        GameState loaded;
        ASSERT_EQ(SaveFiles::ReadSave(path, loaded), SaveFiles::ReadResult::Ok)
            << "round " << round;
        const std::string& expected = loaded.dui == "small" ? texts[1] : texts[0];
        ASSERT_EQ(Files::ReadFile(path).value_or(""), expected) << "round " << round;
    }
    // The kills must actually have landed inside writes for the test to mean anything.
    EXPECT_GT(interruptedWrites, 0);
}

}  // namespace
}  // namespace fog
