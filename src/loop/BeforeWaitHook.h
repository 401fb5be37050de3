#pragma once
// Calls a function each time the main thread's event loop is about to wait: straight from the
// saver's own loop where that one runs, through Qt's aboutToBlock signal otherwise.

#include "PollEventDispatcher.h"

#include <QMetaObject>

class BeforeWaitHook {
public:
    using Call = PollEventDispatcher::Call;

    BeforeWaitHook(Call call, void* context);
    ~BeforeWaitHook();
    BeforeWaitHook(const BeforeWaitHook&) = delete;
    BeforeWaitHook& operator=(const BeforeWaitHook&) = delete;

    // No more calls from here on.
    void Stop();

private:
    void* context_;
    PollEventDispatcher* own_ = nullptr;
    QMetaObject::Connection connection_;
};
