"""The settings dialog as a user meets it: `vantusav /c`, then a click on "Save && Close"."""

import os
import time

from inifile import section_values
from program import Program
from saver_runs import SPEED, ProgramError
from watch import first_times
from xharness import DIALOG_CLIENT_SIZE, SETTINGS_SECTION, settings_text

START_SECONDS = 15
EXIT_SECONDS = 15
# The window is mapped before Qt has drawn it and, with a window manager, before it is
# framed and focused: a click right away could land before the button is there.
SETTLE_SECONDS = 0.5
HOVER_SECONDS = 0.05  # pointer on the button before the press, as a hand would
BUTTON_CLOSE = (176, 240, 81, 25)  # client x, y, width, height
# "Save && Close" writes the keys one by one; this one comes last.
LAST_KEY_WRITTEN = "end sound file"


class SettingsFile:
    """Tells when the settings file holds everything "Save && Close" writes."""

    def __init__(self, path):
        self.path = path
        self._before = self._signature()

    def _signature(self):
        try:
            st = os.stat(self.path)
        except FileNotFoundError:
            return None
        return st.st_ino, st.st_mtime_ns, st.st_size

    def complete(self):
        if self._signature() == self._before:
            return False
        with open(self.path, "rb") as f:
            values = section_values(f.read(), SETTINGS_SECTION) or {}
        return LAST_KEY_WRITTEN in values


class DialogRun:
    def __init__(self, x, probe, executable, home):
        self.probe = probe
        self.home = home
        home.write_settings(settings_text(Speed=SPEED))
        self.settings = SettingsFile(home.settings_path)
        self.window = None
        self.started = time.perf_counter()
        self.program = Program(executable, ["/c"], home, x.display)

    def stop(self):
        self.program.stop()

    def wait_for_window(self):
        """Seconds from the spawn to the dialog's window mapped."""
        return first_times({"shown": self._shown}, self.started, START_SECONDS)["shown"]

    def _shown(self):
        if not self.program.running():
            raise ProgramError(f"ended during start-up: {self.program.describe()}")
        for wid in self.probe.windows_of(self.program.pid):
            state = self.probe.window(wid)
            if state and state.viewable and (state.width, state.height) == DIALOG_CLIENT_SIZE:
                self.window = wid
                return True
        return False

    def save_and_close(self):
        """{"written", "gone", "exit"}: seconds from the click to the settings file complete, to
        the window no longer viewable, to the process's end."""
        time.sleep(SETTLE_SECONDS)
        x, y, w, h = BUTTON_CLOSE
        point = self.probe.to_root(self.window, x + w // 2, y + h // 2)
        if point is None:
            raise ProgramError(f"the dialog's window has gone: {self.program.describe()}")
        self.probe.move_pointer(*point)
        time.sleep(HOVER_SECONDS)
        since = time.perf_counter()
        self.probe.click()
        # In the order they happen, so that two seen in one poll keep it.
        times = first_times({"written": self.settings.complete, "gone": self._gone,
                             "exit": lambda: not self.program.running()}, since, EXIT_SECONDS)
        code = self.program.wait(EXIT_SECONDS)
        if code != 0:
            raise ProgramError(f"exit code {code}: {self.program.describe()}")
        return times

    def _gone(self):
        state = self.probe.window(self.window)
        return state is None or not state.viewable
