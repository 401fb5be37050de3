#pragma once
// The two ways the saver's own loop tells of a readable descriptor: a read notifier's event and
// a read call. The rules are the same, and the tests that hold for both run over both.

#include "ReadableCall.h"

#include <QObject>
#include <QSocketNotifier>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

namespace looptest {

struct NotifierWaiter {
    NotifierWaiter(int fd, std::function<void()> ready) : notifier(fd, QSocketNotifier::Read) {
        QObject::connect(&notifier, &QSocketNotifier::activated, std::move(ready));
    }
    void SetEnabled(bool on) { notifier.setEnabled(on); }

    QSocketNotifier notifier;
};

struct ReadCallWaiter {
    ReadCallWaiter(int fd, std::function<void()> ready)
        : ready_(std::move(ready)), call(fd, &ReadCallWaiter::Ready, this) {}
    void SetEnabled(bool on) { call.SetEnabled(on); }
    static void Ready(void* self) { static_cast<ReadCallWaiter*>(self)->ready_(); }

    std::function<void()> ready_;
    ReadableCall call;
};

using ReadWaiterKinds = ::testing::Types<NotifierWaiter, ReadCallWaiter>;

struct ReadWaiterName {
    template <typename T> static std::string GetName(int) {
        return std::is_same_v<T, NotifierWaiter> ? "Notifier" : "ReadCall";
    }
};

} // namespace looptest
