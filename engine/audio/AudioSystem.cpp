/*
 * Loads clips by name through Assets, caches them and drives the SDL_mixer channels for the audio
 * sources. With a device, a file is decoded into a chunk and its length follows from the decoded
 * size; without one, only the length is read, from the Ogg pages or as a WAV. The mixer hands
 * finished channels out again, so the stop, pause and volume calls first ask OwnsChannel whether
 * the channel still carries the clip's chunk. The chunks belong to the system, whose destructor
 * frees them.
 */
#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/SdlSupport.h"

namespace qb {

namespace {
constexpr int kChannels = 32;

double SecondsOf(Uint32 bytes, int freq, Uint16 format, int channels) {
    // One frame is a sample for each channel: 16-bit stereo takes 4 bytes, so 176400 bytes at
    // 44100 Hz last 1 second.
    int frameBytes = int(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    if (freq <= 0 || frameBytes <= 0) return 0;
    return double(bytes) / double(frameBytes) / double(freq);
}
}  // namespace

double OggVorbisSeconds(const uint8_t* d, size_t n) {
    // Reads a little-endian number, highest byte first. It checks no bounds, so callers must make
    // sure that the bytes lie inside the data.
    auto le = [&](size_t at, int bytes) {
        uint64_t v = 0;
        for (int i = bytes - 1; i >= 0; --i) v = v << 8 | d[at + size_t(i)];
        return v;
    };
    // The first page holds the identification header: "\x01vorbis", version, channels, rate.
    if (n < 28 || std::memcmp(d, "OggS", 4) != 0) return -1;
    // A page header is 27 bytes followed by a table whose length stands in byte 26; with one entry
    // the body begins at 28.
    const size_t body = 27 + size_t(d[26]);
    if (body + 16 > n || d[body] != 1 || std::memcmp(d + body + 1, "vorbis", 6) != 0) return -1;
    const uint64_t rate = le(body + 12, 4);
    if (rate == 0) return -1;
    // The last whole page's granule position counts the samples of the whole stream.
    for (size_t pos = n - 27; pos-- > 0;) {
        // The scan runs backwards, so the first page accepted is the last one in the file. It
        // begins at n - 28, which keeps byte pos + 26 inside the data. The zero version byte weeds
        // out some chance matches of "OggS" in packet data.
        if (std::memcmp(d + pos, "OggS", 4) != 0 || d[pos + 4] != 0) continue;
        if (pos + 27 + size_t(d[pos + 26]) > n) continue;
        const uint64_t granule = le(pos + 6, 8);
        if (granule == ~uint64_t(0)) continue;  // a page where no packet ends
        // A granule position of 132300 at a rate of 44100 gives 3 seconds.
        return double(granule) / double(rate);
    }
    return -1;
}

AudioSystem::AudioSystem(Assets* assets, bool tryDevice) : assets_(assets) {
    if (!tryDevice) return;
    if (!sdl::InitAudio()) {
        Log::Warning(std::string("Audio: no sound device (") + SDL_GetError() + "), playing silently");
        return;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning(std::string("Audio: no sound device (") + Mix_GetError() + "), playing silently");
        // Gives back what InitAudio took, because the destructor returns early when device_ is
        // false.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // The clips are Ogg Vorbis; without the decoder loaded they would not play.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        Log::Warning(std::string("Audio: no Ogg Vorbis decoder (") + Mix_GetError() + ")");
    Mix_AllocateChannels(kChannels);
    device_ = true;
}

AudioSystem::~AudioSystem() {
    if (!device_) return;
    // Channels must fall silent before the chunks they read from are freed.
    Mix_HaltChannel(-1);
    for (auto& [name, clip] : clips_)
        if (clip && clip->chunk_) {
            Mix_FreeChunk(clip->chunk_);
            clip->chunk_ = nullptr;  // clips still held elsewhere go silent
        }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioClipPtr AudioSystem::GetClip(const std::string& name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    std::string resource = name.find('/') == std::string::npos ? "Sounds/" + name : name;
    auto warn = [&](const std::string& why) {
        // missing_ only limits the warning to one for each name; the failure is not put in clips_,
        // so a later call tries the load again.
        if (!missing_[name]) Log::Warning("Audio clip " + name + ": " + why);
        missing_[name] = true;
        return AudioClipPtr();
    };
    if (!assets_) return warn("no assets to load it from");
    auto bytes = assets_->LoadBytes(resource);
    if (!bytes || bytes->empty()) return warn("not found (" + resource + ")");
    // The name a source reports is the clip's own name, without its folder.
    std::string shortName = name.substr(name.rfind('/') == std::string::npos ? 0 : name.rfind('/') + 1);
    AudioClipPtr clip;
    if (device_) {
        // The final 1 has the mixer close the stream. The chunk holds its own decoded samples, so
        // bytes may go when this call returns.
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), int(bytes->size())), 1);
        if (!chunk) return warn(std::string("cannot be decoded: ") + Mix_GetError());
        int freq = 0, channels = 0;
        Uint16 format = 0;
        // The mixer converts chunks to the output format as it loads them, so the length must be
        // worked out with the opened device's format, not the file's.
        Mix_QuerySpec(&freq, &format, &channels);
        clip = std::make_shared<AudioClip>(shortName, SecondsOf(chunk->alen, freq, format, channels));
        clip->chunk_ = chunk;
    } else {
        // Silent: only the length matters, and the Ogg pages or a WAV header give it without a device.
        SDL_AudioSpec spec;
        Uint8* buf = nullptr;
        Uint32 len = 0;
        if (const double ogg = OggVorbisSeconds(bytes->data(), bytes->size()); ogg >= 0) {
            clip = std::make_shared<AudioClip>(shortName, ogg);
        } else if (SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), int(bytes->size())), 1, &spec, &buf, &len)) {
            clip = std::make_shared<AudioClip>(shortName, SecondsOf(len, spec.freq, spec.format, spec.channels));
            SDL_FreeWAV(buf);
        } else {
            Log::Warning("Audio clip " + name + ": its length is unknown without a sound device (" + SDL_GetError() +
                         ")");
            // With length 0 a source treats the clip as over at once, unless it loops. The clip is
            // cached like the others, so this warning is not repeated for the name.
            clip = std::make_shared<AudioClip>(shortName, 0.0);
        }
    }
    clips_[name] = clip;
    return clip;
}

AudioClipPtr AudioSystem::LoadClip(const std::string& name) {
    auto* e = Engine::Current();
    if (!e) return nullptr;
    if (e->services().audio) return e->services().audio->GetClip(name);
    // The temporary system opens no device, so its clip has no chunk and can outlive it. Its cache
    // goes with it, and the next call reads the file again.
    AudioSystem silent(e->services().assets, false);
    return silent.GetClip(name);
}

bool AudioSystem::OwnsChannel(int channel, const AudioClip& clip) const {
    // Mix_GetChunk still names the last chunk after a channel has finished, so the channel must
    // also be playing or paused.
    return device_ && channel >= 0 && clip.chunk_ && Mix_GetChunk(channel) == clip.chunk_ &&
           (Mix_Playing(channel) || Mix_Paused(channel));
}

int AudioSystem::PlayChannel(const AudioClip& clip, bool loop, float volume) {
    if (!device_ || !clip.chunk_) return -1;
    // The first -1 asks for any free channel, and the result is -1 when all are busy. The last
    // argument counts repeats: -1 loops without end, 0 plays once.
    int ch = Mix_PlayChannel(-1, clip.chunk_, loop ? -1 : 0);
    // Volume 0.5 becomes 64 of the mixer's 128; values outside 0 to 1 are clamped first.
    if (ch >= 0) Mix_Volume(ch, int(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
    return ch;
}

void AudioSystem::StopChannel(int channel, const AudioClip& clip) {
    if (OwnsChannel(channel, clip)) Mix_HaltChannel(channel);
}

void AudioSystem::PauseChannel(int channel, const AudioClip& clip, bool paused) {
    if (!OwnsChannel(channel, clip)) return;
    if (paused) Mix_Pause(channel);
    else Mix_Resume(channel);
}

void AudioSystem::SetChannelVolume(int channel, const AudioClip& clip, float volume) {
    if (OwnsChannel(channel, clip)) Mix_Volume(channel, int(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
}

}  // namespace qb
