/*
 * Wraps texts in the DES-CBC and base64 envelope and opens them again, using one key and IV held
 * for the whole process. EncryptDES and DecryptDES chain the separate phases and hand back their
 * input when a phase fails, so their callers get a text either way. SetKey must come before the
 * first use, because each operation builds a new cipher context from the stored pair.
 */
#include "core/EncryptHelper.h"

#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <nettle/des.h>

#include <cstring>
#include <optional>

#include "platform/base/Logger.h"

namespace fog {

namespace {

struct Keys {
    EncryptHelper::Block key{};
    EncryptHelper::Block iv{};
};

// Empty until SetKey runs. The function-local static is built on first use, so it does not depend
// on the order in which other statics are initialised.
std::optional<Keys>& Configured() {
    static std::optional<Keys> keys;
    return keys;
}

bool MakeContext(des_ctx& ctx, EncryptHelper::Block& iv) {
    const auto& keys = Configured();
    if (!keys)
        return false;
    // A weak key is refused by the cipher; we treat it as "no key".
    if (!des_set_key(&ctx, keys->key.data()))
        return false;
    // The caller gets a copy, because the CBC calls overwrite the IV they are given; working on
    // the stored one would change the result of the next text.
    iv = keys->iv;
    return true;
}

}  // namespace

void EncryptHelper::SetKey(const Block& key, const Block& iv) {
    Configured() = Keys{key, iv};
}

bool EncryptHelper::IsUsableKey(const Block& key) {
    des_ctx ctx;
    return des_set_key(&ctx, key.data()) != 0;
}

void EncryptHelper::ClearKey() {
    Configured().reset();
}

bool EncryptHelper::HasKey() {
    return Configured().has_value();
}

bool EncryptHelper::EncryptBytes(std::string_view plain, std::string& cipher) {
    des_ctx ctx;
    Block iv;
    if (!MakeContext(ctx, iv))
        return false;
    // The padding is 1 to 8 bytes, each holding the padding's length: 5 bytes of text get three
    // bytes of 3, and 8 bytes get a full block of 8s. There is thus a last byte that tells
    // DecryptBytes how much to cut, even for empty text.
    const std::size_t pad = DES_BLOCK_SIZE - plain.size() % DES_BLOCK_SIZE;
    // Padded in the output buffer and enciphered in place: no copy of the whole text.
    cipher.resize(plain.size() + pad);
    std::memcpy(cipher.data(), plain.data(), plain.size());
    std::memset(cipher.data() + plain.size(), static_cast<int>(pad), pad);
    auto* bytes = reinterpret_cast<std::uint8_t*>(cipher.data());
    cbc_encrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(des_encrypt), DES_BLOCK_SIZE, iv.data(),
                cipher.size(), bytes, bytes);
    return true;
}

// `plain` is resized and overwritten before the padding is checked, so its content means something
// only when the result is true.
bool EncryptHelper::DecryptBytes(std::string_view cipher, std::string& plain) {
    if (cipher.empty() || cipher.size() % DES_BLOCK_SIZE != 0)
        return false;
    des_ctx ctx;
    Block iv;
    if (!MakeContext(ctx, iv))
        return false;
    plain.resize(cipher.size());
    cbc_decrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(des_decrypt), DES_BLOCK_SIZE, iv.data(),
                cipher.size(), reinterpret_cast<std::uint8_t*>(plain.data()),
                reinterpret_cast<const std::uint8_t*>(cipher.data()));
    const auto pad = static_cast<std::uint8_t>(plain.back());
    if (pad == 0 || pad > DES_BLOCK_SIZE || pad > plain.size())
        return false;
    for (std::size_t i = plain.size() - pad; i < plain.size(); ++i) {
        if (static_cast<std::uint8_t>(plain[i]) != pad)
            return false;
    }
    plain.erase(plain.size() - pad);
    return true;
}

std::string EncryptHelper::Base64Encode(std::string_view bytes) {
    std::string text(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
    base64_encode_raw(text.data(), bytes.size(),
                      reinterpret_cast<const std::uint8_t*>(bytes.data()));
    return text;
}

bool EncryptHelper::Base64Decode(std::string_view text, std::string& bytes) {
    base64_decode_ctx ctx;
    base64_decode_init(&ctx);
    // This is an upper bound for the decoded size; the update call reports the real count in
    // `length`, and the string is cut to it at the end.
    bytes.resize(BASE64_DECODE_LENGTH(text.size()));
    std::size_t length = bytes.size();
    if (!base64_decode_update(&ctx, &length, reinterpret_cast<std::uint8_t*>(bytes.data()),
                              text.size(), text.data())) {
        return false;
    }
    // Fails when the text stops in the middle of a base64 group.
    if (!base64_decode_final(&ctx))
        return false;
    bytes.resize(length);
    return true;
}

bool EncryptHelper::IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const auto c = static_cast<std::uint8_t>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t extra;
        std::uint32_t cp;
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The last continuation byte sits at i + extra, so it must lie before n; a sequence cut
        // off at the end is refused.
        if (i + extra >= n)
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto cc = static_cast<std::uint8_t>(text[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        static constexpr std::uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
        // The bytes C0 80 decode to 0, below the 0x80 that a two-byte form must reach, and are
        // refused.
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

std::string EncryptHelper::EncryptDES(std::string_view encryptString) {
    std::string cipher;
    if (!EncryptBytes(encryptString, cipher))
        return std::string(encryptString);
    return Base64Encode(cipher);
}

std::string EncryptHelper::DecryptDES(std::string_view decryptString) {
    std::string cipher;
    std::string plain;
    // The order matters, as each phase needs the output of the one before. A wrong key can by
    // chance leave valid padding, and the UTF-8 check catches many of those cases. Empty input
    // ends here too, since DecryptBytes refuses it.
    if (!Base64Decode(decryptString, cipher) || !DecryptBytes(cipher, plain) ||
        !IsValidUtf8(plain)) {
        Logger::Info("catch");
        return std::string(decryptString);
    }
    return plain;
}

}  // namespace fog
