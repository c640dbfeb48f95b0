// The frame's saves are written on the save writer's thread: the frame goes on meanwhile, and a
// save is reported, on the main thread, only once it is on disk.
#include "state/SaveWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/CommonDefine.h"
#include "core/EncryptHelper.h"
#include "core/EventNames.h"
#include "fixtures/FixtureEnvironment.h"
#include "platform/base/Files.h"
#include "platform/base/LogCapture.h"
#include "platform/base/Messenger.h"
#include "state/SaveFiles.h"

namespace fog {
namespace {

// The disk made slow: each write waits until the test opens the gate, then writes for real
// (or fails when told to) and notes the record it wrote.
class SlowDisk {
public:
    bool Write(const std::string& path, std::string_view bytes, std::string* error) {
        std::unique_lock lock(m_mutex);
        ++m_begun;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
        if (m_failing) {
            *error = "disk full";
            return false;
        }
        if (!Files::WriteFileAtomic(path, bytes, error))
            return false;
        m_written.push_back(Dui(bytes));
        return true;
    }
    void WaitUntilBegun(int writes) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_begun >= writes; });
    }
    void Open(bool failing = false) {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_failing = failing;
        m_changed.notify_all();
    }
    std::vector<std::string> Written() {
        std::lock_guard lock(m_mutex);
        return m_written;
    }

private:
    static std::string Dui(std::string_view bytes) {
        GameState state;
        GameState::ParseReport report;
        GameState::ParseLenient(EncryptHelper::DecryptDES(bytes), state, report);
        return state.dui;
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
    bool m_failing = false;
    int m_begun = 0;
    std::vector<std::string> m_written;
};

class SaveWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::MountFixtures();
        SaveFiles::UseWriter(&m_writer);
    }
    void TearDown() override {
        m_disk.Open();
        SaveFiles::FlushWrites();
        SaveFiles::UseWriter(nullptr);
        SaveFiles::SetWrittenHook(nullptr);
        if (m_opener.joinable())
            m_opener.join();
    }
    static GameState Marked(const std::string& dui) {
        GameState s;
        s.dui = dui;
        return s;
    }
    // Opens the gate from another thread once the main thread says it is about to wait, so a
    // wait that does not wait finds the writes unfinished.
    void OpenWhileWaiting() {
        m_opener = std::thread([this] {
            while (!m_waiting.load())
                std::this_thread::yield();
            m_disk.Open();
        });
        m_waiting = true;
    }

    test::ScopedDataFolder m_folder;
    SlowDisk m_disk;
    SaveWriter m_writer{[this](const std::string& path, std::string_view bytes,
                               std::string* error) { return m_disk.Write(path, bytes, error); }};
    std::atomic<bool> m_waiting{false};
    std::thread m_opener;
};

TEST_F(SaveWriterTest, TheFrameGoesOnWhileANewerSaveSupersedesAQueuedOneAndEachIsToldOnDisk) {
    LogCapture log;
    std::vector<std::string> told;  // what the play bot would report as saved
    SaveFiles::SetWrittenHook(
        [&](const GameState& state) { return [&told, dui = state.dui] { told.push_back(dui); }; });
    // The disk holds the first write: the frame's call has returned all the same.
    SaveFiles::QueuePlayerData(Marked("first"));
    m_disk.WaitUntilBegun(1);
    SaveFiles::QueuePlayerData(Marked("second"));
    SaveFiles::QueueTempData(Marked("point"));
    SaveFiles::QueuePlayerData(Marked("third"));  // "second" is not begun: it is dropped
    SaveFiles::DeliverWrites();
    EXPECT_TRUE(log.Lines().empty()) << "reported before it was written";
    EXPECT_TRUE(told.empty());

    OpenWhileWaiting();
    SaveFiles::FlushWrites();
    EXPECT_EQ(m_disk.Written(), (std::vector<std::string>{"first", "third", "point"}));
    EXPECT_EQ(told, m_disk.Written());
    EXPECT_EQ(log.Lines(), std::vector<std::string>(3, "SYSTEM: Save Player data Succeed! "));
    GameState saved;
    ASSERT_TRUE(SaveFiles::LoadGameStateFromSaving(CommonDefine::SAVE_PATH(), saved));
    EXPECT_EQ(saved.dui, "third");
}

TEST_F(SaveWriterTest, AReadWaitsForTheSaveQueuedBeforeIt) {
    ASSERT_TRUE(SaveFiles::WriteSave(CommonDefine::SAVE_PATH(), Marked("old")));
    SaveFiles::QueuePlayerData(Marked("new"));
    m_disk.WaitUntilBegun(1);
    OpenWhileWaiting();
    GameState read;
    EXPECT_EQ(SaveFiles::ReadSave(CommonDefine::SAVE_PATH(), read), SaveFiles::ReadResult::Ok);
    EXPECT_EQ(read.dui, "new");
}

TEST_F(SaveWriterTest, AFailedWriteIsToldOnceOnTheMainThread) {
    LogCapture log;
    int told = 0;
    std::thread::id toldOn;
    const auto id =
        Messenger::AddListener(EventNames::MSG_SAVE_FAILED, [&](const std::string& why) {
            ++told;
            toldOn = std::this_thread::get_id();
            EXPECT_EQ(why, "disk full");
        });
    // A write that works first, so this run of failures is the first since.
    m_disk.Open();
    SaveFiles::SavePlyaerData(Marked("saved"));
    log.Clear();
    m_disk.Open(true);
    SaveFiles::QueuePlayerData(Marked("lost"));
    m_writer.Wait();
    EXPECT_EQ(told, 0) << "told before the main loop delivered it";
    SaveFiles::DeliverWrites();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(toldOn, std::this_thread::get_id());
    // The same run of failures is not told again; each is logged.
    SaveFiles::QueuePlayerData(Marked("lost again"));
    SaveFiles::FlushWrites();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(log.Lines(),
              std::vector<std::string>(2, "SYSTEM: Save Player data failed! Msg: disk full"));
    EXPECT_EQ(m_disk.Written(), std::vector<std::string>{"saved"});
    // A write that works ends the run.
    m_disk.Open();
    SaveFiles::QueuePlayerData(Marked("saved"));
    SaveFiles::FlushWrites();
    EXPECT_EQ(log.Lines().back(), "SYSTEM: Save Player data Succeed! ");
    Messenger::RemoveListener(EventNames::MSG_SAVE_FAILED, id);
}

}  // namespace
}  // namespace fog
