// Without a session bus named, the sound libraries are pointed at the bus's well-known place
// (or at none), never left to start one; a bus already named stays.

#include "SessionBus.h"

#include <gtest/gtest.h>

namespace {

struct BusCase {
    const char* address;
    const char* runtimeDir;
    std::optional<std::string> expected;
};

const BusCase kBusCases[] = {
    {"unix:path=/run/user/1000/bus", "/run/user/1000", std::nullopt},
    {"unix:path=/elsewhere", nullptr, std::nullopt},
    {nullptr, "/run/user/1000", "unix:path=/run/user/1000/bus"},
    {"", "/run/user/1000", "unix:path=/run/user/1000/bus"},
    // An address value keeps only these bytes as they are; the rest is escaped.
    {nullptr, "/tmp/a b,c;d%e=f-_.*9Z", "unix:path=/tmp/a%20b%2cc%3bd%25e%3df-_.*9Z/bus"},
    {nullptr, "/tmp/\xc3\xa9", "unix:path=/tmp/%c3%a9/bus"},
    // No runtime directory (or not an absolute one): no bus at all.
    {nullptr, nullptr, "disabled:"},
    {nullptr, "", "disabled:"},
    {nullptr, "run/user/1000", "disabled:"},
};

TEST(SessionBusTest, AddressWithoutAutolaunch) {
    for (const BusCase& c : kBusCases) {
        SCOPED_TRACE(std::string(c.address ? c.address : "(unset)") + " / " +
                     (c.runtimeDir ? c.runtimeDir : "(unset)"));
        EXPECT_EQ(SessionBusAddressWithoutAutolaunch(c.address, c.runtimeDir), c.expected);
    }
}

} // namespace
