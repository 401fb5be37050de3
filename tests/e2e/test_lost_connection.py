"""When the X server drops the saver's connection (xkill, a server that resets), nothing it draws
can be seen any more: the saver ends as a closed saver does, its end cue played, and with exit
code 1, saying why on one line."""

import unittest

from saver import SaverTest
from xharness import settings_text


class LostConnection(SaverTest):

    def test_a_killed_connection_ends_the_saver_after_its_end_cue(self):
        self.home.write_settings(settings_text(Speed="12", End_Sound="yes"))
        capture = self.home.file("lost.raw")
        with self.started("/s", audio_file=capture) as program:
            window = self.wait_for_saver(program)
            self.wait_for_sprite()
            self.x.run(["xkill", "-id", f"{window.id:#x}"])
            self.assert_exits(program, 1)
            _out, err = program.output()
            self.assertRegex(err, r"^vantusav: the connection to the X server broke "
                                  r"\(error \d+\)\n$")
        self.assert_heard(capture, self.config.sound_beside_executable)


if __name__ == "__main__":
    unittest.main()
