#include "SessionBus.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr char kAddressVariable[] = "DBUS_SESSION_BUS_ADDRESS";
// D-Bus's own default location of a session's bus, inside the runtime directory.
constexpr char kRuntimeBusPrefix[] = "unix:path=";
constexpr char kRuntimeBusName[] = "/bus";
// An address no library connects to, and none launches anything for.
constexpr char kNoBus[] = "disabled:";

// Bytes an address value may hold as they are; every other byte is written %XX.
constexpr char kPlainBytes[] = "-_/.*";
constexpr size_t kEscapedSize = sizeof "%XX";

std::string EscapedAddressValue(const std::string& value) {
    std::string escaped;
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x80 && std::isalnum(byte)) || std::strchr(kPlainBytes, c) != nullptr) {
            escaped += c;
        } else {
            char hex[kEscapedSize];
            std::snprintf(hex, sizeof hex, "%%%02x", byte);
            escaped += hex;
        }
    }
    return escaped;
}

} // namespace

std::optional<std::string> SessionBusAddressWithoutAutolaunch(const char* address,
                                                              const char* runtimeDir) {
    if (address != nullptr && address[0] != '\0')
        return std::nullopt;
    // Only an absolute runtime directory is one: the variable's own rule.
    if (runtimeDir == nullptr || runtimeDir[0] != '/')
        return std::string(kNoBus);
    return kRuntimeBusPrefix + EscapedAddressValue(std::string(runtimeDir) + kRuntimeBusName);
}

void KeepSessionBusFromAutolaunching() {
    const std::optional<std::string> address = SessionBusAddressWithoutAutolaunch(
        std::getenv(kAddressVariable), std::getenv("XDG_RUNTIME_DIR"));
    if (address)
        setenv(kAddressVariable, address->c_str(), 1);
}
