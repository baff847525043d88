// The demo game's sound synthesiser: mono sample buffers, oscillators, envelopes, filters, the
// instruments and drums the songs and effects are made of, and a small note sequencer.
// Everything is deterministic: noise comes from our own seeded generator, never from the library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace synth {

constexpr int rate = 22050;         // samples per second of every file we write
constexpr double pi = 3.14159265358979323846;

// Seeded xorshift generator: the same seed gives the same noise on every machine.
struct noise {
    uint32_t state;
    explicit noise(uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
    uint32_t next();
    double uniform();               // 0 .. 1
    double white();                 // -1 .. 1
};

// A mono signal of float samples at `rate`.
struct buffer {
    std::vector<float> s;
    explicit buffer(double seconds = 0) : s(static_cast<size_t>(seconds * rate + 0.5), 0.0f) {}
    size_t size() const { return s.size(); }
    double seconds() const { return static_cast<double>(s.size()) / rate; }
    // Adds `other` (scaled by gain) starting at time t; grows the buffer when it runs past the end.
    void mix(const buffer& other, double t, double gain = 1.0);
};

double midi_hz(double note);
// "C4", "F#5", "Bb3" -> MIDI note number (C4 = 60); -1 for "r" (a rest).
int note_number(const std::string& name);

// Attack/decay/sustain/release envelope value at time t of a note held for `hold` seconds.
double adsr(double t, double hold, double attack, double decay, double sustain, double release);

// One-pole low-pass and high-pass filters, in place.
void low_pass(buffer& b, double cutoff_hz);
void high_pass(buffer& b, double cutoff_hz);
// A small Schroeder reverb mixed in at `wet`; the buffer grows by the tail.
void reverb(buffer& b, double wet, double room = 0.8, double tail_seconds = 1.5);
// Feedback echo; the buffer grows by the tail.
void echo(buffer& b, double delay_s, double feedback, double wet, double tail_seconds = 1.5);
// Folds everything past `length` seconds back onto the start, so the file loops without a seam.
void fold_loop(buffer& b, double length);
// Scales so the loudest sample is `peak`, after a gentle saturation of the highest peaks.
void finish(buffer& b, double peak);
// Short fades at both ends so effects start and stop without a click.
void fade_ends(buffer& b, double in_s, double out_s);

// Instruments: each returns one note of `hold` seconds (plus its own ring-out) at velocity 0..1.
buffer pluck(double hz, double hold, double vel, uint32_t seed, double brightness = 0.5);
buffer bell(double hz, double hold, double vel, double ratio = 3.5, double index = 2.0);
buffer flute(double hz, double hold, double vel, uint32_t seed);
buffer pad(double hz, double hold, double vel, double cutoff = 1800);
buffer bass(double hz, double hold, double vel);
buffer square_lead(double hz, double hold, double vel, double duty = 0.25);
buffer saw_bass(double hz, double hold, double vel);

// Drums.
buffer kick(double vel);
buffer snare(double vel, uint32_t seed);
buffer hat(double vel, uint32_t seed, double length = 0.05);
buffer timpani(double hz, double vel, uint32_t seed);
buffer shaker(double vel, uint32_t seed);

// The sequencer: a melody is written as "E5:1 D5:0.5 r:0.5 ...", note name and length in beats.
struct note_event {
    double beat;                    // start, in beats from the song's start
    double beats;                   // length in beats
    int note;                       // MIDI number
};
std::vector<note_event> melody(const std::string& text, double start_beat = 0);
// Chord symbols ("Am", "F", "C7", "Bbmaj7", "Em7") -> MIDI notes of a voicing around `root_octave`.
std::vector<int> chord(const std::string& name, int root_octave = 4);

}  // namespace synth
