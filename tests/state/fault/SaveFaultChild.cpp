// Saves once into a data folder and says how it went: "saved", or "failed: <why>" as the
// player is told it. With "start" it first reads the saves as start-up does and prints what the
// player is told, then saves a new game over them as the game soon would. The fault test runs
// it with the disk made to fail.
#include <cstdio>
#include <string>

#include "core/CipherSettings.h"
#include "core/EventNames.h"
#include "platform/base/DataFolder.h"
#include "platform/base/Logger.h"
#include "platform/base/Messenger.h"
#include "platform/base/Resources.h"
#include "state/SaveFiles.h"

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    fog::Logger::SetEnabled(false);
    fog::DataFolder::Set(argv[1]);
    if (!fog::Resources::Mount(FOGTALK_FIXTURE_RES) || !fog::CipherSettings::LoadFromResources())
        return 2;
    std::string told;
    fog::Messenger::AddListener(fog::EventNames::MSG_SAVE_FAILED,
                                [&](const std::string& why) { told = why; });
    fog::GameState state;
    state.dui = argv[2];
    if (state.dui == "start") {
        fog::GameState read;
        fog::SaveFiles::ReadAtStartUp(read);
        std::printf("%s\n", fog::SaveFiles::LastStartup().ForPlayer().c_str());
    }
    const bool saved = fog::SaveFiles::SavePlyaerData(state);
    std::printf("%s\n", saved ? "saved" : ("failed: " + told).c_str());
    return 0;
}
