"""An output taken away while the saver runs (sway inside sway, where an output is a window of
the outer sway and closing it removes the output): the output left stays black, with the one
box moving inside the new, smaller area (up to its right edge, never beyond it), and the saver
goes on. An output taken away while a long start cue plays, before the saver's own surfaces are
up: the curtain holds the output left until the saver's own black is on it. With a keyboard (the
outer sway in an X server), the keyboard stays with the saver when the output whose surface had
it goes: a window under the saver gets no key, and the next key ends the saver; and the pointer,
on the output that goes, moved onto the output left ends the saver as any movement does."""

import os
import re
import time
import unittest

import audio
import xwindows
from test_wayland_start import ATTACHED, DESTROYED, WATCH, layer_surfaces
from wayland import shows_desktop
from windowedchecks import KeyWindow, KeyWindowTest
from nestedsway import OUTPUT_HEIGHT, OUTPUTS, NestedSwaySession, NestedSwayWithKeyboard
from travel import TRAVEL_SECONDS, rerun_on_slow_draw, wait_for_travel
from wayland import settle
from xharness import WINDOW_SECONDS, wait_until

FAST = {"Speed": "50"}
SAMPLES = 5
SAMPLE_SECONDS = 0.2
OUTPUTS_IN_ORDER = [name for name, _x, _w in OUTPUTS]
REMOVED = OUTPUTS_IN_ORDER[-1]
KEPT = OUTPUTS_IN_ORDER[0]
NEAR_EDGE = 60  # the box's right side this close to the area's right edge
START_CUE_SECONDS = 5.0  # long enough to take an output away while it plays
CUE_HZ = 440
CUE_AMPLITUDE = 0.5


class NestedSwayTest(KeyWindowTest):
    SESSION = NestedSwaySession

    def park_pointer(self):
        pass  # the pointer is not used here


class WaylandOutputRemoval(NestedSwayTest):
    @rerun_on_slow_draw()
    def test_the_output_left_stays_black_with_the_box_inside_the_new_area(self):
        program = self.start_saver(FAST)
        self.wait_for_sprite()

        self.session.remove_output(REMOVED)
        kept = self.session.outputs()[KEPT]
        self.assertEqual(self.session.area(), kept)
        for _ in range(SAMPLES):
            self.assertIsNotNone(self.sighting(), "the box left the output")
            time.sleep(SAMPLE_SECONDS)

        # It bounces at the new area's right edge: it comes near, turns back, and is seen whole
        # all along (were the old area kept, it would go on past the edge, cut off or gone).
        seen = {"edge": None}

        def back_from_the_edge():
            sprite = self.sighting()
            self.assertIsNotNone(sprite, "the box left the output")
            if seen["edge"] is None:
                if sprite.x + sprite.width >= kept[2] - NEAR_EDGE:
                    seen["edge"] = sprite.x
                return False
            return sprite.x < seen["edge"]

        wait_for_travel(back_from_the_edge, TRAVEL_SECONDS,
                        "the box to come near the new right edge and turn back",
                        poll=SAMPLE_SECONDS)
        self.assert_still_saving(program)


    def test_an_output_taken_away_during_the_start_cue_leaves_the_other_covered(self):
        cue = self.home.file("start.wav")
        audio.write_tone(cue, START_CUE_SECONDS, CUE_HZ, CUE_AMPLITUDE)
        program = self.start_saver({"Start_Sound": "yes", "Start_Sound_File": cue}, env=WATCH)
        wait_until(lambda: not shows_desktop(self.screenshot()), WINDOW_SECONDS,
                   "the curtain over every output")
        self.session.remove_output(REMOVED)
        for _ in range(SAMPLES):
            self.assertFalse(shows_desktop(self.screenshot()), "the desktop showed during the cue")
            time.sleep(SAMPLE_SECONDS)
        self.wait_for_sprite()
        lines = program.output()[1].splitlines()
        created, live = layer_surfaces(lines)
        curtain = created[:len(OUTPUTS)]
        # The saver's own black is on the output left before the curtain there goes (the last of
        # it to go: the removed output's went with that output).
        own_attached = [n for n, line in enumerate(lines)
                        if (a := ATTACHED.search(line))
                        and int(a.group(1)) in {surface for _l, surface, _m in live}]
        self.assertTrue(own_attached, "the saver's own surface never got its black")
        curtain_gone = [n for n, line in enumerate(lines)
                        if (d := DESTROYED.search(line))
                        and int(d.group(1)) in {layer for layer, _s, _m in curtain}
                        and n > curtain[-1][2]]
        self.assertTrue(curtain_gone, "the curtain never went")
        self.assertLess(own_attached[0], curtain_gone[-1],
                        "the curtain went before the saver's own black was up")
        self.assert_still_saving(program)


class WaylandOutputRemovalWithKeyboard(NestedSwayTest):
    SESSION = NestedSwayWithKeyboard

    def test_the_keyboard_stays_with_the_saver_when_the_output_that_had_it_goes(self):
        log = os.path.join(self.session.root, "key-window.log")
        window = KeyWindow(self.session, self.key_window_executable, log)
        self.addCleanup(window.stop)
        wait_until(window.has_keyboard, WINDOW_SECONDS, "the window to get the keyboard")
        program = self.start_saver()
        self.wait_for_sprite()
        wait_until(lambda: not window.has_keyboard(), WINDOW_SECONDS,
                   "the saver to take the keyboard from the window")

        # sway gives the keyboard to the overlay mapped last: the last output's.
        self.session.remove_output(OUTPUTS_IN_ORDER[-1])
        settle()
        self.assertIsNotNone(self.sighting(), "the output left is not black with the box")
        self.assertTrue(program.running(), program.describe())
        self.assertEqual(window.keys(), [])
        xwindows.keys(self.x, "a")
        self.assert_ends(program)
        self.assertEqual(window.keys(), [], "the key reached the window under the saver")

    def test_the_pointer_on_the_output_that_goes_then_moved_ends_the_saver(self):
        # Over the output that goes before the saver starts: its entry there is no movement.
        self.point_into(REMOVED)
        program = self.start_saver()
        self.wait_for_sprite()
        self.session.remove_output(REMOVED)
        settle()
        self.assertTrue(program.running(), program.describe())
        self.point_into(KEPT)
        self.assert_ends(program)

    def point_into(self, inner):
        """The X pointer into the middle of the outer sway's X window that shows the inner
        output `inner`, told by its width (the windows are unnamed and lie one over the other:
        that one raised first)."""
        width = dict((name, w) for name, _x, w in OUTPUTS)[inner]
        tree = self.x.run(["xwininfo", "-root", "-tree"])
        found = re.findall(rf"^\s*(0x[0-9a-f]+) .*\s{width}x{OUTPUT_HEIGHT}\+", tree, re.M)
        self.assertEqual(1, len(found), f"the outer sway's X window {width} wide: {tree}")
        self.x.run(["xdotool", "windowraise", found[0]])
        settle()
        self.x.run(["xdotool", "mousemove", "--window", found[0], str(width // 2),
                    str(OUTPUT_HEIGHT // 2)])
        settle()


if __name__ == "__main__":
    unittest.main()
