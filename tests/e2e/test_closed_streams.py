"""Idle-time starters such as xautolock run the saver with its standard output and error closed.
It must still blank the screen and end on a key: were the lock file and the X connection to take
the numbers of the closed streams, whatever Qt prints would corrupt the connection."""

import unittest

import xwindows
from program import Program
from saver import SaverTest, settings_text

# Runs the program with its output and error closed, the way xautolock leaves them.
CLOSED_STREAMS = 'exec "$0" "$@" </dev/null 1>&- 2>&-'
# Makes Qt print plenty on its standard error while it runs.
QT_CHATTY = {"QT_LOGGING_RULES": "*.debug=true"}


class ClosedStreams(SaverTest):

    def test_the_saver_runs_and_ends_with_its_standard_streams_closed(self):
        self.home.write_settings(settings_text())
        program = Program("/bin/sh", ["-c", CLOSED_STREAMS, self.config.executable, "/s"],
                          self.home, self.x.display, extra_env=QT_CHATTY)
        self.addCleanup(program.stop)
        window = self.wait_for_saver(program)
        self.wait_for_sprite()
        self.assert_still_saving(program, window)
        xwindows.keys(self.x, "a")
        self.assert_ends(program, window)


if __name__ == "__main__":
    unittest.main()
