/*
 * Plays one-shot effects and starts or stops the background music according to two integers kept
 * in MPlayerPrefs. Awake settles which copy survives, finds a source for the effects, fills in
 * empty clips and then starts the music if its switch is 1. PlaySound reads its switch at each
 * call, so a change shows with the next effect, while SwitchMusic has to start or stop the music
 * source itself.
 */
#include "game/ui/AudioManager.h"

#include <climits>
#include <cstdlib>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/MPlayerPrefs.h"
#include "game/core/PlayerKeyManager.h"

namespace qb {

AudioManager* AudioManager::single = nullptr;

namespace {
const std::string& kSound = PlayerKeyManager::sound;
const std::string& kMusic = PlayerKeyManager::music;

// |v - 1| without overflow for any stored value (a hand-edited store may hold anything).
int Flip(int v) {
    long long f = std::llabs(static_cast<long long>(v) - 1);
    // 1 gives 0, 0 gives 1 and 5 gives 4. INT_MIN would give 2147483649, which no int can hold, so
    // the result is capped at INT_MAX.
    return f > INT_MAX ? INT_MAX : static_cast<int>(f);
}
}  // namespace

void AudioManager::Awake() {
    nowbgm = bgm;
    if (single && single != this) {
        // The first player lives on; the copy a reloaded scene brings goes away.
        Destroy(gameObject());
        return;
    }
    single = this;
    DontDestroyOnLoad(gameObject());

    // Effects get a source of their own: bgm may sit on this same object, and sharing it would tie
    // them to the Play and Stop calls made for the music.
    for (auto* s : gameObject()->GetComponents<AudioSource>())
        if (s != bgm) {
            source_ = s;
            break;
        }
    if (!source_) source_ = gameObject()->AddComponent<AudioSource>();
    // Has to run before the music starts below, because a bgm source wired without a clip gets its
    // clip and its looping here.
    LoadMissingClips();

    // Only a missing key is written, so an earlier choice is kept and a first run starts with both
    // switches on.
    if (!MPlayerPrefs::HasKey(kSound)) MPlayerPrefs::SetInt(kSound, 1);
    if (!MPlayerPrefs::HasKey(kMusic)) MPlayerPrefs::SetInt(kMusic, 1);

    if (!bgm) {
        Log::Warning("AudioManager: no music source wired; music stays off");
        return;
    }
    if (!bgm->isPlaying() && MPlayerPrefs::GetInt(kMusic) == 1) bgm->Play();
}

void AudioManager::OnDestroy() {
    // A discarded copy ends up here too; without the test it would clear the pointer to the
    // surviving player.
    if (single == this) single = nullptr;
}

void AudioManager::LoadMissingClips() {
    auto* engine = Engine::Current();
    AudioSystem* audio = engine ? engine->services().audio : nullptr;
    if (!audio) return;  // no sound system (some tests): clips stay as the layout set them
    struct Named {
        AudioClipPtr* clip;
        const char* name;
    };
    const Named all[] = {{&click, "click"},
                         {&playbtnclick, "playbtnclick"},
                         {&hint, "hint"},
                         {&fail, "fail"},
                         {&clarm, "clarm"},
                         {&spin, "spin"},
                         {&levelclear, "levelclear"},
                         {&boxopen, "boxopen"},
                         {&speciallevel, "speciallevel"},
                         {&getcoin, "getcoin"},
                         {&ins, "ins"},
                         {&outs, "outs"},
                         {&tongguan, "tongguan"},
                         {&good, "good"},
                         {&great, "great"},
                         {&excellent, "excellent"}};
    for (auto& n : all)
        if (!*n.clip) *n.clip = audio->GetClip(n.name);  // a missing file is logged once by the system
    if (bgm && !bgm->clip) {
        bgm->clip = audio->GetClip("bgm");
        bgm->loop = true;
    }
}

void AudioManager::PlaySound(const AudioClipPtr& clip) {
    // Only 0 mutes effects, whereas music needs exactly 1 to start.
    if (MPlayerPrefs::GetInt(kSound) == 0) return;
    if (!clip || !source_) return;
    source_->PlayOneShot(clip, 1.f);
}

void AudioManager::SwitchMusic() {
    int v = Flip(MPlayerPrefs::GetInt(kMusic));
    MPlayerPrefs::SetInt(kMusic, v);
    if (v == 1) {
        Log::Info("play bgm");
        if (bgm) bgm->Play();
    } else if (v == 0) {
        Log::Info("stop bgm");
        if (bgm) bgm->Stop();
    }
}

void AudioManager::SwitchSound() {
    if (!MPlayerPrefs::HasKey(kSound)) MPlayerPrefs::SetInt(kSound, 1);
    int v = Flip(MPlayerPrefs::GetInt(kSound));
    MPlayerPrefs::SetInt(kSound, v);
    Log::Info("sound : " + std::to_string(v));
}

}  // namespace qb
