// The expert store: the shipped definitions seed one saved file per expert in private storage,
// the saved files are the experts' state from then on, card counts live in the key-value store,
// and the random card draw and the upgrade rules are answered here. One per process.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"
#include "game/economy/Expert.h"

namespace qb {

class ExpertManager : public Behaviour {
public:
    static ExpertManager* single;

    // Quality (0, 1, 2) -> names in list order.
    static std::map<int, std::vector<std::string>> ExpertList_quality_name;
    // Name -> the one live object every screen shares.
    static std::map<std::string, std::shared_ptr<Expert>> ExpertList_name_expert;
    // Private storage + "/ExpertCard".
    static std::string savepath;

    void Awake() override;
    void OnDestroy() override;

    // Seeds a saved file for every listed expert that has none (or whose file is unreadable).
    static void InitExpertData();
    static void ReadExpertList();
    static void ReadAllExpertData();

    // Writes the expert's file (atomically: a half-written file never replaces a good one).
    // Null is ignored. False when the file could not be written; the reason is logged.
    static bool Saves(const Expert* expert);
    static bool Saves(const Expert* expert, const std::string& path);
    // Replaces the table entry under expert->name; an unknown name is logged and changes nothing.
    static void UpgradeExpert(std::shared_ptr<Expert> expert);

    // Cards in hand and cards ever received ("{0}_Card_Numbers", "{0}_Card_TotalNumbers").
    static int GetCardNumber(const std::string& name);
    static void SetCardNumber(const std::string& name, int count);
    // Positive deltas also count towards the total; spending passes a negative delta.
    static void AddCardNumber(const std::string& name, int delta);
    static int GetTotalCardNumber(const std::string& name);
    static void AddTotalCardNum(const std::string& name, int delta);

    static SpritePtr GetExpertIcon(const std::string& name);
    // One expert drawn by quality weight (60 / 35 / 5), then uniformly within the quality. Adds no
    // card. Null, with a message to the on-screen log, when the draw cannot be completed.
    static std::shared_ptr<Expert> GetExpertReward();
    // The live expert of that name, or null.
    static std::shared_ptr<Expert> Find(const std::string& name);

    bool isFullLevel(const Expert* expert) const;
    bool isUpEnough(const Expert* expert) const;
    bool isHasUpgrade() const;

    // The level rules. Cards and coins for the step from `level` to the next.
    static int CardsForNextLevel(int level);
    static int CoinsForNextLevel(int level);
    // Coins paid per spare card of a full-level expert.
    static int CoinsPerSpareCard(int quality);

    // A name usable as a file name inside savepath: not empty, not "." or "..", no slash,
    // backslash or control character.
    static bool IsValidName(const std::string& name);

    // Forget the store (a fresh process; tests start several in one).
    static void ResetStatics();

private:
    // Saves without the syncs: for the first seeding of a shipped definition.
    static bool Seed(const Expert* expert, const std::string& path);
    static bool Write(const Expert* expert, const std::string& path, bool durable);
    static std::shared_ptr<Expert> LoadShipped(const std::string& name);
    static std::shared_ptr<Expert> LoadSaved(const std::string& file, const std::string& expectedName,
                                             std::string& error);
};

}  // namespace qb
