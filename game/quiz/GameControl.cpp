// The quiz scene's controller.
#include "game/quiz/GameControl.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Utf8.h"
#include "engine/net/UrlEscape.h"
#include "engine/net/WebClient.h"
#include "engine/render/ImageDecode.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMetrics.h"
#include "game/ads/AdManager.h"
#include "game/ads/Analytics.h"
#include "game/ads/FlurryMsg.h"
#include "game/core/GameCommon.h"
#include "game/core/GameData.h"
#include "game/core/GameEvents.h"
#include "game/core/Loader.h"
#include "game/core/MPlayerPrefs.h"
#include "game/core/Settings.h"
#include "game/economy/EnergyPanel.h"
#include "game/quiz/Clock.h"
#include "game/quiz/FailTextAnim.h"
#include "game/quiz/LevelPacing.h"
#include "game/quiz/Option.h"
#include "game/ui/AudioManager.h"
#include "game/ui/ButtonColor.h"
#include "game/ui/PanelManager.h"
#include "game/ui/RatePanel.h"

namespace qb {

GameControl* GameControl::single = nullptr;

namespace {

Random& Rng() { return Engine::Get().random(); }

void PlayClick() {
    if (AudioManager::single) AudioManager::single->PlayClick();
}

}  // namespace

void GameControl::Awake() {
    single = this;
    picbaseurl = Settings::Get().pictureHost + "/trivia/";
    // Holds arrive as events carrying a holder and a reason, and a release has to name the same
    // pair to match its hold.
    GameEvents::ClockPauseRequested.AddListener(this, [this](const Object* holder, PauseReason why) {
        // A reward count holds the clock only while a level is live.
        if (why == PauseReason::Reward && !isStart) return;
        clockPause.Hold(holder, why);
    });
    GameEvents::ClockPauseReleased.AddListener(
        this, [this](const Object* holder, PauseReason why) { clockPause.Release(holder, why); });
    GameEvents::RewardedVideoReadyChanged.AddListener(this, [this] { SetAdBtn(); });
}

void GameControl::OnDestroy() {
    // Cleared only by the instance it points to, so an old controller destroyed late does not wipe
    // out a newer one.
    if (single == this) single = nullptr;
}

void GameControl::Start() { Rolling(); }

void GameControl::OnApplicationFocus(bool focused) {
    if (focused) clockPause.Release(this, PauseReason::Focus);
    else clockPause.Hold(this, PauseReason::Focus);
}

// Rolling clears the label but leaves question filled, so both are tested: the old answer is not
// given out while no question is on show.
std::optional<std::string> GameControl::ShownAnswer() const {
    if (question.empty() || !QuestionText || QuestionText->text.empty()) return std::nullopt;
    return answer();
}

// ---- level start ----

void GameControl::Rolling() {
    // Empties the board for a new spin. No question is read here; that happens in InitTrivia, once
    // the category is known.
    if (PanelManager::single) PanelManager::single->OpenRollingPanel();
    if (QuestionText) QuestionText->text.clear();
    if (questionJindu) questionJindu->text.clear();
    if (Picture) Picture->sprite = placeholder;
    ShowCard(QuestionCard::Face::TextOnly);
    Reset();
    if (failText) failText->Reset();
}

void GameControl::InitTrivia(const std::string& cat) {
    GameEvents::CategoryChosen.Emit();
    category = cat;
    // A snapshot for the whole level. PraiseRoutine stores level + 1 on the win, while Success
    // still reports this value as the level just passed.
    level = GameCommon::level();
    SetAdBtn();
    auto it = GameData::categoryDic.find(category);
    if (it == GameData::categoryDic.end()) {
        Log::Error("GameControl: no questions for category \"" + category + "\"");
        // With an empty list ReadQuestion logs and returns, so no clock is started for a category
        // without questions.
        CategoryDic = {};
    } else {
        CategoryDic = it->second;  // shares the bank's buffer
    }
    // Has to come after the category is set and before ReadQuestion. ExpertCaller builds its
    // expert lists on this event, and the QuestionShown event sent by ReadQuestion makes it read
    // them.
    GameEvents::LevelStarted.Emit(category);
    restTime = 0;
    numbers = 3;
    // This is the number of the question being asked, not of answers given. It starts at 1, and
    // the level is won once it exceeds numbers, so at 4 after three right answers.
    answer_count = 1;
    wasChanged = false;
    CallLater("ShowGuide", 0.05f, [this] { ShowGuide(); });
    CallLater("ShowRatePanel", 0.4f, [this] { ShowRatePanel(); });
    SetBoosterNormal(deleteBtn);
    SetBoosterNormal(resetbtn);
    ReadQuestion();
}

void GameControl::ShowGuide() { GameEvents::GuideWanted.Emit(); }

// Draws without replacement, so each option appears exactly once. Picks 2, 0, 1, 0 take 2, then 0
// from {0, 1, 3}, then 3 from {1, 3}, then 1, giving the order 2, 0, 3, 1.
std::array<int, 4> GameControl::ShuffleOrder(Random& random) {
    std::vector<int> rest{0, 1, 2, 3};
    std::array<int, 4> order{};
    for (int k = 0; k < 4; ++k) {
        int pick = random.Range(0, int(rest.size()));
        order[k] = rest[pick];
        rest.erase(rest.begin() + pick);
        Log::Info("random option : " + std::to_string(order[k]));
    }
    return order;
}

// Serves the next question, a continue after a failure and a changed question alike. It leaves
// answer_count alone, so the last two keep the same question number while the category's index
// moves on.
void GameControl::ReadQuestion() {
    int n = int(CategoryDic.size());
    if (n == 0) {
        Log::Error("GameControl: category \"" + category + "\" has no questions; nothing to ask");
        return;
    }
    int i = GameCommon::GetQuestionIndex(category);
    index = i;
    // Past the end of the list every question is a random one, repeats allowed.
    int r = (i >= 0 && i < n) ? i : Rng().Range(0, n);
    const QuestionRecord record = CategoryDic[size_t(r)];
    questID = record[0];
    picName = record[1];
    question = record[2];
    for (int k = 0; k < 4; ++k) options[k] = record[3 + k];
    // Advanced when the question is drawn, not when it is answered, so a continue or a change gets
    // a different entry while the list lasts. With 5 questions, index 4 asks the last one and
    // index 5 starts the random draws.
    GameCommon::SetQuestionIndex(category, index + 1);

    if (questionJindu) {
        questionJindu->text = std::to_string(answer_count) + " / " + std::to_string(numbers);
        questionJindu->gameObject()->SetActive(true);
    }
    if (QuestionText) {
        QuestionText->text = question;
        QuestionText->gameObject()->SetActive(true);
    }
    if (rankPoint) rankPoint->SetActive(false);
    if (quiz::Clock::single && quiz::Clock::single->text) quiz::Clock::single->text->text.clear();

    // The right answer can land on any button, so later code finds it by comparing texts and not
    // by position.
    std::array<int, 4> order = ShuffleOrder(Rng());
    for (int k = 0; k < 4; ++k) {
        if (!OptionsList[k]) continue;
        OptionsList[k]->InitOption(options[order[k]]);
        OptionsList[k]->SetShownNow(false);
    }

    if (picName != "NONE") {
        SetQuestionImage(picName);
    } else {
        // Never the last question's picture.
        if (Picture) Picture->sprite = placeholder;
        ShowCard(QuestionCard::Face::TextOnly);
    }
    if (QuestionText) QuestionText->alignment = TextAnchor::MiddleCenter;

    // isStart stays false until the last option has been given its turn in ShowOption, and the
    // boosters refuse until then. Clearing isAnswered lifts the lock set by the last answer.
    isStart = isWin = isAnswered = wasRemove = false;
    // The last question's countdown must end here. The new one starts only 0.5 s later, and until
    // then the old one could still tick over the fresh 30.
    StopClock();
    if (quiz::Clock::single) quiz::Clock::single->SetClock(30);
    CallLater("ShowOption", 0, [this] { ShowOption(); });
    CallLater("StartClock", 0.5f, [this] { StartClock(); });
    SetBoosterNormal(deleteBtn);
    // Sent after the texts and flags are in place, so listeners see the new question's state.
    GameEvents::QuestionShown.Emit();
    if (failText) failText->Reset();
}

void GameControl::ShowOption() {
    for (int k = 0; k < 4; ++k) {
        Option* o = OptionsList[k];
        if (!o) continue;
        std::function<void()> started;
        // The options appear 0.1 s apart, at 0, 0.1, 0.2 and 0.3 s. Only the fourth carries the
        // callback that sets isStart, so the boosters open up after the whole set has been sent
        // in.
        if (k == 3) {
            started = [this] {
                isStart = true;
                Log::Info("is Start");
            };
        }
        o->Appear(0.1f * k, std::move(started));
    }
}

// ---- picture ----

std::string GameControl::PictureUrl(const std::string& base, const std::string& name) {
    return base + "/trivia/" + EscapeUrlComponent(name) + ".jpg";
}

// Tries the sources from cheapest to dearest: the memory cache, the packed assets, the saved file,
// then the download. A hit in a later source is also put into the memory cache, so the next
// request for that name ends at the first step.
void GameControl::SetQuestionImage(const std::string& name) {
    // Each call takes a new number, so a download begun by an earlier call can tell that it has
    // been overtaken.
    const uint64_t ticket = ++pictureTicket_;
    if (!Picture) return;
    Picture->sprite = placeholder;
    Picture->gameObject()->SetActive(true);
    Engine& e = Engine::Get();
    Assets* assets = e.services().assets;
    if (SpritePtr s = pictures_.Get(name)) {
        Picture->sprite = s;
        ShowCard(QuestionCard::Face::Picture);
        return;
    }
    std::string packed = "Picture/" + name;
    // The name comes from the question data, so it is checked before it is used to look up an
    // asset.
    if (assets && Assets::IsSafeName(packed) && !assets->Resolve(packed).empty()) {
        if (SpritePtr s = assets->LoadSpriteUncached(packed)) {
            pictures_.Put(name, s);
            Picture->sprite = s;
            ShowCard(QuestionCard::Face::Picture);
            return;
        }
    }
    // A picture downloaded before waits on disk.
    const std::string saved = assets ? SavedPicturePath(*assets, name) : std::string();
    if (!saved.empty() && std::filesystem::is_regular_file(saved)) {
        // A saved file that does not load falls through to the download, which writes it anew.
        if (SpritePtr s = Assets::SpriteFromFile("WWW/" + name, saved)) {
            // The same pivot that a fresh download gets below, so both ways place the picture
            // alike.
            s->pivot = {0, 0};
            pictures_.Put(name, s);
            Picture->sprite = s;
            ShowCard(QuestionCard::Face::Picture);
            return;
        }
    }
    // Until a picture arrives the question reads on its own.
    ShowCard(QuestionCard::Face::TextOnly);
    const std::string& host = Settings::Get().pictureHost;
    WebClient* web = e.services().web;
    if (host.empty() || !web) {
        Log::Warning("GameControl: picture \"" + name + "\" is not packed and no picture host is set");
        return;
    }
    if (!Settings::IsAcceptableHost(host, true)) {
        Log::Error("GameControl: picture host \"" + host + "\" is not https:// (or loopback http://); not downloading");
        return;
    }
    // Set only once a request is certain. The callback replaces this face with the picture, or
    // with the text alone on failure; the early returns above leave the text-only face.
    ShowCard(QuestionCard::Face::Loading);
    picbaseurl = host + "/trivia/";
    std::string url = picbaseurl + EscapeUrlComponent(name) + ".jpg";
    Log::Info(url);
    // The scene may be gone when the reply comes, so the callback asks this reference again and
    // stops on null. The name is copied too, because the parameter refers to picName, which the
    // next question overwrites.
    Ref<GameControl> self(this);
    std::string picture = name;
    // Well under a question's 30 s: a picture that has not come by then shows the placeholder.
    web->Get(url, kPictureTimeoutSeconds)->OnComplete([self, picture, ticket](const WebResponse& r) {
        GameControl* gc = self.Get();
        if (!gc || !gc->Picture) return;
        // Tested before the save, so a late picture is neither cached nor written to disk.
        if (ticket != gc->pictureTicket_) {
            Log::Info("GameControl: picture \"" + picture + "\" came after its question; not shown");
            return;
        }
        if (!r.ok) {
            Log::Warning("GameControl: picture \"" + picture + "\" not downloaded (" + r.error + ")");
            gc->ShowCard(QuestionCard::Face::TextOnly);
            return;
        }
        std::string error;
        SpritePtr s = gc->SavePicture(picture, r.body, error);
        if (!s) {
            Log::Warning("GameControl: picture \"" + picture + "\" is not an image (" + error + ")");
            gc->ShowCard(QuestionCard::Face::TextOnly);
            return;
        }
        s->pivot = {0, 0};
        gc->pictures_.Put(picture, s);
        Log::Info("WWWPicture:" + std::to_string(int(s->rect.w)) + "-" + std::to_string(int(s->rect.h)));
        gc->Picture->sprite = s;
        gc->ShowCard(QuestionCard::Face::Picture);
    });
}

// An empty result means there is no folder to save in, and both callers then skip the disk.
std::string GameControl::SavedPicturePath(const Assets& assets, const std::string& name) {
    if (assets.persistentDataPath().empty()) return "";
    // Escaped, so a name from the question files stays one file inside the folder.
    return assets.persistentDataPath() + "/" + kPictureFolder + "/" + EscapeUrlComponent(name) + ".jpg";
}

// Checks the data, writes it to disk if it can, and returns the sprite. A null result comes with
// the reason in error; a failed write alone does not count as failure, since the sprite can still
// be made from the bytes.
SpritePtr GameControl::SavePicture(const std::string& name, const std::vector<uint8_t>& body, std::string& error) {
    Assets* assets = Engine::Get().services().assets;
    if (body.empty()) {
        error = "empty data";
        return nullptr;
    }
    // Done before anything is written, so a reply that is not an image, such as an error page,
    // does not become a saved picture.
    if (std::string why = CheckImageStructure(body.data(), body.size()); !why.empty()) {
        error = why;
        return nullptr;
    }
    const std::string path = assets ? SavedPicturePath(*assets, name) : std::string();
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!path.empty()) {
        fs::create_directories(fs::path(path).parent_path(), ec);
        // Written under a temporary name and renamed when complete. A write cut short then does
        // not leave half a picture under the name that SetQuestionImage looks for.
        const std::string part = path + ".part";
        {
            // The inner block closes the stream before the rename, which flushes the data and lets
            // go of the file.
            std::ofstream out(part, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(body.data()), std::streamsize(body.size()));
            if (!out) ec = std::make_error_code(std::errc::io_error);
        }
        if (!ec) fs::rename(part, path, ec);
        if (ec) fs::remove(part, ec);
        else PrunePictureFolder(fs::path(path).parent_path().string());
    }
    // Goes by the file itself and not by the earlier error, since removing the temporary file
    // reuses ec and may have cleared it.
    if (!path.empty() && fs::is_regular_file(path, ec)) return Assets::SpriteFromFile("WWW/" + name, path, &error);
    // No room on disk: shown from memory this once.
    return Assets::SpriteFromBytes("WWW/" + name, body, &error);
}

// Keeps the newest kPicturesOnDisk files by write time. Loading a picture does not rewrite it, so
// age counts from the download, not from the last showing. Errors are passed over, as a file left
// behind only takes up room.
void GameControl::PrunePictureFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<std::pair<fs::file_time_type, fs::path>> files;
    for (auto& f : fs::directory_iterator(folder, ec))
        if (f.is_regular_file(ec)) files.emplace_back(f.last_write_time(ec), f.path());
    if (files.size() <= kPicturesOnDisk) return;
    std::sort(files.begin(), files.end());
    // The list runs from oldest to newest, so with two files over the limit the entries at 0 and 1
    // go.
    for (size_t i = 0; i + kPicturesOnDisk < files.size(); ++i) fs::remove(files[i].second, ec);
}

void GameControl::ShowCard(QuestionCard::Face face) {
    if (card) card->Show(face);
}

// ---- clock ----

void GameControl::StopClock() {
    if (clock_.Running()) StopCoroutine(clock_);
    clock_ = {};
}

// Stopping first means that two countdowns do not lower targetTime together.
void GameControl::StartClock() {
    StopClock();
    clock_ = StartCoroutine(ClockRoutine());
}

Routine GameControl::ClockRoutine() {
    if (clockTime) clockTime->SetActive(true);
    targetTime = 30;
    if (quiz::Clock::single) quiz::Clock::single->SetClock(30);
    while (others_isGuide) co_await NextFrame();
    while (true) {
        co_await Seconds(1);
        // Sampled once a second, at the tick. A hold present then skips that second whole, while
        // one taken and lifted between two ticks costs nothing.
        if (timePause()) continue;
        targetTime -= 1;
        if (quiz::Clock::single) quiz::Clock::single->SetClock(targetTime);
        Log::Info(std::to_string(targetTime));
        // A right answer does not stop the clock, because this tick banks the time left. Answering
        // at 20 adds 19. The next question comes about 0.25 + 0.1 + 1.5 = 1.85 s after the answer,
        // which leaves room for the tick. Testing the win before the zero check means an answer in
        // the last second still counts.
        if (isWin) {
            restTime += targetTime;
            co_return;
        }
        if (targetTime <= 0) {
            // A pausing panel still open (focus came back under it) holds the failure back.
            while (PanelManager::single && PanelManager::single->activePanel) co_await NextFrame();
            TimeUp();
            co_return;
        }
    }
}

void GameControl::TimeUp() {
    // Locks the boosters at once; the fail panel opens only after the 2 s that show the right
    // answer.
    isAnswered = true;
    if (failText) {
        failText->SetTimeUp();
        failText->PlayAnim();
    }
    Option* right = RightButton();
    for (Option* o : OptionsList)
        if (o) o->SetShownNow(o == right);
    if (right) right->SetRight();
    FlurryMsg::Report_QuestionFail(category, questID);
    if (AudioManager::single) AudioManager::single->PlaySound(AudioManager::single->fail);
    CallLater("AfterAnswerWrong", 2, [this] { AfterAnswerWrong(); });
}

// ---- answering ----

bool GameControl::isOptionRight(const Option* option) const { return option && option->option == answer(); }

// Gives the first button whose text equals the answer, or null when none does, so callers test the
// result.
Option* GameControl::RightButton() const {
    for (Option* o : OptionsList)
        if (o && o->option == answer()) return o;
    return nullptr;
}

void GameControl::Check(Option* option) {
    isAnswered = true;
    // Set before the branch, because the running clock reads it at its next tick to choose between
    // banking time and counting on.
    isWin = isOptionRight(option);
    Log::Info(std::string("isWin : ") + (isWin ? "True" : "False"));
    if (clockTime) clockTime->SetActive(false);
    if (isWin) {
        AnswerRight(option);
        GameCommon::SetCategoryPoint(category, GameCommon::GetCategoryPoint(category) + 1);
    } else {
        AnswerWrong(option);
    }
}

void GameControl::AnswerRight(Option* option) {
    for (Option* o : OptionsList)
        if (o) o->SetShownNow(false);
    if (option) option->SetShownNow(true);
    // Cleared on a right answer and not in ReadQuestion, so the change booster works once per
    // question number: neither the changed question nor a continue brings it back.
    wasChanged = false;
    // Raised before PraiseRoutine compares it with numbers to tell whether the level is won.
    answer_count += 1;
    SetBoosterNormal(deleteBtn);
    SetBoosterNormal(resetbtn);
    CallLater("AfterAnswerRight", 0.25f, [this] { AfterAnswerRight(); });
    FlurryMsg::Report_QuestionDone(category, questID);
}

void GameControl::AnswerWrong(Option* option) {
    if (failText) {
        failText->SetIncorrect();
        failText->PlayAnim();
    }
    Option* right = RightButton();
    for (Option* o : OptionsList)
        if (o) o->SetShownNow(o == right);
    if (right) right->SetRight();
    // Shown again after the loop has hidden it, so the player sees the wrong choice beside the
    // right answer.
    if (option) option->SetShownNow(true);
    CallLater("AfterAnswerWrong", 2, [this] { AfterAnswerWrong(); });
    // Without this the countdown could run out during the 2 s wait and fail the same question a
    // second time.
    StopClock();
    FlurryMsg::Report_QuestionFail(category, questID);
}

void GameControl::AfterAnswerRight() { StartCoroutine(PraiseRoutine()); }

Routine GameControl::PraiseRoutine() {
    co_await Seconds(0.1);
    if (bravo) {
        // The banner pops up below its resting place and rises into it as it fades.
        GameObject* banner = bravo->gameObject();
        RectTransform* rt = bravo->transform();
        Tweens::Kill(rt);
        Tweens::Kill(bravo);
        banner->SetActive(true);
        bravo->alpha = 1;
        rt->SetLocalPosition({rt->localPosition().x, -120});
        // The point is counted when the banner has finished; with no banner it is counted at once,
        // so RightAnswerCounted goes out either way.
        TweenLocalMoveY(rt, 0, 0.3f).SetEase(Ease::OutQuad).OnComplete([this, banner] {
            banner->SetActive(false);
            ShowRankPoint();
        });
        TweenFade(bravo, 0, 0.3f).SetEase(Ease::OutQuad);
    } else {
        ShowRankPoint();
    }
    // After the third right answer 3 < 4 holds and the level ends; after the second 3 < 3 does
    // not, and another question follows.
    if (numbers < answer_count) {
        CallLater("Success", 1.5f, [this] { Success(); });
        GameEvents::LevelWon.Emit();
        // Stored now and not in Success 1.5 s later, so leaving during the praise does not lose
        // the win.
        GameCommon::SetLevel(level + 1);
    } else {
        CallLater("ReadQuestion", 1.5f, [this] { ReadQuestion(); });
    }
}

void GameControl::AfterAnswerWrong() {
    Log::Info("Open Fail");
    if (PanelManager::single) PanelManager::single->OpenFailPanel();
}

void GameControl::ShowRankPoint() {
    if (rankPoint) rankPoint->SetActive(true);
    GameEvents::RightAnswerCounted.Emit();
}

void GameControl::Success() {
    // The ad is placed before LevelCleared is sent with the seconds banked over the level's
    // questions.
    if (LevelPacing::PassesNow() && LevelPacing::IsNoDelay()) LevelPacing::ShowNoDelayAd();
    GameEvents::LevelCleared.Emit(restTime);
    FlurryMsg::Report_LevelPass(category, level);
    Analytics::TrackLevelMilestone(level);
}

// Only hides the options. The clock, the counters and the question stay as they are, so giving up
// or rolling again has to set those elsewhere.
void GameControl::Reset() {
    for (Option* o : OptionsList)
        if (o) o->SetShownNow(false);
}

// ---- rating prompt ----

bool GameControl::IsFirstEnterLevel(int n) { return !MPlayerPrefs::HasKey("firstlevel" + std::to_string(n)); }

void GameControl::SaveFirstEnterLevel(int n) {
    MPlayerPrefs::SetInt("firstlevel" + std::to_string(n), 1);
    MPlayerPrefs::Save();
}

void GameControl::ShowRatePanel() {
    if (MPlayerPrefs::HasKey("AlreadyRate") && MPlayerPrefs::GetInt("AlreadyRate") == 1) return;
    // A lesson covers the panels: the prompt waits for it to end.
    if (others_isGuide) {
        // Asks again every half second until the lesson is over.
        CallLater("ShowRatePanel", 0.5f, [this] { ShowRatePanel(); });
        return;
    }
    int stored = GameCommon::level();
    for (int L : Loader::review_level) {
        if (L != stored || !IsFirstEnterLevel(L)) continue;
        // Marked before the count is looked at, so the level's one chance is used up even when the
        // prompt is held back.
        SaveFirstEnterLevel(L);
        // Counts 0, 1 and 2 still allow the prompt; from 3 on it stays away.
        if (RatePanel::openCount() > 2) return;
        // Open() also pauses the clock and counts the prompt.
        if (RatePanel::single) RatePanel::single->Open();
        return;
    }
}

// ---- buttons ----

void GameControl::SetBoosterNormal(GameObject* btn) {
    if (!btn) return;
    if (auto* c = btn->GetComponent<ButtonColor>()) c->SetNormal();
}

void GameControl::SetAdBtn() {
    if (!adbtn) return;
    // Asked afresh at each level start and whenever the ad's readiness changes. Level 1 hides the
    // button even with an ad loaded.
    bool loaded = AdManager::_instance && AdManager::_instance->rewardedAdIsLoaded();
    adbtn->gameObject()->SetActive(GameCommon::level() != 1 && loaded);
}

void GameControl::WacthAds() {
    AdManager* ads = AdManager::_instance;
    // Checked again at the press, as the button's state dates from the last refresh.
    if (!ads || !ads->rewardedAdIsLoaded()) return;
    PlayClick();
    SetAdBtn();
    ads->UserChoseToWatchAd(AdManager::kRewardLevelEnergy);
    FlurryMsg::Report_RewardAd("icon");
}

void GameControl::Back() {
    if (PanelManager::single) PanelManager::single->OpenPausePanel();
    PlayClick();
}

// ---- boosters ----

bool GameControl::BoosterAllowed(const std::string& booster) const {
    // Holds from the answer or the time-out until ReadQuestion clears the flag, which covers the
    // wait before the fail panel or the next question.
    if (isAnswered) return false;
    if (PanelManager::single && PanelManager::single->activePanel) return false;
    // During a lesson only the booster being taught responds.
    if (others_isGuide && guideBooster != booster) return false;
    return true;
}

// The first use of each booster is free: with 10 energy and a price of 30 it passes while freeKey
// is missing. Once the key exists the same call opens the shop and returns false, so it belongs
// after the other refusals.
bool GameControl::CanPayBooster(const std::string& freeKey, int price) {
    if (!MPlayerPrefs::HasKey(freeKey) || GameCommon::energy() >= price) return true;
    OpenShopEnergy();
    return false;
}

void GameControl::PayBooster(const std::string& freeKey, int price) {
    // Writing the key is what spends the free use, so this must follow CanPayBooster with the same
    // key and run once per use.
    if (!MPlayerPrefs::HasKey(freeKey)) {
        MPlayerPrefs::SetInt(freeKey, 1);
        return;
    }
    // The counter on screen does the charging when there is one; otherwise the store is charged
    // directly, so the price is paid either way.
    if (EnergyPanel::single) EnergyPanel::single->SpendEnergy(price);
    else GameCommon::AddEnergy(-price);
}

void GameControl::OpenShopEnergy() {
    Log::Info("open shop energy");
    // The page is requested before the panel opens, so the shop can come up on the energy page.
    GameEvents::ShopPageRequested.Emit(ShopPage::Energy);
    if (PanelManager::single && PanelManager::single->shopPanel) PanelManager::single->OpenShopPanel();
}

void GameControl::RemoveTwoOption(int price) {
    if (!isStart) {
        Log::Info("not start until");
        return;
    }
    // A spent booster does nothing, and so never sends the player to the shop.
    if (wasRemove || !BoosterAllowed("delete")) return;
    if (!CanPayBooster("FirstDeleteBtn", price)) return;
    wasRemove = true;
    if (deleteBtn)
        if (auto* c = deleteBtn->GetComponent<ButtonColor>()) c->SetGrey();
    std::vector<Option*> wrong;
    Option* right = nullptr;
    for (Option* o : OptionsList) {
        if (!o) continue;
        // Only the first match counts as right, the same one RightButton finds. A second option
        // with the same text joins the wrong ones and may be hidden.
        if (o->option == answer() && !right) right = o;
        else wrong.push_back(o);
    }
    if (right) Log::Info(right->option);
    if (!wrong.empty()) {
        // One wrong option is spared at random. With three wrong ones and keep at 1, those at 0
        // and 2 go, leaving the right answer and one other.
        int keep = Rng().Range(0, int(wrong.size()));
        for (int k = 0; k < int(wrong.size()); ++k)
            if (k != keep) wrong[k]->SetShownNow(false);
    }
    PayBooster("FirstDeleteBtn", price);
    PlayClick();
    FlurryMsg::Report_UseBoostDelete(category, questID);
}

void GameControl::ChangeQuestion(int price) {
    if (!isStart) {
        Log::Info("not start until");
        return;
    }
    if (wasChanged || !BoosterAllowed("reset")) return;
    if (!CanPayBooster("FirstResetBtn", price)) return;
    // Resets the clock to 30 and makes the delete booster usable again, along with the new
    // question.
    ReadQuestion();
    wasChanged = true;
    if (resetbtn)
        if (auto* c = resetbtn->GetComponent<ButtonColor>()) c->SetGrey();
    PlayClick();
    PayBooster("FirstResetBtn", price);
    FlurryMsg::Report_UseBoostChange(category, questID);
}

// The indexes are places on screen, 0 to 3, not places in the question record. Others and empty
// slots are skipped.
void GameControl::ExpertHelp(const std::vector<int>& indexes) {
    FlurryMsg::Report_UseBoostExpert(category, questID);
    for (int i : indexes)
        if (i >= 0 && i < 4 && OptionsList[i]) OptionsList[i]->SetMark(true);
}

// ---- text measurement ----

float GameControl::CalculateLengthOfText(const std::string& message, const Text* text) {
    if (!text) return 0;
    float total = 0;
    // NextCodePoint moves i past the whole character, so the loop has no step of its own and a
    // multi-byte letter is measured once.
    for (size_t i = 0; i < message.size();) {
        char32_t cp = NextCodePoint(message, i);
        if (!FontHasCharacter(text->font, cp))
            Log::Warning("GameControl: font " + text->font + " lacks U+" + std::to_string(uint32_t(cp)));
        total += CharacterAdvance(text->font, text->fontSize, cp);
    }
    return total;
}

int GameControl::CalculateRowOfText(const std::string& message, const Text* text) {
    if (!text) return 1;
    float width = text->transform()->rectSize().x;
    if (width <= 0) return 1;
    // An estimate from total length that takes no account of word wrap. At width 400 a length of
    // 399 gives 1 row, 400 gives 2 and 850 gives 3; the check above keeps a zero width out of the
    // division.
    return int(CalculateLengthOfText(message, text) / width) + 1;
}

}  // namespace qb
