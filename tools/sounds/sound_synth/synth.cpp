// Signal building blocks of the sound synthesiser (see synth.h).
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace synth {

// A xorshift step: the same seed gives the same sequence on any platform, which keeps the sounds
// repeatable. The state must not be zero, since zero maps to itself and the generator would stay
// there.
uint32_t noise::next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// Divides by 2^32, so the result can be 0 but never reaches 1. white() therefore lies in -1 up to,
// but not including, 1.
double noise::uniform() { return static_cast<double>(next()) / 4294967296.0; }

double noise::white() { return uniform() * 2.0 - 1.0; }

// Adds to what is already there, so the order of mixing hardly matters and the sum may exceed 1
// until finish() scales it. A negative time counts as 0, and the start is rounded to the nearest
// sample. The buffer grows with silence when the sound ends past it, which lets callers start from
// an empty buffer.
void buffer::mix(const buffer& other, double t, double gain) {
    const size_t start = static_cast<size_t>(std::max(0.0, t) * rate + 0.5);
    if (start + other.size() > s.size()) s.resize(start + other.size(), 0.0f);
    for (size_t i = 0; i < other.size(); ++i) s[start + i] += static_cast<float>(other.s[i] * gain);
}

// Note 69 is A4 at 440 Hz and twelve steps double it: 57 gives 220. Fractions are allowed.
double midi_hz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Returns -1 for the rest "r", which melody() relies on. Other names need a capital letter, then
// any sharps or flats, then the octave; anything else throws.
int note_number(const std::string& name) {
    if (name == "r") return -1;
    // Semitones above C. Octaves start at C, so A and B lie above the C of the same number.
    static const int steps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.empty() || name[0] < 'A' || name[0] > 'G') throw std::runtime_error("bad note " + name);
    int n = steps[name[0] - 'A'];
    size_t i = 1;
    for (; i < name.size() && (name[i] == '#' || name[i] == 'b'); ++i) n += name[i] == '#' ? 1 : -1;
    if (i >= name.size()) throw std::runtime_error("note without octave " + name);
    // The + 1 makes C4 come out as 60. A4 is 9 + 12 * 5 = 69, and C#5 is 0 + 1 + 12 * 6 = 73.
    return n + 12 * (std::stoi(name.substr(i)) + 1);
}

// Attack is a straight rise to 1, decay an exponential approach to `sustain` with `decay` as its
// time constant, and release a straight fall to 0. Times before the note give 0.
double adsr(double t, double hold, double attack, double decay, double sustain, double release) {
    if (t < 0) return 0;
    auto held = [&](double u) {
        if (u < attack) return u / attack;
        const double d = u - attack;
        return sustain + (1.0 - sustain) * std::exp(-d / std::max(decay, 1e-4));
    };
    if (t < hold) return held(t);
    const double r = t - hold;
    // Release starts from the level reached at `hold`, so a note shorter than its attack doesn't
    // jump: with attack 0.06 and hold 0.03 it falls from 0.5. Testing r >= release first also
    // avoids dividing by a release of 0.
    return r >= release ? 0.0 : held(hold) * (1.0 - r / release);
}

// One-pole filter: `y` moves a fraction `a` of the way towards each sample and carries over to the
// next. At 22050 Hz a 2600 Hz cutoff gives about 0.52. Calling it twice makes the slope steeper,
// as the pads do.
void low_pass(buffer& b, double cutoff_hz) {
    const double a = 1.0 - std::exp(-2.0 * pi * cutoff_hz / rate);
    double y = 0;
    for (float& x : b.s) x = static_cast<float>(y += a * (x - y));
}

void high_pass(buffer& b, double cutoff_hz) {
    const double a = 1.0 - std::exp(-2.0 * pi * cutoff_hz / rate);
    double low = 0;
    for (float& x : b.s) {
        // Tracks the slow part as low_pass() does, then keeps what is left over.
        low += a * (x - low);
        x = static_cast<float>(x - low);
    }
}

void reverb(buffer& b, double wet, double room, double tail_seconds) {
    // The tail is added first, so the echoes can ring on after the input has ended. This is why
    // callers fold or trim afterwards.
    b.s.resize(b.size() + static_cast<size_t>(tail_seconds * rate), 0.0f);
    // The comb lengths share no common factor, so their repeats rarely coincide and no single
    // pitch stands out. At 22050 Hz they are about 25 to 31 ms.
    static const size_t comb_len[] = {557, 593, 641, 677};
    static const size_t all_len[] = {225, 173};
    std::vector<float> out(b.size(), 0.0f);
    for (size_t len : comb_len) {
        std::vector<double> line(len, 0.0);
        double damp = 0;
        size_t k = 0;
        for (size_t i = 0; i < b.size(); ++i) {
            const double y = line[k];
            damp += 0.35 * (y - damp);
            // The old value is read before it is overwritten, so it returns exactly `len` samples
            // later. The feedback passes through a small low-pass, making the highs die first, as
            // in a real room. `room` must stay below 1 or the echoes would not fade.
            line[k] = b.s[i] + room * damp;
            // A quarter each, because four combs are summed.
            out[i] += static_cast<float>(y * 0.25);
            k = (k + 1) % len;
        }
    }
    for (size_t len : all_len) {
        std::vector<double> line(len, 0.0);
        size_t k = 0;
        for (float& x : out) {
            const double d = line[k];
            const double v = x + 0.5 * d;
            line[k] = v;
            // The all-pass form leaves the balance of frequencies alone and only smears the
            // repeats in time, turning separate echoes into a wash. It works in place on the
            // combs' output.
            x = static_cast<float>(d - 0.5 * v);
            k = (k + 1) % len;
        }
    }
    for (size_t i = 0; i < b.size(); ++i) b.s[i] += static_cast<float>(wet * out[i]);
}

// `feedback` sets how much of each repeat feeds the next, and `wet` sets the level of the first.
// The dry sound keeps its full level.
void echo(buffer& b, double delay_s, double feedback, double wet, double tail_seconds) {
    const size_t d = static_cast<size_t>(delay_s * rate);
    const size_t n = b.size();
    b.s.resize(n + static_cast<size_t>(tail_seconds * rate), 0.0f);
    std::vector<float> taps(b.size(), 0.0f);
    // Starting at `d` keeps i - d from going below zero. The repeats are built in a separate
    // array, so each reads the untouched input; after k delays the level is wet * feedback^(k-1).
    for (size_t i = d; i < b.size(); ++i) taps[i] = static_cast<float>(b.s[i - d] * wet + taps[i - d] * feedback);
    for (size_t i = 0; i < b.size(); ++i) b.s[i] += taps[i];
}

void fold_loop(buffer& b, double length) {
    const size_t n = static_cast<size_t>(length * rate + 0.5);
    if (b.size() < n) b.s.resize(n, 0.0f);
    // The modulo lets a tail longer than the whole loop wrap more than once. Samples are added,
    // not replaced, so the opening keeps its own notes.
    for (size_t i = n; i < b.size(); ++i) b.s[(i - n) % n] += b.s[i];
    b.s.resize(n);
}

// Scales by the largest absolute sample, so the loudest point ends up at `peak`. Silence returns
// early, as there is nothing to divide by.
void finish(buffer& b, double peak) {
    double top = 0;
    for (float x : b.s) top = std::max(top, static_cast<double>(std::fabs(x)));
    if (top <= 0) return;
    // Cubic soft knee: rounds the few highest peaks so the rest can sit louder.
    for (float& x : b.s) {
        const double v = x / top;
        // With v in -1..1 the curve maps 1 to 1 and 0.5 to 0.6875, and is flat at the ends.
        // Outside that range it would bend back, so the division by `top` has to come first.
        x = static_cast<float>(peak * (1.5 * v - 0.5 * v * v * v));
    }
}

void fade_ends(buffer& b, double in_s, double out_s) {
    // Both lengths are capped at the buffer, so short sounds stay in range. The two ramps may then
    // overlap and multiply. The first and last samples become exactly 0 when their ramp isn't
    // empty.
    const size_t in = std::min(b.size(), static_cast<size_t>(in_s * rate));
    const size_t out = std::min(b.size(), static_cast<size_t>(out_s * rate));
    for (size_t i = 0; i < in; ++i) b.s[i] *= static_cast<float>(static_cast<double>(i) / in);
    for (size_t i = 0; i < out; ++i) b.s[b.size() - 1 - i] *= static_cast<float>(static_cast<double>(i) / out);
}

namespace {

// PolyBLEP correction around a wave's jump: takes the worst aliasing out of the saw and pulse
// waves, which at 22050 Hz would otherwise fold their high harmonics back as a hiss.
double blep(double f, double dt) {
    if (f < dt) {
        const double x = f / dt;
        return x + x - x * x - 1.0;
    }
    if (f > 1.0 - dt) {
        const double x = (f - 1.0) / dt;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

// Saw wave at phase `ph` (in cycles) for a frequency of `dt` cycles per sample.
double phase_saw(double ph, double dt) {
    const double f = ph - std::floor(ph);
    // At f = 0 the plain wave is -1 and the correction makes it 0; just before the wrap it also
    // nears 0. The jump is thus spread over two samples.
    return 2.0 * f - 1.0 - blep(f, dt);
}

double phase_pulse(double ph, double dt, double duty) {
    const double f = ph - std::floor(ph);
    // `g` is the phase counted from the falling edge, so it wraps to 0 when f reaches `duty`. That
    // edge falls where the other rises, hence the opposite sign of its correction.
    double g = f + 1.0 - duty;
    g -= std::floor(g);
    return (f < duty ? 1.0 : -1.0) + blep(f, dt) - blep(g, dt);
}

// Runs from -1 at phase 0 to 1 at half a cycle and back. It has corners but no jump, so it needs
// no correction.
double phase_tri(double ph) {
    const double f = ph - std::floor(ph);
    return f < 0.5 ? 4.0 * f - 1.0 : 3.0 - 4.0 * f;
}

}  // namespace

// A string model: a short loop of noise is read round and round, and its length sets the pitch. A4
// at 22050 Hz gives 22050 / 440 + 0.5, cut to 50 samples. At least 2 are needed so that each has a
// different neighbour to average with.
buffer pluck(double hz, double hold, double vel, uint32_t seed, double brightness) {
    buffer b(hold + 0.9);
    noise rnd(seed);
    const size_t len = std::max<size_t>(2, static_cast<size_t>(rate / hz + 0.5));
    std::vector<double> line(len);
    double lp = 0;
    // Smooths the starting noise: brightness 1 keeps it raw, and lower values remove highs before
    // the string starts to ring.
    for (double& x : line) x = lp += (0.2 + 0.8 * brightness) * (rnd.white() - lp);
    // Shorter strings lose energy faster per pass; keep the ring-out similar across the range.
    const double loss = std::pow(0.5, static_cast<double>(len) / (rate * 0.45));
    size_t k = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const size_t nk = (k + 1) % len;
        const double y = line[k];
        // Averaging with the next sample damps high tones faster than low ones, so the note grows
        // duller as it rings. `y` was taken beforehand, so the output is the value from before
        // this damping.
        line[k] = loss * 0.5 * (line[k] + line[nk]);
        k = nk;
        const double t = static_cast<double>(i) / rate;
        // Once the hold ends the string is muted over 0.25 s, well inside the 0.9 s added to the
        // buffer.
        const double release = t < hold ? 1.0 : std::max(0.0, 1.0 - (t - hold) / 0.25);
        // A 2 ms onset: the string still sounds plucked, without the click of a sudden start.
        b.s[i] = static_cast<float>(y * vel * release * std::min(1.0, t / 0.002));
    }
    return b;
}

buffer bell(double hz, double hold, double vel, double ratio, double index) {
    // Low bells ring longer: 440 Hz gives 2.4 s, 352 Hz and below 3 s, and 1760 Hz and above 0.6
    // s. `hold` can only lengthen the buffer; it doesn't change the decay.
    const double ring = std::clamp(2.4 * 440.0 / hz, 0.6, 3.0);
    buffer b(std::max(hold, ring) + 0.1);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // Frequency modulation: the second sine shifts the phase of the first. Its depth fades
        // faster than a long note does, so the strike is rich and the ring nearly pure. A ratio of
        // 3.5 gives overtones off the harmonic series, while 5.0 stays on it.
        const double mod = index * std::exp(-t / 0.35) * std::sin(2 * pi * hz * ratio * t);
        const double amp = std::exp(-t / (ring * 0.4)) * std::min(1.0, t / 0.002);
        b.s[i] = static_cast<float>(vel * amp * std::sin(2 * pi * hz * t + mod));
    }
    return b;
}

buffer flute(double hz, double hold, double vel, uint32_t seed) {
    buffer b(hold + 0.3);
    noise rnd(seed);
    double breath = 0, ph = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The vibrato waits 0.2 s and reaches its full 0.4 % at 0.5 s, so short notes stay
        // straight. Since the pitch moves, the phase is summed in `ph`.
        const double vib = 1.0 + 0.004 * std::min(1.0, std::max(0.0, (t - 0.2) / 0.3)) * std::sin(2 * pi * 5.2 * t);
        ph += hz * vib / rate;
        breath += 0.08 * (rnd.white() - breath);
        const double tone = std::sin(2 * pi * ph) + 0.22 * std::sin(4 * pi * ph) + 0.06 * std::sin(6 * pi * ph);
        const double env = adsr(t, hold, 0.06, 0.2, 0.75, 0.18);
        b.s[i] = static_cast<float>(vel * env * (0.8 * tone + 0.25 * breath));
    }
    return b;
}

buffer pad(double hz, double hold, double vel, double cutoff) {
    buffer b(hold + 1.0);
    const double detune[] = {0.996, 1.0, 1.0045};
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        double v = 0;
        // Three saws about 7 cents apart beat slowly against each other, which makes the sound
        // wide. Their sum is divided by 3 to keep the level of one.
        for (double d : detune) v += phase_saw(hz * d * t + d, hz * d / rate);
        // The 0.9 s release fits the extra second of buffer and overlaps the 0.45 s attack of the
        // next chord, so held chords melt together.
        b.s[i] = static_cast<float>(v / 3.0 * vel * adsr(t, hold, 0.45, 1.0, 0.8, 0.9));
    }
    low_pass(b, cutoff);
    low_pass(b, cutoff);
    return b;
}

buffer bass(double hz, double hold, double vel) {
    buffer b(hold + 0.2);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The quiet triangle an octave up keeps the note audible on small speakers that lose the
        // fundamental.
        const double v = std::sin(2 * pi * hz * t) + 0.3 * phase_tri(2 * hz * t);
        b.s[i] = static_cast<float>(vel * v * adsr(t, hold, 0.008, 0.35, 0.55, 0.08));
    }
    return b;
}

buffer square_lead(double hz, double hold, double vel, double duty) {
    buffer b(hold + 0.15);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        b.s[i] = static_cast<float>(vel * phase_pulse(hz * t, hz / rate, duty) * adsr(t, hold, 0.005, 0.15, 0.6, 0.08));
    }
    low_pass(b, 2600);
    return b;
}

buffer saw_bass(double hz, double hold, double vel) {
    buffer b(hold + 0.1);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        b.s[i] = static_cast<float>(vel * phase_saw(hz * t, hz / rate) * adsr(t, hold, 0.004, 0.12, 0.5, 0.05));
    }
    low_pass(b, 650);
    low_pass(b, 900);
    return b;
}

buffer kick(double vel) {
    buffer b(0.35);
    double ph = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The pitch drops from 140 Hz towards 45 Hz within a few hundredths of a second, which is
        // heard as the beater's knock.
        ph += (45.0 + 95.0 * std::exp(-t / 0.03)) / rate;
        b.s[i] = static_cast<float>(vel * std::exp(-t / 0.11) * std::sin(2 * pi * ph));
    }
    return b;
}

buffer snare(double vel, uint32_t seed) {
    buffer b(0.25);
    noise rnd(seed);
    buffer rattle(0.25);
    for (float& x : rattle.s) x = static_cast<float>(rnd.white());
    // Filtered before the decay is applied, so the filter works on steady noise. `rattle` and `b`
    // have the same length and can share an index.
    high_pass(rattle, 1200);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double tone = std::sin(2 * pi * 185 * t) * std::exp(-t / 0.03);
        b.s[i] = static_cast<float>(vel * (0.5 * tone + 0.7 * rattle.s[i] * std::exp(-t / 0.06)));
    }
    return b;
}

buffer hat(double vel, uint32_t seed, double length) {
    buffer b(length + 0.02);
    noise rnd(seed);
    for (float& x : b.s) x = static_cast<float>(rnd.white());
    high_pass(b, 5500);
    high_pass(b, 5500);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The decay follows `length`: at t = length about 6 % is left.
        b.s[i] *= static_cast<float>(vel * std::exp(-t / (length * 0.35)));
    }
    return b;
}

buffer timpani(double hz, double vel, uint32_t seed) {
    buffer b(1.6);
    noise rnd(seed);
    double ph = 0, thump = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        ph += hz * (1.0 + 0.04 * std::exp(-t / 0.05)) / rate;
        thump += 0.05 * (rnd.white() - thump);
        // The second sine is a fifth above the first and dies sooner, leaving the plain pitch to
        // ring. The smoothed noise is the stick's thump and lasts only some hundredths of a
        // second.
        const double v = std::sin(2 * pi * ph) + 0.35 * std::sin(2 * pi * 1.5 * ph) * std::exp(-t / 0.2);
        b.s[i] = static_cast<float>(vel * (v * std::exp(-t / 0.45) + 2.0 * thump * std::exp(-t / 0.02)));
    }
    return b;
}

buffer shaker(double vel, uint32_t seed) {
    buffer b(0.12);
    noise rnd(seed);
    for (float& x : b.s) x = static_cast<float>(rnd.white());
    high_pass(b, 3500);
    low_pass(b, 8000);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The 15 ms rise makes a soft swish where the hat has a sharp tick.
        b.s[i] *= static_cast<float>(vel * std::min(1.0, t / 0.015) * std::exp(-t / 0.035));
    }
    return b;
}

// Notes follow one another: each starts where the one before ended, so "B4:2 C5:1" puts B4 at beat
// 0 and C5 at beat 2. A rest moves the beat on without adding an event. Bar lines aren't checked
// against the metre, so the lengths in a bar must be counted by hand.
std::vector<note_event> melody(const std::string& text, double start_beat) {
    std::vector<note_event> out;
    std::string spaced = text;
    std::replace(spaced.begin(), spaced.end(), '|', ' ');  // bar lines are only for the reader
    std::istringstream in(spaced);
    std::string word;
    double beat = start_beat;
    while (in >> word) {
        const size_t colon = word.find(':');
        if (colon == std::string::npos) throw std::runtime_error("note without length: " + word);
        const double beats = std::stod(word.substr(colon + 1));
        const int n = note_number(word.substr(0, colon));
        if (n >= 0) out.push_back({beat, beats, n});
        beat += beats;
    }
    return out;
}

// Tones are listed from the root upwards, which callers use by taking element 0 as the root. "Bbm"
// in octave 3 gives root "Bb", quality "m" and 58, 61, 65. An empty name or an unknown quality
// throws.
std::vector<int> chord(const std::string& name, int root_octave) {
    size_t i = 1;
    std::string root(1, name.at(0));
    while (i < name.size() && (name[i] == '#' || name[i] == 'b')) root += name[i++];
    const int r = note_number(root + std::to_string(root_octave));
    const std::string q = name.substr(i);
    if (q == "") return {r, r + 4, r + 7};
    if (q == "m") return {r, r + 3, r + 7};
    if (q == "7") return {r, r + 4, r + 7, r + 10};
    if (q == "m7") return {r, r + 3, r + 7, r + 10};
    if (q == "maj7") return {r, r + 4, r + 7, r + 11};
    if (q == "sus4") return {r, r + 5, r + 7};
    if (q == "dim") return {r, r + 3, r + 6};
    throw std::runtime_error("unknown chord " + name);
}

}  // namespace synth
