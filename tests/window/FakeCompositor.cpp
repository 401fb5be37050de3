/*
 * Runs the server side of Wayland on its own thread for one client at the other end of a socket
 * pair. Binding a global and creating an object both lead to resources with the same dispatcher,
 * which reads each request's signature and name instead of having a handler per interface. The
 * window's objects are remembered as they are made and forgotten as they are destroyed. Its first
 * commit is answered with a configure, and a later one, once it has a buffer, with the keyboard's
 * entry. The test's thread reaches the loop through a stored value and an eventfd.
 */
#include "FakeCompositor.h"

#include <wayland-server-core.h>
#include <wayland-server-protocol.h>

#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <utility>

// Made by the client's protocol code; the same description serves a server.
extern "C" const wl_interface xdg_wm_base_interface;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr uint32_t kXdgToplevelStateActivated = 4;
// Event opcodes, as the protocols number them.
constexpr uint32_t kOutputGeometry = 0, kOutputMode = 1, kOutputDone = 2, kOutputScale = 3;
constexpr uint32_t kSeatCapabilities = 0;
constexpr uint32_t kKeyboardKeymap = 0, kKeyboardEnter = 1;
constexpr uint32_t kConfigure = 0; // xdg_toplevel's and xdg_surface's

// Going by the interface's name spares declaring the interfaces of xdg_surface and xdg_toplevel;
// xdg_wm_base's is enough, since its message types lead to the others.
bool Named(const wl_resource* resource, const char* name) {
    return std::strcmp(wl_resource_get_class(const_cast<wl_resource*>(resource)), name) == 0;
}

} // namespace

// While the thread runs, the resource pointers, the two flags after them and the serial belong to
// it alone and need no lock. What the test's thread shares with it is atomic or, like
// pendingConfigure, guarded by the mutex.
struct FakeCompositor::State {
    wl_display* display = nullptr;
    wl_event_loop* loop = nullptr;
    // The client's end, owned here until TakeClientFd hands it out and leaves -1.
    int clientFd = -1;
    int wake = -1; // written by the test's thread: pending configures to send
    wl_event_source* wakeSource = nullptr; // the display does not free it when destroyed
    std::thread thread;
    std::atomic<bool> running{true};
    std::atomic<bool> keyboardEntered{false};
    std::mutex mutex;
    int pendingConfigure = -1; // -1 none, else 0 or 1 for "activated"

    wl_resource* keyboard = nullptr;
    wl_resource* surface = nullptr; // the window's wl_surface
    wl_resource* xdgSurface = nullptr;
    wl_resource* toplevel = nullptr;
    bool configured = false;
    bool bufferAttached = false;
    uint32_t serial = 1;

    // Size and states go to the toplevel first, because the xdg_surface event with the serial is
    // what closes a configure sequence for the client. Without both objects nothing is sent and
    // configured stays false, so a later commit tries again. An empty array means "not activated".
    void SendConfigure(bool activated) {
        if (!toplevel || !xdgSurface)
            return;
        wl_array states;
        wl_array_init(&states);
        if (activated)
            *static_cast<uint32_t*>(wl_array_add(&states, sizeof(uint32_t))) =
                kXdgToplevelStateActivated;
        wl_resource_post_event(toplevel, kConfigure, kWidth, kHeight, &states);
        // The event has been serialised when the post returns, so the array can go at once.
        wl_array_release(&states);
        wl_resource_post_event(xdgSurface, kConfigure, serial++);
        configured = true;
    }

    // With no Configure call between, the window's first commit gets the configure with serial 1,
    // and the first commit after a buffer was attached gets the keyboard's entry with serial 2.
    void Committed(wl_resource* committed) {
        if (committed != surface)
            return;
        if (!configured) {
            SendConfigure(true); // the first commit asks for the window's size
            return;
        }
        // The entry is sent once. If the keyboard is made only after the buffer was committed, the
        // next commit sends it.
        if (bufferAttached && keyboard && !keyboardEntered) {
            wl_array keys;
            wl_array_init(&keys);
            wl_resource_post_event(keyboard, kKeyboardEnter, serial++, surface, &keys);
            wl_array_release(&keys);
            keyboardEntered = true;
        }
    }

    // Called by Dispatch for each new object; index is the place of the new id among the request's
    // arguments.
    void Created(wl_resource* parent, wl_resource* made, const wl_argument* args, int index) {
        if (Named(made, "wl_keyboard")) {
            keyboard = made;
            // The keymap event must carry a descriptor even for "no keymap". The library
            // duplicates it when posting, so this one is closed here.
            const int none = open("/dev/null", O_RDONLY | O_CLOEXEC);
            wl_resource_post_event(made, kKeyboardKeymap, WL_KEYBOARD_KEYMAP_FORMAT_NO_KEYMAP, none,
                                   0);
            close(none);
        } else if (Named(made, "xdg_surface")) {
            xdgSurface = made;
            // The request that makes an xdg_surface has the signature "no": new id at 0,
            // wl_surface at 1. A resource begins with its wl_object, which is what makes the cast
            // work.
            surface =
                args[index + 1].o ? reinterpret_cast<wl_resource*>(args[index + 1].o) : nullptr;
        } else if (Named(made, "xdg_toplevel") && parent == xdgSurface) {
            toplevel = made;
        }
    }

    // Runs whenever a resource is destroyed, by request or along with its client, so that no event
    // is posted to a freed object.
    static void Forget(wl_resource* resource) {
        auto* s = static_cast<State*>(wl_resource_get_user_data(resource));
        for (wl_resource** held : {&s->keyboard, &s->surface, &s->xdgSurface, &s->toplevel})
            if (*held == resource)
                *held = nullptr;
    }

    // Every request of every object: those that make objects make them, "destroy" and
    // "release" destroy, and what the window's surface is sent is followed.
    static int Dispatch(const void*, void* target, uint32_t opcode, const wl_message* message,
                        wl_argument* args) {
        auto* resource = static_cast<wl_resource*>(target);
        auto* s = static_cast<State*>(wl_resource_get_user_data(resource));
        wl_client* client = wl_resource_get_client(resource);
        int index = 0;
        // A signature mixes argument letters with version digits and '?' marks, which take no
        // argument. In "3i" the i is argument 0, so index must not count the 3.
        for (const char* c = message->signature; *c; ++c) {
            if (*c == '?' || (*c >= '0' && *c <= '9'))
                continue;
            if (*c == 'n') {
                wl_resource* made =
                    wl_resource_create(client, message->types[index],
                                       wl_resource_get_version(resource), args[index].n);
                wl_resource_set_dispatcher(made, Dispatch, nullptr, s, Forget);
                s->Created(resource, made, args, index);
            }
            ++index;
        }
        // Once set, the flag stays: attaching a null buffer later does not clear it.
        if (Named(resource, "wl_surface") && std::strcmp(message->name, "attach") == 0)
            s->bufferAttached |= resource == s->surface && args[0].o != nullptr;
        if (Named(resource, "wl_surface") && std::strcmp(message->name, "commit") == 0)
            s->Committed(resource);
        (void)opcode;
        // Last, since the steps above still use the resource.
        if (std::strcmp(message->name, "destroy") == 0 ||
            std::strcmp(message->name, "release") == 0)
            wl_resource_destroy(resource);
        return 0;
    }

    static void Bind(wl_client* client, void* data, uint32_t version, uint32_t id,
                     const wl_interface* interface) {
        auto* s = static_cast<State*>(data);
        wl_resource* resource =
            wl_resource_create(client, interface, static_cast<int>(version), id);
        wl_resource_set_dispatcher(resource, Dispatch, nullptr, s, Forget);
        // The output describes itself as soon as it is bound. "Done" comes last because it tells
        // the client that the set is complete; the rate of 60000 is in millihertz, so 60 Hz.
        if (interface == &wl_output_interface) {
            wl_resource_post_event(resource, kOutputGeometry, 0, 0, 300, 200, 0, "fake", "fake",
                                   WL_OUTPUT_TRANSFORM_NORMAL);
            wl_resource_post_event(resource, kOutputMode, WL_OUTPUT_MODE_CURRENT, kWidth, kHeight,
                                   60000);
            wl_resource_post_event(resource, kOutputScale, 1);
            wl_resource_post_event(resource, kOutputDone);
        } else if (interface == &wl_seat_interface) {
            wl_resource_post_event(resource, kSeatCapabilities, WL_SEAT_CAPABILITY_KEYBOARD);
        }
    }

    // A global's bind callback is not told the interface, so each interface gets its own instance.
    template <const wl_interface* I>
    static void BindAs(wl_client* c, void* d, uint32_t v, uint32_t id) {
        Bind(c, d, v, id, I);
    }

    // Reading resets the eventfd's counter; left unread, it would wake the loop again at once.
    // Several Configure calls before a wake-up leave one event with the last value, and the value
    // is dropped even if there is no window yet.
    static int Woken(int fd, uint32_t, void* data) {
        auto* s = static_cast<State*>(data);
        uint64_t count;
        if (read(fd, &count, sizeof count) < 0)
            return 0;
        std::lock_guard<std::mutex> lock(s->mutex);
        if (s->pendingConfigure >= 0)
            s->SendConfigure(s->pendingConfigure == 1);
        s->pendingConfigure = -1;
        return 0;
    }
};

FakeCompositor::FakeCompositor() : FakeCompositor(Offers{}) {}

// The thread starts last, when everything its loop uses is in place. The callbacks keep the
// address of the State, which is on the heap and does not move.
FakeCompositor::FakeCompositor(Offers offers) : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.display = wl_display_create();
    s.loop = wl_display_get_event_loop(s.display);
    wl_display_init_shm(s.display);
    wl_global_create(s.display, &wl_compositor_interface, 4, &s,
                     State::BindAs<&wl_compositor_interface>);
    wl_global_create(s.display, &wl_subcompositor_interface, 1, &s,
                     State::BindAs<&wl_subcompositor_interface>);
    if (offers.shell)
        wl_global_create(s.display, &xdg_wm_base_interface, 2, &s,
                         State::BindAs<&xdg_wm_base_interface>);
    if (offers.output)
        wl_global_create(s.display, &wl_output_interface, 3, &s,
                         State::BindAs<&wl_output_interface>);
    wl_global_create(s.display, &wl_seat_interface, 5, &s, State::BindAs<&wl_seat_interface>);
    int fds[2];
    socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds);
    // The client object owns this end and closes it when it is destroyed.
    wl_client_create(s.display, fds[0]);
    s.clientFd = fds[1];
    s.wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    s.wakeSource = wl_event_loop_add_fd(s.loop, s.wake, WL_EVENT_READABLE, State::Woken, &s);
    s.thread = std::thread([&s] {
        constexpr int kPollMs = 20;
        // The timeout lets the thread notice a cleared running flag within about 20 ms when
        // nothing happens. Posted events sit in a buffer until the flush.
        while (s.running) {
            wl_event_loop_dispatch(s.loop, kPollMs);
            wl_display_flush_clients(s.display);
        }
    });
}

// The join comes first, so that nobody else uses the display during the teardown. Destroying the
// clients runs Forget, which still needs the State, and the wake source must go before the display
// takes the event loop with it.
FakeCompositor::~FakeCompositor() {
    state_->running = false;
    state_->thread.join();
    wl_display_destroy_clients(state_->display);
    if (state_->wakeSource)
        wl_event_source_remove(state_->wakeSource);
    wl_display_destroy(state_->display);
    close(state_->wake);
    if (state_->clientFd >= 0)
        close(state_->clientFd);
}

int FakeCompositor::TakeClientFd() {
    return std::exchange(state_->clientFd, -1);
}

bool FakeCompositor::KeyboardEntered() const {
    return state_->keyboardEntered;
}

// The value is stored before the write, so the woken thread finds it. The 1 only makes the counter
// non-zero; what is wanted is in pendingConfigure.
void FakeCompositor::Configure(bool activated) {
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->pendingConfigure = activated ? 1 : 0;
    }
    const uint64_t one = 1;
    if (write(state_->wake, &one, sizeof one) < 0)
        return;
}
