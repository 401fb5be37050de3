#pragma once
// While one of these lives, whatever is written to file descriptor 2 goes to /dev/null.
// Held around SDL's audio start-up only: the libraries behind its drivers (ALSA's in
// particular) print their own messages when there is no sound card, and this program prints
// nothing. Output of other threads in that short time is lost as well.

class QuietStderr {
public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};
