// The progress facade: level, currencies, per-category state and language live in the store;
// the live instance carries the Back-key and pause flags and the two wall-clock timers.
#pragma once
#include <string>

#include "engine/core/Component.h"

namespace qb {

class GameCommon : public Behaviour {
public:
    static GameCommon* single;

    bool escape = false;  // while set the panel manager ignores the Back key
    bool pause = false;

    void Awake() override;
    void OnDestroy() override;

    // Level and currencies. Getters create their key with the default on first read; nothing
    // clamps, spenders check the balance themselves.
    static int level();
    static void SetLevel(int value);
    static int totalCoin();
    static void SetCoin(int value);
    static void AddCoin(int d);
    static int energy();
    static void SetEnergy(int value);
    static void AddEnergy(int d);
    static int fame();
    static void SetFame(int f);
    static void AddFame(int d);

    // Per category ("{0}_Index", "{0}_Point", "{0}_Rank").
    static int GetQuestionIndex(const std::string& category);
    static void SetQuestionIndex(const std::string& category, int value);
    static int GetCategoryPoint(const std::string& category);
    static void SetCategoryPoint(const std::string& category, int p);  // also rewrites the rank
    static int GetCategoryRank(const std::string& category);
    static void SetCategoryRank(const std::string& category, int value);

    // The interface language code; "en" is written when missing.
    static std::string language();

    // Free continue: recharged 15 minutes after its last use.
    int CountRelifeTime();
    int relife();
    void ResetRelifeTime();
    // Fail-screen interstitial pacing.
    int CountGiveUpTime();
    void ResetGiveUpTime();

    void SetPause(bool value) { pause = value; }

    static constexpr int kRelifeSeconds = 900;
};

}  // namespace qb
