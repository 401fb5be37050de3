/*
 * Turns signals from mutter's idle monitor into one true from Dispatch per idle period, over a
 * D-Bus connection of its own. Open connects, subscribes to the signals and only then asks for the
 * watch, whose id tells its signals from others. Dispatch pops each queued message through Handle,
 * which may make blocking calls to ask about inhibitors or the idle time; signals that come in
 * meanwhile stay queued for the same loop. heldBack_ carries an inhibited period over to a later
 * InhibitorRemoved, and broken_ keeps the reason once the watch is lost.
 */
#include "MutterIdleWatch.h"

#include "IdleNames.h"

#include <dbus/dbus.h>

#include <string>

namespace {

// A call that takes longer counts as failed: the bus and mutter answer at once.
constexpr int kCallTimeoutMs = 5000;
constexpr char kWatchFired[] = "WatchFired";
constexpr char kInhibitorRemoved[] = "InhibitorRemoved";
constexpr char kBusName[] = "org.freedesktop.DBus";
constexpr char kNameOwnerChanged[] = "NameOwnerChanged";

// Owns one message and unrefs it on every path out.
class Message {
public:
    // Takes over the caller's reference. Null is allowed, so the result of Call can be wrapped
    // unchecked.
    explicit Message(DBusMessage* message) : message_(message) {}
    ~Message() {
        if (message_ != nullptr)
            dbus_message_unref(message_);
    }
    Message(const Message&) = delete;
    Message& operator=(const Message&) = delete;
    DBusMessage* get() const { return message_; }

private:
    DBusMessage* message_;
};

// The reply to a method call without arguments or with one of `type` (`value` points at it);
// null when there is none: no owner, an error, or no answer in time. Nothing is started for
// the call.
DBusMessage* Call(DBusConnection* bus, const char* name, const char* path, const char* interface,
                  const char* method, int type = DBUS_TYPE_INVALID, const void* value = nullptr) {
    Message call(dbus_message_new_method_call(name, path, interface, method));
    if (call.get() == nullptr)
        return nullptr;
    dbus_message_set_auto_start(call.get(), FALSE);
    // libdbus wants the address of the value even for a basic type, and DBUS_TYPE_INVALID ends its
    // argument list.
    if (type != DBUS_TYPE_INVALID &&
        !dbus_message_append_args(call.get(), type, value, DBUS_TYPE_INVALID))
        return nullptr;
    DBusError error;
    dbus_error_init(&error);
    // Blocks the loop until the answer or the timeout. An error reply comes back as null too; a
    // real reply is the caller's to unref.
    DBusMessage* reply =
        dbus_connection_send_with_reply_and_block(bus, call.get(), kCallTimeoutMs, &error);
    dbus_error_free(&error);
    return reply;
}

// T has to be libdbus's own type for `type`, since the value is written through an untyped
// pointer. On failure the result is false.
template <class T> bool ReplyValue(DBusMessage* reply, int type, T& value) {
    if (reply == nullptr)
        return false;
    DBusError error;
    dbus_error_init(&error);
    const bool read = dbus_message_get_args(reply, &error, type, &value, DBUS_TYPE_INVALID);
    dbus_error_free(&error);
    return read;
}

bool AddMatch(DBusConnection* bus, const std::string& rule) {
    DBusError error;
    dbus_error_init(&error);
    // Given an error to fill, libdbus waits here for the bus's answer, so a refused rule is
    // noticed.
    dbus_bus_add_match(bus, rule.c_str(), &error);
    const bool added = !dbus_error_is_set(&error);
    dbus_error_free(&error);
    return added;
}

std::string SignalRule(const char* sender, const char* interface, const char* member) {
    return std::string("type='signal',sender='") + sender + "',interface='" + interface +
           "',member='" + member + "'";
}

} // namespace

std::unique_ptr<MutterIdleWatch> MutterIdleWatch::Open(uint64_t idleMs, std::string& failure) {
    DBusError error;
    dbus_error_init(&error);
    // Private, because the destructor closes it: a shared connection belongs to libdbus and must
    // not be closed by its users.
    DBusConnection* bus = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
    if (bus == nullptr) {
        failure = std::string("cannot reach the session bus: ") +
                  (error.message != nullptr ? error.message : "no address");
        dbus_error_free(&error);
        return nullptr;
    }
    dbus_error_free(&error);
    // A bus that goes away is the watcher's to report, not a reason to exit from inside.
    dbus_connection_set_exit_on_disconnect(bus, FALSE);
    // The watch owns the connection from here on, so the early returns below close it through the
    // destructor.
    std::unique_ptr<MutterIdleWatch> watch(new MutterIdleWatch(bus, idleMs));

    // arg0 narrows the rule to the monitor's name; without it every name that comes or goes on the
    // bus would wake the loop.
    const std::string ownerRule = SignalRule(kBusName, kBusName, kNameOwnerChanged) + ",arg0='" +
                                  kMutterIdleMonitorName + "'";
    // The rules come before AddIdleWatch, so that a watch firing right after it was added is not
    // missed. Such a signal waits in the queue until Dispatch, when watchId_ is set.
    if (!AddMatch(bus,
                  SignalRule(kMutterIdleMonitorName, kMutterIdleMonitorInterface, kWatchFired)) ||
        !AddMatch(bus,
                  SignalRule(kSessionManagerName, kSessionManagerInterface, kInhibitorRemoved)) ||
        !AddMatch(bus, ownerRule)) {
        failure = "the session bus refuses to pass on mutter's signals";
        return nullptr;
    }
    const dbus_uint64_t interval = idleMs;
    Message reply(Call(bus, kMutterIdleMonitorName, kMutterIdleMonitorPath,
                       kMutterIdleMonitorInterface, "AddIdleWatch", DBUS_TYPE_UINT64, &interval));
    dbus_uint32_t id = 0;
    if (!ReplyValue(reply.get(), DBUS_TYPE_UINT32, id)) {
        failure = std::string(kMutterIdleMonitorName) + " gives no idle watch";
        return nullptr;
    }
    watch->watchId_ = id;
    return watch;
}

MutterIdleWatch::~MutterIdleWatch() {
    // libdbus requires a private connection to be closed before its last reference goes.
    dbus_connection_close(bus_);
    dbus_connection_unref(bus_);
}

int MutterIdleWatch::Descriptor() const {
    int fd = -1;
    dbus_connection_get_unix_fd(bus_, &fd);
    return fd;
}

bool MutterIdleWatch::Dispatch(bool readable) {
    // A timeout of 0 moves what is ready between socket and queues without waiting for more.
    if (readable)
        dbus_connection_read_write(bus_, 0);
    bool begun = false;
    // Also what came in while a call of ours waited for its reply.
    while (DBusMessage* message = dbus_connection_pop_message(bus_)) {
        // Handle stands on the left so that it runs for every message; the other way round, a
        // first true would skip the rest.
        begun = Handle(message) || begun;
        dbus_message_unref(message);
    }
    // A reason already found by Handle is the more exact one and is kept.
    if (!dbus_connection_get_is_connected(bus_) && broken_.empty())
        broken_ = "the session bus went away";
    dbus_connection_flush(bus_);
    return begun;
}

bool MutterIdleWatch::Handle(DBusMessage* message) {
    if (dbus_message_is_signal(message, kMutterIdleMonitorInterface, kWatchFired)) {
        dbus_uint32_t id = 0;
        if (!ReplyValue(message, DBUS_TYPE_UINT32, id) || id != watchId_)
            return false;
        // Set anew at each firing, so it speaks of the latest period only.
        heldBack_ = Inhibited();
        return !heldBack_;
    }
    if (dbus_message_is_signal(message, kSessionManagerInterface, kInhibitorRemoved)) {
        // With two inhibitors, the removal of the first still finds Inhibited() true and leaves
        // heldBack_ set; the removal of the second gets past this line.
        if (!heldBack_ || Inhibited())
            return false;
        heldBack_ = false;
        // Input since then has ended that period; its watch fires again for the next.
        return StillIdle();
    }
    if (dbus_message_is_signal(message, kBusName, kNameOwnerChanged)) {
        const char* name = nullptr;
        const char* oldOwner = nullptr;
        const char* newOwner = nullptr;
        // The strings belong to the message and are not freed. newOwner is read only after the
        // arguments were parsed, as it may still be null otherwise.
        if (dbus_message_get_args(message, nullptr, DBUS_TYPE_STRING, &name, DBUS_TYPE_STRING,
                                  &oldOwner, DBUS_TYPE_STRING, &newOwner, DBUS_TYPE_INVALID) &&
            newOwner[0] == '\0')
            broken_ = std::string(kMutterIdleMonitorName) + " has gone from the session bus";
        return false;
    }
    return false;
}

bool MutterIdleWatch::Inhibited() {
    const dbus_uint32_t flags = kInhibitIdle;
    Message reply(Call(bus_, kSessionManagerName, kSessionManagerPath, kSessionManagerInterface,
                       "IsInhibited", DBUS_TYPE_UINT32, &flags));
    // libdbus writes a 32-bit dbus_bool_t, for which a C++ bool would be too small.
    dbus_bool_t inhibited = FALSE;
    // Without a session manager nothing inhibits.
    return ReplyValue(reply.get(), DBUS_TYPE_BOOLEAN, inhibited) && inhibited;
}

// With 300000 ms wanted and input 20000 ms ago this is false, and the held-back period is dropped.
// A failed call counts as not idle too.
bool MutterIdleWatch::StillIdle() {
    Message reply(Call(bus_, kMutterIdleMonitorName, kMutterIdleMonitorPath,
                       kMutterIdleMonitorInterface, "GetIdletime"));
    dbus_uint64_t idle = 0;
    return ReplyValue(reply.get(), DBUS_TYPE_UINT64, idle) && idle >= idleMs_;
}
