#pragma once
// Whether the saver still keeps the user's input from the windows under it. A compositor without
// the layer shell may hand the keyboard, and the top, to a window that opens later: then the
// next key would type into a window the user cannot see.

#include <span>

// One seat's keyboard as the saver saw it.
struct KeyboardHold {
    bool came = false; // it was on one of the saver's surfaces once
    bool here = false; // it is on one now
};

// The top as the saver's windows saw it (the "activated" state of a full-screen window); not
// tracked where the layer shell keeps the saver above everything.
struct TopHold {
    bool tracked = false;
    bool had = false; // one of its windows was activated once
    bool has = false; // one is now
};

// True when a keyboard that came to the saver has gone elsewhere, or the top that it had has.
bool InputHoldLost(std::span<const KeyboardHold> keyboards, const TopHold& top);

// True when there are keyboards, and none of them ever came to the saver.
bool KeyboardNeverCame(std::span<const KeyboardHold> keyboards);
