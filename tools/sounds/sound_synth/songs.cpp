// The demo game's music loops: our own short melodies over our own chord progressions, one mood per
// region (title, town, houses, meadow, swamp, dungeon, temple, moor, the end), plus the fight, the
// swamp attack and pause songs.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "sounds.h"

namespace synth {

namespace {

// The time base of one piece, filled in the order tempo, beats per bar, bars. The songs place
// notes in beats, and at() turns beats into the seconds that mix() expects. length() is the exact
// loop time that finish_loop() cuts to: {76, 4, 8} gives 32 beats of 60/76 s, about 25.3 s.
struct song {
    double bpm;
    int beats_per_bar;
    int bars;
    double beat() const { return 60.0 / bpm; }
    double at(double beats) const { return beats * beat(); }
    double length() const { return at(static_cast<double>(bars * beats_per_bar)); }
};

// Splits on any run of whitespace, so extra spaces never make an empty name. An empty text gives
// an empty list, which the chord builders below can't take because they index modulo its size.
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
    // One draw per note scales the velocity to between 0.88 and 1.0 of `vel`. Inserting a note
    // therefore shifts the draws of the notes after it.
    noise rnd(seed);
    for (size_t i = 0; i < notes.size(); ++i) {
        const note_event& n = notes[i];
        const double v = vel * (0.88 + 0.12 * rnd.uniform());
        // `gate` shortens only the held part, while the start stays on the beat, so repeated notes
        // are set apart. Pads pass 1.0 to join up from bar to bar. The index times a large step
        // gives neighbouring notes different seeds, so two equal plucks don't share the same
        // noise. A release that runs past the last bar makes the track grow, and finish_loop()
        // wraps it round later.
        track.mix(make(midi_hz(n.note), n.beats * s.beat() * gate, v, seed + static_cast<uint32_t>(i) * 7919u),
                  s.at(n.beat));
    }
}

// One chord per bar, as note events: `pattern` lists (beat in bar, length, chord tone index) and a
// tone index past the chord's size climbs an octave.
struct tone_step {
    double beat, beats;
    int tone;
};
// The chord list repeats if the song has more bars than names. The list must hold at least one
// name, and tone indexes must not be negative.
std::vector<note_event> broken_chords(const song& s, const std::string& chords, int octave,
                                      const std::vector<tone_step>& pattern) {
    std::vector<note_event> out;
    const std::vector<std::string> bars = words(chords);
    for (int bar = 0; bar < s.bars; ++bar) {
        const std::vector<int> c = chord(bars[static_cast<size_t>(bar) % bars.size()], octave);
        for (const tone_step& p : pattern) {
            const int n = static_cast<int>(c.size());
            // With Dm in octave 4 (62, 65, 69), tone 4 gives index 1 and one octave up: 65 + 12 =
            // 77. The chord's size matters: tone 3 is the root an octave higher on a triad, but
            // the seventh on a four-note chord such as B7.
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
    for (int bar = 0; bar < s.bars; ++bar)
        for (int note : chord(bars[static_cast<size_t>(bar) % bars.size()], octave))
            out.push_back({static_cast<double>(bar * s.beats_per_bar), static_cast<double>(s.beats_per_bar), note});
    return out;
}

// Drum hits at the given beats of every bar.
template <class Drum>
void drum_pattern(buffer& track, const song& s, const std::vector<double>& beats, uint32_t seed, Drum hit) {
    // The strength varies between 0.9 and 1.0 of the drum's level, and each hit gets its own noise
    // seed. Drums without noise, such as the kick, ignore that seed.
    noise rnd(seed);
    for (int bar = 0; bar < s.bars; ++bar)
        for (double b : beats) track.mix(hit(0.9 + 0.1 * rnd.uniform(), rnd.next()), s.at(bar * s.beats_per_bar + b));
}

// The order matters. Reverb adds a tail beyond the last bar, folding adds that tail onto the
// opening so the loop point has no gap, and only then is the peak known, since folding sums
// samples. Scaling before the fold could leave the start louder than `peak`.
buffer finish_loop(buffer mix, const song& s, double wet, double peak) {
    reverb(mix, wet);
    fold_loop(mix, s.length());
    finish(mix, peak);
    return mix;
}

// These helpers fix an instrument's extra settings and return the four-argument form that play()
// calls. The settings are captured by value because the returned function outlives the helper's
// own parameters.
auto pluck_with(double brightness) {
    return [brightness](double hz, double sec, double v, uint32_t seed) { return pluck(hz, sec, v, seed, brightness); };
}
// The seed is accepted and dropped, as the bell uses no noise.
auto bell_with(double ratio, double index) {
    return [ratio, index](double hz, double sec, double v, uint32_t) { return bell(hz, sec, v, ratio, index); };
}
auto pad_with(double cutoff) {
    return [cutoff](double hz, double sec, double v, uint32_t) { return pad(hz, sec, v, cutoff); };
}
buffer bass_note(double hz, double sec, double v, uint32_t) { return bass(hz, sec, v); }
buffer flute_note(double hz, double sec, double v, uint32_t seed) { return flute(hz, sec, v, seed); }

}  // namespace

// Bell melody over held strings, a plucked arpeggio, bass and timpani, all mixed into one buffer.
// The melody has to add up to bars times beats, here 32: a shorter one leaves a gap before the
// repeat, and a longer one is folded over the opening. Each layer has its own seed, so their small
// velocity changes don't move together.
buffer title_song() {
    const song s{76, 4, 8};
    const std::string chords = "Dm Bb F C Dm Gm A A";
    buffer mix(s.length());
    play(mix, s, melody("A4:2 D5:1 E5:1 | F5:3 E5:1 | C5:2 F5:1 G5:1 | E5:4 |"
                        "D5:1 F5:1 A5:2 | G5:1.5 F5:0.5 D5:2 | E5:1 C#5:1 E5:1 G5:1 | E5:2 A4:2"),
         0.38, 11, bell_with(3.5, 1.4));
    play(mix, s, held_chords(s, chords, 3), 0.16, 12, pad_with(1300), 1.0);
    // Root, fifth, the third an octave up, fifth: over Dm that is D4, A4, F5, A4, one note per
    // beat.
    play(mix, s, broken_chords(s, chords, 4, {{0, 1, 0}, {1, 1, 2}, {2, 1, 4}, {3, 1, 2}}), 0.14, 13,
         pluck_with(0.35));
    play(mix, s, broken_chords(s, chords, 2, {{0, 3.5, 0}}), 0.32, 14, bass_note);
    noise rnd(15);
    for (int bar = 0; bar < s.bars; ++bar) {
        // Indexed without wrapping, unlike the chord builders, so this song needs at least one
        // chord name per bar. Element 0 is the root, because chord() lists its tones from the root
        // upwards.
        const int root = chord(words(chords)[static_cast<size_t>(bar)], 2)[0];
        mix.mix(timpani(midi_hz(root), 0.3, rnd.next()), s.at(bar * 4));
        // Bars 3 and 7, counted from 0, get a softer second stroke on their last beat, which leads
        // into the next phrase or back to the start.
        if (bar % 4 == 3) mix.mix(timpani(midi_hz(root), 0.22, rnd.next()), s.at(bar * 4 + 3));
    }
    return finish_loop(mix, s, 0.35, 0.8);
}

buffer town_song() {
    const song s{96, 4, 8};
    const std::string chords = "G D Em C G C D G";
    // Kept in a variable because two instruments play it: the pluck carries the tune and a much
    // quieter flute doubles it, adding sustain that the pluck's decay lacks.
    const std::vector<note_event> tune = melody(
        "B4:1 D5:1 G5:1.5 F#5:0.5 | E5:1 D5:1 A4:2 | B4:1 C5:0.5 D5:0.5 E5:1 G5:1 | E5:1.5 D5:0.5 C5:2 |"
        "B4:0.5 C5:0.5 D5:1 G4:1 B4:1 | C5:1 E5:1 G5:1 E5:1 | F#5:1 E5:0.5 D5:0.5 C5:1 A4:1 | G4:3 r:1");
    buffer mix(s.length());
    play(mix, s, tune, 0.5, 21, pluck_with(0.75));
    play(mix, s, tune, 0.12, 22, flute_note);
    // Eighth notes rising from the root and falling back, then rising again to tone 3. The chords
    // here are all triads, so tone 3 is the root an octave up.
    play(mix, s, broken_chords(s, chords, 4, {{0, 0.5, 0}, {0.5, 0.5, 1}, {1, 0.5, 2}, {1.5, 0.5, 1},
                                              {2, 0.5, 0}, {2.5, 0.5, 1}, {3, 0.5, 2}, {3.5, 0.5, 3}}),
         0.15, 23, pluck_with(0.3));
    // Root on the first beat and fifth on the third, each ending before the next begins.
    play(mix, s, broken_chords(s, chords, 2, {{0, 1.5, 0}, {2, 1.5, 2}}), 0.28, 24, bass_note);
    // Beats count from 0, so {0, 2} is the first and third beat. The snare answers on the second
    // and fourth, and the hat fills the halves between.
    drum_pattern(mix, s, {0, 2}, 25, [](double v, uint32_t) { return kick(0.45 * v); });
    drum_pattern(mix, s, {1, 3}, 26, [](double v, uint32_t seed) { return snare(0.14 * v, seed); });
    drum_pattern(mix, s, {0.5, 1.5, 2.5, 3.5}, 27, [](double v, uint32_t seed) { return hat(0.1 * v, seed); });
    return finish_loop(mix, s, 0.18, 0.8);
}

// Three beats per bar over twelve bars, so the melody adds up to 36 beats and there are twelve
// chord names.
buffer houses_song() {
    const song s{96, 3, 12};
    const std::string chords = "F F C7 C Bb F C F Dm Bb C F";
    buffer mix(s.length());
    play(mix, s, melody("F5:1 A5:1 C6:1 | A5:2 G5:1 | E5:1 G5:1 Bb5:1 | G5:3 |"
                        "D5:1 F5:1 Bb5:1 | A5:2 F5:1 | G5:1 E5:1 C5:1 | F5:3 |"
                        "D5:1 F5:1 A5:1 | Bb5:1.5 A5:0.5 G5:1 | G5:1 E5:1 G5:1 | F5:2 r:1"),
         0.36, 31, bell_with(5.0, 0.9));
    // The waltz accompaniment is split in two: the root alone on the first beat here, then the
    // third and fifth together on the other two. Two pattern entries with the same beat sound as a
    // chord. The seventh of C7 is in neither part; the melody supplies it with Bb5 in that bar.
    play(mix, s, broken_chords(s, chords, 3, {{0, 1, 0}}), 0.42, 32, pluck_with(0.3));
    play(mix, s, broken_chords(s, chords, 4, {{1, 0.9, 1}, {1, 0.9, 2}, {2, 0.9, 1}, {2, 0.9, 2}}), 0.11, 33,
         pluck_with(0.45));
    return finish_loop(mix, s, 0.3, 0.78);
}

buffer meadow_song() {
    const song s{100, 4, 8};
    const std::string chords = "Am D Am G Am D F G";
    buffer mix(s.length());
    // The flute gets its own buffer, which starts empty and grows as notes are mixed in, so that
    // the echo repeats the flute alone and not the chords or drums.
    buffer lead;
    // The tune follows the chords bar by bar: F#5 sounds in the two D bars and F5 in the F bar.
    // Changing a chord name means checking the melody over it.
    play(lead, s, melody("E5:1 A5:1 G5:0.5 E5:0.5 D5:1 | F#5:2 E5:1 D5:1 | C5:1 D5:0.5 E5:0.5 A4:2 |"
                         "B4:1 D5:1 G5:2 | A5:1.5 G5:0.5 E5:1 G5:1 | F#5:1 A5:1 D5:2 | C5:1 F5:1 E5:1 D5:1 |"
                         "B4:2 D5:1 E5:1"),
         0.42, 41, flute_note);
    // Three quarters of a beat at 100 bpm is 0.45 s, so repeats fall between the beats. The first
    // comes back at 0.25 of the note and the second at 0.25 * 0.3 = 0.075.
    echo(lead, s.at(0.75), 0.3, 0.25);
    mix.mix(lead, 0);
    play(mix, s, held_chords(s, chords, 3), 0.17, 42, pad_with(1100), 1.0);
    // These plucks sit on the half beats only, leaving the full beats to the bass and the kick.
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
    // The lambda is needed because square_lead takes no seed. Calling it by name also lets its
    // default duty apply, which a plain function pointer would not.
    play(mix, s, melody("E5:0.5 G5:0.5 B5:1 A5:0.5 G5:0.5 F#5:1 | E5:1 B4:1 E5:1 G5:1 |"
                        "C6:0.5 B5:0.5 A5:1 G5:0.5 A5:0.5 E5:1 | D5:1 F#5:1 A5:1 D6:1 |"
                        "E5:0.5 G5:0.5 B5:1 A5:0.5 G5:0.5 F#5:1 | G5:1 F#5:1 E5:1 B4:1 |"
                        "C5:0.5 E5:0.5 G5:1 C6:1 B5:1 | B5:1 A5:0.5 G5:0.5 F#5:1 D#5:1"),
         0.22, 51, [](double hz, double sec, double v, uint32_t) { return square_lead(hz, sec, v); });
    // Eight notes a bar, mostly on the root, with jumps to the octave (tone 3) and once to the
    // fifth (tone 2). Each holds for 0.45 * 0.92 of a beat, about 0.17 s at 144 bpm, so the
    // repeated root stays separate notes.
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

// Only four bars and no drums. The pad comes first in level, and the larger reverb share blurs the
// sparse bell notes into it.
buffer pause_song() {
    const song s{66, 4, 4};
    const std::string chords = "Cmaj7 Am7 Fmaj7 G";
    buffer mix(s.length());
    play(mix, s, held_chords(s, chords, 3), 0.28, 61, pad_with(950), 1.0);
    play(mix, s, melody("E5:2 G5:2 | C5:4 | A4:2 C5:2 | D5:4"), 0.2, 62, bell_with(3.5, 1.0));
    play(mix, s, broken_chords(s, chords, 2, {{0, 4, 0}}), 0.2, 63, bass_note);
    return finish_loop(mix, s, 0.45, 0.7);
}

namespace {

// A bubble rising through mud: a short sine that glides up and dies fast.
buffer bubble(double hz, double vel) {
    buffer b(0.09);
    double ph = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The pitch climbs evenly from `hz` to 3.5 times `hz` over the 0.09 s. The phase is summed
        // step by step because the frequency changes; multiplying the current frequency by t would
        // overshoot the glide.
        ph += hz * (1.0 + 2.5 * t / 0.09) / rate;
        b.s[i] = static_cast<float>(vel * std::min(1.0, t / 0.004) * std::exp(-t / 0.025) * std::sin(2 * pi * ph));
    }
    return b;
}

// A drop falling into a still pool: a high plink that glides up, like the bubble but brighter and longer.
buffer drip(double hz, double vel) {
    buffer b(0.25);
    double ph = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The glide levels off at 1.6 times `hz` with a 20 ms time constant, so most of the rise
        // is over before the sound has faded.
        ph += hz * (1.0 + 0.6 * (1.0 - std::exp(-t / 0.02))) / rate;
        // The 1 ms rise is a quarter of the bubble's, which gives the sharper attack, yet still
        // starts from zero to avoid a click.
        b.s[i] = static_cast<float>(vel * std::min(1.0, t / 0.001) * std::exp(-t / 0.05) * std::sin(2 * pi * ph));
    }
    return b;
}

}  // namespace

buffer swamp_song() {
    const song s{72, 4, 8};
    const std::string chords = "Em Fmaj7 Em Dm Em Fmaj7 Am7 B7";
    buffer mix(s.length());
    buffer lead;
    play(lead, s, melody("B4:2 C5:1 B4:1 | G4:2 E4:2 | A4:1.5 G4:0.5 F#4:1 E4:1 | D4:4 |"
                         "E4:1 G4:1 B4:1 C5:1 | F5:3 E5:1 | D5:1 C5:1 A4:2 | B4:4"),
         0.4, 71, flute_note);
    // One and a half beats at 72 bpm is 1.25 s, so the 2.5 s tail leaves time for the first
    // repeats of the last note. The tail passes the loop end and is folded into the opening with
    // the reverb.
    echo(lead, s.at(1.5), 0.35, 0.3, 2.5);
    mix.mix(lead, 0);
    play(mix, s, held_chords(s, chords, 3), 0.15, 72, pad_with(800), 1.0);
    play(mix, s, broken_chords(s, chords, 3, {{0, 1, 0}, {1.5, 1, 2}, {3, 1, 1}}), 0.16, 73, pluck_with(0.25));
    play(mix, s, broken_chords(s, chords, 2, {{0, 3, 0}}), 0.28, 74, bass_note);
    // The eerie part: a high bell a tritone away from the key now and then, and the mud bubbling.
    play(mix, s, melody("r:14 A#5:2 r:14 F5:2"), 0.08, 75, bell_with(3.5, 2.5));
    noise rnd(76);
    // Gaps run from 0.6 to 2.4 s and ignore the beat. Stopping 0.2 s before the end leaves room
    // for a pair of bubbles, which lasts 0.07 + 0.09 = 0.16 s. All draws come from one sequence,
    // so one more draw in the loop changes each later bubble.
    for (double t = 0.3; t < s.length() - 0.2; t += 0.6 + 1.8 * rnd.uniform()) {
        const double hz = 180 + 260 * rnd.uniform();
        mix.mix(bubble(hz, 0.1 + 0.08 * rnd.uniform()), t);
        // In about two cases of five a second, higher bubble starts before the first has ended. It
        // needs the same `hz`, which is why that is drawn into a variable.
        if (rnd.uniform() < 0.4) mix.mix(bubble(hz * 1.3, 0.08), t + 0.07);
    }
    return finish_loop(mix, s, 0.35, 0.78);
}

buffer swamp_attack_song() {
    // Toms and timpani instead of the fight song's kick and hats, a plucked ostinato instead of its saw bass.
    const song s{120, 4, 8};
    const std::string chords = "Cm Cm Ab Bb Cm Cm Fm G";
    buffer mix(s.length());
    const std::vector<note_event> tune = melody(
        "C5:0.5 C5:0.5 Eb5:1 D5:0.5 C5:0.5 G4:1 | Ab4:0.5 G4:0.5 F4:0.5 Eb4:0.5 G4:2 |"
        "Ab4:0.5 C5:0.5 Eb5:1 F5:0.5 Eb5:0.5 C5:1 | D5:1 F5:1 Bb4:2 |"
        "C5:0.5 C5:0.5 Eb5:1 G5:0.5 F5:0.5 Eb5:1 | D5:0.5 Eb5:0.5 D5:0.5 C5:0.5 G4:2 |"
        "Ab4:0.5 C5:0.5 F5:1 Eb5:0.5 D5:0.5 C5:1 | B4:1 D5:1 G5:1 B4:1");
    play(mix, s, tune, 0.4, 81, pluck_with(0.9));
    // The same tune an octave lower: halving the frequency lowers it by twelve semitones without a
    // second melody string.
    play(mix, s, tune, 0.13, 82, [](double hz, double sec, double v, uint32_t) { return square_lead(hz / 2, sec, v, 0.5); });
    play(mix, s, broken_chords(s, chords, 3, {{0, 0.25, 0}, {0.5, 0.25, 0}, {0.75, 0.25, 1}, {1, 0.25, 0},
                                              {1.5, 0.25, 2}, {2, 0.25, 0}, {2.5, 0.25, 0}, {2.75, 0.25, 1},
                                              {3, 0.25, 0}, {3.5, 0.25, 3}}),
         0.16, 83, pluck_with(0.5));
    // Strokes at 0, 1.5 and 2.5 push against the even beat. The timpani below hit the root at the
    // same three places, so moving one means moving the other.
    play(mix, s, broken_chords(s, chords, 2, {{0, 1.5, 0}, {1.5, 1, 0}, {2.5, 1.5, 0}}), 0.34, 84, bass_note);
    play(mix, s, held_chords(s, chords, 3), 0.09, 85, pad_with(1400), 1.0);
    noise rnd(86);
    const std::vector<std::string> bars = words(chords);
    for (int bar = 0; bar < s.bars; ++bar) {
        const int root = chord(bars[static_cast<size_t>(bar)], 2)[0];
        for (double b : {0.0, 1.5, 2.5}) mix.mix(timpani(midi_hz(root), 0.3, rnd.next()), s.at(bar * 4 + b));
        // Seven semitones above the root is the fifth, which answers more softly on the second and
        // fourth beats.
        for (double b : {1.0, 3.0}) mix.mix(timpani(midi_hz(root + 7), 0.18, rnd.next()), s.at(bar * 4 + b));
        // Four sixteenths on the last beat grow from 0.06 to 0.15.
        if (bar % 2 == 1)  // a snare roll pushes into every second bar
            for (int k = 0; k < 4; ++k) mix.mix(snare(0.06 + 0.03 * k, rnd.next()), s.at(bar * 4 + 3 + 0.25 * k));
    }
    drum_pattern(mix, s, {0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5}, 87,
                 [](double v, uint32_t seed) { return shaker(0.1 * v, seed); });
    return finish_loop(mix, s, 0.2, 0.74);
}

buffer dungeon_song() {
    const song s{60, 4, 6};
    const std::string chords = "Am Am F Em Am Dm";
    buffer mix(s.length());
    buffer lead;
    // More than a third of the melody is rest, which leaves the repeats below room to be heard.
    play(lead, s, melody("r:1 E5:1 r:1 A5:1 | r:2 G5:2 | r:1 C5:1 r:2 | B4:4 | r:1 A5:1 E5:1 r:1 | F5:2 r:2"),
         0.3, 91, bell_with(3.5, 1.1));
    // With feedback 0.45 and wet 0.4, repeats come at 0.4, 0.18 and 0.081 of the note, 0.75 s
    // apart. The 3 s tail holds them after the last note.
    echo(lead, s.at(0.75), 0.45, 0.4, 3.0);
    mix.mix(lead, 0);
    play(mix, s, held_chords(s, chords, 2), 0.16, 92, pad_with(500), 1.0);
    play(mix, s, broken_chords(s, chords, 1, {{0, 4, 0}}), 0.3, 93, bass_note);
    noise rnd(94);
    buffer drips;
    // Drips come 1.2 to 3.7 s apart, and the 0.3 s margin covers the 0.25 s length of one. They
    // are gathered in their own buffer so they can have a shorter echo than the bells.
    for (double t = 0.5; t < s.length() - 0.3; t += 1.2 + 2.5 * rnd.uniform())
        drips.mix(drip(1400 + 1400 * rnd.uniform(), 0.1 + 0.06 * rnd.uniform()), t);
    // The 0.31 s delay is given in seconds and not in beats, so the drips stay loose from the
    // music's pulse.
    echo(drips, 0.31, 0.4, 0.5, 2.0);
    mix.mix(drips, 0);
    // Just two strokes in the loop: A1 at the start under Am, and E2 at beat 12, where the fourth
    // bar's Em begins. A change to the chord list must be carried over here by hand.
    mix.mix(timpani(midi_hz(note_number("A1")), 0.25, rnd.next()), 0);
    mix.mix(timpani(midi_hz(note_number("E2")), 0.18, rnd.next()), s.at(12));
    return finish_loop(mix, s, 0.55, 0.72);
}

buffer temple_song() {
    const song s{56, 4, 6};
    const std::string chords = "Dm Gm Dm A Bb A";
    buffer mix(s.length());
    play(mix, s, melody("A4:2 D5:2 | Bb4:3 A4:1 | F4:2 A4:2 | E4:4 | F4:2 D5:2 | C#5:4"), 0.3, 101, flute_note);
    // Two pads play the same chords an octave apart. The lower one is quieter and filtered harder,
    // so it adds weight without muddying the chord.
    play(mix, s, held_chords(s, chords, 3), 0.22, 102, pad_with(1500), 1.0);
    play(mix, s, held_chords(s, chords, 2), 0.12, 103, pad_with(600), 1.0);
    play(mix, s, broken_chords(s, chords, 1, {{0, 4, 0}}), 0.3, 104, bass_note);
    // The temple bell tolls at every bar, and a deeper drum answers every second one.
    noise rnd(105);
    const std::vector<std::string> bars = words(chords);
    for (int bar = 0; bar < s.bars; ++bar) {
        const int root = chord(bars[static_cast<size_t>(bar)], 3)[0];
        // For these roots the bell's own ring is at its 3 s limit, longer than the hold of 2.0, so
        // the ring sets the length. A bar lasts about 4.3 s, so each toll ends before the next.
        mix.mix(bell(midi_hz(root), 2.0, 0.22, 1.4, 2.2), s.at(bar * 4));
        // Two octaves below the bell's root, in the middle of bars 0, 2 and 4.
        if (bar % 2 == 0) mix.mix(timpani(midi_hz(root - 24), 0.3, rnd.next()), s.at(bar * 4 + 2));
    }
    return finish_loop(mix, s, 0.5, 0.76);
}

buffer moor_song() {
    // Lydian D (the major E chord): open and floating; no drums, only a soft shaker breath.
    const song s{84, 4, 8};
    const std::string chords = "D E D E Bm G A D";
    buffer mix(s.length());
    buffer lead;
    play(lead, s, melody("F#5:2 A5:1 D6:1 | B5:3 G#5:1 | A5:2 F#5:1 E5:1 | E5:4 |"
                         "D5:1 F#5:1 B5:2 | A5:1.5 G5:0.5 D5:2 | E5:1 C#5:1 E5:1 A5:1 | F#5:3 r:1"),
         0.38, 111, flute_note);
    // Repeats land exactly one beat later, so a repeat can sound together with the next melody
    // note.
    echo(lead, s.at(1), 0.35, 0.3, 2.5);
    mix.mix(lead, 0);
    play(mix, s, held_chords(s, chords, 3), 0.16, 112, pad_with(1700), 1.0);
    // The octave above is mixed far lower and left brighter, adding air over the main pad.
    play(mix, s, held_chords(s, chords, 4), 0.06, 113, pad_with(2500), 1.0);
    // Tone 4 on these triads is the third an octave up, so the last step leaps instead of
    // returning to the root.
    play(mix, s, broken_chords(s, chords, 4, {{0, 1, 0}, {1, 1, 1}, {2, 1, 2}, {3, 1, 4}}), 0.09, 114,
         pluck_with(0.35));
    play(mix, s, broken_chords(s, chords, 2, {{0, 3.5, 0}}), 0.24, 115, bass_note);
    drum_pattern(mix, s, {1, 3}, 116, [](double v, uint32_t seed) { return shaker(0.05 * v, seed); });
    return finish_loop(mix, s, 0.4, 0.78);
}

buffer end_song() {
    // D major: the title's D minor theme comes home.
    const song s{88, 4, 8};
    const std::string chords = "D Bm G A D G A D";
    // Shared by bell and flute: the bell gives the attack and the flute holds the long notes after
    // the bell has faded.
    const std::vector<note_event> tune = melody(
        "D5:1 F#5:1 A5:2 | B5:1 A5:1 F#5:2 | G5:1 B5:1 D6:1.5 B5:0.5 | A5:2 E5:1 C#5:1 |"
        "D5:1 F#5:1 A5:1.5 D6:0.5 | D6:1 B5:1 G5:2 | E5:1 F#5:1 G5:1 C#5:1 | D5:4");
    buffer mix(s.length());
    play(mix, s, tune, 0.34, 121, bell_with(3.5, 1.2));
    play(mix, s, tune, 0.2, 122, flute_note);
    play(mix, s, held_chords(s, chords, 3), 0.16, 123, pad_with(1500), 1.0);
    play(mix, s, broken_chords(s, chords, 4, {{0, 0.5, 0}, {0.5, 0.5, 1}, {1, 0.5, 2}, {1.5, 0.5, 3},
                                              {2, 0.5, 2}, {2.5, 0.5, 1}, {3, 0.5, 2}, {3.5, 0.5, 3}}),
         0.12, 124, pluck_with(0.5));
    play(mix, s, broken_chords(s, chords, 2, {{0, 1.5, 0}, {2, 1.5, 2}}), 0.3, 125, bass_note);
    drum_pattern(mix, s, {0, 2}, 126, [](double v, uint32_t) { return kick(0.35 * v); });
    drum_pattern(mix, s, {1, 3}, 127, [](double v, uint32_t seed) { return snare(0.1 * v, seed); });
    noise rnd(128);
    // The two phrase ends, on the A chord and on the final D. The note names are written out, so
    // they must follow the chord list. The last stroke falls at beat 30 and rings for 1.6 s,
    // longer than the 1.36 s left, so its end is folded into the opening.
    for (int bar : {3, 7}) {
        const double b = bar * 4.0;
        mix.mix(timpani(midi_hz(note_number(bar == 3 ? "A2" : "D2")), 0.35, rnd.next()), s.at(b));
        mix.mix(timpani(midi_hz(note_number(bar == 3 ? "A2" : "D2")), 0.25, rnd.next()), s.at(b + 2));
    }
    return finish_loop(mix, s, 0.3, 0.8);
}

}  // namespace synth
