// genvorbel OUTFILE: writes our cue sound, vorbel.wav (PCM 16-bit mono).

#include "Chime.h"
#include "WaveFile.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: genvorbel OUTFILE\n");
        return 2;
    }
    // These fields must describe what SynthesizeChime and PackPcm16 deliver; another rate here
    // would change the pitch and length on playback.
    WaveFormat format;
    format.formatTag = kWaveFormatPcm;
    format.channels = 1;
    format.sampleRate = kChimeRate;
    format.bitsPerSample = 16;
    const std::vector<uint8_t> file = MakeWaveFile(format, PackPcm16(SynthesizeChime()));

    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()),
              static_cast<std::streamsize>(file.size()));
    out.close();
    // One check after close is enough: a failed open, write or final flush leaves the stream in a
    // failed state.
    if (!out) {
        std::fprintf(stderr, "genvorbel: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
