/*
 * Merges repeated requests through pending_: the first Schedule queues one Run, on a zero timer
 * or, under a Hold, in the list the outermost Hold works off.
 */
#include "CoalescedCall.h"

#include <QTimer>

#include <algorithm>

namespace {

int holds = 0;
std::vector<CoalescedCall*> held;

} // namespace

CoalescedCall::~CoalescedCall() {
    held.erase(std::remove(held.begin(), held.end(), this), held.end());
}

void CoalescedCall::Schedule() {
    if (pending_)
        return;
    pending_ = true;
    if (holds > 0)
        held.push_back(this);
    else
        QTimer::singleShot(0, this, [this] { Run(); });
}

void CoalescedCall::Run() {
    if (!pending_)
        return;
    // Cleared before the call, so that the function can schedule itself again.
    pending_ = false;
    call_();
}

CoalescedCall::Hold::Hold() {
    ++holds;
}

CoalescedCall::Hold::~Hold() {
    if (--holds > 0)
        return;
    std::vector<CoalescedCall*> due;
    // Swapped out first, as a call may open a Hold that adds to `held`.
    due.swap(held);
    for (CoalescedCall* call : due)
        call->Run();
    // The list's room goes back for the next handler, so that a tick allocates nothing.
    due.clear();
    if (held.empty())
        held.swap(due);
}
