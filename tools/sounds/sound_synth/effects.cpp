// The demo game's short sounds: player events, the text window, and the sounds of map objects.
// An object plays all its sounds at one volume (its definition's object_sound_volume), so the peak
// each sound is finished to sets its loudness against the object's other sounds.
#include <algorithm>
#include <cmath>

#include "sounds.h"

namespace synth {

namespace {

// A sine whose pitch glides exponentially from `from` to `to` Hz, with a decaying envelope.
buffer sweep(double from, double to, double seconds, double decay, double vel) {
    buffer b(seconds);
    double ph = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        ph += from * std::pow(to / from, t / seconds) / rate;
        b.s[i] = static_cast<float>(vel * std::exp(-t / decay) * std::min(1.0, t / 0.003) * std::sin(2 * pi * ph));
    }
    return b;
}

// Noise shaped by a band and an attack/decay envelope.
buffer noise_burst(double seconds, double low_hz, double high_hz, double attack, double decay, double vel,
                   uint32_t seed) {
    buffer b(seconds);
    noise rnd(seed);
    for (float& x : b.s) x = static_cast<float>(rnd.white());
    if (low_hz > 0) high_pass(b, low_hz);
    if (high_hz > 0) low_pass(b, high_hz);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        b.s[i] *= static_cast<float>(vel * std::min(1.0, t / attack) * std::exp(-t / decay));
    }
    return b;
}

// A tiny chitin click: a few milliseconds of bright noise with a high ringing tone.
buffer click(double vel, double tone_hz, uint32_t seed) {
    buffer b = noise_burst(0.03, 2500, 0, 0.0005, 0.004, vel, seed);
    b.mix(sweep(tone_hz, tone_hz * 0.8, 0.03, 0.006, vel * 0.6), 0);
    return b;
}

// Ends an effect: optional room, then cut where it has faded below -50 dB, so no file carries
// seconds of inaudible ring.
buffer done(buffer b, double peak, double wet = 0) {
    if (wet > 0) reverb(b, wet, 0.7, 0.8);
    float top = 0;
    for (float x : b.s) top = std::max(top, std::fabs(x));
    size_t end = b.size();
    while (end > 0 && std::fabs(b.s[end - 1]) < top * 0.003f) --end;
    b.s.resize(end);
    fade_ends(b, 0.001, std::min(0.05, b.seconds() / 4));
    finish(b, peak);
    return b;
}

}  // namespace

buffer death_sound() {
    buffer b;
    const char* notes[] = {"A4", "F4", "D4", "A3"};
    for (int i = 0; i < 4; ++i)
        b.mix(pluck(midi_hz(note_number(notes[i])), 0.6, 0.6, 700u + static_cast<uint32_t>(i), 0.4), i * 0.32);
    for (int n : chord("Dm", 3)) b.mix(pad(midi_hz(n), 1.2, 0.18, 900), 0.3);
    b.mix(timpani(midi_hz(note_number("D2")), 0.5, 701), 0.96);
    return done(b, 0.85, 0.35);
}

buffer level_up_sound() {
    buffer b;
    const char* notes[] = {"C5", "E5", "G5", "C6", "E6", "G6"};
    for (int i = 0; i < 6; ++i) b.mix(square_lead(midi_hz(note_number(notes[i])), 0.06, 0.35, 0.25), i * 0.065);
    for (const char* n : {"C6", "E6", "G6"}) b.mix(bell(midi_hz(note_number(n)), 0.6, 0.3, 2.0, 1.0), 0.4);
    return done(b, 0.85, 0.2);
}

buffer all_gems_sound() {
    buffer b;
    const char* notes[] = {"C6", "D6", "E6", "G6", "A6", "C7", "D7", "E7"};
    for (int i = 0; i < 8; ++i) b.mix(bell(midi_hz(note_number(notes[i])), 0.3, 0.35, 3.0, 1.2), i * 0.05);
    b.mix(bell(midi_hz(note_number("G6")), 0.8, 0.4, 2.0, 0.8), 0.45);
    return done(b, 0.85, 0.3);
}

buffer shield_charge_sound() {
    buffer b = sweep(400, 1600, 0.45, 1.0, 0.5);
    for (size_t i = 0; i < b.size(); ++i)  // a fast shimmer on the rising tone
        b.s[i] *= static_cast<float>(0.7 + 0.3 * std::sin(2 * pi * 28 * static_cast<double>(i) / rate));
    b.mix(bell(midi_hz(note_number("G6")), 0.3, 0.5, 2.0, 1.5), 0.42);
    return done(b, 0.8, 0.2);
}

buffer win_sound() {
    buffer b;
    const double beat = 60.0 / 150.0;
    for (const note_event& n : melody("G4:0.5 C5:0.5 E5:0.5 G5:1.5 E5:0.5 G5:2")) {
        const double hz = midi_hz(n.note);
        b.mix(square_lead(hz, n.beats * beat * 0.9, 0.3, 0.5), n.beat * beat);
        b.mix(bell(hz, n.beats * beat, 0.2, 2.0, 0.8), n.beat * beat);
    }
    for (int n : chord("C", 3)) b.mix(pad(midi_hz(n), 2.2, 0.12, 1500), 0);
    b.mix(timpani(midi_hz(note_number("C2")), 0.4, 801), 0);
    b.mix(timpani(midi_hz(note_number("G2")), 0.4, 802), 1.5 * beat);
    b.mix(timpani(midi_hz(note_number("C2")), 0.5, 803), 3.5 * beat);
    return done(b, 0.85, 0.3);
}

buffer pick_up_sound() {
    buffer b = bell(midi_hz(note_number("E6")), 0.1, 0.5, 2.0, 0.8);
    b.mix(bell(midi_hz(note_number("B6")), 0.2, 0.55, 2.0, 0.8), 0.07);
    b.s.resize(static_cast<size_t>(0.4 * rate));
    return done(b, 0.8);
}

buffer shield_sound() {
    buffer b = bell(620, 0.1, 0.6, 2.76, 3.0);
    b.mix(bell(930, 0.1, 0.3, 2.3, 2.0), 0);
    b.mix(noise_burst(0.08, 1500, 0, 0.0005, 0.015, 0.5, 901), 0);
    b.s.resize(static_cast<size_t>(0.5 * rate));
    return done(b, 0.8);
}

buffer axe_hit_sound() {
    buffer b = noise_burst(0.25, 200, 2500, 0.001, 0.03, 0.9, 911);
    b.mix(sweep(160, 70, 0.25, 0.06, 0.9), 0);
    return done(b, 0.85);
}

buffer axe_throw_sound() {
    // The axe leaves the hand: a breathy whoosh that pulses as it spins, over a faint rising hum.
    buffer b = noise_burst(0.3, 700, 3200, 0.02, 0.09, 0.8, 915);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        b.s[i] *= static_cast<float>(0.55 + 0.45 * std::sin(2 * M_PI * 15.0 * t));
    }
    b.mix(sweep(260, 520, 0.2, 0.07, 0.25), 0);
    return done(b, 0.7);
}

buffer hit_by_enemy_sound() {
    buffer b(0.3);
    double ph = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        ph += 220.0 * std::pow(0.5, t / 0.15) / rate;
        const double f = ph - std::floor(ph);
        b.s[i] = static_cast<float>((f < 0.4 ? 0.6 : -0.6) * std::exp(-t / 0.09));
    }
    low_pass(b, 1400);
    b.mix(noise_burst(0.1, 300, 3000, 0.001, 0.02, 0.5, 921), 0);
    return done(b, 0.85);
}

buffer text_pop_up_sound() {
    buffer b = sweep(320, 950, 0.14, 0.05, 0.8);
    b.mix(sweep(640, 1900, 0.1, 0.03, 0.2), 0);
    return done(b, 0.7);
}

buffer coin_sound() {
    buffer b = bell(midi_hz(note_number("E6")), 0.05, 0.5, 2.0, 0.7);
    b.mix(bell(midi_hz(note_number("A6")), 0.25, 0.6, 2.0, 0.7), 0.075);
    b.s.resize(static_cast<size_t>(0.45 * rate));
    return done(b, 0.75);
}

buffer crate_open_sound() {
    // Wood: a creak of uneven pulses through a resonant band, then the lid's knock.
    buffer creak(0.35);
    noise rnd(931);
    double ph = 0;
    for (size_t i = 0; i < creak.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        ph += (70 + 40 * t / 0.35 + 8 * rnd.white()) / rate;
        creak.s[i] = static_cast<float>((ph - std::floor(ph) < 0.08 ? 1.0 : 0.0) * std::min(1.0, t / 0.05));
    }
    high_pass(creak, 400);
    low_pass(creak, 1800);
    buffer b;
    b.mix(creak, 0, 0.6);
    b.mix(noise_burst(0.15, 80, 900, 0.001, 0.03, 0.8, 932), 0.33);
    b.mix(sweep(140, 90, 0.15, 0.05, 0.6), 0.33);
    const char* notes[] = {"G5", "C6", "E6", "G6"};
    for (int i = 0; i < 4; ++i) b.mix(bell(midi_hz(note_number(notes[i])), 0.2, 0.25, 3.0, 1.0), 0.42 + i * 0.06);
    return done(b, 0.8, 0.2);
}

buffer power_up_sound() {
    buffer b = sweep(300, 1200, 0.3, 0.4, 0.4);
    for (const char* n : {"C6", "G6"}) b.mix(bell(midi_hz(note_number(n)), 0.3, 0.35, 2.0, 1.0), 0.2);
    return done(b, 0.8, 0.15);
}

// The spiders' sounds share one volume: steps are quiet, the chatter louder, the squish loudest.
buffer spider_step_sound() {
    buffer b(0.4);
    const double at[] = {0.0, 0.07, 0.15};
    for (int i = 0; i < 3; ++i) b.mix(click(0.5 + 0.15 * i, 3200 + 300 * i, 941u + static_cast<uint32_t>(i)), at[i]);
    b = done(b, 0.4);
    // The engine starts the next steps when these end: the pause sets the pace of the scurrying.
    b.s.resize(static_cast<size_t>(0.4 * rate), 0.0f);
    return b;
}

buffer spider_chatter_sound() {
    buffer b(0.5);
    noise rnd(951);
    double t = 0;
    for (int i = 0; t < 0.42; ++i) {
        b.mix(click(0.6 + 0.4 * rnd.uniform(), 2800 + 1600 * rnd.uniform(), rnd.next()), t);
        t += 0.025 + 0.04 * rnd.uniform() + (i % 4 == 3 ? 0.05 : 0.0);
    }
    b.s.resize(static_cast<size_t>(0.5 * rate));
    return done(b, 0.6);
}

buffer spider_hiss_sound() {
    buffer b = noise_burst(0.55, 2000, 7000, 0.08, 0.2, 0.7, 961);
    noise rnd(962);
    for (double t = 0.05; t < 0.45; t += 0.03 + 0.03 * rnd.uniform())
        b.mix(click(0.7, 2400 + 1000 * rnd.uniform(), rnd.next()), t);
    b.s.resize(static_cast<size_t>(0.6 * rate));
    return done(b, 0.65);
}

buffer spider_squish_sound() {
    buffer b = noise_burst(0.3, 60, 900, 0.003, 0.07, 0.8, 971);
    b.mix(sweep(320, 80, 0.3, 0.08, 0.8), 0);
    return done(b, 0.9);
}

buffer rune_road_sound() {
    buffer b(1.0);
    const double notes[] = {midi_hz(note_number("E5")), midi_hz(note_number("B5")), midi_hz(note_number("E6")) * 1.003};
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        double v = 0;
        for (double hz : notes) v += std::sin(2 * pi * hz * t);
        const double env = std::min(1.0, t / 0.12) * std::exp(-t / 0.35);
        b.s[i] = static_cast<float>(v / 3.0 * env * (0.75 + 0.25 * std::sin(2 * pi * 9 * t)));
    }
    return done(b, 0.5, 0.3);
}

buffer save_point_sound() {
    buffer b;
    const char* notes[] = {"C5", "G5", "C6", "E6"};
    for (int i = 0; i < 4; ++i) b.mix(bell(midi_hz(note_number(notes[i])), 0.5, 0.35, 2.0, 0.9), i * 0.11);
    for (int n : chord("C", 4)) b.mix(pad(midi_hz(n), 0.8, 0.12, 2000), 0.1);
    return done(b, 0.8, 0.35);
}

buffer gate_sound() {
    // Iron hinges: a slow, rising creak, then the gate knocks against its post.
    buffer creak(0.55);
    noise rnd(981);
    double ph = 0;
    for (size_t i = 0; i < creak.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        ph += (28 + 40 * t / 0.55 + 5 * rnd.white()) / rate;
        const double pulse = ph - std::floor(ph) < 0.05 ? 1.0 : 0.0;
        creak.s[i] = static_cast<float>(pulse * std::min(1.0, t / 0.08) * std::min(1.0, (0.55 - t) / 0.05));
    }
    high_pass(creak, 500);
    low_pass(creak, 2200);
    buffer b;
    b.mix(creak, 0, 0.7);
    b.mix(kick(0.7), 0.52);
    b.mix(noise_burst(0.2, 100, 1200, 0.001, 0.04, 0.6, 982), 0.52);
    b.mix(sweep(300, 280, 0.4, 0.1, 0.15), 0.52);
    return done(b, 0.8, 0.2);
}

// The journey's objects. Sounds an object repeats (movement, random) are quiet and short; the ones
// that mark an event (a wall breaks, a gate opens) may be loud, since they play once.

namespace {

// Band-limited noise with a slowly wandering loudness: gravel, rumble, fire.
buffer rumble(double seconds, double low_hz, double high_hz, double wobble_hz, double vel, uint32_t seed) {
    buffer b = noise_burst(seconds, low_hz, high_hz, 0.001, 1e9, 1.0, seed);
    noise rnd(seed + 1);
    double level = 0.5, target = 0.5;
    const size_t every = static_cast<size_t>(rate / wobble_hz);
    for (size_t i = 0; i < b.size(); ++i) {
        if (i % every == 0) target = 0.3 + 0.7 * rnd.uniform();
        level += (target - level) * 0.002;
        b.s[i] *= static_cast<float>(vel * level);
    }
    return b;
}

// A struck piece of metal: a few inharmonic partials ringing out.
buffer clank(double hz, double vel, double decay) {
    buffer b(decay * 5);
    const double partial[] = {1.0, 2.32, 3.17, 4.86};
    const double weight[] = {1.0, 0.6, 0.45, 0.3};
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        double v = 0;
        for (int k = 0; k < 4; ++k) v += weight[k] * std::sin(2 * pi * hz * partial[k] * t) * std::exp(-t * (1 + k) / decay);
        b.s[i] = static_cast<float>(vel * 0.4 * v * std::min(1.0, t / 0.001));
    }
    return b;
}

// A low wet blob: a sine that drops in pitch, with a little muffled noise.
buffer blop(double hz, double vel, uint32_t seed) {
    buffer b = sweep(hz, hz * 0.55, 0.16, 0.05, vel);
    b.mix(noise_burst(0.08, 100, 700, 0.002, 0.02, vel * 0.3, seed), 0);
    return b;
}

}  // namespace

buffer egg_hatch_sound() {
    // The shell gives in three small cracks, then the wet inside.
    buffer b;
    noise rnd(1001);
    const double at[] = {0.0, 0.05, 0.085};
    for (int i = 0; i < 3; ++i) {
        b.mix(noise_burst(0.04, 1200, 6000, 0.0005, 0.006, 0.8 - 0.15 * i, rnd.next()), at[i]);
        b.mix(sweep(1800 - 300 * i, 1400 - 200 * i, 0.03, 0.005, 0.3), at[i]);
    }
    b.mix(noise_burst(0.18, 150, 1200, 0.01, 0.05, 0.5, rnd.next()), 0.1);
    b.mix(sweep(260, 140, 0.18, 0.06, 0.35), 0.1);
    return done(b, 0.7);
}

buffer brood_sound() {
    // A spider mother lets out a young one: a soft squelch and a quick skitter.
    buffer b = blop(220, 0.7, 1011);
    noise rnd(1012);
    for (int i = 0; i < 4; ++i) b.mix(click(0.35, 3000 + 700 * rnd.uniform(), rnd.next()), 0.12 + 0.045 * i);
    return done(b, 0.6);
}

buffer spider_mother_sound() {
    // A low rasp under slow, heavy clicks: larger than the spiders' chatter, never shrill.
    buffer b = rumble(0.7, 250, 1400, 30, 0.6, 1021);
    fade_ends(b, 0.15, 0.25);
    noise rnd(1022);
    for (double t = 0.05; t < 0.6; t += 0.08 + 0.06 * rnd.uniform())
        b.mix(click(0.5, 1500 + 500 * rnd.uniform(), rnd.next()), t);
    return done(b, 0.55);
}

buffer spider_mother_squish_sound() {
    buffer b = noise_burst(0.5, 50, 700, 0.003, 0.12, 0.9, 1031);
    b.mix(sweep(220, 50, 0.5, 0.14, 0.9), 0);
    b.mix(blop(160, 0.5, 1032), 0.12);
    return done(b, 0.9, 0.15);
}

buffer boulder_roll_sound() {
    // Started again whenever it ends while the rock rolls: soft ends, so the restarts do not knock.
    buffer b = rumble(1.2, 30, 260, 12, 1.0, 1041);
    b.mix(rumble(1.2, 400, 2000, 40, 0.12, 1043), 0);  // grit under the stone
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        b.s[i] += static_cast<float>(0.25 * std::sin(2 * pi * 48 * t) * (0.6 + 0.4 * std::sin(2 * pi * 2.5 * t)));
    }
    fade_ends(b, 0.08, 0.08);
    finish(b, 0.7);
    return b;
}

buffer flame_sound() {
    // A brazier spits a flame: a short breath of fire with a crackle or two; heard often, so soft.
    buffer b = rumble(0.45, 300, 2500, 25, 1.0, 1071);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        b.s[i] *= static_cast<float>(std::min(1.0, t / 0.06) * std::exp(-t / 0.14));
    }
    noise rnd(1072);
    for (int i = 0; i < 3; ++i)
        b.mix(noise_burst(0.02, 2000, 8000, 0.0003, 0.003, 0.3 + 0.2 * rnd.uniform(), rnd.next()),
              0.03 + 0.25 * rnd.uniform());
    return done(b, 0.55);
}

buffer lever_sound() {
    // The lever swings over: a ratchet, then its iron clunk.
    buffer b;
    noise rnd(1081);
    for (int i = 0; i < 5; ++i) b.mix(click(0.5, 2000 + 150 * i, rnd.next()), 0.03 * i);
    b.mix(clank(310, 0.9, 0.09), 0.16);
    b.mix(noise_burst(0.1, 200, 2000, 0.0005, 0.015, 0.6, rnd.next()), 0.16);
    b.mix(kick(0.4), 0.16);
    return done(b, 0.75, 0.15);
}

buffer iron_gate_sound() {
    // The iron gate draws up: a chain rattles over a grinding drone, then it locks with a clank.
    buffer b;
    noise rnd(1091);
    for (double t = 0; t < 0.9; t += 0.035 + 0.02 * rnd.uniform())
        b.mix(clank(900 + 600 * rnd.uniform(), 0.18 + 0.08 * rnd.uniform(), 0.02), t);
    buffer grind = rumble(1.0, 120, 900, 20, 0.5, 1092);
    fade_ends(grind, 0.1, 0.15);
    b.mix(grind, 0);
    b.mix(clank(180, 1.0, 0.15), 0.95);
    b.mix(kick(0.6), 0.95);
    return done(b, 0.85, 0.3);
}

buffer slime_sound() {
    // Two or three lazy bubbles: the slime digesting.
    buffer b;
    b.mix(blop(300, 0.7, 1101), 0);
    b.mix(blop(240, 0.5, 1102), 0.13);
    b.mix(blop(360, 0.35, 1103), 0.3);
    return done(b, 0.55);
}

buffer cockroach_step_sound() {
    // Quick, dry patter, heavier than a spider's; the pause after it sets the pace of the darting.
    buffer b(0.36);
    noise rnd(1111);
    for (int i = 0; i < 5; ++i)
        b.mix(noise_burst(0.02, 600, 5000, 0.0005, 0.004, 0.5 + 0.3 * rnd.uniform(), rnd.next()), 0.035 * i);
    b = done(b, 0.35);
    b.s.resize(static_cast<size_t>(0.36 * rate), 0.0f);
    return b;
}

buffer cockroach_hiss_sound() {
    // A big roach hisses by pushing air: a breathy, falling noise, lower than the spiders' hiss.
    buffer b = noise_burst(0.6, 800, 4500, 0.05, 0.22, 0.8, 1121);
    b.mix(noise_burst(0.6, 2500, 6000, 0.08, 0.15, 0.3, 1122), 0);
    return done(b, 0.55);
}

buffer cockroach_crunch_sound() {
    buffer b = noise_burst(0.3, 400, 5000, 0.0005, 0.03, 0.9, 1131);
    noise rnd(1132);
    for (int i = 0; i < 4; ++i)
        b.mix(noise_burst(0.04, 1000, 7000, 0.0003, 0.006, 0.6, rnd.next()), 0.02 + 0.04 * i + 0.02 * rnd.uniform());
    b.mix(sweep(180, 70, 0.3, 0.08, 0.6), 0);
    return done(b, 0.85);
}

buffer gem_sound() {
    // A glassy shimmer: high bells in a quick, falling run.
    buffer b;
    const char* notes[] = {"E7", "B6", "G#6", "E6"};
    for (int i = 0; i < 4; ++i) b.mix(bell(midi_hz(note_number(notes[i])), 0.15, 0.3, 2.0, 0.6), 0.045 * i);
    b.s.resize(static_cast<size_t>(0.7 * rate));
    return done(b, 0.5, 0.25);
}

buffer crate_step_sound() {
    // The evil crate hops along: two wooden knocks, then a long pause before the next hop (it walks
    // all the time, and the vault has nothing else to hear).
    buffer b(1.5);
    for (int i = 0; i < 2; ++i) {
        b.mix(noise_burst(0.08, 150, 1200, 0.001, 0.015, 0.7, 1141u + static_cast<uint32_t>(i)), 0.12 * i);
        b.mix(sweep(190 - 30 * i, 120, 0.08, 0.02, 0.6), 0.12 * i);
    }
    b = done(b, 0.45);
    b.s.resize(static_cast<size_t>(1.5 * rate), 0.0f);
    return b;
}

}  // namespace synth
