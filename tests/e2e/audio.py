"""Sound as the tests see it: wave files, the raw samples SDL's disk driver writes, envelopes."""

import array
import math
import os
import sys
import wave
from dataclasses import dataclass

# What the program opens its sound device with (and SDL's disk driver then writes).
DEVICE_RATE = 44100
DEVICE_CHANNELS = 2
DEVICE_SAMPLE_BYTES = 2
DEVICE_FRAME_BYTES = DEVICE_CHANNELS * DEVICE_SAMPLE_BYTES
FULL_SCALE = 32768.0
# Below this (as a fraction of full scale) a sample counts as silence.
SILENCE = 1.0 / 256


def _mono(samples, channels):
    if channels == 1:
        return [s / FULL_SCALE for s in samples]
    return [sum(samples[i:i + channels]) / (channels * FULL_SCALE)
            for i in range(0, len(samples) - channels + 1, channels)]


def read_device_capture(path):
    """Mono samples (-1 to 1) of a raw capture: 44.1 kHz, 2 channels, signed 16-bit LE."""
    with open(path, "rb") as f:
        data = f.read()
    data = data[:len(data) - len(data) % DEVICE_FRAME_BYTES]
    samples = array.array("h", data)
    if sys.byteorder == "big":
        samples.byteswap()
    return _mono(samples, DEVICE_CHANNELS)


def read_wave(path):
    """(rate, mono samples from -1 to 1) of an 8- or 16-bit PCM wave file."""
    with wave.open(path, "rb") as w:
        rate, channels, width = w.getframerate(), w.getnchannels(), w.getsampwidth()
        frames = w.readframes(w.getnframes())
    if width == 1:
        samples = [(b - 128) * 256 for b in frames]
    elif width == 2:
        samples = array.array("h", frames)
        if sys.byteorder == "big":
            samples.byteswap()
    else:
        raise ValueError(f"{path}: {8 * width}-bit samples are not read here")
    return rate, _mono(samples, channels)


def write_tone(path, seconds, frequency, amplitude, rate=DEVICE_RATE, channels=DEVICE_CHANNELS):
    """A 16-bit sine tone of constant loudness."""
    frames = int(seconds * rate)
    samples = array.array("h", (int(amplitude * (FULL_SCALE - 1) *
                                    math.sin(2 * math.pi * frequency * i / rate))
                                for i in range(frames) for _ in range(channels)))
    if sys.byteorder == "big":
        samples.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(samples.tobytes())


def audible_span(samples):
    """(first, last + 1) index of the samples above silence, or None if there are none."""
    loud = [i for i, s in enumerate(samples) if abs(s) > SILENCE]
    return (loud[0], loud[-1] + 1) if loud else None


def block_rms(samples, rate, block_seconds):
    size = max(1, round(rate * block_seconds))
    return [math.sqrt(sum(s * s for s in samples[i:i + size]) / size)
            for i in range(0, len(samples) - size + 1, size)]


def correlation(a, b):
    """Pearson correlation of two sequences, over the length of the shorter one."""
    n = min(len(a), len(b))
    if n < 2:
        raise ValueError("need at least two values to correlate")
    a, b = a[:n], b[:n]
    mean_a, mean_b = sum(a) / n, sum(b) / n
    cov = sum((x - mean_a) * (y - mean_b) for x, y in zip(a, b))
    var_a = sum((x - mean_a) ** 2 for x in a)
    var_b = sum((y - mean_b) ** 2 for y in b)
    if var_a == 0 or var_b == 0:
        return 0.0
    return cov / math.sqrt(var_a * var_b)



@dataclass(frozen=True)
class Comparison:
    """A capture against the wave that should have been played in it."""
    span: tuple  # (first, last + 1) audible sample of the capture; None if all silence
    seconds: float  # of audible sound in the capture
    wave_seconds: float  # of audible sound in the wave
    envelope_correlation: float  # of their loudness over time, block by block
    envelopes: tuple  # (wave's, capture's), for a failure report


def compare_with_wave(capture_path, wave_path, block_seconds):
    rate, wave = read_wave(wave_path)
    wave_span = audible_span(wave)
    if wave_span is None:
        raise ValueError(f"{wave_path} is silent")
    wave_seconds = (wave_span[1] - wave_span[0]) / rate
    heard = read_device_capture(capture_path) if os.path.exists(capture_path) else []
    span = audible_span(heard)
    if span is None:
        return Comparison(None, 0.0, wave_seconds, 0.0, ((), ()))
    expected = block_rms(wave[wave_span[0]:wave_span[1]], rate, block_seconds)
    got = block_rms(heard[span[0]:span[1]], DEVICE_RATE, block_seconds)
    return Comparison(span, (span[1] - span[0]) / DEVICE_RATE, wave_seconds,
                      correlation(expected, got), (expected, got))


def seconds_at_level(samples, rate, amplitude, block_seconds=0.02, tolerance=0.2):
    """Seconds of `samples` in blocks as loud as a sine of `amplitude` (within `tolerance` of its
    RMS): how long a tone of that loudness was heard, whatever else played around it."""
    expected = amplitude / math.sqrt(2)
    blocks = block_rms(samples, rate, block_seconds)
    return block_seconds * sum(1 for rms in blocks if abs(rms - expected) <= tolerance * expected)

