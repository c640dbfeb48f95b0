#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace fog {

// The cipher envelope of every stored text: UTF-8 -> DES-CBC with PKCS#7 padding -> standard
// base64 (with "="). Content texts and save files share one key and IV, which come from the
// cipher settings (CipherSettings) before anything is read or written.
class EncryptHelper {
public:
    using Block = std::array<std::uint8_t, 8>;

    static void SetKey(const Block& key, const Block& iv);
    // False for the DES weak and semi-weak keys, which the cipher refuses.
    static bool IsUsableKey(const Block& key);
    static void ClearKey();
    static bool HasKey();

    // The envelope of `encryptString`; on any failure (no key, weak key) the text itself,
    // unchanged and without a log line.
    static std::string EncryptDES(std::string_view encryptString);
    // The text inside an envelope; on any failure (not base64, wrong key, bad padding, not
    // UTF-8) logs the untagged line "catch" and returns `decryptString` unchanged.
    static std::string DecryptDES(std::string_view decryptString);

    // The separate phases, for tools and the save benchmarks. Each returns false on failure.
    static bool EncryptBytes(std::string_view plain, std::string& cipher);
    static bool DecryptBytes(std::string_view cipher, std::string& plain);
    static std::string Base64Encode(std::string_view bytes);
    static bool Base64Decode(std::string_view text, std::string& bytes);
    static bool IsValidUtf8(std::string_view text);
};

}  // namespace fog
