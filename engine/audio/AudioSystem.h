// Sound output: SDL2_mixer when an audio device opens, silent otherwise (headless, CI). Either way
// the sources keep their state on the engine's clock, so what plays is the same in both modes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

struct Mix_Chunk;

namespace qb {

class Assets;

// The length of an Ogg Vorbis file from its pages alone (no decoding); below 0 when it is not one.
double OggVorbisSeconds(const uint8_t* data, size_t size);

// A sound by name, decoded once.
class AudioClip {
public:
    AudioClip(std::string name, double lengthSeconds) : name_(std::move(name)), length_(lengthSeconds) {}
    const std::string& name() const { return name_; }
    double length() const { return length_; }

private:
    friend class AudioSystem;
    std::string name_;
    double length_ = 0;
    Mix_Chunk* chunk_ = nullptr;  // device mode only; freed by the system
};
using AudioClipPtr = std::shared_ptr<AudioClip>;

class AudioSystem {
public:
    // tryDevice: open the default audio device; when it cannot, the system is silent.
    AudioSystem(Assets* assets, bool tryDevice);
    virtual ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    bool silent() const { return !device_; }

    // "click" loads the resource "Sounds/click"; a name with a folder is used as it stands.
    // Cached by name; null (and one warning) when it is missing or unreadable.
    AudioClipPtr GetClip(const std::string& name);
    // The current engine's sound system's clip; with none installed (a test without the front
    // end), a silent clip read from the engine's assets, so sources still keep time.
    static AudioClipPtr LoadClip(const std::string& name);

    // Device side, for audio sources. Channels are -1 when silent or when nothing could play.
    int PlayChannel(const AudioClip& clip, bool loop, float volume);
    void StopChannel(int channel, const AudioClip& clip);
    void PauseChannel(int channel, const AudioClip& clip, bool paused);
    void SetChannelVolume(int channel, const AudioClip& clip, float volume);

private:
    bool OwnsChannel(int channel, const AudioClip& clip) const;
    Assets* assets_;
    bool device_ = false;
    std::map<std::string, AudioClipPtr> clips_;
    std::map<std::string, bool> missing_;
};

}  // namespace qb
