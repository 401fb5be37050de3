#pragma once
// A compositor of the least a saver's full-screen window needs (no layer shell, no activation),
// on a thread of its own, for one client on a socket pair: one output, one seat with a keyboard
// that enters the saver's window once it shows. It tells that window when it is the active one,
// as a desktop does, and can take that away without moving the keyboard.

#include <memory>

class FakeCompositor {
public:
    // What it offers besides surfaces, shared memory and the seat.
    struct Offers {
        bool shell = true;  // xdg-shell
        bool output = true; // one output with a size
    };
    FakeCompositor();
    explicit FakeCompositor(Offers offers);
    ~FakeCompositor();
    FakeCompositor(const FakeCompositor&) = delete;
    FakeCompositor& operator=(const FakeCompositor&) = delete;

    // The client's end of the socket pair; the caller takes it.
    int TakeClientFd();
    // Whether the keyboard has entered the client's window.
    bool KeyboardEntered() const;
    // Configures the window again, with or without the "activated" state; the keyboard stays.
    void Configure(bool activated);

    struct State;

private:
    std::unique_ptr<State> state_;
};
