"""The start of a saver in a Wayland session: every output is black before Qt is loaded (a
curtain of layer surfaces put up by the start), the saver's own surfaces then take its place and
the curtain goes, all on the one client the start made (the globals listed once); the curtain's black is attached once, however often sway configures it again
at the same size (as it does when another overlay comes on its output); a start whose part on Qt
is missing says so and leaves the screen as it was.

The order of things is read from the program's standard error, where libwayland writes every
request (WAYLAND_DEBUG) and the dynamic loader every library it loads (LD_DEBUG), as they
happen."""

import os
import re
import shutil
import unittest

from program import CORE, Program
from wayland import WaylandTest, shows_desktop
from xharness import EXIT_SECONDS, settings_text

WATCH = {"WAYLAND_DEBUG": "client", "LD_DEBUG": "files"}
CREATED = re.compile(r"-> zwlr_layer_shell_v1@\d+\.get_layer_surface\("
                     r"new id zwlr_layer_surface_v1@(\d+), wl_surface@(\d+),")
DESTROYED = re.compile(r"-> zwlr_layer_surface_v1@(\d+)\.destroy\(\)")
ATTACHED = re.compile(r"-> wl_surface@(\d+)\.attach\(wl_buffer@")
CONFIGURED = re.compile(r"(?<!-> )zwlr_layer_surface_v1@(\d+)\.configure\(\d+, (\d+), (\d+)\)")
REGISTRY = re.compile(r"-> wl_display@1\.get_registry\(")
QT_LOADED = re.compile(r"file=libQt6Core\.so")
PART = "vantusav-qt.so"


def layer_surfaces(lines):
    """(created, live): each layer surface as (its id, its surface's id, the line it was made
    on), in the order made; live, those not destroyed by the end."""
    created, live = [], {}
    for number, line in enumerate(lines):
        if made := CREATED.search(line):
            surface = (int(made.group(1)), int(made.group(2)), number)
            created.append(surface)
            live[surface[0]] = surface
        elif gone := DESTROYED.search(line):
            live.pop(int(gone.group(1)), None)
    return created, list(live.values())


def until_destroyed(lines, layer, made):
    """The lines from `made` to the one that destroys the layer surface `layer` (ids are used
    again once their object has gone)."""
    for number in range(made, len(lines)):
        if (gone := DESTROYED.search(lines[number])) and int(gone.group(1)) == layer:
            return lines[made:number + 1]
    return lines[made:]


class WaylandStart(WaylandTest):

    def test_every_output_is_black_before_qt_loads_and_the_saver_then_takes_its_place(self):
        outputs = len(self.session.outputs())
        self.home.write_settings(settings_text())
        self.session.give(self.home.path)
        with self.started("/s", env=WATCH) as program:
            self.wait_for_sprite()
            lines = program.output()[1].splitlines()
        created, live = layer_surfaces(lines)
        # One client for the start and the saver: the globals listed and bound once.
        self.assertEqual(1, sum(1 for line in lines if REGISTRY.search(line)),
                         "the compositor's globals listed more than once")
        self.assertEqual(2 * outputs, len(created), "a curtain and the saver's own, per output")
        curtain, own = created[:outputs], created[outputs:]
        # The saver's own are the ones left: the curtain went.
        self.assertEqual(sorted(own), sorted(live))
        qt = next((n for n, line in enumerate(lines) if QT_LOADED.search(line)), None)
        self.assertIsNotNone(qt, "the loader never said it loaded Qt")
        for layer, surface, made in curtain:
            attached = next((n for n, line in enumerate(lines[made:], made)
                             if (a := ATTACHED.search(line)) and int(a.group(1)) == surface),
                            None)
            self.assertIsNotNone(attached, f"the curtain's surface {surface} got no buffer")
            self.assertLess(attached, qt, "the curtain waited for Qt")

    def test_the_curtains_black_is_attached_once_through_same_size_configures(self):
        self.home.write_settings(settings_text())
        self.session.give(self.home.path)
        with self.started("/s", env=WATCH) as program:
            self.wait_for_sprite()
            lines = program.output()[1].splitlines()
        outputs = len(self.session.outputs())
        created, _live = layer_surfaces(lines)
        again = 0
        for layer, surface, made in created[:outputs]:
            life = until_destroyed(lines, layer, made)
            sizes = [c.groups()[1:] for line in life
                     if (c := CONFIGURED.search(line)) and int(c.group(1)) == layer]
            self.assertTrue(sizes, f"the curtain's layer surface {layer} was never configured")
            again += len(sizes) - len(set(sizes))
            attaches = [line for line in life
                        if (a := ATTACHED.search(line)) and int(a.group(1)) == surface]
            self.assertEqual(len(set(sizes)), len(attaches),
                             f"the curtain's surface {surface} got a buffer for each of "
                             f"{len(attaches)} configures at the sizes {sizes}")
        self.assertGreater(again, 0, "no curtain was configured again at the same size")

    def test_without_its_part_on_qt_it_says_so_and_the_desktop_stays(self):
        alone = os.path.join(self.session.root, "alone")
        os.makedirs(alone, exist_ok=True)
        os.chmod(alone, 0o755)
        executable = os.path.join(alone, "vantusav")
        shutil.copy2(self.executable, executable)
        # What the start itself needs comes along; only the part is missing.
        shutil.copy2(os.path.join(os.path.dirname(self.executable), CORE), alone)
        self.assertFalse(os.path.exists(os.path.join(alone, PART)))
        self.home.write_settings(settings_text())
        self.session.give(self.home.path)
        program = Program(executable, ["/s"], self.home, None, extra_env=self.program_env(),
                          spawn=self.session.spawn)
        self.addCleanup(self._finish, program)
        self.assert_exits(program, 1, EXIT_SECONDS)
        errors = program.output()[1].strip().splitlines()
        self.assertEqual(1, len(errors), errors)
        self.assertIn(PART, errors[0])
        self.assertTrue(shows_desktop(self.screenshot()), "the screen was left covered")


if __name__ == "__main__":
    unittest.main()
