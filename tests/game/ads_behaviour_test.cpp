// The simulated ad services' behaviour file: the shipped settings read cleanly, a fill sequence
// repeats its last answer, and members left out keep their defaults.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "sdk/ads/AdSimBehaviour.h"

namespace qb {
namespace {

// Checks how the ad simulation's settings are read, once from the shipped JSON file and once from
// a short inline text. Reading gives a pair, the first and the second network, or nothing and an
// error text, so each test asserts the result before using it.
TEST(AdBehaviour, TheShippedSettingsDescribeServicesThatFillAndPay) {
    std::ifstream in(std::string(QB_TEST_SOURCE_DIR) + "/content/settings.json");
    std::stringstream ss;
    ss << in.rdbuf();
    auto settings = nlohmann::json::parse(ss.str());
    std::string error;
    auto b = AdSimBehaviour::FromJson(settings.at("ads"), error);
    ASSERT_TRUE(b) << error;
    for (const auto* f : {&b->first.interstitial, &b->first.rewarded, &b->first.banner, &b->first.appOpen,
                          &b->second.interstitial, &b->second.rewarded, &b->second.banner}) {
        EXPECT_TRUE(f->FillsAt(0));
        EXPECT_GT(f->revenue, 0);
        EXPECT_EQ(f->show, AdShowOutcome::Completed);
    }
    EXPECT_GT(b->first.rewarded.duration, 0);
    EXPECT_EQ(b->consent.status, SimConsentStatus::NotRequired);
}

// The text names one member of one format of the second network, so the other values checked are
// defaults, such as the duration of 5.
TEST(AdBehaviour, AFillSequenceRepeatsItsLastAnswerAndLeftOutMembersKeepTheirDefaults) {
    std::string error;
    auto b = AdSimBehaviour::FromText(R"({"second": {"rewarded": {"fill": ["fail", "fail", "ok"]}}})", error);
    ASSERT_TRUE(b) << error;
    const auto& f = b->second.rewarded;
    EXPECT_FALSE(f.FillsAt(0));
    EXPECT_FALSE(f.FillsAt(1));
    EXPECT_TRUE(f.FillsAt(2));
    // Index 50 is far past the three entries and gets the third one's answer.
    EXPECT_TRUE(f.FillsAt(50));
    EXPECT_EQ(f.duration, 5);
    EXPECT_TRUE(b->first.interstitial.FillsAt(0));
    EXPECT_EQ(b->second.networkName, "TestExchange");
}

}  // namespace
}  // namespace qb
