// The demo game's music loops: our own short melodies over our own chord progressions, one mood per
// region (title, town, houses, meadow), plus the fight and pause songs.
#include <sstream>
#include <string>
#include <vector>

#include "sounds.h"

namespace synth {

namespace {

// Tempo and form of one loop. Music is written in beats, and at() turns beats into seconds for the
// buffers, so changing bpm rescales a whole song. For example, 96 bpm gives 0.625 s per beat, and
// 4 beats by 8 bars gives 32 beats, or 20 s.
struct song {
    double bpm;
    int beats_per_bar;
    int bars;
    double beat() const { return 60.0 / bpm; }
    double at(double beats) const { return beats * beat(); }
    double length() const { return at(static_cast<double>(bars * beats_per_bar)); }
};

// Splits on any run of whitespace, so extra spaces never produce empty names. Blank text gives an
// empty list, which the chord builders below cannot take because they use its size as a divisor.
std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Plays every note of a melody with one instrument; `make(hz, seconds, velocity, seed)` builds a note.
// Velocities vary a little, the same way on every run, so repeated notes do not sound stamped.
template <class Instrument>
void play(buffer& track, const song& s, const std::vector<note_event>& notes, double vel, uint32_t seed,
          Instrument make, double gate = 0.92) {
    // One value is drawn per note in list order, so inserting a note changes the velocity of the
    // notes after it.
    noise rnd(seed);
    for (size_t i = 0; i < notes.size(); ++i) {
        const note_event& n = notes[i];
        const double v = vel * (0.88 + 0.12 * rnd.uniform());
        // The gate shortens only the length asked of the instrument; the start still comes from
        // n.beat. One beat at 96 bpm with the default gate is 0.625 * 0.92 = 0.575 s. The index
        // offset gives repeated notes different seeds, and unsigned arithmetic makes any overflow
        // wrap harmlessly.
        track.mix(make(midi_hz(n.note), n.beats * s.beat() * gate, v, seed + static_cast<uint32_t>(i) * 7919u),
                  s.at(n.beat));
    }
}

// One chord per bar, as note events: `pattern` lists (beat in bar, length, chord tone index) and a
// tone index past the chord's size climbs an octave.
struct tone_step {
    // Both are in beats: beat is the offset from the start of the bar, beats is the duration.
    double beat, beats;
    // Zero-based and must not be negative, since it is used to index the chord.
    int tone;
};
std::vector<note_event> broken_chords(const song& s, const std::string& chords, int octave,
                                      const std::vector<tone_step>& pattern) {
    std::vector<note_event> out;
    const std::vector<std::string> bars = words(chords);
    // A chord list shorter than the song starts again from its first name, so the list must hold
    // at least one chord.
    for (int bar = 0; bar < s.bars; ++bar) {
        const std::vector<int> c = chord(bars[static_cast<size_t>(bar) % bars.size()], octave);
        for (const tone_step& p : pattern) {
            const int n = static_cast<int>(c.size());
            // In a three-tone chord, tone 4 gives 4 % 3 = 1 and 4 / 3 = 1, which is the second
            // tone raised by 12 semitones.
            const int note = c[static_cast<size_t>(p.tone % n)] + 12 * (p.tone / n);
            out.push_back({bar * s.beats_per_bar + p.beat, p.beats, note});
        }
    }
    return out;
}

// Every tone of each bar's chord held for the whole bar.
std::vector<note_event> held_chords(const song& s, const std::string& chords, int octave) {
    std::vector<note_event> out;
    const std::vector<std::string> bars = words(chords);
    // The tones of a bar share one start beat, so play() mixes them on top of each other as a
    // chord.
    for (int bar = 0; bar < s.bars; ++bar)
        for (int note : chord(bars[static_cast<size_t>(bar) % bars.size()], octave))
            out.push_back({static_cast<double>(bar * s.beats_per_bar), static_cast<double>(s.beats_per_bar), note});
    return out;
}

// Drum hits at the given beats of every bar.
template <class Drum>
void drum_pattern(buffer& track, const song& s, const std::vector<double>& beats, uint32_t seed, Drum hit) {
    // The hit callable gets a relative velocity and a seed; callers scale the velocity to the
    // level of their own drum.
    noise rnd(seed);
    for (int bar = 0; bar < s.bars; ++bar)
        for (double b : beats) track.mix(hit(0.9 + 0.1 * rnd.uniform(), rnd.next()), s.at(bar * s.beats_per_bar + b));
}

// The order matters: reverb runs first so that what it adds is already there when the buffer is
// folded at the song's length, and finish() comes last so that the peak applies to the folded
// result. The mix is taken by value, and the processed buffer is returned.
buffer finish_loop(buffer mix, const song& s, double wet, double peak) {
    reverb(mix, wet);
    fold_loop(mix, s.length());
    finish(mix, peak);
    return mix;
}

auto pluck_with(double brightness) {
    // Captured by value because the lambda outlives this call. Its four parameters are the ones
    // play() passes to every instrument.
    return [brightness](double hz, double sec, double v, uint32_t seed) { return pluck(hz, sec, v, seed, brightness); };
}
auto bell_with(double ratio, double index) {
    return [ratio, index](double hz, double sec, double v, uint32_t) { return bell(hz, sec, v, ratio, index); };
}
auto pad_with(double cutoff) {
    return [cutoff](double hz, double sec, double v, uint32_t) { return pad(hz, sec, v, cutoff); };
}
buffer bass_note(double hz, double sec, double v, uint32_t) { return bass(hz, sec, v); }
buffer flute_note(double hz, double sec, double v, uint32_t seed) { return flute(hz, sec, v, seed); }

}  // namespace

buffer title_song() {
    const song s{76, 4, 8};
    const std::string chords = "Dm Bb F C Dm Gm A A";
    buffer mix(s.length());
    // The beats in each group between bar lines add up to 4, and the eight groups fill the 32
    // beats of the song. Keep these sums when editing, or the tune drifts against the chords.
    play(mix, s, melody("A4:2 D5:1 E5:1 | F5:3 E5:1 | C5:2 F5:1 G5:1 | E5:4 |"
                        "D5:1 F5:1 A5:2 | G5:1.5 F5:0.5 D5:2 | E5:1 C#5:1 E5:1 G5:1 | E5:2 A4:2"),
         0.38, 11, bell_with(3.5, 1.4));
    // A gate of 1.0 asks for the full bar, so each chord lasts until the next begins; the default
    // would ask for 8% less.
    play(mix, s, held_chords(s, chords, 3), 0.16, 12, pad_with(1300), 1.0);
    play(mix, s, broken_chords(s, chords, 4, {{0, 1, 0}, {1, 1, 2}, {2, 1, 4}, {3, 1, 2}}), 0.14, 13,
         pluck_with(0.35));
    play(mix, s, broken_chords(s, chords, 2, {{0, 3.5, 0}}), 0.32, 14, bass_note);
    noise rnd(15);
    for (int bar = 0; bar < s.bars; ++bar) {
        // There is no wrap-around here, unlike in the chord helpers, so the list needs at least
        // one chord name per bar.
        const int root = chord(words(chords)[static_cast<size_t>(bar)], 2)[0];
        mix.mix(timpani(midi_hz(root), 0.3, rnd.next()), s.at(bar * 4));
        // True for bars 3 and 7 counting from zero: an extra, softer hit on the last beat leads
        // into the second half and back to the loop's start.
        if (bar % 4 == 3) mix.mix(timpani(midi_hz(root), 0.22, rnd.next()), s.at(bar * 4 + 3));
    }
    return finish_loop(mix, s, 0.35, 0.8);
}

buffer town_song() {
    const song s{96, 4, 8};
    const std::string chords = "G D Em C G C D G";
    const std::vector<note_event> tune = melody(
        "B4:1 D5:1 G5:1.5 F#5:0.5 | E5:1 D5:1 A4:2 | B4:1 C5:0.5 D5:0.5 E5:1 G5:1 | E5:1.5 D5:0.5 C5:2 |"
        "B4:0.5 C5:0.5 D5:1 G4:1 B4:1 | C5:1 E5:1 G5:1 E5:1 | F#5:1 E5:0.5 D5:0.5 C5:1 A4:1 | G4:3 r:1");
    buffer mix(s.length());
    play(mix, s, tune, 0.5, 21, pluck_with(0.75));
    // Doubles the plucked tune quietly with the same events; the different seed gives it its own
    // velocity variation.
    play(mix, s, tune, 0.12, 22, flute_note);
    play(mix, s, broken_chords(s, chords, 4, {{0, 0.5, 0}, {0.5, 0.5, 1}, {1, 0.5, 2}, {1.5, 0.5, 1},
                                              {2, 0.5, 0}, {2.5, 0.5, 1}, {3, 0.5, 2}, {3.5, 0.5, 3}}),
         0.15, 23, pluck_with(0.3));
    play(mix, s, broken_chords(s, chords, 2, {{0, 1.5, 0}, {2, 1.5, 2}}), 0.28, 24, bass_note);
    drum_pattern(mix, s, {0, 2}, 25, [](double v, uint32_t) { return kick(0.45 * v); });
    drum_pattern(mix, s, {1, 3}, 26, [](double v, uint32_t seed) { return snare(0.14 * v, seed); });
    drum_pattern(mix, s, {0.5, 1.5, 2.5, 3.5}, 27, [](double v, uint32_t seed) { return hat(0.1 * v, seed); });
    return finish_loop(mix, s, 0.18, 0.8);
}

buffer houses_song() {
    const song s{96, 3, 12};
    const std::string chords = "F F C7 C Bb F C F Dm Bb C F";
    buffer mix(s.length());
    play(mix, s, melody("F5:1 A5:1 C6:1 | A5:2 G5:1 | E5:1 G5:1 Bb5:1 | G5:3 |"
                        "D5:1 F5:1 Bb5:1 | A5:2 F5:1 | G5:1 E5:1 C5:1 | F5:3 |"
                        "D5:1 F5:1 A5:1 | Bb5:1.5 A5:0.5 G5:1 | G5:1 E5:1 G5:1 | F5:2 r:1"),
         0.36, 31, bell_with(5.0, 0.9));
    play(mix, s, broken_chords(s, chords, 3, {{0, 1, 0}}), 0.42, 32, pluck_with(0.3));
    // Steps sharing a beat sound together, so two-note chords on the second and third beats answer
    // the low note on the first.
    play(mix, s, broken_chords(s, chords, 4, {{1, 0.9, 1}, {1, 0.9, 2}, {2, 0.9, 1}, {2, 0.9, 2}}), 0.11, 33,
         pluck_with(0.45));
    return finish_loop(mix, s, 0.3, 0.78);
}

buffer meadow_song() {
    const song s{100, 4, 8};
    const std::string chords = "Am D Am G Am D F G";
    buffer mix(s.length());
    // The lead has its own buffer so that the echo below touches only the flute, not the pads,
    // bass or drums.
    buffer lead;
    play(lead, s, melody("E5:1 A5:1 G5:0.5 E5:0.5 D5:1 | F#5:2 E5:1 D5:1 | C5:1 D5:0.5 E5:0.5 A4:2 |"
                         "B4:1 D5:1 G5:2 | A5:1.5 G5:0.5 E5:1 G5:1 | F#5:1 A5:1 D5:2 | C5:1 F5:1 E5:1 D5:1 |"
                         "B4:2 D5:1 E5:1"),
         0.42, 41, flute_note);
    // The time is given in beats so that it follows the tempo: 0.75 * 0.6 s = 0.45 s at 100 bpm.
    echo(lead, s.at(0.75), 0.3, 0.25);
    mix.mix(lead, 0);
    play(mix, s, held_chords(s, chords, 3), 0.17, 42, pad_with(1100), 1.0);
    play(mix, s, broken_chords(s, chords, 4, {{0.5, 0.5, 2}, {1.5, 0.5, 1}, {2.5, 0.5, 3}, {3.5, 0.5, 1}}),
         0.1, 43, pluck_with(0.4));
    play(mix, s, broken_chords(s, chords, 2, {{0, 2, 0}, {2, 1.5, 2}}), 0.3, 44, bass_note);
    drum_pattern(mix, s, {0}, 45, [](double v, uint32_t) { return kick(0.25 * v); });
    drum_pattern(mix, s, {0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5}, 46,
                 [](double v, uint32_t seed) { return shaker(0.07 * v, seed); });
    return finish_loop(mix, s, 0.28, 0.8);
}

buffer fight_song() {
    const song s{144, 4, 8};
    const std::string chords = "Em Em C D Em Em C B";
    buffer mix(s.length());
    play(mix, s, melody("E5:0.5 G5:0.5 B5:1 A5:0.5 G5:0.5 F#5:1 | E5:1 B4:1 E5:1 G5:1 |"
                        "C6:0.5 B5:0.5 A5:1 G5:0.5 A5:0.5 E5:1 | D5:1 F#5:1 A5:1 D6:1 |"
                        "E5:0.5 G5:0.5 B5:1 A5:0.5 G5:0.5 F#5:1 | G5:1 F#5:1 E5:1 B4:1 |"
                        "C5:0.5 E5:0.5 G5:1 C6:1 B5:1 | B5:1 A5:0.5 G5:0.5 F#5:1 D#5:1"),
         0.22, 51, [](double hz, double sec, double v, uint32_t) { return square_lead(hz, sec, v); });
    // Each step sounds for 0.45 * 0.92 = 0.414 of its half-beat slot, which leaves a gap between
    // repeated notes.
    play(mix, s, broken_chords(s, chords, 2, {{0, 0.45, 0}, {0.5, 0.45, 0}, {1, 0.45, 3}, {1.5, 0.45, 0},
                                              {2, 0.45, 0}, {2.5, 0.45, 2}, {3, 0.45, 3}, {3.5, 0.45, 0}}),
         0.42, 52, [](double hz, double sec, double v, uint32_t) { return saw_bass(hz, sec, v); });
    play(mix, s, held_chords(s, chords, 3), 0.1, 53, pad_with(1000), 1.0);
    drum_pattern(mix, s, {0, 1, 2, 3}, 54, [](double v, uint32_t) { return kick(0.6 * v); });
    drum_pattern(mix, s, {1, 3}, 55, [](double v, uint32_t seed) { return snare(0.32 * v, seed); });
    drum_pattern(mix, s, {0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5}, 56,
                 [](double v, uint32_t seed) { return hat(0.09 * v, seed); });
    return finish_loop(mix, s, 0.14, 0.82);
}

buffer pause_song() {
    const song s{66, 4, 4};
    const std::string chords = "Cmaj7 Am7 Fmaj7 G";
    buffer mix(s.length());
    play(mix, s, held_chords(s, chords, 3), 0.28, 61, pad_with(950), 1.0);
    play(mix, s, melody("E5:2 G5:2 | C5:4 | A4:2 C5:2 | D5:4"), 0.2, 62, bell_with(3.5, 1.0));
    play(mix, s, broken_chords(s, chords, 2, {{0, 4, 0}}), 0.2, 63, bass_note);
    // The highest wet amount and lowest peak of all the songs here.
    return finish_loop(mix, s, 0.45, 0.7);
}

}  // namespace synth
