// A sound emitter on an object: one clip that plays (or loops), and one-shot effects over it.
#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"

namespace qb {

class AudioSource : public Behaviour {
public:
    AudioClipPtr clip;
    bool loop = false;
    float volume = 1;
    bool mute = false;
    bool playOnAwake = false;

    // The clip from its beginning (again, if it was playing).
    void Play();
    // Once, over whatever plays; the main clip is not touched.
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1);
    // Stops the clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();

    // True while the clip or any one-shot is sounding: a loop until stopped, else its length.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Position in the main clip, seconds.
    float time() const;
    // Names of the clips started on this source, oldest first (the last 256).
    const std::vector<std::string>& playedClips() const { return played_; }
    size_t playCount() const { return playCount_; }

    void OnEnable() override;
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }
    void Update() override;

private:
    struct Shot {
        AudioClipPtr clip;
        double start = 0;
        int channel = -1;
    };
    static double Now();
    AudioSystem* System() const;
    double Elapsed() const;
    void Record(const std::string& name);
    void Prune() const;
    float EffectiveVolume() const { return mute ? 0.f : volume; }

    bool playing_ = false, paused_ = false;
    double start_ = 0, pausedAt_ = 0;
    AudioClipPtr playingClip_;
    int channel_ = -1;
    mutable std::vector<Shot> shots_;
    std::vector<std::string> played_;
    size_t playCount_ = 0;
    float appliedVolume_ = -1;
};

}  // namespace qb
