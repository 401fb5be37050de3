#pragma once
// The Qt platform for a saver that draws on an X server or a Wayland compositor by itself.
// Its surface there needs nothing of Qt's platform, whose start (a connection and its
// extensions, fonts, input methods, accessibility over the session bus) takes longer than all
// the rest of the saver's: such a saver runs Qt on its minimal platform, which shows no
// windows. The dialog, and a saver that needs a Qt window, keep Qt's own platform.

// Before Qt starts, for a saver that will be presented full screen: when the program chose
// Qt's X platform itself and the saver's surface can draw over that server's screen, opens
// the saver's own connection and sets Qt's minimal platform. True when it did.
bool UseOwnX11ConnectionForSaver();

// The same in a Wayland session: when the program chose Qt's platform itself and the
// compositor offers what the saver's surface needs, which draws on a connection of its own
// anyway, sets Qt's minimal platform. True when it did.
bool UseOwnWaylandConnectionForSaver();

// True when Qt runs without a window system, so that no Qt window would be seen.
bool QtShowsNoWindows();
