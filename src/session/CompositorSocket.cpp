/*
 * Lists a user's runtime directory, keeps the names shaped like compositor sockets, connects to
 * each that is a socket of that user, and hands back one live connection. Names are filtered and
 * sorted first, so the lowest number is tried first and wins when no server process is recognised.
 * The choice is made only after all connections have been tried, since a server's process is
 * learned from its connection.
 */
#include "CompositorSocket.h"

#include "PrivateDirectory.h"

#include <wayland-client-core.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <dirent.h>
#include <sys/socket.h>
#include <sys/stat.h>

namespace {

constexpr char kSocketPrefix[] = "wayland-";
constexpr size_t kSocketPrefixLength = sizeof kSocketPrefix - 1;
// Far beyond any user's number of sessions: the directory's listing is cut there.
constexpr size_t kMostSockets = 64;

// The socket's number; -1 when the name is not a compositor's socket.
long SocketNumber(const std::string& name) {
    if (name.compare(0, kSocketPrefixLength, kSocketPrefix) != 0 ||
        name.size() == kSocketPrefixLength)
        return -1;
    long number = 0;
    for (size_t i = kSocketPrefixLength; i < name.size(); ++i) {
        // The bound is tested before the multiplication, so the number stays at or below
        // 10,000,009 and cannot overflow. The dot in "wayland-0.lock" fails the digit test.
        if (!std::isdigit(static_cast<unsigned char>(name[i])) || number > 1'000'000)
            return -1;
        number = number * 10 + (name[i] - '0');
    }
    return number;
}

std::vector<std::string> DirectoryNames(const std::string& path) {
    std::vector<std::string> names;
    DIR* dir = opendir(path.c_str());
    if (!dir)
        return names;
    while (const dirent* entry = readdir(dir)) {
        names.emplace_back(entry->d_name);
        if (names.size() >= kMostSockets)
            break;
    }
    closedir(dir);
    return names;
}

bool IsSocketOf(const std::string& path, uid_t uid) {
    struct stat info {};
    // lstat does not follow links, so a symbolic link is refused even when it points to a socket.
    return lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_uid == uid;
}

pid_t ServerOf(wl_display* connection) {
    ucred peer{};
    socklen_t size = sizeof peer;
    if (getsockopt(wl_display_get_fd(connection), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return 0;
    return peer.pid;
}

} // namespace

std::vector<std::string> CompositorSocketNames(std::vector<std::string> names) {
    std::erase_if(names, [](const std::string& n) { return SocketNumber(n) < 0; });
    // Sorted by number, not as text: "wayland-2" comes before "wayland-10".
    std::ranges::sort(names, {}, SocketNumber);
    return names;
}

int ChosenCompositor(const std::vector<pid_t>& servers, const std::vector<pid_t>& xServerKin) {
    if (servers.empty())
        return -1;
    // With servers {0, 812, 900} and kin {900} the result is 2; with no match it is 0. A server of
    // 0 is unknown and never matches.
    for (size_t i = 0; i < servers.size(); ++i)
        if (servers[i] > 0 && std::ranges::find(xServerKin, servers[i]) != xServerKin.end())
            return static_cast<int>(i);
    return 0;
}

FoundCompositor FindCompositor(const std::string& runtimeDir, uid_t uid,
                               const std::vector<pid_t>& xServerKin) {
    if (runtimeDir.empty() || !IsPrivateDirectory(runtimeDir, uid))
        return {};
    std::vector<FoundCompositor> answering;
    std::vector<pid_t> servers;
    for (const std::string& name : CompositorSocketNames(DirectoryNames(runtimeDir))) {
        const std::string path = runtimeDir + "/" + name;
        if (!IsSocketOf(path, uid))
            continue;
        if (wl_display* c = wl_display_connect(path.c_str())) {
            answering.push_back({name, c});
            // Pushed together with the connection, so an index into one list is valid in the
            // other.
            servers.push_back(ServerOf(c));
        }
    }
    const int chosen = ChosenCompositor(servers, xServerKin);
    FoundCompositor found;
    // Every connection but the chosen one is closed here; the caller owns that one. With no answer
    // the loop does not run and the result stays empty.
    for (int i = 0; i < static_cast<int>(answering.size()); ++i) {
        if (i == chosen)
            found = answering[i];
        else
            wl_display_disconnect(answering[i].connection);
    }
    return found;
}
