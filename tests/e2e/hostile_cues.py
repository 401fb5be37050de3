"""Cue files that are broken, lie about themselves, or are no files at all, each made in a test's
home and played as the start, bounce and end cue of one saver run; and the checks of that run.

A case is (name, make, plays): make(home) returns the path to name as the cue file, plays says
whether the file is a sound the program plays (and so may still be heard after the window)."""

import os
import struct
import time

import xwindows
from program import UserHome
from xharness import settings_text, wait_until

# The saver's window shows within this of exec, whatever the start cue.
WINDOW_SECONDS = 6
# The window goes, and the lock with it, within this of a key.
END_SECONDS = 3
# How long the end cue may play on after the window has gone (the program's own limit).
END_CUE_LIMIT_SECONDS = 10
# Peak resident memory may exceed that of a run with the shipped cue by this much.
MEMORY_MARGIN_KIB = 4 * 1024
# A screen just larger than the sprite (135 x 269): every velocity reaches an edge within a few
# ticks, so the bounce cue plays many times while the saver runs.
SCREEN = (140, 274)
SPEED = 50
SAVING_SECONDS = 1.5
POLL_SECONDS = 0.05

PCM = 1
MS_ADPCM = 2
IMA_ADPCM = 0x11


def chunk(tag, body, size=None):
    size = len(body) if size is None else size
    return tag + struct.pack("<I", size & 0xFFFFFFFF) + body + (b"\0" if len(body) % 2 else b"")


def fmt(tag=PCM, channels=1, rate=22050, bits=16, block_align=None, byte_rate=None, extra=b""):
    block_align = channels * bits // 8 if block_align is None else block_align
    byte_rate = rate * block_align if byte_rate is None else byte_rate
    body = struct.pack("<HHIIHH", tag, channels & 0xFFFF, rate & 0xFFFFFFFF,
                       byte_rate & 0xFFFFFFFF, block_align & 0xFFFF, bits)
    return chunk(b"fmt ", body + extra)


def riff(*chunks, size=None):
    body = b"WAVE" + b"".join(chunks)
    return b"RIFF" + struct.pack("<I", (len(body) if size is None else size) & 0xFFFFFFFF) + body


def tone_s16(frames, rate=22050, channels=1):
    # A plain ramp: loud enough to hear, no need to sound nice.
    return b"".join(struct.pack("<h", (i * 997 % 20000) - 10000) * channels
                    for i in range(frames))


def wave(rate=22050, channels=1, frames=2205):
    return riff(fmt(rate=rate, channels=channels), chunk(b"data", tone_s16(frames, rate, channels)))


def writer(name, data):
    def make(home):
        path = home.file(name)
        with open(path, "wb") as f:
            f.write(data)
        return path
    return make


def ms_adpcm_fmt(channels, block_align, samples_per_block, coefficients):
    extra = struct.pack("<HHH", 4 + 4 * len(coefficients), samples_per_block, len(coefficients))
    extra += b"".join(struct.pack("<hh", a, b) for a, b in coefficients)
    return fmt(MS_ADPCM, channels, 22050, 4, block_align=block_align, extra=extra)


MS_COEFFICIENTS = [(256, 0), (512, -256), (0, 0), (192, 64), (240, 0), (460, -208), (392, -232)]

# Lies in the header and chunk structure.
HEADER_CASES = [
    ("truncated header", writer("truncated.wav", wave()[:30]), False),
    ("header only", writer("header.wav", riff(fmt())), False),
    ("data size claims 4 GiB",
     writer("data-lie.wav", riff(fmt(), chunk(b"data", tone_s16(2205), size=0xFFFFFFF0))), True),
    ("RIFF size claims nothing", writer("riff-lie.wav", riff(fmt(), chunk(b"data", tone_s16(2205)),
                                                             size=4)), True),
    ("LIST chunk that loops back", writer("list-loop.wav", riff(
        fmt(), chunk(b"LIST", b"INFO", size=0xFFFFFFF8), chunk(b"data", tone_s16(2205)))), False),
    # Nothing wrong but its length at the lowest rate: it outlasts the start cue's hold.
    ("lowest rate, 7 s", writer("1khz.wav", wave(rate=1000, frames=7000)), True),
]

# Formats, rates and channel counts outside what the converter can take or should be given.
FORMAT_CASES = [
    ("zero channels", writer("zero-channels.wav", wave(channels=0)), False),
    ("65535 channels", writer("many-channels.wav",
                              riff(fmt(channels=65535), chunk(b"data", tone_s16(64)))), False),
    ("rate 0", writer("rate-0.wav", wave(rate=0)), False),
    ("1 Hz, 244 bytes", writer("1hz-small.wav", wave(rate=1, frames=100)), False),
    ("1 Hz, 5 KB", writer("1hz.wav", wave(rate=1, frames=2500)), False),
    ("4.19 MHz", writer("4mhz.wav", wave(rate=4194304, frames=4096)), False),
    ("rate 0xFFFFFFFF", writer("rate-max.wav", wave(rate=0xFFFFFFFF)), False),
    ("IMA ADPCM, block align 0",
     writer("ima-0.wav", riff(fmt(IMA_ADPCM, 1, 22050, 4, block_align=0,
                                  extra=struct.pack("<HH", 2, 1017)),
                              chunk(b"data", bytes(2048)))), False),
    ("IMA ADPCM, nonsense blocks",
     writer("ima-junk.wav", riff(fmt(IMA_ADPCM, 2, 22050, 4, block_align=65535,
                                     extra=struct.pack("<HH", 2, 65535)),
                                 chunk(b"data", bytes(range(256)) * 64))), False),
    ("MS ADPCM, no coefficients",
     writer("ms-none.wav", riff(ms_adpcm_fmt(1, 256, 500, []), chunk(b"data", bytes(4096)))),
     False),
    ("MS ADPCM, nonsense blocks",
     writer("ms-junk.wav", riff(ms_adpcm_fmt(2, 4096, 65535, MS_COEFFICIENTS),
                                chunk(b"data", bytes(range(256)) * 64))), False),
    ("highest rate, 8 channels", writer("384khz.wav", wave(rate=384000, channels=8,
                                                          frames=96000 // 8)), True),
]


def fifo(home):
    path = home.file("fifo.wav")
    os.mkfifo(path)
    return path


def link_loop(home):
    a, b = home.file("loop-a.wav"), home.file("loop-b.wav")
    os.symlink(b, a)
    os.symlink(a, b)
    return a


def link_to(target, name):
    def make(home):
        path = home.file(name)
        os.symlink(target, path)
        return path
    return make


def sparse(home):
    path = home.file("sparse.wav")
    with open(path, "wb") as f:
        f.write(wave())
        f.truncate(5 * 1024 ** 3)
    return path


def directory(home):
    path = home.file("dir.wav")
    os.mkdir(path)
    return path


# Names that lead to no file the program should read.
PLACE_CASES = [
    ("FIFO without a writer", fifo, False),
    ("character device", lambda home: "/dev/zero", False),
    ("link to a device", link_to("/dev/urandom", "urandom.wav"), False),
    ("link loop", link_loop, False),
    ("dangling link", link_to("/nonexistent/cue.wav", "dangling.wav"), False),
    ("sparse 5 GiB file", sparse, False),
    ("directory", directory, False),
    ("empty name", lambda home: "", False),
]


def peak_rss_kib(pid):
    """VmHWM of a running process, or None once it has gone."""
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except (FileNotFoundError, ProcessLookupError):
        return None
    return None


def sanitized():
    return bool(os.environ.get("VANTUSAV_E2E_SANITIZED"))


class HostileCueChecks:
    """Mixed into an E2ETest: every case runs as start, bounce and end cue of one saver run,
    against a run with the shipped cue in all three places."""

    SCREEN = SCREEN
    CASES = []

    def run_saver(self, cue, plays):
        """One run; returns its peak resident memory in KiB."""
        self.home.write_settings(settings_text(
            Speed=SPEED, Start_Sound="yes", Bounce_Sound="yes", End_Sound="yes",
            Start_Sound_File=cue, Bounce_Sound_File=cue, End_Sound_File=cue))
        program = self.start("/s", audio_file=self.home.file("device.raw"))
        peak = [0]

        def note_memory():
            peak[0] = max(peak[0], peak_rss_kib(program.pid) or 0)

        def shown():
            note_memory()
            if not program.running():
                self.fail(f"ended before showing a window: {program.describe()}")
            return self.windows_of(program)

        wait_until(shown, WINDOW_SECONDS, "the saver's window", poll=POLL_SECONDS)
        saving_until = time.monotonic() + SAVING_SECONDS
        while time.monotonic() < saving_until:
            note_memory()
            self.assertTrue(program.running(), program.describe())
            time.sleep(POLL_SECONDS)

        xwindows.keys(self.x, "Escape")
        pressed = time.monotonic()

        def gone():
            note_memory()
            return not self.windows_of(program)

        wait_until(gone, END_SECONDS, "the window to go after a key", poll=POLL_SECONDS)
        exit_limit = END_SECONDS + (END_CUE_LIMIT_SECONDS if plays else 0)
        while program.running() and time.monotonic() - pressed < exit_limit:
            note_memory()
            time.sleep(POLL_SECONDS)
        self.assert_exits(program, 0, timeout=0.5)
        self.assertEqual(program.output(), ("", ""), "the program printed something")
        return peak[0]

    def test_no_cue_file_holds_the_screen_or_the_end_or_memory(self):
        normal = self.run_saver(self.config.sound_beside_executable, True)
        for name, make, plays in self.CASES:
            with self.subTest(name):
                began = time.monotonic()
                # A home of its own: nothing of one case is in the way of the next.
                self.home = UserHome()
                self.addCleanup(self.home.cleanup)
                peak = self.run_saver(make(self.home), plays)
                if not sanitized():
                    self.assertLess(peak - normal, MEMORY_MARGIN_KIB,
                                    f"peak {peak} KiB against {normal} KiB with the shipped cue")
                print(f"{name}: {time.monotonic() - began:.1f} s, peak {peak} KiB "
                      f"(shipped cue {normal} KiB)")
