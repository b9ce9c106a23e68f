// Writes the game's music: sixteen bars of a calm tune in C major (chords C, A minor, F, G),
// a bass and an arpeggio throughout, a melody from the fifth bar and a soft echo, 16-bit mono
// PCM at 22050 Hz. The file is one turn of a loop: every note, and its echo, that rings past
// the end is mixed into the start, so playing it on repeat sounds exactly like the tune played
// twice, with no gap and no click at the join. Integer timing and fixed tables keep the output
// the same on every build.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr int kBeatsPerBar = 4;
constexpr int kBars = 16;
constexpr int kSamplesPerBeat = kRate * 60 / 90;  // 90 beats a minute
constexpr double kPi = 3.14159265358979323846;

double Frequency(int midiNote) {
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

// A note of `length` samples at `start`, wrapped round the end of the loop: a soft attack,
// then a fade to silence by the end of its length. `bright` adds two quiet overtones.
void AddNote(std::vector<double>& loop, int start, int length, int midiNote, double gain,
             bool bright) {
    const double f = Frequency(midiNote);
    const int attack = kRate / 100;  // 10 ms: no click at the start of a note
    const auto size = static_cast<int>(loop.size());
    for (int i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double fade = 1.0 - static_cast<double>(i) / length;
        const double env = (i < attack ? static_cast<double>(i) / attack : 1.0) *
                           std::exp(-2.5 * i / length) * fade * fade;
        double wave = std::sin(2 * kPi * f * t);
        if (bright)
            wave += 0.25 * std::sin(4 * kPi * f * t) + 0.08 * std::sin(6 * kPi * f * t);
        loop[(start + i) % size] += gain * env * wave;
    }
}

// A note and a quieter echo of it three eighths later.
void AddNoteWithEcho(std::vector<double>& loop, int start, int length, int midiNote, double gain,
                     bool bright) {
    AddNote(loop, start, length, midiNote, gain, bright);
    AddNote(loop, start + kSamplesPerBeat * 3 / 2, length, midiNote, gain * 0.3, bright);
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
    // The melody of bars 5 to 16, one note a beat (0: rest), ending on the tonic so that the
    // return to the first bar resolves.
    const int melody[48] = {76, 74, 72, 74, 76, 76, 76, 0,  74, 74, 76, 77, 79, 0,  79, 0,
                            76, 74, 72, 74, 76, 76, 76, 72, 77, 76, 74, 72, 74, 71, 74, 0,
                            72, 76, 79, 76, 72, 76, 81, 0,  77, 76, 74, 72, 71, 74, 72, 0};
    for (int b = 0; b < kBars; ++b) {
        const int* chord = chords[b % 4];
        const int barStart = b * bar;
        // The bass rings on into the next bar, so the harmony never drops out.
        AddNote(mix, barStart, bar * 3 / 2, chord[0] - 12, 0.28, false);
        // Eighth-note arpeggio: root, third, fifth, octave, fifth, third, ...
        const int pattern[8] = {chord[0], chord[1], chord[2], chord[0] + 12,
                                chord[2], chord[1], chord[2], chord[1]};
        const int eighth = kSamplesPerBeat / 2;
        for (int i = 0; i < 8; ++i)
            AddNote(mix, barStart + i * eighth, eighth * 3, pattern[i] + 12, 0.09, true);
        if (b >= 4) {
            for (int beat = 0; beat < kBeatsPerBar; ++beat) {
                const int note = melody[(b - 4) * kBeatsPerBar + beat];
                if (note)
                    AddNoteWithEcho(mix, barStart + beat * kSamplesPerBeat, kSamplesPerBeat * 2,
                                    note, 0.15, true);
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
