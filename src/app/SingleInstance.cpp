#include "SingleInstance.h"

#include "FileDescriptor.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr char kNamePrefix[] = "vantusav-";
constexpr char kXKind[] = "-x";
constexpr char kWaylandKind[] = "-wayland";
// Room for a name after the zero byte that makes it abstract.
constexpr size_t kMaxName = sizeof(sockaddr_un::sun_path) - 1;

constexpr uint64_t kFnvOffset = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string Hex(uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// A key too long for a socket name (a deep socket path) is named by its hash.
std::string Name(const std::string& user, const char* kind, const std::string& key) {
    const std::string name = user + kind + ":" + key;
    if (name.size() <= kMaxName)
        return name;
    uint64_t hash = kFnvOffset;
    for (const unsigned char c : key)
        hash = (hash ^ c) * kFnvPrime;
    return user + kind + "#" + Hex(hash);
}

// The address of `name`; its length, 0 when the name is too long for one.
socklen_t Address(const std::string& name, sockaddr_un& address) {
    if (name.size() > kMaxName)
        return 0;
    address = {};
    address.sun_family = AF_UNIX;
    // sun_path[0] stays zero: the name is abstract, no file.
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
}

std::string Shown(const std::string& name) {
    return "@" + name;
}

// The user of the process that holds `name`, when it listens; -1 otherwise. An instance of ours
// never listens: a name only ever held by other processes of ours needs no asking.
long HolderUid(const std::string& name) {
    const FileDescriptor probe(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!probe.valid())
        return -1;
    sockaddr_un address;
    const socklen_t length = Address(name, address);
    if (connect(probe.get(), reinterpret_cast<const sockaddr*>(&address), length) != 0)
        return -1;
    ucred peer{};
    socklen_t size = sizeof peer;
    if (getsockopt(probe.get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return -1;
    return static_cast<long>(peer.uid);
}

} // namespace

std::string XDisplayKey(const std::string& display) {
    const size_t colon = display.rfind(':');
    if (colon == std::string::npos)
        return display;
    std::string host = display.substr(0, colon);
    std::string number = display.substr(colon + 1);
    if (const size_t dot = number.find('.'); dot != std::string::npos)
        number.resize(dot);
    if (host.rfind("unix/", 0) == 0)
        host.erase(0, std::strlen("unix/"));
    if (host == "unix")
        host.clear();
    return host + ":" + number;
}

std::string WaylandSocketKey(const std::string& waylandDisplay, const std::string& runtimeDir) {
    if (waylandDisplay.empty())
        return {};
    if (waylandDisplay[0] != '/' && (runtimeDir.empty() || runtimeDir[0] != '/'))
        return {};
    const std::string path =
        waylandDisplay[0] == '/' ? waylandDisplay : runtimeDir + "/" + waylandDisplay;
    std::string key;
    for (const char c : path)
        if (c != '/' || key.empty() || key.back() != '/')
            key += c;
    while (key.size() > 1 && key.back() == '/')
        key.pop_back();
    return key;
}

std::vector<std::string> InstanceNames(uid_t uid, const std::string& display,
                                       const std::string& waylandDisplay,
                                       const std::string& runtimeDir) {
    const std::string user = kNamePrefix + std::to_string(uid);
    std::vector<std::string> names;
    if (!display.empty())
        names.push_back(Name(user, kXKind, XDisplayKey(display)));
    if (const std::string socket = WaylandSocketKey(waylandDisplay, runtimeDir); !socket.empty())
        names.push_back(Name(user, kWaylandKind, socket));
    if (names.empty())
        names.push_back(user);
    return names;
}

std::vector<std::string> InstanceNames() {
    return InstanceNames(geteuid(), Env("DISPLAY"), Env("WAYLAND_DISPLAY"), Env("XDG_RUNTIME_DIR"));
}

SingleInstance::SingleInstance(const std::vector<std::string>& names) {
    // Every start takes the names in the same order, so two starts never hold one each.
    std::string trouble;
    const auto note = [&trouble](const std::string& name, int error) {
        trouble += (trouble.empty() ? "" : "; ") + Shown(name) + ": " + std::strerror(error);
    };
    for (const std::string& name : names) {
        sockaddr_un address;
        const socklen_t length = Address(name, address);
        if (length == 0) {
            note(name, ENAMETOOLONG);
            continue;
        }
        FileDescriptor lock(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (lock.valid() &&
            bind(lock.get(), reinterpret_cast<const sockaddr*>(&address), length) == 0) {
            fds_.push_back(lock.Release());
            continue;
        }
        const int error = errno;
        if (error == EADDRINUSE) {
            anotherRunning_ = true;
            const long holder = HolderUid(name);
            if (holder >= 0 && static_cast<uid_t>(holder) != geteuid())
                failure_ = "the single-instance lock " + Shown(name) +
                           " is held by another user (uid " + std::to_string(holder) +
                           "); not starting";
            Release();
            return;
        }
        note(name, error);
    }
    if (trouble.empty())
        return;
    // No lock to be had: run rather than refuse to start, and say so.
    failure_ = "cannot take the single-instance lock (" + trouble + ")" +
               (fds_.empty() ? "; running without it" : "");
}

SingleInstance::~SingleInstance() {
    Release();
}

void SingleInstance::Release() {
    // Closing the only descriptor gives the name up.
    for (const int fd : fds_)
        close(fd);
    fds_.clear();
}
