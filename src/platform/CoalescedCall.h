#pragma once
// Runs a function once from the event loop, however often it was asked for until then: a tick
// hides one picture, shows another and moves all eleven, and the surface presents once for it.

#include <QObject>

#include <functional>

class CoalescedCall : public QObject {
public:
    explicit CoalescedCall(std::function<void()> call) : call_(std::move(call)) {}

    void Schedule();
    bool Pending() const { return pending_; }

private:
    std::function<void()> call_;
    bool pending_ = false;
};
