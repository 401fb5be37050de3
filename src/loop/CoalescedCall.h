#pragma once
// Runs a function once, however often it was asked for until then: a tick hides one picture,
// shows another and moves all eleven, and the surface presents once for it. Asked for while a
// handler runs (see Hold), it runs when the handler has returned; otherwise from the event loop.

#include <QObject>

#include <functional>
#include <vector>

class CoalescedCall : public QObject {
public:
    explicit CoalescedCall(std::function<void()> call) : call_(std::move(call)) {}
    ~CoalescedCall() override;

    void Schedule();

    // While one lives, the calls asked for wait for the outermost one to end and run then: what
    // a handler changed is presented as it returns, without another turn of the event loop (and
    // the wake-up that would ask for it).
    class Hold {
    public:
        Hold();
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    };

private:
    void Run();

    std::function<void()> call_;
    bool pending_ = false;
};
