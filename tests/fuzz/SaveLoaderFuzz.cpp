// Fuzz target: the save loader. Strictly read, any text must read exactly as the JSON library
// reads it; the game's lenient read must never crash, must keep whatever the strict read
// keeps, and refuses only what is no JSON or no game state. `make fuzz` runs it.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/EncryptHelper.h"
#include "platform/base/Logger.h"
#include "state/GameState.h"

namespace {

// The JSON library converts a floating number to an integer field without a range check, which
// is undefined beyond the field's range; such texts are compared with what the library does
// defined: nothing. Most fields are 32-bit, so a float beyond that range is never compared.
bool HasFloatOutsideIntegers(const nlohmann::json& json) {
    std::vector<const nlohmann::json*> pending{&json};
    while (!pending.empty()) {
        const nlohmann::json* value = pending.back();
        pending.pop_back();
        if (value->is_structured()) {
            for (const auto& child : *value)
                pending.push_back(&child);
        } else if (value->is_number_float()) {
            const double d = value->get<double>();
            if (!(d > -2147483648.0 && d < 2147483648.0))
                return true;
        }
    }
    return false;
}

fog::GameState::ParseResult ReadWithTheJsonLibrary(const std::string& text, fog::GameState& out,
                                                   bool& undefined) {
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded())
        return fog::GameState::ParseResult::NotJson;
    undefined = HasFloatOutsideIntegers(json);
    if (undefined)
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
    bool undefined = false;
    const auto expected = ReadWithTheJsonLibrary(text, reference, undefined);
    if (!undefined) {
        if (result != expected)
            std::abort();
        if (result == fog::GameState::ParseResult::Ok && fast.ToJson() != reference.ToJson())
            std::abort();
    }
    fog::GameState lenient;
    fog::GameState::ParseReport report;
    const auto read = fog::GameState::ParseLenient(text, lenient, report);
    // What reads strictly reads leniently; where nothing took a default, it reads the same.
    if (result == fog::GameState::ParseResult::Ok &&
        (read != result || (report.warnings.empty() && lenient.ToJson() != fast.ToJson()))) {
        std::abort();
    }
    if (read == fog::GameState::ParseResult::NotJson && result != read)
        std::abort();
    fog::EncryptHelper::SetKey({0x89, 0x30, 0x71, 0x67, 0x86, 0xEC, 0x81, 0x4F},
                               {0x72, 0xEB, 0xDA, 0xB4, 0x62, 0xF2, 0x1E, 0x82});
    fog::EncryptHelper::DecryptDES(text);
    return 0;
}
