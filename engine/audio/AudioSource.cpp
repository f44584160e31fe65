/*
 * Keeps a source's state as start times on the engine's unscaled clock and passes each change on
 * to the mixer when there is one. Position and isPlaying are worked out from those times and the
 * clip lengths, so they answer the same when the channel is -1. Play and PlayOneShot note a start,
 * Pause freezes the reading and UnPause moves the starts forward by the time away. Update drops
 * finished one-shots and hands volume changes to the channels.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace qb {

double AudioSource::Now() {
    auto* e = Engine::Current();
    return e ? e->time().unscaledTime : 0.0;
}

AudioSystem* AudioSource::System() const {
    auto* e = Engine::Current();
    return e ? e->services().audio : nullptr;
}

double AudioSource::Elapsed() const { return (paused_ ? pausedAt_ : Now()) - start_; }

void AudioSource::Record(const std::string& name) {
    played_.push_back(name);
    if (played_.size() > 256) played_.erase(played_.begin());
    ++playCount_;
}

// Const because isPlaying needs it; shots_ is mutable for this. While paused nothing is dropped,
// since Now() runs on and would make a held shot look finished.
void AudioSource::Prune() const {
    if (paused_) return;
    double now = Now();
    std::erase_if(shots_, [&](const Shot& s) { return !s.clip || now - s.start >= s.clip->length(); });
}

void AudioSource::Play() {
    if (!clip) {
        Log::Warning("AudioSource " + name() + ": Play without a clip");
        return;
    }
    auto* sys = System();
    // Stops with playingClip_ and not clip, because clip is public and may have been changed since
    // the last Play.
    if (sys && playingClip_) sys->StopChannel(channel_, *playingClip_);
    playing_ = true;
    paused_ = false;
    start_ = Now();
    playingClip_ = clip;
    Record(clip->name());
    channel_ = sys ? sys->PlayChannel(*clip, loop, EffectiveVolume()) : -1;
    appliedVolume_ = EffectiveVolume();
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!oneShot) return;
    Prune();
    auto* sys = System();
    Shot s{oneShot, Now(), sys ? sys->PlayChannel(*oneShot, false, EffectiveVolume() * volumeScale) : -1};
    shots_.push_back(s);
    Record(oneShot->name());
}

void AudioSource::Stop() {
    auto* sys = System();
    if (sys) {
        if (playingClip_) sys->StopChannel(channel_, *playingClip_);
        for (auto& s : shots_)
            if (s.clip) sys->StopChannel(s.channel, *s.clip);
    }
    shots_.clear();
    playing_ = paused_ = false;
    channel_ = -1;
    playingClip_.reset();
}

void AudioSource::Pause() {
    if (paused_ || (!playing_ && shots_.empty())) return;
    paused_ = true;
    pausedAt_ = Now();
    if (auto* sys = System()) {
        if (playingClip_) sys->PauseChannel(channel_, *playingClip_, true);
        for (auto& s : shots_)
            if (s.clip) sys->PauseChannel(s.channel, *s.clip, true);
    }
}

void AudioSource::UnPause() {
    if (!paused_) return;
    double away = Now() - pausedAt_;
    paused_ = false;
    // Started at 10, paused at 12 and resumed at 20: away is 8, start_ becomes 18, and Elapsed()
    // still gives 2.
    start_ += away;
    for (auto& s : shots_) s.start += away;
    if (auto* sys = System()) {
        if (playingClip_) sys->PauseChannel(channel_, *playingClip_, false);
        for (auto& s : shots_)
            if (s.clip) sys->PauseChannel(s.channel, *s.clip, false);
    }
}

bool AudioSource::isPlaying() const {
    if (paused_) return false;
    // playing_ stays set after a clip runs out, so its length decides here, unless it loops.
    if (playing_ && playingClip_ && (loop || Elapsed() < playingClip_->length())) return true;
    Prune();
    return !shots_.empty();
}

float AudioSource::time() const {
    if (!playing_ || !playingClip_) return 0;
    double e = Elapsed(), len = playingClip_->length();
    if (len <= 0) return 0;
    // A 3 second loop that has run for 7.5 seconds is at 1.5.
    if (loop) return float(std::fmod(e, len));
    return e < len ? float(e) : 0.f;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::Update() {
    Prune();
    float v = EffectiveVolume();
    if (v != appliedVolume_) {
        appliedVolume_ = v;
        if (auto* sys = System()) {
            if (playingClip_) sys->SetChannelVolume(channel_, *playingClip_, v);
            for (auto& s : shots_)
                if (s.clip) sys->SetChannelVolume(s.channel, *s.clip, v);
        }
    }
}

}  // namespace qb
