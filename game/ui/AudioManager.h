// The game's one sound player: effects by name and the looping background music, under the
// two stored switches "Sound" and "Music". Kept across scene loads; a later copy destroys itself.
#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"

namespace qb {

class AudioManager : public Behaviour {
public:
    static AudioManager* single;

    // The looping music source (wired by the layout); nowbgm is the same source.
    AudioSource* bgm = nullptr;
    AudioSource* nowbgm = nullptr;

    // One clip per game sound. Any the layout leaves empty is loaded as "Sounds/<name>".
    AudioClipPtr click, playbtnclick, hint, fail, clarm, spin, levelclear, boxopen, speciallevel, getcoin;
    AudioClipPtr ins, outs, tongguan, good, great, excellent;

    // Once, at volume 1, over whatever plays; skipped while "Sound" is 0.
    void PlaySound(const AudioClipPtr& clip);
    void PlayClick() { PlaySound(click); }
    void SwitchMusic();
    void SwitchSound();

    // The source the effects play on (the one on this object).
    AudioSource* effects() const { return source_; }

    void Awake() override;
    void OnDestroy() override;

private:
    void LoadMissingClips();
    AudioSource* source_ = nullptr;
};

}  // namespace qb
