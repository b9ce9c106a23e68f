// Writes the game's music: eight bars of a calm tune in C major (chords C, A minor, F, G, twice,
// the second time with a melody), 16-bit mono PCM at 22050 Hz. Every note fades out inside its
// own slot, so the file loops without a click. Integer timing and fixed tables keep the output
// the same on every build.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr int kBeatsPerBar = 4;
constexpr int kBars = 8;
constexpr int kSamplesPerBeat = kRate * 60 / 96;  // 96 beats a minute
constexpr double kPi = 3.14159265358979323846;

double Frequency(int midiNote) {
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

// A note of `length` samples at `start`: a soft attack and an exponential fade to silence by
// the end of the slot.
void AddNote(std::vector<double>& out, int start, int length, int midiNote, double gain,
             bool bright) {
    // A note that would run past the end fades within what is left, so the loop point is silent.
    if (start + length > static_cast<int>(out.size()))
        length = static_cast<int>(out.size()) - start;
    if (length <= 0)
        return;
    const double f = Frequency(midiNote);
    const int attack = kRate / 200;
    for (int i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double env = (i < attack ? static_cast<double>(i) / attack : 1.0) *
                           std::exp(-3.0 * i / length) * (1.0 - static_cast<double>(i) / length);
        double wave = std::sin(2 * kPi * f * t);
        if (bright)
            wave += 0.3 * std::sin(4 * kPi * f * t) + 0.1 * std::sin(6 * kPi * f * t);
        out[start + i] += gain * env * wave;
    }
}

void Put16(std::FILE* f, std::uint16_t v) {
    const unsigned char b[2] = {static_cast<unsigned char>(v & 0xff),
                                static_cast<unsigned char>(v >> 8)};
    std::fwrite(b, 1, 2, f);
}
void Put32(std::FILE* f, std::uint32_t v) {
    Put16(f, static_cast<std::uint16_t>(v & 0xffff));
    Put16(f, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.wav\n", argv[0]);
        return 2;
    }
    const int bar = kSamplesPerBeat * kBeatsPerBar;
    std::vector<double> mix(static_cast<std::size_t>(bar) * kBars, 0.0);
    // Root, third and fifth of each chord (MIDI note numbers), one chord a bar.
    const int chords[4][3] = {{48, 52, 55}, {45, 48, 52}, {41, 45, 48}, {43, 47, 50}};
    // The melody of the second half, one note a beat (0: rest).
    const int melody[16] = {76, 74, 72, 74, 76, 76, 72, 0, 77, 76, 74, 72, 74, 71, 74, 0};
    for (int b = 0; b < kBars; ++b) {
        const int* chord = chords[b % 4];
        const int barStart = b * bar;
        AddNote(mix, barStart, bar, chord[0] - 12, 0.30, false);  // bass, a whole bar
        // Eighth-note arpeggio: root, third, fifth, octave, fifth, third, ...
        const int pattern[8] = {chord[0], chord[1], chord[2], chord[0] + 12,
                                chord[2], chord[1], chord[2], chord[1]};
        const int eighth = kSamplesPerBeat / 2;
        for (int i = 0; i < 8; ++i)
            AddNote(mix, barStart + i * eighth, eighth * 2, pattern[i] + 12, 0.12, true);
        if (b >= 4) {
            for (int beat = 0; beat < kBeatsPerBar; ++beat) {
                const int note = melody[(b - 4) * kBeatsPerBar + beat];
                if (note)
                    AddNote(mix, barStart + beat * kSamplesPerBeat, kSamplesPerBeat, note, 0.16,
                            true);
            }
        }
    }
    std::FILE* f = std::fopen(argv[1], "wb");
    if (!f) {
        std::perror(argv[1]);
        return 1;
    }
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(mix.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    Put32(f, 36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    Put32(f, 16);
    Put16(f, 1);  // PCM
    Put16(f, 1);  // mono
    Put32(f, kRate);
    Put32(f, kRate * 2);
    Put16(f, 2);
    Put16(f, 16);
    std::fwrite("data", 1, 4, f);
    Put32(f, dataBytes);
    for (double s : mix) {
        const double clipped = s > 1 ? 1 : (s < -1 ? -1 : s);
        Put16(f,
              static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clipped * 30000))));
    }
    const bool ok = std::fclose(f) == 0;
    return ok ? 0 : 1;
}
