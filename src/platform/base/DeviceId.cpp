/*
 * Produces a stable 32-digit device id, trying sources in a fixed order: one derived from the
 * machine id, then the one kept in the fallback file, then a new random one that is written there.
 * Texts from both files pass through ParseId, so a malformed file counts as a missing one and the
 * next source is tried.
 */
#include "platform/base/DeviceId.h"

#include <nettle/hmac.h>

#include <array>
#include <cstdint>

#include "platform/base/DataFolder.h"
#include "platform/base/Files.h"
#include "platform/base/Hex.h"
#include "platform/base/Random.h"

namespace fog {

namespace {

using Id128 = std::array<std::uint8_t, 16>;

// Accepts exactly 32 hex digits after dropping trailing line ends; an all-zero id is refused as no
// id at all.
std::optional<Id128> ParseId(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    if (text.size() != 32)
        return std::nullopt;
    Id128 id{};
    bool allZero = true;
    for (std::size_t i = 0; i < 16; ++i) {
        const int hi = HexDigitValue(text[2 * i]);
        const int lo = HexDigitValue(text[2 * i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        id[i] = static_cast<std::uint8_t>(hi * 16 + lo);
        allZero = allZero && id[i] == 0;
    }
    if (allZero)
        return std::nullopt;
    return id;
}

std::string ToHex(const Id128& id) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(32);
    for (std::uint8_t b : id) {
        hex += kDigits[b >> 4];
        hex += kDigits[b & 0x0F];
    }
    return hex;
}

// Overwrites only the version and variant bits: 0xAB in byte 6 becomes 0x4B, 0xFF in byte 8
// becomes 0xBF.
void MarkVersion4(Id128& id) {
    id[6] = static_cast<std::uint8_t>((id[6] & 0x0F) | 0x40);
    id[8] = static_cast<std::uint8_t>((id[8] & 0x3F) | 0x80);
}

}  // namespace

std::optional<std::string> DeviceId::FromMachineId(std::string_view machineIdText) {
    const auto machine = ParseId(machineIdText);
    if (!machine)
        return std::nullopt;
    // Dereferenced below without a check, so APP_ID must stay a valid id; changing it changes
    // every derived id.
    const auto app = ParseId(APP_ID);
    hmac_sha256_ctx ctx;
    hmac_sha256_set_key(&ctx, machine->size(), machine->data());
    hmac_sha256_update(&ctx, app->size(), app->data());
    std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest{};
    hmac_sha256_digest(&ctx, digest.size(), digest.data());
    Id128 id{};
    for (std::size_t i = 0; i < id.size(); ++i)
        id[i] = digest[i];
    MarkVersion4(id);
    return ToHex(id);
}

std::string DeviceId::Compute(const std::string& machineIdPath, const std::string& fallbackPath) {
    if (const auto text = Files::ReadFile(machineIdPath)) {
        if (auto id = FromMachineId(*text))
            return *id;
    }
    if (const auto kept = Files::ReadFile(fallbackPath)) {
        if (const auto id = ParseId(*kept))
            return ToHex(*id);
    }
    Id128 id = Random::NewUuid();
    const std::string hex = ToHex(id);
    // If the id cannot be kept, this run still has one; the next run makes another.
    Files::WriteFileAtomic(fallbackPath, hex);
    return hex;
}

const std::string& DeviceId::Get() {
    // Computed on the first call, so a later DataFolder::Set no longer affects it.
    static const std::string id = [] {
        const std::string fallback = DataFolder::Path() + "/" + FALLBACK_FILE_NAME;
        // Existence alone decides: if this file is present but malformed, the fallback is used,
        // not the D-Bus file.
        if (Files::Exists("/etc/machine-id"))
            return Compute("/etc/machine-id", fallback);
        return Compute("/var/lib/dbus/machine-id", fallback);
    }();
    return id;
}

}  // namespace fog
