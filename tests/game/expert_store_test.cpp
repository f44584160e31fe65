// The expert store over a real temporary data folder and private storage: seeding, restarts,
// broken and half-written files, card counts, the draw and the level rules.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include "tests/game/game_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/MPlayerPrefs.h"
#include "game/economy/ExpertManager.h"
#include "game/economy/ExpertNames.h"

namespace qb {
namespace {

namespace fs = std::filesystem;

// Builds one expert definition as JSON text. The skills argument is pasted raw between the
// brackets, so "" gives an empty array, and the name is not escaped, so it must hold no quote or
// backslash.
std::string Def(const std::string& name, int level, int quality, const std::string& skills) {
    return "{\n    \"name\": \"" + name + "\",\n    \"level\": " + std::to_string(level) +
           ",\n    \"quality\": " + std::to_string(quality) + ",\n    \"skills\": [" + skills + "]\n}\n";
}
// History starts at 0 of 2 and Sport already stands at 1 of 1, so an expert built from these is
// not at full level until History is raised. The level tests depend on that gap.
const std::string kTwoSkills =
    R"({"category": "History", "level": 0, "maxlevel": 2}, {"category": "Sport", "level": 1, "maxlevel": 1})";

// Gives a test its own temporary data and home folders. The folders, the key-value store, the
// clock and the random source last for the whole test, while Start() rebuilds the engine and the
// assets. That split is what lets a test act out a restart.
class ExpertStoreTest : public ::qb::test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // mkdtemp overwrites the six X characters in place, so this has to be a writable array and
        // not a pointer to a literal.
        char tmpl[] = "/tmp/qb_expert_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = tmpl;
        dataDir = root + "/data";
        homeDir = root + "/home";
        // Three low, two mid, one high; blank lines and a missing trailing newline on purpose.
        WriteList(0, "Low_A\nLow_B\n\nLow_C");
        WriteList(1, "Mid_A\nMid_B\n");
        WriteList(2, "High_A\n");
        for (auto n : {"Low_A", "Low_B", "Low_C"}) WriteDef(n, Def(n, 0, 0, kTwoSkills));
        for (auto n : {"Mid_A", "Mid_B"}) WriteDef(n, Def(n, 0, 1, kTwoSkills));
        // One shipped definition carries a byte-order mark; both forms must read.
        WriteDef("High_A", "\xEF\xBB\xBF" + Def("High_A", 0, 2, kTwoSkills));
    }
    void TearDown() override {
        // The base fixture is torn down before the folders are deleted. The error_code overload
        // keeps a failed delete from throwing out of the teardown.
        GameFixture::TearDown();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // Creates missing parent folders and replaces earlier content. Binary mode keeps byte-order
    // marks and carriage returns exactly as given, and the temporary stream closes at the end of
    // the statement, so the bytes are written out before the next step reads them.
    void WriteFile(const std::string& path, const std::string& bytes) const {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // A file that cannot be opened reads as an empty string, so a comparison with non-empty text
    // also shows that the file exists.
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The list's file name is the quality number, 0 for low to 2 for high, and the text holds one
    // expert name per line.
    void WriteList(int q, const std::string& text) const {
        WriteFile(dataDir + "/Experts/total/" + std::to_string(q) + ".txt", text);
    }
    // The name here sets only the file name. The name inside the JSON comes from the text and may
    // differ, which the unusable-names test uses.
    void WriteDef(const std::string& name, const std::string& text) const {
        WriteFile(dataDir + "/Experts/" + name + ".json", text);
    }
    // Saved experts carry no extension, unlike their .json definitions.
    std::string Saved(const std::string& name) const { return homeDir + "/ExpertCard/" + name; }

    // A fresh process over the same folders and store: new engine, new store object.
    ExpertManager* Start() {
        // The old engine goes first because it was given a raw pointer to the Assets object
        // replaced below. The logs are cleared after that, so Logged() and Count() see only
        // messages from the new start.
        engine.reset();
        ExpertManager::ResetStatics();
        logs.clear();
        assets = std::make_unique<Assets>(dataDir, homeDir);
        services.clock = &clock;
        services.random = &random;
        services.store = &store;
        services.assets = assets.get();
        engine = std::make_unique<Engine>(services);
        auto* go = GameObject::Create("ExpertManager");
        // Tests read the loaded lists straight after this call without running a frame, so seeding
        // and loading must be finished by the time AddComponent returns.
        return go->AddComponent<ExpertManager>();
    }
    // Counts messages that contain the text, not occurrences: a message holding it twice adds one.
    int Count(const std::string& part) const {
        int n = 0;
        for (auto& [l, s] : logs) n += s.find(part) != std::string::npos;
        return n;
    }
    bool Logged(const std::string& part) const { return Count(part) > 0; }
    // Directory order is unspecified, so the names are sorted before they are compared with kAll.
    // The listing takes in whatever lies in the folder, so a leftover temporary file would show up
    // as an extra name.
    std::vector<std::string> FolderListing() const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(homeDir + "/ExpertCard")) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    std::string root, dataDir, homeDir;
    ManualClock clock{0};
    // The fixed seed makes the draws repeatable from run to run.
    Random random{11};
    KeyValueStore store{""};
    std::unique_ptr<Assets> assets;
    // Holds raw pointers to the members above, which therefore have to outlive the engine's use of
    // them.
    EngineServices services;
};

// Kept in sorted order, because FolderListing() returns sorted names and the two are compared
// element by element.
const std::vector<std::string> kAll = {"High_A", "Low_A", "Low_B", "Low_C", "Mid_A", "Mid_B"};

TEST_F(ExpertStoreTest, FirstRunSeedsFilesInTheFixedFormatAndSecondRunLeavesThemAlone) {
    auto* store1 = Start();
    ASSERT_EQ(ExpertManager::single, store1);
    EXPECT_EQ(ExpertManager::savepath, homeDir + "/ExpertCard");
    EXPECT_EQ(FolderListing(), kAll);
    for (auto& n : kAll) EXPECT_TRUE(Logged(n + " SAVED")) << n;
    for (int q = 0; q < 3; ++q) EXPECT_TRUE(Logged("ListInit : " + std::to_string(q)));
    EXPECT_EQ(ExpertManager::ExpertList_quality_name[0], (std::vector<std::string>{"Low_A", "Low_B", "Low_C"}));
    EXPECT_EQ(ExpertManager::ExpertList_quality_name[2], (std::vector<std::string>{"High_A"}));
    ASSERT_EQ(ExpertManager::ExpertList_name_expert.size(), kAll.size());

    // The saved form: byte-order mark, four-space indent, members in the fixed order.
    std::string low = ReadFile(Saved("Low_A"));
    ASSERT_EQ(low.substr(0, 3), "\xEF\xBB\xBF");
    // The 27 characters after the three-byte mark are the brace and newline (2), the indented name
    // member up to its comma (20), the newline (1) and the next indent (4).
    EXPECT_EQ(low.substr(3, 27), "{\n    \"name\": \"Low_A\",\n    ");
    auto at = [&](const char* s, size_t from = 0) { return low.find(s, from); };
    EXPECT_LT(at("\"name\""), at("\"level\""));
    EXPECT_LT(at("\"level\""), at("\"quality\""));
    EXPECT_LT(at("\"quality\""), at("\"skills\""));
    // "level" occurs both in the expert and in its skills. Searching from the first "category"
    // skips the expert's own level and checks the order inside the skill.
    size_t skill = at("\"category\"");
    EXPECT_LT(skill, at("\"level\"", skill));
    EXPECT_LT(at("\"level\"", skill), at("\"maxlevel\"", skill));
    // The definition with a byte-order mark was read like the others.
    EXPECT_EQ(ExpertManager::Find("High_A")->quality, Quality::high);

    // An upgrade is saved; the restart keeps it whatever the definition says.
    auto e = ExpertManager::Find("Mid_A");
    e->level = 3;
    e->skills[0].level = 2;
    ASSERT_TRUE(ExpertManager::Saves(e.get()));
    // The bytes are captured after the upgrade is saved, so the restart is compared with the
    // upgraded Mid_A and not with its seeded form.
    std::map<std::string, std::string> before;
    for (auto& n : kAll) before[n] = ReadFile(Saved(n));

    Start();
    for (auto& n : kAll) {
        EXPECT_TRUE(Logged(n + " has been SAVED ! ! !")) << n;
        EXPECT_EQ(ReadFile(Saved(n)), before[n]) << n;
    }
    // The text " SAVED" also occurs in "has been SAVED", so the second count is taken off the
    // first. A result of zero means that no file was seeded again.
    EXPECT_EQ(Count(" SAVED") - Count("has been SAVED"), 0);
    auto again = ExpertManager::Find("Mid_A");
    ASSERT_TRUE(again);
    // The definition still says level 0, so a 3 here can only have come from the saved file.
    EXPECT_EQ(again->level, 3);
    EXPECT_EQ(again->skills[0].level, 2);
}

TEST_F(ExpertStoreTest, NamesAddedLaterAreSeededAndMissingOnesAreLoggedAndSkipped) {
    Start();
    // Mid_New gets a definition below and Mid_Ghost does not, so a single restart covers both a
    // late addition and a listed name with nothing behind it.
    WriteList(1, "Mid_A\nMid_B\nMid_New\nMid_Ghost\n");
    WriteDef("Mid_New", Def("Mid_New", 1, 1, ""));
    Start();
    EXPECT_TRUE(Logged("Mid_New SAVED"));
    EXPECT_TRUE(fs::exists(Saved("Mid_New")));
    ASSERT_TRUE(ExpertManager::Find("Mid_New"));
    EXPECT_TRUE(Logged("Mid_Ghost is NOT EXIST ! ! !"));
    EXPECT_FALSE(ExpertManager::Find("Mid_Ghost"));
    EXPECT_FALSE(fs::exists(Saved("Mid_Ghost")));
}

TEST_F(ExpertStoreTest, UnusableNamesNeverBecomePaths) {
    // The two names with path parts and the one ending in a carriage return are all dropped. The
    // last is not trimmed to "Cr", since the list checked below holds Low_A alone.
    WriteList(0, "Low_A\n../Escape\nsub/dir\nCr\r\n");
    // This is where "../Escape" would lead from the Experts folder. With a readable definition
    // there, a missing file cannot be the reason the name is refused.
    WriteFile(dataDir + "/Escape.json", Def("Escape", 0, 0, ""));
    // The listed name is harmless but the name inside climbs two folders. Joined to
    // home/ExpertCard it would land on root/Sneaky, which is checked below.
    WriteDef("Sneaky", Def("../../Sneaky", 0, 0, ""));
    WriteList(2, "High_A\nSneaky\n");
    Start();
    EXPECT_EQ(ExpertManager::ExpertList_quality_name[0], (std::vector<std::string>{"Low_A"}));
    EXPECT_FALSE(ExpertManager::Find("../../Sneaky"));
    EXPECT_FALSE(fs::exists(homeDir + "/Escape"));
    EXPECT_FALSE(fs::exists(root + "/Sneaky"));
    EXPECT_FALSE(fs::exists(homeDir + "/Sneaky"));
    // Saves applies the name rule itself, so an expert built in code is refused just like one read
    // from a file.
    Expert bad;
    bad.name = "../x";
    EXPECT_FALSE(ExpertManager::Saves(&bad));
    EXPECT_FALSE(ExpertManager::Saves(nullptr));
}

TEST_F(ExpertStoreTest, BrokenSavedFileIsReseededFromItsDefinition) {
    Start();
    // The cases fail at different stages. "{}" is the subtle one: it parses, with default values,
    // and is rejected because the resulting name is not Mid_B.
    const std::vector<std::pair<std::string, std::string>> broken = {
        {"Low_A", "\xEF\xBB\xBF{\n    \"name\": \"Low_A\",\n    \"lev"},  // cut off mid-write
        {"Low_B", "[1, 2, 3]"},                                           // JSON, but not an object
        {"Mid_A", ""},                                                    // empty
        {"Mid_B", "{}"},                                                  // not this expert's file
    };
    for (auto& [name, text] : broken) WriteFile(Saved(name), text);
    Start();
    for (auto& [name, text] : broken) {
        EXPECT_TRUE(Logged("Saved expert " + name + " is broken")) << name;
        EXPECT_TRUE(Logged(name + " SAVED")) << name;
        auto e = ExpertManager::Find(name);
        ASSERT_TRUE(e) << name;
        EXPECT_EQ(e->skills.size(), 2u);
        // Reading the file back shows that the disk copy was replaced too, not just the expert in
        // memory.
        Expert parsed;
        EXPECT_TRUE(Expert::FromJson(ReadFile(Saved(name)), parsed)) << name;
    }
    EXPECT_EQ(ExpertManager::ExpertList_name_expert.size(), kAll.size());
}

// Writes are refused past a small file size, so the save fails half way through the new file.
class FileSizeLimit {
public:
    // The signal is ignored before the limit drops, because SIGXFSZ ends the process by default.
    // Once ignored, an oversized write returns an error that the code being tested can handle.
    // Only the soft limit is lowered, which lets the destructor raise it again.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit lim = old_;
        lim.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    // Undoes the steps in reverse: the limit is lifted before the old handler returns, so the
    // default action is never active while the small limit applies. The limit covers the whole
    // process, so keep this object's scope narrow.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    sighandler_t oldHandler_{};
};

TEST_F(ExpertStoreTest, AFailedSaveLeavesTheOldFileWholeAndNoTemporaryFile) {
    Start();
    auto e = ExpertManager::Find("Low_A");
    const std::string good = ReadFile(Saved("Low_A"));
    e->level = 2;
    e->skills[0].category = std::string(400, 'x');  // well past the limit below
    {
        // The inner block ends the limit before the checks and the later saves, which need to
        // write normally.
        FileSizeLimit limit(64);
        EXPECT_FALSE(ExpertManager::Saves(e.get()));
    }
    EXPECT_EQ(ReadFile(Saved("Low_A")), good);
    // A matching listing means the failed save left no extra file behind.
    EXPECT_EQ(FolderListing(), kAll);
    EXPECT_TRUE(Logged("Expert Low_A not saved"));

    // The target cannot be replaced at all (a folder sits in its place).
    fs::remove(Saved("Low_B"));
    // The folder takes the same name as the file, so the listing still equals kAll unless a
    // temporary file is left over.
    fs::create_directory(Saved("Low_B"));
    EXPECT_FALSE(ExpertManager::Saves(ExpertManager::Find("Low_B").get()));
    EXPECT_EQ(FolderListing(), kAll);

    // And a save that can go through does.
    e->skills[0].category = "History";
    ASSERT_TRUE(ExpertManager::Saves(e.get()));
    Expert back;
    ASSERT_TRUE(Expert::FromJson(ReadFile(Saved("Low_A")), back));
    // Level 2 was set before the failed save, so that failure did not roll back the expert in
    // memory.
    EXPECT_EQ(back.level, 2);
}

TEST_F(ExpertStoreTest, CardCountsInHandAndEverReceived) {
    Start();
    // Reading a count has a side effect: the key is absent here and exists, holding 0, after the
    // first Get call.
    EXPECT_FALSE(store.HasKey("Low_A_Card_Numbers"));
    EXPECT_EQ(ExpertManager::GetCardNumber("Low_A"), 0);
    EXPECT_TRUE(store.HasKey("Low_A_Card_Numbers"));
    EXPECT_EQ(ExpertManager::GetTotalCardNumber("Low_A"), 0);
    EXPECT_TRUE(store.HasKey("Low_A_Card_TotalNumbers"));

    ExpertManager::AddCardNumber("Low_A", 2);
    EXPECT_EQ(store.GetInt("Low_A_Card_Numbers"), 2);
    EXPECT_EQ(store.GetInt("Low_A_Card_TotalNumbers"), 2);
    // A negative amount lowers only the cards in hand, from 2 to 1. The total ever received stays
    // at 2.
    ExpertManager::AddCardNumber("Low_A", -1);
    EXPECT_EQ(ExpertManager::GetCardNumber("Low_A"), 1);
    EXPECT_EQ(ExpertManager::GetTotalCardNumber("Low_A"), 2);
    // Setting the hand count directly leaves the total at 2 as well, and the AddTotalCardNum call
    // below then brings it to 2 + 3 = 5.
    ExpertManager::SetCardNumber("Low_A", 7);
    EXPECT_EQ(ExpertManager::GetCardNumber("Low_A"), 7);
    EXPECT_EQ(ExpertManager::GetTotalCardNumber("Low_A"), 2);
    ExpertManager::AddTotalCardNum("Low_A", 3);
    EXPECT_EQ(ExpertManager::GetTotalCardNumber("Low_A"), 5);
    // Counts are per expert.
    EXPECT_EQ(ExpertManager::GetCardNumber("Low_B"), 0);
}

TEST_F(ExpertStoreTest, DrawFollowsQualityWeightsAndCoversEveryName) {
    Start();
    std::map<int, int> byQuality;
    std::map<std::string, int> byName;
    const int kDraws = 20000;
    // Twenty seeds of 1,000 draws each make up the 20,000, so the result does not hang on a single
    // random sequence.
    for (int seed = 1; seed <= 20; ++seed) {
        random.Seed(uint64_t(seed));
        for (int i = 0; i < kDraws / 20; ++i) {
            auto e = ExpertManager::GetExpertReward();
            ASSERT_TRUE(e);
            ++byQuality[e->quality];
            ++byName[e->name];
        }
    }
    // The expected counts are about 12,000, 7,000 and 1,000. Over 20,000 draws the standard
    // deviation is about 0.35 points for the first two shares and 0.15 for the last, so the
    // tolerances sit at four deviations or more.
    EXPECT_NEAR(byQuality[0] * 100.0 / kDraws, 60, 1.5);
    EXPECT_NEAR(byQuality[1] * 100.0 / kDraws, 35, 1.5);
    EXPECT_NEAR(byQuality[2] * 100.0 / kDraws, 5, 0.7);
    // Uniform within a quality: each low name near a third of the lows.
    for (auto n : {"Low_A", "Low_B", "Low_C"}) EXPECT_NEAR(byName[n] * 3.0 / byQuality[0], 1.0, 0.08) << n;
    // The draw adds no card.
    EXPECT_EQ(ExpertManager::GetCardNumber("Low_A"), 0);
    // The same expert object every screen shares.
    random.Seed(3);
    auto a = ExpertManager::GetExpertReward();
    // Compares the pointers, not the contents: the draw must hand out the loaded object and not a
    // copy.
    EXPECT_EQ(a, ExpertManager::Find(a->name));
}

TEST_F(ExpertStoreTest, DrawThatCannotCompleteReturnsNoneAndTellsTheOnScreenLog) {
    WriteList(2, "High_Ghost\n");  // listed, but no definition: never loaded
    WriteList(1, "");              // no mid experts at all
    Start();
    int nulls = 0, highs = 0, mids = 0;
    // At weights near 60, 35 and 5, about 700 of the 2,000 draws should fail on the empty mid list
    // and about 100 on the unloaded high name, so both reasons are practically certain to occur.
    for (int i = 0; i < 2000; ++i) {
        auto e = ExpertManager::GetExpertReward();
        if (!e) ++nulls;
        else EXPECT_EQ(e->quality, Quality::low);
    }
    std::vector<std::string> screen;  // what the on-screen log picks up
    for (auto& [l, s] : logs)
        if (s.rfind("<DebugMessage> ", 0) == 0) screen.push_back(s);
    for (auto& s : screen) {
        highs += s.find("High_Ghost") != std::string::npos;
        mids += s.find("quality 1") != std::string::npos;
    }
    // A failed draw writes exactly one on-screen message. The sum below then shows that the two
    // expected reasons account for every failure.
    EXPECT_EQ(size_t(nulls), screen.size());
    EXPECT_GT(highs, 0);
    EXPECT_GT(mids, 0);
    EXPECT_EQ(highs + mids, nulls);
}

TEST(ExpertRules, CardsAndCoinsForTheNextLevel) {
    struct Row {
        int level, cards, coins;
    };
    // The card cost follows the level but stays between 1 and 3. Coins are 0 for level 0 and
    // otherwise 20 times the level plus 10, so level 10 costs 210.
    for (auto r : std::vector<Row>{{0, 1, 0}, {1, 1, 30}, {2, 2, 50}, {3, 3, 70}, {4, 3, 90}, {10, 3, 210}}) {
        EXPECT_EQ(ExpertManager::CardsForNextLevel(r.level), r.cards) << r.level;
        EXPECT_EQ(ExpertManager::CoinsForNextLevel(r.level), r.coins) << r.level;
    }
    EXPECT_EQ(ExpertManager::CoinsPerSpareCard(Quality::low), 5);
    EXPECT_EQ(ExpertManager::CoinsPerSpareCard(Quality::mid), 30);
    EXPECT_EQ(ExpertManager::CoinsPerSpareCard(Quality::high), 50);
    // An unknown quality pays the same as a low one.
    EXPECT_EQ(ExpertManager::CoinsPerSpareCard(9), 5);
}

TEST_F(ExpertStoreTest, FullLevelAndUpEnough) {
    auto* m = Start();
    auto e = ExpertManager::Find("Mid_B");
    // Level 3 needs three cards, so the two set below fall one short. The other experts hold no
    // cards, which leaves the result of isHasUpgrade to Mid_B alone.
    e->level = 3;
    ExpertManager::SetCardNumber("Mid_B", 2);
    // Full level is judged by the skills, not by the expert's own level: History is still at 0 of
    // 2.
    EXPECT_FALSE(m->isFullLevel(e.get()));
    EXPECT_FALSE(m->isUpEnough(e.get()));
    EXPECT_FALSE(m->isHasUpgrade());
    ExpertManager::SetCardNumber("Mid_B", 3);
    EXPECT_TRUE(m->isUpEnough(e.get()));
    EXPECT_TRUE(m->isHasUpgrade());
    for (auto& s : e->skills) s.level = s.maxlevel;
    EXPECT_TRUE(m->isFullLevel(e.get()));
    // The three cards are still in hand, but an expert at full level cannot be upgraded, however
    // many cards it has.
    EXPECT_FALSE(m->isUpEnough(e.get()));
    EXPECT_FALSE(m->isHasUpgrade());

    // Locked and level 1 need one card, level 2 needs two.
    auto l = ExpertManager::Find("Low_C");
    ExpertManager::SetCardNumber("Low_C", 1);
    for (auto [level, up] : std::vector<std::pair<int, bool>>{{0, true}, {1, true}, {2, false}}) {
        l->level = level;
        EXPECT_EQ(m->isUpEnough(l.get()), up) << level;
    }
    Expert bare;
    // With no skills there is none below its maximum, so the expert counts as full.
    EXPECT_TRUE(m->isFullLevel(&bare));
}

TEST_F(ExpertStoreTest, UpgradeExpertReplacesOnlyKnownEntries) {
    Start();
    // A separate copy with the same name makes the pointer comparison below meaningful: the entry
    // itself must be swapped, not just updated in place.
    auto replacement = std::make_shared<Expert>(*ExpertManager::Find("Low_B"));
    replacement->level = 4;
    ExpertManager::UpgradeExpert(replacement);
    EXPECT_EQ(ExpertManager::Find("Low_B"), replacement);

    auto stranger = std::make_shared<Expert>();
    stranger->name = "Nobody";
    size_t before = ExpertManager::ExpertList_name_expert.size();
    ExpertManager::UpgradeExpert(stranger);
    EXPECT_TRUE(Logged("List does not contain Nobody"));
    // An unknown name is logged and not added, so the number of entries stays the same.
    EXPECT_EQ(ExpertManager::ExpertList_name_expert.size(), before);
}

TEST_F(ExpertStoreTest, ALaterStoreObjectRemovesItselfAndTheFirstSurvivesSceneLoads) {
    auto* first = Start();
    // The new scene builds a second store object, as happens when a scene that contains one is
    // loaded again.
    engine->RegisterScene("Next", [](Scene&) { GameObject::Create("ExpertManager")->AddComponent<ExpertManager>(); });
    engine->LoadScene("Next");
    // The scene change takes effect during a frame, not inside LoadScene. The loop allows up to
    // ten frames, so a load that never completes fails the assertion below and does not hang.
    for (int i = 0; i < 10 && engine->GetActiveScene()->name() != "Next"; ++i) engine->Frame(1.0 / 60);
    ASSERT_EQ(engine->GetActiveScene()->name(), "Next");
    engine->Frame(1.0 / 60);
    EXPECT_EQ(ExpertManager::single, first);
    EXPECT_FALSE(first->IsDestroyed());
    // The first object survives but is not a root of the new scene, so finding nothing here means
    // the second one is gone.
    EXPECT_EQ(engine->GetActiveScene()->FindRoot("ExpertManager"), nullptr);
}

// The shipped data, as the build packs it, seeds and loads every listed expert with its portrait.
TEST_F(ExpertStoreTest, ShippedExpertsAllSeedAndLoad) {
    // This must precede Start(), which passes the path to Assets. The home folder stays temporary,
    // so the packed data is only the source for seeding.
    dataDir = QB_TEST_DATA_DIR;
    if (!fs::exists(dataDir + "/Experts/total/0.txt")) GTEST_SKIP() << "no packed data in " << dataDir;
    Start();
    std::set<std::string> names;
    size_t listed = 0;
    for (int q = 0; q < 3; ++q) {
        EXPECT_FALSE(ExpertManager::ExpertList_quality_name[q].empty()) << q;
        for (auto& n : ExpertManager::ExpertList_quality_name[q]) {
            ++listed;
            EXPECT_TRUE(names.insert(n).second) << n << " is listed twice";
            auto e = ExpertManager::Find(n);
            ASSERT_TRUE(e) << n;
            EXPECT_FALSE(e->skills.empty()) << n;
            EXPECT_TRUE(ExpertManager::GetExpertIcon(n)) << n;
        }
    }
    // The map is keyed by name, so a duplicate or a failed load would leave it smaller than the
    // number of listed names.
    EXPECT_EQ(ExpertManager::ExpertList_name_expert.size(), listed);
    EXPECT_FALSE(Logged("NOT EXIST"));
}

// The cards' names come from the data folder's table in the interface language; a row or cell
// the table lacks shows the key as before, logged once, and a broken table changes nothing else.
TEST_F(ExpertStoreTest, CardNamesFollowTheInterfaceLanguageAndFallBackToTheKey) {
    // The table has a comment before its header, a carriage return right after the "ru" heading
    // and an empty last cell for Low_B. The Russian lookup below works only if that carriage
    // return is not taken as part of the language.
    WriteFile(dataDir + "/Experts/names.tsv",
              "# comment\nkey\ten\tde\tru\r\nLow_A\tCaptain A\tKapitän A\tКапитан А\nLow_B\tB\tB\t\n");
    Start();
    MPlayerPrefs::SetLanguage("de");
    EXPECT_EQ(ExpertNames::Get("Low_A"), "Kapitän A");
    EXPECT_EQ(ExpertNames::Get("Low_A", "ru"), "Капитан А");
    // Two rounds ask for the same missing names, so the counts of 1 below prove that repeats are
    // not logged again.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(ExpertNames::Get("Low_B", "ru"), "Low B");  // empty cell
        EXPECT_EQ(ExpertNames::Get("Mid_A", "de"), "Mid A");  // no row
    }
    EXPECT_EQ(Count("ExpertNames: no name for expert Low_B in language ru"), 1);
    EXPECT_EQ(Count("ExpertNames: no name for expert Mid_A in language de"), 1);

    // The first table has no header row starting with "key". In the second, the row has two cells
    // under a three-column header.
    for (const char* broken : {"Low_A\tA\n", "key\ten\tde\nLow_A\tA\n"}) {
        WriteFile(dataDir + "/Experts/names.tsv", broken);
        // The names already read are kept between calls, so a changed file is noticed only after a
        // reset.
        ExpertNames::Reset();
        logs.clear();
        EXPECT_EQ(ExpertNames::Get("Low_A", "en"), "Low A") << broken;
        EXPECT_TRUE(Logged("ExpertNames: no expert name table (Experts/names.tsv) line")) << broken;
    }
    fs::remove(dataDir + "/Experts/names.tsv");
    ExpertNames::Reset();
    EXPECT_EQ(ExpertNames::Get("Low_C", "en"), "Low C");
    EXPECT_TRUE(Logged("ExpertNames: no expert name table (Experts/names.tsv) missing in the data folder"));
}

TEST(ExpertFile, OversizedOrDeeplyNestedFilesAreRefusedUnparsed) {
    // The first text nests 20,000 arrays. In the second the filler alone equals the size limit, so
    // the JSON around it pushes the text past that limit.
    const std::string cases[] = {
        "{\"skills\": " + std::string(20000, '[') + std::string(20000, ']') + "}",
        "{\"name\": \"" + std::string(Expert::kMaxFileBytes, 'x') + "\"}",
    };
    for (const auto& text : cases) {
        Expert e;
        std::string error;
        EXPECT_FALSE(Expert::FromJson(text, e, &error)) << text.substr(0, 20);
        EXPECT_FALSE(error.empty());
    }
}

TEST(ExpertFile, ReadingKeepsDefaultsForMissingOrWrongMembers) {
    struct Case {
        const char* text;
        bool ok;
        const char* name;
        int level, quality;
        size_t skills, warnings;
    };
    // Missing and unknown members give no warning, while a member of the wrong type gives one and
    // keeps its default. In the fourth row the level does not fit an int and the bare 1 in skills
    // is dropped, giving two warnings and one remaining skill.
    const std::vector<Case> cases = {
        {R"({})", true, "EXPERT_NAME", 0, 0, 0, 0},
        {R"({"name": "A", "extra": [1], "level": 2})", true, "A", 2, 0, 0, 0},
        {R"({"name": 5, "level": "x", "quality": 1.5, "skills": {}})", true, "EXPERT_NAME", 0, 0, 0, 4},
        {R"({"level": 99999999999, "skills": [1, {"level": 2}]})", true, "EXPERT_NAME", 0, 0, 1, 2},
        {"\xEF\xBB\xBF{\"name\": \"B\"}", true, "B", 0, 0, 0, 0},
        {"\"just text\"", false, "", 0, 0, 0, 0},
        {"{\"name\": ", false, "", 0, 0, 0, 0},
    };
    for (auto& c : cases) {
        Expert e;
        std::string error;
        std::vector<std::string> warnings;
        ASSERT_EQ(Expert::FromJson(c.text, e, &error, &warnings), c.ok) << c.text;
        // Refused text must explain itself through the error string. The remaining expectations in
        // such a row are placeholders and are not compared.
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(e.name, c.name) << c.text;
        EXPECT_EQ(e.level, c.level) << c.text;
        EXPECT_EQ(e.quality, c.quality) << c.text;
        EXPECT_EQ(e.skills.size(), c.skills) << c.text;
        EXPECT_EQ(warnings.size(), c.warnings) << c.text;
    }
    Expert withSkill;
    ASSERT_TRUE(Expert::FromJson(R"({"skills": [{"level": 2}]})", withSkill));
    EXPECT_EQ(withSkill.skills[0].category, "CATEGORY_NAME");
    EXPECT_EQ(withSkill.skills[0].maxlevel, 0);
    // GetSkill returns a pointer into the expert's own skills, so a caller can change the skill
    // through it, but it goes stale if the vector reallocates.
    EXPECT_EQ(withSkill.GetSkill("CATEGORY_NAME"), &withSkill.skills[0]);
    EXPECT_EQ(withSkill.GetSkill("History"), nullptr);
}

}  // namespace
}  // namespace qb
