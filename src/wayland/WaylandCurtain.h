#pragma once
// Black over every output in the first milliseconds of a saver's start, before the program has
// loaded its toolkit (which takes longer than all the rest of its start): on each of the
// client's outputs a layer surface in the overlay layer, taking no input, showing a black buffer
// of the size the compositor gives it. It holds the screen until the saver's own surfaces are
// up. Nothing of Qt.
//
// Only on the layer shell: there, the saver's own surfaces take the keyboard by right. A
// full-screen window put up first would take the top and the keyboard from the saver's own
// windows when it went.

class WaylandClient;

// Covers every output of `client`, waiting for the compositor to configure each; false (with
// nothing covered) when the compositor lacks what the saver needs to cover an output, has no
// layer shell, has no output or does not answer.
bool LowerCurtain(WaylandClient& client);
// Whether any output is still behind it.
bool CurtainDown(const WaylandClient& client);
// Takes it away from every output.
void LiftCurtain(WaylandClient& client);
