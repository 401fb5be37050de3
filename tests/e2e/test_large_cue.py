"""A bounce cue as large as the program takes, and compressed (IMA ADPCM, four times its size
once decoded), is decoded once: the saver bouncing at every few ticks stays nearly idle between
its ticks, instead of decoding it again on the thread that runs them."""

import struct
import time
import unittest

import xwindows
from cpuload import load_over
from hostile_cues import IMA_ADPCM, chunk, fmt, riff
from pictures import SPRITE_HEIGHT, SPRITE_WIDTH
from saver import SaverTest

# The program's limit on a sound file's size.
MAX_SOUND_FILE_BYTES = 16 * 1024 * 1024
IMA_BLOCK_BYTES = 1024
# A block's header holds the first sample; each further byte two.
IMA_SAMPLES_PER_BLOCK = (IMA_BLOCK_BYTES - 4) * 2 + 1
IMA_RATE = 22050
HEADER_ROOM_BYTES = 256
# Every velocity meets an edge within a few ticks.
EDGE_MARGIN = 8
# Long enough for the first bounce and its one decoding.
SETTLE_SECONDS = 2
MEASURE_SECONDS = 3
# The share of a core the saver may take; decoding the cue at every bounce took half a core.
MAX_SAVER_LOAD = 0.2


def write_large_ima_adpcm(path):
    # All-zero blocks are silence (first sample 0, step 0, no change); decoding costs the same.
    blocks = (MAX_SOUND_FILE_BYTES - HEADER_ROOM_BYTES) // IMA_BLOCK_BYTES
    byte_rate = IMA_RATE * IMA_BLOCK_BYTES // IMA_SAMPLES_PER_BLOCK
    data = riff(fmt(IMA_ADPCM, 1, IMA_RATE, 4, block_align=IMA_BLOCK_BYTES, byte_rate=byte_rate,
                    extra=struct.pack("<HH", 2, IMA_SAMPLES_PER_BLOCK)),
                chunk(b"fact", struct.pack("<I", blocks * IMA_SAMPLES_PER_BLOCK)),
                chunk(b"data", bytes(blocks * IMA_BLOCK_BYTES)))
    assert len(data) <= MAX_SOUND_FILE_BYTES
    with open(path, "wb") as f:
        f.write(data)


class LargeCompressedBounceCue(SaverTest):
    SCREEN = (SPRITE_WIDTH + EDGE_MARGIN, SPRITE_HEIGHT + EDGE_MARGIN)

    def test_the_saver_stays_nearly_idle_while_it_bounces(self):
        cue = self.home.file("large-ima.wav")
        write_large_ima_adpcm(cue)
        program = self.start_saver({"Speed": "50", "Bounce_Sound": "yes",
                                    "Bounce_Sound_File": cue},
                                   audio_file=self.home.file("device.raw"))
        window = self.wait_for_saver(program)
        time.sleep(SETTLE_SECONDS)
        (load,) = load_over([program.pid], MEASURE_SECONDS)
        self.assertLess(load, MAX_SAVER_LOAD, f"the saver was {load:.0%} busy")
        self.assert_still_saving(program, window)
        xwindows.keys(self.x, "Escape")
        self.assert_exits(program, 0)


if __name__ == "__main__":
    unittest.main()
