#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fog {

// The device's identifier string for the game: 32 lowercase hex digits. The machine id is a
// value that should stay private, so we never store it; we store an id derived from it for
// this application alone, the way systemd derives application-specific machine ids
// (HMAC-SHA256 keyed with the machine id over our fixed application id, first 16 bytes, marked
// as a version-4 UUID). A machine without a machine id gets a random id kept in the data
// folder, so it stays the same from one run to the next.
class DeviceId {
public:
    static constexpr const char* APP_ID = "7ed461bd2e1947f6a2eb273c32a95f80";
    static constexpr const char* FALLBACK_FILE_NAME = "FogtalkDeviceId";

    // /etc/machine-id (or /var/lib/dbus/machine-id), else the data folder's kept id; computed
    // once per run.
    static const std::string& Get();

    // The id for a given machine id file and fallback file (tests).
    static std::string Compute(const std::string& machineIdPath, const std::string& fallbackPath);
    // The application-specific id of a machine id (32 hex digits, a trailing newline allowed);
    // nullopt when the text is not a machine id.
    static std::optional<std::string> FromMachineId(std::string_view machineIdText);
};

}  // namespace fog
