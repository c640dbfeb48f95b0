// Fuzz target: the cipher envelope (base64, DES-CBC, padding) over any text. Deciphering never
// crashes, and any UTF-8 text comes back from its own envelope unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/EncryptHelper.h"
#include "platform/base/Logger.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fog::Logger::SetEnabled(false);
    static const bool keyed = [] {
        fog::EncryptHelper::SetKey({0x89, 0x30, 0x71, 0x67, 0x86, 0xEC, 0x81, 0x4F},
                                   {0x72, 0xEB, 0xDA, 0xB4, 0x62, 0xF2, 0x1E, 0x82});
        return true;
    }();
    (void)keyed;
    const std::string text(reinterpret_cast<const char*>(data), size);
    fog::EncryptHelper::DecryptDES(text);
    if (!text.empty() && fog::EncryptHelper::IsValidUtf8(text) &&
        fog::EncryptHelper::DecryptDES(fog::EncryptHelper::EncryptDES(text)) != text) {
        std::abort();
    }
    return 0;
}
