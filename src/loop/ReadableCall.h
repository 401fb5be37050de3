#pragma once
// Calls a function each time a descriptor is readable (or hung up): straight from the saver's
// own loop where that one runs, through a QSocketNotifier otherwise. A compositor's release of
// a buffer wakes the saver about once a tick; on the own loop that costs no event on the way.

#include "PollEventDispatcher.h"

#include <memory>

class QSocketNotifier;

class ReadableCall {
public:
    using Call = PollEventDispatcher::Call;

    ReadableCall(int fd, Call call, void* context);
    ~ReadableCall();
    ReadableCall(const ReadableCall&) = delete;
    ReadableCall& operator=(const ReadableCall&) = delete;

    // Off: no more calls until it is on again.
    void SetEnabled(bool enabled);
    // As the loop holds it: off too once a closed descriptor made the loop drop it.
    bool Enabled() const;

private:
    static void Ready(void* self);

    int fd_;
    Call call_;
    void* context_;
    PollEventDispatcher* own_ = nullptr;
    std::unique_ptr<QSocketNotifier> notifier_;
};
