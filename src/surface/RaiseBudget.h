#pragma once
// How often the saver may take the top of the stack back from another window: a few times at
// once, then a few times a second. Two windows that each raise themselves whenever the other
// covers them (a second saver, a screen locker) would otherwise raise each other without end
// and keep the display server busy; with the budget each takes its turns, and input still gets
// through.

#include <cstdint>

// Another window that wants the top too gets it back at once; the saver takes it back at most
// this often, so that neither keeps the display server busy.
inline constexpr int kRaiseBurst = 3;
inline constexpr int64_t kRaiseIntervalMs = 250;

class RaiseBudget {
public:
    // `burst` raises at once, and one more every `intervalMs` after them.
    RaiseBudget(int burst, int64_t intervalMs);

    // Milliseconds from `nowMs` to wait before a raise may be made; 0 when one may be made now,
    // which then counts as made. Times never go back.
    int64_t WaitForRaise(int64_t nowMs);

private:
    int64_t slack_; // how far ahead of now the budget may be spent
    int64_t intervalMs_;
    int64_t spentUntil_ = INT64_MIN / 2; // when the raises made so far are paid off
};
