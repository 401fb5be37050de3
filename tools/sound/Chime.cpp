#include "Chime.h"

#include "SeriesMath.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kLengthSeconds = 1.6;
// Long enough to avoid a click, short enough to still sound struck.
constexpr double kAttackSeconds = 0.004;
constexpr double kFadeSeconds = 0.3;
// Peak level as a share of full scale: soft, and headroom for the output's own conversions.
constexpr double kPeakLevel = 0.45;
constexpr double kFullScale = 32767.0;

struct Partial {
    double ratio;        // to the note's frequency
    double level;        // to the fundamental
    double decaySeconds; // time to fall to 1/e
};

// Mostly harmonic, with one slightly stretched partial for a bell-like colour; the higher
// partials die away faster, so the sound mellows as it rings.
constexpr Partial kPartials[] = {
    {1.0, 1.00, 0.60},
    {2.0, 0.28, 0.30},
    {3.0, 0.09, 0.17},
    {4.2, 0.04, 0.09},
};

struct Note {
    double frequency;
    double startSeconds;
    double level;
};

constexpr Note kNotes[] = {
    {659.255, 0.00, 1.00}, // E5
    {523.251, 0.36, 0.90}, // C5
};

void AddPartial(std::vector<double>& mix, const Note& note, const Partial& partial) {
    const auto first = static_cast<size_t>(note.startSeconds * kChimeRate);
    const double step = 2.0 * kPi * note.frequency * partial.ratio / kChimeRate;
    const double stepCos = SeriesCos(step);
    const double stepSin = SeriesSin(step);
    const double decay = SeriesExp(-1.0 / (partial.decaySeconds * kChimeRate));
    const double attackSamples = kAttackSeconds * kChimeRate;

    // A rotating phasor gives the sine without calling the library's sin for every sample.
    double re = 1.0;
    double im = 0.0;
    double envelope = note.level * partial.level;
    for (size_t i = first; i < mix.size(); ++i) {
        const double sinceStart = static_cast<double>(i - first);
        const double attack = sinceStart < attackSamples ? sinceStart / attackSamples : 1.0;
        mix[i] = mix[i] + envelope * attack * im;
        const double nextRe = re * stepCos - im * stepSin;
        const double nextIm = re * stepSin + im * stepCos;
        re = nextRe;
        im = nextIm;
        envelope = envelope * decay;
    }
}

void FadeOut(std::vector<double>& mix) {
    const auto fadeSamples = static_cast<size_t>(kFadeSeconds * kChimeRate);
    const size_t start = mix.size() - fadeSamples;
    for (size_t i = start; i < mix.size(); ++i) {
        const double left = static_cast<double>(mix.size() - 1 - i) / (fadeSamples - 1);
        mix[i] = mix[i] * left * left;
    }
}

int16_t Quantize(double value) {
    const double rounded = value >= 0 ? value + 0.5 : value - 0.5;
    return static_cast<int16_t>(std::clamp(rounded, -kFullScale, kFullScale));
}

} // namespace

std::vector<int16_t> SynthesizeChime() {
    std::vector<double> mix(static_cast<size_t>(kLengthSeconds * kChimeRate), 0.0);
    for (const Note& note : kNotes) {
        for (const Partial& partial : kPartials)
            AddPartial(mix, note, partial);
    }
    FadeOut(mix);

    double peak = 0.0;
    for (const double value : mix)
        peak = std::max(peak, value < 0 ? -value : value);
    const double scale = kPeakLevel * kFullScale / peak;

    std::vector<int16_t> samples;
    samples.reserve(mix.size());
    for (const double value : mix)
        samples.push_back(Quantize(value * scale));
    return samples;
}
