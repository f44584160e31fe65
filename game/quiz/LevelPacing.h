// Where a between-level interstitial may fall: the level pacing test, the give-up gate of the fail
// buttons, and the placements chosen by the configured `interad_delay`.
#pragma once

namespace qb {

class LevelPacing {
public:
    // With L the stored level: L >= after_level and (L >= after_level_every_one or L is a
    // multiple of every_level); an every_level of 0 never matches.
    static bool Passes(int level);
    // The same test on the stored level.
    static bool PassesNow();

    // The fail buttons' gate, without side effects: more than ad_inter_time seconds since the
    // last give-up and level >= after_level.
    static bool GiveUpGatePasses(int secondsSinceGiveUp, int level);
    // The gate on the stored give-up time and level; when it passes the give-up timer is reset to
    // now (whatever interad_delay is). The caller then places the ad by interad_delay:
    // ShowNoDelayAd() for 0, its own DelayShowAd after 0.5 s for 1 and 2.
    static bool GiveUpGate();

    // The configured placement, read at call time.
    static bool IsNoDelay();  // interad_delay == 0
    static bool IsDelay();    // interad_delay == 1 or 2
    static bool IsOnPay();    // interad_delay == 4

    // Show the interstitial (nothing happens when none is loaded) and write the placement's log
    // line: "<Admob interdelay>nodelay ad : 0", "... delay ad : 1、2", "... delay ad : 4".
    // No gate is tested here.
    static void ShowNoDelayAd();
    static void ShowDelayAd();
    static void ShowOnPayAd();
};

}  // namespace qb
