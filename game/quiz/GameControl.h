// The quiz scene's controller: one level of three questions of a category, each with shuffled
// options, a picture and a 30-second clock; right answers move on, a wrong one or a time-out
// reveals the right option and hands over to the fail panel.
#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/SpriteLru.h"
#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Sprite.h"
#include "game/core/ClockPause.h"
#include "game/core/QuestionText.h"
#include "game/quiz/LevelPacing.h"
#include "game/quiz/QuestionCard.h"

namespace qb {

class Text;
class Image;
class CanvasGroup;
class GameObject;
class Option;
class FailTextAnim;
class Random;
class Assets;

class GameControl : public Behaviour {
public:
    static GameControl* single;
    static constexpr double kPictureTimeoutSeconds = 10;

    // Level state.
    std::string category;
    std::string questID;
    std::string picName = "NONE";
    std::string picbaseurl;
    std::string question;
    std::array<std::string, 4> options;  // record order: element 0 is the right answer
    int level = 1;
    int numbers = 3;
    int answer_count = 1;
    QuestionList CategoryDic;  // the level's category, shared with the bank
    int index = 0;
    bool isWin = false;
    bool isAnswered = false;
    bool isStart = false;
    bool others_isGuide = false;
    int restTime = 0;
    int targetTime = 30;
    // Who holds the clock still (panels, dialogs, the tutorial, videos, reward counts, lost focus).
    ClockPause clockPause;
    bool wasRemove = false;
    bool wasChanged = false;
    // While a tutorial program runs, the one booster it asks for ("delete", "reset", "expert"),
    // or empty: the others stay inert until it ends.
    std::string guideBooster;

    // Layout references.
    Text* questionJindu = nullptr;
    GameObject* rankPoint = nullptr;  // the rank meter's object
    Text* QuestionText = nullptr;
    Image* Picture = nullptr;
    SpritePtr placeholder;
    // Bumped for every question's picture; a download that comes back later than its question is dropped.
    uint64_t pictureTicket_ = 0;
    // Question pictures, packed or downloaded (their files on disk), a few at a time.
    SpriteLru pictures_{4};
    // Downloaded pictures, kept in private storage under this folder, the newest few.
    static constexpr const char* kPictureFolder = "PictureCache";
    static constexpr size_t kPicturesOnDisk = 64;
    static std::string SavedPicturePath(const Assets& assets, const std::string& name);
    // Checks a downloaded picture, saves it and gives a sprite over the saved file; null and why
    // when it is not a picture.
    SpritePtr SavePicture(const std::string& name, const std::vector<uint8_t>& body, std::string& error);
    static void PrunePictureFolder(const std::string& folder);
    QuestionCard* card = nullptr;  // picture or text-only face; wired by the scene
    std::array<Option*, 4> OptionsList{};
    GameObject* clockTime = nullptr;
    FailTextAnim* failText = nullptr;
    CanvasGroup* bravo = nullptr;
    GameObject* deleteBtn = nullptr;
    GameObject* resetbtn = nullptr;
    Image* adbtn = nullptr;

    const std::string& answer() const { return options[0]; }
    // The right answer while a question is on screen (for the scenario driver).
    std::optional<std::string> ShownAnswer() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;

    void Rolling();
    void InitTrivia(const std::string& category);
    void ReadQuestion();
    void ShowOption();
    void StartClock();
    // The clock stands still while anything holds it.
    bool timePause() const { return clockPause.IsHeld(); }
    void TimeUp();
    void Check(Option* option);
    void AnswerRight(Option* option);
    void AnswerWrong(Option* option);
    void AfterAnswerRight();
    void AfterAnswerWrong();
    void ShowRankPoint();
    void Success();
    bool isOptionRight(const Option* option) const;
    void Reset();
    void WacthAds();
    void SetAdBtn();
    void Back();
    void SetQuestionImage(const std::string& name);
    void ShowCard(QuestionCard::Face face);
    void ShowGuide();
    void ShowRatePanel();

    // Boosters.
    void RemoveTwoOption(int price);
    void ChangeQuestion(int price);
    // Marks the named answer buttons (screen positions 0..3).
    void ExpertHelp(const std::vector<int>& indexes);
    // Whether a booster may act now: not during the reveal, a panel, or another tutorial step.
    bool BoosterAllowed(const std::string& booster) const;
    // Free while `freeKey` is absent (storing it), else the price in energy. False when short:
    // the shop's energy page is asked for and nothing is spent.
    static bool CanPayBooster(const std::string& freeKey, int price);
    static void PayBooster(const std::string& freeKey, int price);
    // Too little energy for a booster: the shop on its energy offer.
    static void OpenShopEnergy();

    static bool IsFirstEnterLevel(int n);
    static void SaveFirstEnterLevel(int n);
    static float CalculateLengthOfText(const std::string& message, const Text* text);
    static int CalculateRowOfText(const std::string& message, const Text* text);

    // The level pacing test (kept for callers written before LevelPacing; use LevelPacing::Passes).
    static bool LevelPacingPasses(int level) { return LevelPacing::Passes(level); }
    // The picture host address of a picture name: base + "/trivia/" + escaped name + ".jpg".
    static std::string PictureUrl(const std::string& base, const std::string& name);
    // Percent-encodes every byte outside the unreserved set (letters, digits, - . _ ~).
    // Four distinct positions 0..3 drawn one at a time from those remaining, in draw order.
    static std::array<int, 4> ShuffleOrder(Random& random);

private:
    Routine ClockRoutine();
    Routine PraiseRoutine();
    void StopClock();
    Option* RightButton() const;
    void SetBoosterNormal(GameObject* btn);
    Coroutine clock_;
};

}  // namespace qb
