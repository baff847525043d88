// Sound through SDL2_mixer: every sound is a decoded chunk played on one of many channels, so a
// sound overlaps itself. Without a device the dummy driver still decodes (files are checked the
// same way); the headless backend plays on its virtual clock so runs stay deterministic, and
// logs what it would have played.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/journal_internal.h"
#include "platform/platform_internal.h"

namespace plat {

namespace detail {

namespace {

bool open_mixer() {
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) return false;
    Mix_AllocateChannels(mixer_channels);
    return true;
}

// Opens SDL's dummy audio driver, which needs no device: chunks decode, nothing is heard.
bool open_dummy_mixer() {
    if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && open_mixer();
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    return ok;
}

sound_slot* slot_of(sound s) {
    if (s < 1 || static_cast<size_t>(s) > platform.sounds.size()) return nullptr;
    sound_slot& slot = platform.sounds[static_cast<size_t>(s) - 1];
    return slot.used ? &slot : nullptr;
}

int mixer_volume(int volume) {
    return std::clamp(volume, 0, 100) * MIX_MAX_VOLUME / 100;
}

uint32_t chunk_length_ms(const Mix_Chunk* chunk) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (!chunk || !Mix_QuerySpec(&frequency, &format, &channels) || frequency <= 0 || channels <= 0)
        return 0;
    const uint64_t frame_bytes = static_cast<uint64_t>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    if (frame_bytes == 0) return 0;
    return static_cast<uint32_t>(chunk->alen / frame_bytes * 1000 / static_cast<uint64_t>(frequency));
}

// Every handle of a file shares its decoded samples, as pictures are shared. Decoding a song
// (and converting it to the device's rate) is most of a world change, so the samples of the
// latest sounds freed stay decoded too, up to kept_sound_limit bytes: the next world finds the
// songs and sounds it shares with the last ones ready. Null when the file cannot be decoded.
decoded_sound decode_shared(const std::string& file) {
    const auto [size, modified_ns] = file_stamp(file);
    if (size < 0) return nullptr;
    decoded_file& known = platform.decoded_sounds[file];
    if (known.size == size && known.modified_ns == modified_ns)
        if (decoded_sound shared = known.chunk.lock()) return shared;
    decoded_sound fresh(Mix_LoadWAV(file.c_str()), Mix_FreeChunk);
    if (!fresh) return nullptr;
    known = {fresh, size, modified_ns};
    return fresh;
}

// Without any mixer the file is only checked to start like Ogg or WAV.
bool looks_like_sound_file(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char head[12] = {};
    const size_t got = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    if (got >= 4 && std::memcmp(head, "OggS", 4) == 0) return true;
    return got == 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0;
}

uint32_t little_endian(const std::string& bytes, size_t at, int width) {
    uint64_t value = 0;
    for (int k = width - 1; k >= 0; --k) value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<size_t>(k)]);
    return static_cast<uint32_t>(value);
}

// Length in ms of an Ogg Vorbis or WAV file from its headers alone (the rate in the Vorbis
// identification header and the last page's sample count; the WAV byte rate and data size), or
// false when the headers do not give it. The headless clock needs only the length, and reading
// it costs a fraction of decoding a song.
bool header_length_ms(const std::string& file, uint32_t& length_ms) {
    // The headers are at the start; an Ogg stream's last page (at most 64 KiB) is at the end.
    constexpr long head_bytes = 65536, tail_bytes = 131072;
    std::string head, tail;
    long file_size = 0;
    if (FILE* f = std::fopen(file.c_str(), "rb")) {
        auto read_at = [f](long from, long count, std::string& out) {
            out.resize(static_cast<size_t>(std::max(0L, count)));
            if (std::fseek(f, from, SEEK_SET) != 0) out.clear();
            else out.resize(std::fread(out.data(), 1, out.size(), f));
        };
        if (std::fseek(f, 0, SEEK_END) == 0) file_size = std::max(0L, std::ftell(f));
        read_at(0, std::min(file_size, head_bytes), head);
        read_at(std::max(0L, file_size - tail_bytes), std::min(file_size, tail_bytes), tail);
        std::fclose(f);
    }
    if (head.size() >= 58 && head.compare(0, 4, "OggS") == 0) {
        // First page: 27 bytes, its lacing table, then the identification packet.
        const size_t packet = 27 + static_cast<unsigned char>(head[26]);
        if (packet + 16 > head.size() || head.compare(packet, 7, "\x01vorbis") != 0) return false;
        const uint32_t rate = little_endian(head, packet + 12, 4);
        const uint32_t serial = little_endian(head, 14, 4);
        if (rate == 0) return false;
        // The last page of the stream holds the number of samples in it.
        for (size_t at = tail.rfind("OggS"); at != std::string::npos; at = at > 0 ? tail.rfind("OggS", at - 1) : std::string::npos) {
            if (at + 27 > tail.size() || little_endian(tail, at + 14, 4) != serial) continue;
            const uint64_t samples = static_cast<uint64_t>(little_endian(tail, at + 10, 4)) << 32 |
                                     little_endian(tail, at + 6, 4);
            if (samples == ~uint64_t{0}) continue;  // a page where no packet ends
            const uint64_t ms = samples / rate * 1000 + samples % rate * 1000 / rate;
            length_ms = static_cast<uint32_t>(std::min<uint64_t>(ms, UINT32_MAX));
            return true;
        }
        return false;
    }
    if (head.size() >= 12 && head.compare(0, 4, "RIFF") == 0 && head.compare(8, 4, "WAVE") == 0) {
        uint32_t byte_rate = 0;
        for (size_t at = 12; at + 8 <= head.size();) {
            const uint32_t size = little_endian(head, at + 4, 4);
            if (head.compare(at, 4, "fmt ") == 0 && at + 20 <= head.size()) byte_rate = little_endian(head, at + 16, 4);
            if (head.compare(at, 4, "data") == 0) {
                if (byte_rate == 0) return false;
                const uint64_t data = std::min<uint64_t>(size, static_cast<uint64_t>(file_size) - at - 8);
                length_ms = static_cast<uint32_t>(data * 1000 / byte_rate);
                return true;
            }
            at += 8 + static_cast<size_t>(size) + (size & 1);  // chunks are padded to even sizes
        }
    }
    return false;
}

// Whether sounds play on the pass clock: headless, and in a recorded or replayed run, where the
// answers of sound_state must follow the journal's clock rather than the audio device's timing.
bool modelled() {
    return platform.audio == audio_mode::virtual_clock || (platform.audio == audio_mode::device && journal_active());
}

// Starts one instance on a free channel; loops -1 plays until stopped.
void start_instance(sound s, sound_slot& slot, int loops) {
    if (modelled()) {
        if (loops < 0) slot.virtual_loop = true;
        else slot.virtual_end = std::max<int64_t>(slot.virtual_end, platform.virtual_ms + slot.length_ms);
        if (platform.audio == audio_mode::virtual_clock) return;
    }
    if (platform.audio != audio_mode::device || !slot.chunk) return;
    for (int ch = 0; ch < mixer_channels; ++ch) {
        if (Mix_Playing(ch)) continue;
        Mix_Volume(ch, mixer_volume(slot.volume));
        if (Mix_PlayChannel(ch, slot.chunk.get(), loops) < 0) {
            warn_once("play", std::string("a sound cannot be played: ") + Mix_GetError());
            return;
        }
        platform.channel_owner[ch] = s;
        return;
    }
    warn_once("channels", "every sound channel is busy; a sound was skipped");
}

// Stops every instance of s, on the device and on the virtual clock.
void halt_instances(sound s, sound_slot& slot) {
    slot.virtual_end = 0;
    slot.virtual_loop = false;
    if (platform.audio != audio_mode::device) return;
    for (int ch = 0; ch < mixer_channels; ++ch)
        if (platform.channel_owner[ch] == s) {
            Mix_HaltChannel(ch);
            platform.channel_owner[ch] = 0;
        }
}

void log_sound(const sound_slot& slot, sound_action action) {
    if (!is_headless() && !journal_active()) return;
    platform.sound_log.push_back({slot.path, action, slot.volume, platform.pass, platform.virtual_ms});
    ++platform.sound_log_total;
    while (platform.sound_log.size() > sound_log_limit) platform.sound_log.pop_front();
}

// The libraries below SDL (ALSA above all) print lines of their own when no device answers. The
// one warning of start_audio says what matters, so their output is held back while a device is
// tried.
class quiet_stderr {
public:
    quiet_stderr() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null_fd >= 0) ::dup2(null_fd, STDERR_FILENO);
        if (null_fd >= 0) ::close(null_fd);
    }
    ~quiet_stderr() {
        std::fflush(stderr);
        if (saved_ < 0) return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    quiet_stderr(const quiet_stderr&) = delete;
    quiet_stderr& operator=(const quiet_stderr&) = delete;

private:
    int saved_ = -1;
};

bool open_device_mixer() {
    quiet_stderr quiet;
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && open_mixer();
}

}  // namespace

void start_audio() {
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        warn(std::string("Ogg Vorbis support is missing: ") + Mix_GetError());
    if (is_headless()) {
        if (open_dummy_mixer()) {
            platform.audio = audio_mode::virtual_clock;
        } else {
            warn(std::string("sound files cannot be decoded: ") + Mix_GetError());
            platform.audio = audio_mode::none;
        }
        return;
    }
    if (open_device_mixer()) {
        platform.audio = audio_mode::device;
        return;
    }
    // One line for a machine without sound: the game plays on, silent, on SDL's dummy device.
    const std::string reason = SDL_GetError();
    if (open_dummy_mixer()) {
        platform.audio = audio_mode::device;
        warn("no audio device (" + reason + "); sound stays silent");
    } else {
        platform.audio = audio_mode::none;
        warn("no audio device (" + reason + "); sound stays silent and sound files are only checked");
    }
}

// Closing the device waits for SDL's audio thread to finish its current buffer and then
// drain two more (about 65 ms at 1024 samples), which only matters when the process goes on.
void silence_audio() {
    if (platform.audio != audio_mode::none) Mix_HaltChannel(-1);
    platform.sounds.clear();
    platform.kept_sounds.clear();
    platform.decoded_sounds.clear();
    if (platform.audio != audio_mode::none) Mix_Pause(-1);
    platform.audio = audio_mode::none;
}

void stop_audio() {
    silence_audio();
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    while (Mix_QuerySpec(&frequency, &format, &channels)) Mix_CloseAudio();
    Mix_Quit();
    if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    platform.audio = audio_mode::none;
}

}  // namespace detail

using namespace detail;

// Streamed sounds (music) are decoded whole as well: SDL_mixer streams only one piece of music
// at a time, and chunks let any number of streamed sounds play and loop side by side.
sound load_sound(const std::string& path, bool /*streamed*/) {
    const std::string file = native_path(path);
    note_named_file(file);
    if (!file_exists(file)) {
        fail("sound " + path + " does not exist");
        return 0;
    }
    sound_slot slot;
    slot.used = true;
    slot.path = path;
    if (platform.audio == audio_mode::virtual_clock && header_length_ms(file, slot.length_ms)) {
        // Nothing is heard headless: the length is all the clock needs.
    } else if (platform.audio != audio_mode::none) {
        slot.chunk = decode_shared(file);
        if (!slot.chunk) {
            fail("sound " + path + " cannot be read: " + Mix_GetError());
            return 0;
        }
        slot.length_ms = chunk_length_ms(slot.chunk.get());
        // A journaled run times its sounds as headless ones are timed, whichever backend plays it.
        if (journal_active()) header_length_ms(file, slot.length_ms);
    } else if (!looks_like_sound_file(file)) {
        fail("sound " + path + " is neither Ogg nor WAV");
        return 0;
    }
    auto free_slot = std::find_if(platform.sounds.begin(), platform.sounds.end(),
                                  [](const sound_slot& s) { return !s.used; });
    if (free_slot == platform.sounds.end())
        free_slot = platform.sounds.insert(platform.sounds.end(), sound_slot{});
    *free_slot = slot;
    return static_cast<sound>(free_slot - platform.sounds.begin()) + 1;
}

void free_sound(sound s) {
    sound_slot* slot = slot_of(s);
    if (!slot) return;
    stop_sound(s);
    platform.kept_sounds.keep(slot->chunk);
    *slot = sound_slot{};
}

bool sound_valid(sound s) {
    return slot_of(s) != nullptr;
}

void play_sound(sound s, int volume) {
    sound_slot* slot = slot_of(s);
    if (!slot) return;
    slot->volume = std::clamp(volume, 0, 100);
    start_instance(s, *slot, 0);
    log_sound(*slot, sound_action::once);
}

void loop_sound(sound s, int volume) {
    sound_slot* slot = slot_of(s);
    if (!slot) return;
    halt_instances(s, *slot);
    slot->volume = std::clamp(volume, 0, 100);
    start_instance(s, *slot, -1);
    log_sound(*slot, sound_action::loop);
}

void set_sound_volume(sound s, int volume) {
    sound_slot* slot = slot_of(s);
    if (!slot) return;
    slot->volume = std::clamp(volume, 0, 100);
    if (platform.audio != audio_mode::device) return;
    for (int ch = 0; ch < mixer_channels; ++ch)
        if (platform.channel_owner[ch] == s && Mix_Playing(ch)) Mix_Volume(ch, mixer_volume(slot->volume));
}

void stop_sound(sound s) {
    sound_slot* slot = slot_of(s);
    if (!slot) return;
    // Only stops that silence something are logged: callers stop songs that may not play.
    const bool was_playing = (is_headless() || journal_active()) && sound_state(s) == sound_status::playing;
    halt_instances(s, *slot);
    if (was_playing) log_sound(*slot, sound_action::stop);
}

sound_status sound_state(sound s) {
    const sound_slot* slot = slot_of(s);
    if (!slot) return sound_status::stopped;
    if (modelled())
        return slot->virtual_loop || platform.virtual_ms < slot->virtual_end ? sound_status::playing : sound_status::stopped;
    switch (platform.audio) {
    case audio_mode::virtual_clock:
        return slot->virtual_loop || platform.virtual_ms < slot->virtual_end ? sound_status::playing
                                                                      : sound_status::stopped;
    case audio_mode::device:
        for (int ch = 0; ch < mixer_channels; ++ch)
            if (platform.channel_owner[ch] == s && Mix_Playing(ch)) return sound_status::playing;
        return sound_status::stopped;
    case audio_mode::none:
        break;
    }
    return sound_status::stopped;
}

std::vector<sound_log_entry> sound_log() {
    return {platform.sound_log.begin(), platform.sound_log.end()};
}

uint64_t sound_log_total() {
    return platform.sound_log_total;
}

}  // namespace plat
