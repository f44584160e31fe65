// The sound player's switches and the shared widgets: button looks, press feedback, toggle
// background, the tutorial hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/core/MPlayerPrefs.h"
#include "game/ui/AudioManager.h"
#include "game/ui/ButtonAnim.h"
#include "game/ui/ButtonColor.h"
#include "game/ui/ToggleChange.h"
#include "game/ui/hand.h"
#include "ui_fixture.h"

using namespace qb;
using namespace qb::uitest;

namespace {

// Drives the sound player and the shared widgets through their public methods and queued pointer
// events, steps the engine, then reads the result back from fields, stored settings and the log.
// The sound tests share the "Sound" and "Music" settings with the player, so a value meant for its
// start-up has to be stored before MakePlayer runs. The widget tests hang their objects on a
// canvas made anew for each test. Where a component must find its fields filled at start-up, a
// BuildScope surrounds the creation and the component starts when that scope ends.
class SoundTest : public UiTest {
protected:
    // A sound player as a layout makes one: effects on its own object, music on a child.
    AudioManager* MakePlayer(const std::string& name = "AudioManager") {
        // Holds back start-up until the function returns, so the player finds bgm, click and hint
        // already assigned; without it AddComponent would start the player with empty fields.
        BuildScope scope;
        auto* go = GameObject::Create(name);
        auto* music = GameObject::Create("bgm", go)->AddComponent<AudioSource>();
        // Thirty seconds and looping, so the music cannot run out by itself during a test and
        // silence means it was stopped or never started.
        music->clip = std::make_shared<AudioClip>("bgm", 30.0);
        music->loop = true;
        auto* am = go->AddComponent<AudioManager>();
        am->bgm = music;
        am->click = std::make_shared<AudioClip>("click", 0.1);
        am->hint = std::make_shared<AudioClip>("hint", 0.5);
        return am;
    }
    // Returns a copy of the effect source's play log. The log grows over the player's whole life,
    // so callers compare it with a size taken earlier.
    static std::vector<std::string> Played(AudioManager* am) { return am->effects()->playedClips(); }
};

TEST_F(SoundTest, FirstStartWritesBothSwitchesAndMusicTogglesFromTheBeginning) {
    auto* am = MakePlayer();
    ASSERT_EQ(AudioManager::single, am);
    EXPECT_EQ(am->nowbgm, am->bgm);
    EXPECT_EQ(MPlayerPrefs::GetInt("Sound"), 1);
    EXPECT_EQ(MPlayerPrefs::GetInt("Music"), 1);
    EXPECT_TRUE(am->bgm->isPlaying());

    // Moves the music to about 2 s before it is stopped. A resumed track would later read about 2,
    // so the check for 0 after the second switch can tell a restart from a resume.
    StepSeconds(2);
    am->SwitchMusic();
    EXPECT_EQ(MPlayerPrefs::GetInt("Music"), 0);
    EXPECT_FALSE(am->bgm->isPlaying());
    EXPECT_TRUE(Logged("stop bgm"));

    StepSeconds(1);
    am->SwitchMusic();
    EXPECT_EQ(MPlayerPrefs::GetInt("Music"), 1);
    EXPECT_TRUE(am->bgm->isPlaying());
    EXPECT_NEAR(am->bgm->time(), 0.f, 1e-3);  // restarted, not resumed
    EXPECT_TRUE(Logged("play bgm"));
}

TEST_F(SoundTest, StoredSwitchesAreKeptAndMusicOffStaysSilent) {
    // Stored before the player exists because start-up reads the switches; existing values, even
    // 0, must not be replaced by the first-start value 1.
    MPlayerPrefs::SetInt("Sound", 0);
    MPlayerPrefs::SetInt("Music", 0);
    auto* am = MakePlayer();
    EXPECT_EQ(MPlayerPrefs::GetInt("Sound"), 0);
    EXPECT_EQ(MPlayerPrefs::GetInt("Music"), 0);
    EXPECT_FALSE(am->bgm->isPlaying());
}

TEST_F(SoundTest, OtherMusicValuesOnlyStore) {
    // Neither 1 nor 0, the two values that start or stop the music. Switching stores the distance
    // from 1, here 3 to 2, and leaves the source and the log alone.
    MPlayerPrefs::SetInt("Music", 3);
    auto* am = MakePlayer();
    EXPECT_FALSE(am->bgm->isPlaying());
    am->SwitchMusic();
    EXPECT_EQ(MPlayerPrefs::GetInt("Music"), 2);
    EXPECT_FALSE(am->bgm->isPlaying());
    EXPECT_FALSE(Logged("play bgm"));
    EXPECT_FALSE(Logged("stop bgm"));
}

TEST_F(SoundTest, EffectsPlayUnlessTheSwitchIsZero) {
    struct Case {
        int stored;
        bool plays;
        int afterSwitch;
    };
    // After a switch the value is its distance from 1: 2 gives 1 and -1 gives 2. For INT32_MIN
    // that distance does not fit in 32 bits, and the wrapped result is INT32_MAX.
    const Case cases[] = {{1, true, 0}, {0, false, 1}, {2, true, 1}, {-1, true, 2}, {INT32_MIN, true, INT32_MAX}};
    auto* am = MakePlayer();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Overwrites what the previous case's switch left behind. The player is the same one
        // throughout, so PlaySound and PlayClick have to look the setting up at each call instead
        // of remembering it from start-up.
        MPlayerPrefs::SetInt("Sound", c.stored);
        size_t before = Played(am).size();
        am->PlaySound(am->hint);
        am->PlayClick();
        auto played = Played(am);
        if (c.plays) {
            // Has to be an ASSERT: the next two lines index the log and would read past its end if
            // a clip were missing.
            ASSERT_EQ(played.size(), before + 2);
            EXPECT_EQ(played[before], "hint");
            EXPECT_EQ(played[before + 1], "click");
        } else {
            EXPECT_EQ(played.size(), before);
        }
        am->SwitchSound();
        EXPECT_EQ(MPlayerPrefs::GetInt("Sound"), c.afterSwitch);
        EXPECT_TRUE(Logged("sound : " + std::to_string(c.afterSwitch)));
    }
    // The effects never touch the music.
    EXPECT_TRUE(am->bgm->isPlaying());
}

TEST_F(SoundTest, SwitchSoundWritesAMissingKeyFirst) {
    auto* am = MakePlayer();
    // Deleted after start-up, which would otherwise write the key again. The switch first stores 1
    // and then flips it to 0; a missing key taken as 0 would end at 1.
    MPlayerPrefs::DeleteKey("Sound");
    am->SwitchSound();
    EXPECT_EQ(MPlayerPrefs::GetInt("Sound"), 0);
}

TEST_F(SoundTest, OnePlayerLivesAcrossScenesAndLaterCopiesGoAway) {
    AudioManager* first = nullptr;
    int built = 0;
    // The builder runs again on every load and keeps references to first and built, so the scene
    // may only be loaded while this test body is running.
    engine->RegisterScene("Start", [&](Scene&) {
        auto* am = MakePlayer();
        ++built;
        if (!first) first = am;
    });
    engine->LoadScene("Start");
    Step(5);
    ASSERT_NE(first, nullptr);
    // The raw pointer cannot tell whether its object still exists, so kept is checked after the
    // second load before first is used again.
    Ref<AudioManager> kept(first);
    EXPECT_EQ(AudioManager::single, first);

    engine->LoadScene("Start");
    Step(5);
    EXPECT_EQ(built, 2);
    ASSERT_TRUE(kept);
    EXPECT_EQ(AudioManager::single, first);
    EXPECT_TRUE(first->bgm->isPlaying());
    int players = 0;
    // MakePlayer gives its object no parent, so looking at the roots is enough to find a second
    // player if the later copy had stayed.
    for (auto* root : engine->AllRoots())
        if (root->GetComponent<AudioManager>()) ++players;
    EXPECT_EQ(players, 1);
}

// ---- widgets ----

class WidgetTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
    }
    // A sprite with a name and no pixels; the button tests recognise a picture by this name alone.
    static SpritePtr Pic(const std::string& n) {
        auto s = std::make_shared<Sprite>();
        s->name = n;
        return s;
    }
    GameObject* canvas = nullptr;
};

TEST_F(WidgetTest, ButtonColorSwapsPicturesAndTheFirstTwoOutlines) {
    BuildScope scope;
    auto* go = GameObject::Create("deleteBtn", canvas);
    auto* bc = go->AddComponent<ButtonColor>();
    for (int i = 0; i < 3; ++i) bc->btnImg.push_back(GameObject::Create("img", go)->AddComponent<Image>());
    bc->normalbtn = {Pic("n0"), Pic("n1")};  // one short: the third image keeps its picture
    bc->greybtn = {Pic("g0"), Pic("g1")};
    // Gives the unmatched third image a picture of its own, so that overwriting it or clearing it
    // would both be noticed.
    bc->btnImg[2]->sprite = Pic("own");
    auto* label = GameObject::Create("label", go);
    bc->btnText = label->AddComponent<Text>();
    auto* o1 = label->AddComponent<Outline>();
    auto* o2 = label->AddComponent<Outline>();
    auto* o3 = label->AddComponent<Outline>();
    // Differs from the grey outline and from the normal colour, so a write to the third outline by
    // either method would show.
    const Color third{0.1f, 0.2f, 0.3f, 1};
    o3->effectColor = third;
    bc->normal = Color{0.2f, 0.4f, 0.8f, 1};

    bc->SetGrey();
    EXPECT_EQ(bc->btnImg[0]->sprite->name, "g0");
    EXPECT_EQ(bc->btnImg[1]->sprite->name, "g1");
    EXPECT_EQ(bc->btnImg[2]->sprite->name, "own");
    EXPECT_EQ(o1->effectColor, (Color{0, 0, 0, 0.55f}));
    EXPECT_EQ(o2->effectColor, (Color{0, 0, 0, 0.55f}));
    EXPECT_EQ(o3->effectColor, third);

    bc->SetNormal();
    EXPECT_EQ(bc->btnImg[0]->sprite->name, "n0");
    EXPECT_EQ(bc->btnImg[1]->sprite->name, "n1");
    EXPECT_EQ(o1->effectColor, bc->normal);
    EXPECT_EQ(o2->effectColor, bc->normal);
    EXPECT_EQ(o3->effectColor, third);
}

// btnText stays unset here, so both methods have to pass over the outlines without following a
// null label.
TEST_F(WidgetTest, ButtonColorWithoutALabelOnlySwapsPictures) {
    auto* go = GameObject::Create("box", canvas);
    auto* bc = go->AddComponent<ButtonColor>();
    bc->btnImg = {go->AddComponent<Image>()};
    bc->normalbtn = {Pic("n")};
    bc->greybtn = {Pic("g")};
    bc->SetGrey();
    EXPECT_EQ(bc->btnImg[0]->sprite->name, "g");
    bc->SetNormal();
    EXPECT_EQ(bc->btnImg[0]->sprite->name, "n");
}

TEST_F(WidgetTest, ButtonAnimShrinksWhilePressedAndRecoversWhenTheFingerLeaves) {
    auto* go = GameObject::Create("playbtn", canvas);
    go->transform()->SetSize(300, 200);
    go->AddComponent<Image>();
    auto* anim = go->AddComponent<ButtonAnim>();
    // No BuildScope is open, so the component has already started: with no target given it took
    // its own transform and recorded that scale, 1.
    EXPECT_EQ(anim->target, go->transform());
    EXPECT_FLOAT_EQ(anim->s0, 1.f);
    auto scale = [go] { return go->transform()->localScale; };
    const Vec2 centre{540, 960}, away{100, 100};  // screen pixels

    engine->input().QueuePointer(Input::PointerAction::Down, centre);
    // A queued pointer event is handled in the next frame, so one step comes before the animation
    // is timed.
    Step();
    StepSeconds(0.05);
    // Partway through, the scale lies strictly between 1 and 0.95, which shows a gradual change
    // and not a jump.
    EXPECT_LT(scale().x, 1.f);
    EXPECT_GT(scale().x, 0.95f);
    StepSeconds(0.1);
    EXPECT_NEAR(scale().x, 0.95f, 1e-5);
    EXPECT_NEAR(scale().y, 0.95f, 1e-5);
    EXPECT_NEAR(scale().z, 0.95f, 1e-5);

    engine->input().QueuePointer(Input::PointerAction::Move, away);  // drag off
    Step();
    StepSeconds(0.12);
    EXPECT_NEAR(scale().x, 1.f, 1e-5);
    EXPECT_NEAR(scale().y, 1.f, 1e-5);

    // The button has already recovered, so a release outside it must leave the scale at 1.
    engine->input().QueuePointer(Input::PointerAction::Up, away);
    Step();
    StepSeconds(0.12);
    EXPECT_NEAR(scale().x, 1.f, 1e-5);
}

TEST_F(WidgetTest, ButtonAnimOnAScaledTargetRecordsItsRestingScale) {
    auto* go = GameObject::Create("tile", canvas);
    go->transform()->SetSize(300, 200);
    go->AddComponent<Image>();
    auto* inner = GameObject::Create("inner", go)->transform();
    inner->localScale = {0, 0, 0};  // not shown yet when created
    ButtonAnim* anim = nullptr;
    {
        BuildScope scope;
        anim = go->AddComponent<ButtonAnim>();
        // Set inside the scope so that start-up records this target's scale, 0, and does not fall
        // back to the button's own transform.
        anim->target = inner;
    }
    EXPECT_FLOAT_EQ(anim->s0, 0.f);
    inner->localScale = {2, 2, 2};

    engine->input().QueuePointer(Input::PointerAction::Down, {540, 960});
    Step();
    StepSeconds(0.15);
    // The resting scale is read again at the press: 2 x 0.95 = 1.9. Keeping the 0 from start-up
    // would have shrunk the target to nothing.
    EXPECT_FLOAT_EQ(anim->s0, 2.f);
    EXPECT_NEAR(inner->localScale.x, 1.9f, 1e-5);
    engine->input().QueuePointer(Input::PointerAction::Up, {540, 960});
    Step();
    StepSeconds(0.15);
    EXPECT_NEAR(inner->localScale.x, 2.f, 1e-5);
}

TEST_F(WidgetTest, ToggleChangeShowsTheBackgroundWhileOn) {
    for (bool startOn : {false, true}) {
        SCOPED_TRACE(startOn);
        Toggle* toggle = nullptr;
        ToggleChange* tc = nullptr;
        {
            BuildScope scope;
            auto* go = GameObject::Create("Toggle", canvas);
            toggle = go->AddComponent<Toggle>();
            // Sets the state without an event and before ToggleChange exists, so the component has
            // to read it at start-up.
            toggle->SetIsOnWithoutNotify(startOn);
            tc = go->AddComponent<ToggleChange>();
            tc->bg = GameObject::Create("bg", go)->AddComponent<Image>();
            // Neither white nor clear, so the first check passes only if start-up wrote the
            // colour.
            tc->bg->color = Color{0.3f, 0.3f, 0.3f, 0.5f};
        }
        EXPECT_EQ(tc->bg->color, startOn ? Color::White() : Color::Clear());
        toggle->SetIsOn(!startOn);
        EXPECT_EQ(tc->bg->color, !startOn ? Color::White() : Color::Clear());
        toggle->SetIsOn(startOn);
        EXPECT_EQ(tc->bg->color, startOn ? Color::White() : Color::Clear());
    }
}

TEST_F(WidgetTest, TheHandBobsBetweenItsTwoTurningPointsWithoutEnd) {
    auto* go = GameObject::Create("hand", canvas);
    go->transform()->SetPos(100, -300);
    const float y0 = go->transform()->position().y;
    auto* h = go->AddComponent<hand>();
    Step();
    EXPECT_FLOAT_EQ(h->down.y, y0);
    EXPECT_FLOAT_EQ(h->up.y, y0 + 0.2f);

    // Sample the height for a while: it turns near each end, never passes either, and keeps going.
    std::vector<float> ys;
    // Eight seconds of frames. At 5% of the rest per frame, going from 0.2 away to 0.04 away takes
    // about 32 frames, which leaves ample time for four turns.
    for (int i = 0; i < 60 * 8; ++i) {
        ys.push_back(go->transform()->position().y);
        Step();
    }
    float hi = *std::max_element(ys.begin(), ys.end());
    float lo = *std::min_element(ys.begin(), ys.end());
    EXPECT_LE(hi, y0 + 0.2f + 1e-5f);
    EXPECT_GT(hi, y0 + 0.2f - 0.04f - 0.01f);
    EXPECT_GE(lo, y0 - 1e-5f);
    EXPECT_LT(lo, y0 + 0.04f + 0.01f);
    int turns = 0;
    // Two neighbouring steps with opposite signs have a negative product, which marks a turn. It
    // takes three samples, hence the start at 2.
    for (size_t i = 2; i < ys.size(); ++i)
        if ((ys[i] - ys[i - 1]) * (ys[i - 1] - ys[i - 2]) < 0) ++turns;
    EXPECT_GE(turns, 4);

    // Eases in: each step is a share (3 x frame time) of what is left, so steps shrink near the top.
    EXPECT_NEAR(ys[1] - ys[0], (h->up.y - ys[0]) * 3.f / 60.f, 1e-5);
    // Sample 10 still belongs to the first rise, so up is still the point it moves towards.
    EXPECT_NEAR(ys[11] - ys[10], (h->up.y - ys[10]) * 3.f / 60.f, 1e-5);
    EXPECT_NEAR(go->transform()->position().x, 1.f, 1e-5);  // only the height changes
}

}  // namespace
