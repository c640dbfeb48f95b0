// Differential fuzzing of the save loader (clang's libFuzzer): any text must read exactly as
// the JSON library reads it, and nothing may crash.
//   cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_C_COMPILER=clang-14
//   cmake --build build-fuzz --target save_loader_fuzz && build-fuzz/tests/save_loader_fuzz
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "core/EncryptHelper.h"
#include "platform/base/Logger.h"
#include "state/GameState.h"

namespace {

fog::GameState::ParseResult ReadWithTheJsonLibrary(const std::string& text, fog::GameState& out) {
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded())
        return fog::GameState::ParseResult::NotJson;
    if (!json.is_object())
        return fog::GameState::ParseResult::NotAGameState;
    bool any = false;
    for (const char* m : {"Character", "Chat", "Event", "Item", "Story", "Player", "dui"}) {
        any = any || json.contains(m);
    }
    if (!any)
        return fog::GameState::ParseResult::NotAGameState;
    try {
        out = json.get<fog::GameState>();
        return fog::GameState::ParseResult::Ok;
    } catch (const nlohmann::json::exception&) {
        return fog::GameState::ParseResult::NotJson;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fog::Logger::SetEnabled(false);  // DecryptDES's "catch" on every input would only slow it
    const std::string text(reinterpret_cast<const char*>(data), size);
    fog::GameState fast;
    fog::GameState reference;
    const auto result = fog::GameState::Parse(text, fast);
    if (result != ReadWithTheJsonLibrary(text, reference))
        std::abort();
    if (result == fog::GameState::ParseResult::Ok && fast.ToJson() != reference.ToJson()) {
        std::abort();
    }
    fog::EncryptHelper::SetKey({0x89, 0x30, 0x71, 0x67, 0x86, 0xEC, 0x81, 0x4F},
                               {0x72, 0xEB, 0xDA, 0xB4, 0x62, 0xF2, 0x1E, 0x82});
    fog::EncryptHelper::DecryptDES(text);
    return 0;
}
