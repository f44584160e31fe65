// The expert store.
#include "game/economy/ExpertManager.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/ads/FlurryMsg.h"
#include "game/core/MPlayerPrefs.h"
#include "game/ui/LogView.h"

namespace qb {

// Set by the first instance's Awake and cleared when that instance is destroyed. The tables below
// are static as well, so they outlive the instance and are emptied only by ResetStatics or rebuilt
// by the read functions.
ExpertManager* ExpertManager::single = nullptr;
std::map<int, std::vector<std::string>> ExpertManager::ExpertList_quality_name;
std::map<std::string, std::shared_ptr<Expert>> ExpertManager::ExpertList_name_expert;
std::string ExpertManager::savepath;

namespace {

namespace fs = std::filesystem;

// Write puts these three bytes in front of the JSON of every expert file it saves, so whatever
// reads those files meets them first.
constexpr const char* kBom = "\xEF\xBB\xBF";

// Null when no engine is running or when it has no asset service. Each caller in this file checks
// for that before using the result.
Assets* GetAssets() {
    auto* engine = Engine::Current();
    return engine ? engine->services().assets : nullptr;
}

// The folder is checked again after creation, so true means a directory really stands at the path.
// Write calls this before each save, which recreates a folder that was removed while the game ran.
bool EnsureFolder(const std::string& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return true;
    fs::create_directories(path, ec);
    if (ec || !fs::is_directory(path, ec)) {
        // Once per folder: a read-only home would repeat it for every expert.
        static std::string reported;
        if (reported != path)
            Log::Error("Cannot create the expert folder " + path + ": " + (ec ? ec.message() : "not a folder"));
        reported = path;
        return false;
    }
    return true;
}

// write may take fewer bytes than offered, so the loop goes on from where it stopped: of 300 bytes
// with 100 accepted, the next call starts at offset 100 with 200 left. A call interrupted by a
// signal is repeated, not treated as a failure.
bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

// Temporary file in the same folder, synced, then renamed over the target: a crash or a full
// disk leaves either the old file or the new one, never half of one. Without `durable` the syncs
// are left out (a power cut may then lose the file, never tear it in a way a crash could).
bool WriteFileAtomically(const std::string& folder, const std::string& fileName, const std::string& bytes,
                         std::string& error, bool durable) {
    // mkstemp overwrites the six X's in place, hence the writable, null-terminated copy. The file
    // sits beside its target because rename cannot move a file across file systems.
    std::string tmpl = folder + "/." + fileName + ".tmp-XXXXXX";
    std::vector<char> tmp(tmpl.begin(), tmpl.end());
    tmp.push_back('\0');
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        error = std::string("cannot create a temporary file: ") + std::strerror(errno);
        return false;
    }
    // The message is built first because close and unlink can change errno. Every failure after
    // mkstemp leaves through here, so no temporary file stays behind.
    auto fail = [&](const char* what) {
        error = std::string(what) + ": " + std::strerror(errno);
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.data());
        return false;
    };
    if (!WriteAll(fd, bytes)) return fail("write failed");
    // The contents must reach the disk before the rename; otherwise a power cut could leave the
    // final name pointing at data that was never written.
    if (durable && ::fsync(fd) != 0) return fail("sync failed");
    int rc = ::close(fd);
    // Cleared before the result is checked, so fail does not close the same descriptor number a
    // second time.
    fd = -1;
    if (rc != 0) return fail("close failed");
    std::string target = folder + "/" + fileName;
    if (::rename(tmp.data(), target.c_str()) != 0) return fail("rename failed");
    if (!durable) return true;
    // The rename itself becomes durable with the folder's entry.
    int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    // The new file is already in place here, so a folder that cannot be opened does not turn the
    // result into false.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

// Callers add in 64 bits and clamp afterwards: 2147483647 + 5 gives 2147483652, which comes back
// as 2147483647 instead of overflowing.
int ClampToInt(int64_t v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return int(v);
}

// Chef_Olive keeps its cards under "Chef_Olive_Card_Numbers". Changing either suffix would leave
// the counts players already have under keys nobody reads.
std::string CardKey(const std::string& name) { return name + "_Card_Numbers"; }
std::string TotalKey(const std::string& name) { return name + "_Card_TotalNumbers"; }

}  // namespace

// The first instance becomes the store and survives scene changes; a later one destroys its own
// object and leaves the shared tables alone. Without an asset service, single is still set but the
// tables stay empty and no queries are registered.
void ExpertManager::Awake() {
    if (single && single != this) {
        Destroy(gameObject());
        return;
    }
    single = this;
    DontDestroyOnLoad(gameObject());

    auto* assets = GetAssets();
    if (!assets) {
        // No data and no private folder: an empty store rather than files in some stray place.
        Log::Error("Expert store: no asset service, experts are not available");
        return;
    }
    savepath = assets->persistentDataPath() + "/ExpertCard";
    EnsureFolder(savepath);

    // The order matters: the first call makes sure the files exist and empties the name table, the
    // second fills that table from the files. Swapped, the table would end up empty.
    InitExpertData();
    ReadAllExpertData();

    // The queries look the expert up at call time, so they see an object that UpgradeExpert put in
    // later. The second one checks Find first because GetTotalCardNumber would otherwise store a
    // zero for a name that is no expert.
    FlurryMsg::SetExpertQueries({
        [](const std::string& name) -> std::optional<int> {
            auto e = Find(name);
            if (!e) return std::nullopt;
            return e->level;
        },
        [](const std::string& name) -> std::optional<int> {
            if (!Find(name)) return std::nullopt;
            return GetTotalCardNumber(name);
        },
    });
}

void ExpertManager::OnDestroy() {
    // A duplicate destroyed by Awake also comes through here and must not clear the pointer to the
    // surviving store.
    if (single == this) single = nullptr;
}

// The queries go together with the tables; left registered, they would answer from an empty store.
void ExpertManager::ResetStatics() {
    single = nullptr;
    ExpertList_quality_name.clear();
    ExpertList_name_expert.clear();
    savepath.clear();
    FlurryMsg::ClearExpertQueries();
}

bool ExpertManager::IsValidName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The bytes are read as unsigned so that non-ASCII UTF-8 letters, 0x80 and above, pass. As
    // signed values they would be negative and be taken for control characters.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return false;
    return true;
}

// Rebuilds the three lists from scratch, so the second call during start-up adds no duplicates. A
// quality whose list is missing still gets an entry, an empty one.
void ExpertManager::ReadExpertList() {
    ExpertList_quality_name.clear();
    auto* assets = GetAssets();
    for (int q = 0; q < 3; ++q) {
        auto& list = ExpertList_quality_name[q];
        std::optional<std::string> text =
            assets ? assets->LoadText("Experts/total/" + std::to_string(q)) : std::nullopt;
        if (!text) Log::Warning("Expert list " + std::to_string(q) + " is missing");
        std::string_view rest = text ? std::string_view(*text) : std::string_view();
        while (!rest.empty()) {
            size_t nl = rest.find('\n');
            // Without a further newline, substr takes the whole remainder, so the last line needs
            // no line end. "A\n\nB" gives "A", an empty piece that is skipped, and "B". A carriage
            // return left on a piece counts as a control character and makes the name unusable.
            std::string piece(rest.substr(0, nl));
            rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
            if (piece.empty()) continue;
            if (!IsValidName(piece)) {
                Log::Error("Expert list " + std::to_string(q) + ": unusable name \"" + piece + "\" skipped");
                continue;
            }
            list.push_back(std::move(piece));
        }
        Log::Info("ListInit : " + std::to_string(q));
    }
}

// Returns null, with the reason logged, when the definition is missing, does not parse or carries
// an unusable name. The name inside the definition is checked because it becomes the file name of
// the save.
std::shared_ptr<Expert> ExpertManager::LoadShipped(const std::string& name) {
    auto* assets = GetAssets();
    auto text = assets ? assets->LoadText("Experts/" + name) : std::nullopt;
    if (!text) {
        Log::Info(name + " is NOT EXIST ! ! !");
        return nullptr;
    }
    auto e = std::make_shared<Expert>();
    std::string error;
    std::vector<std::string> warnings;
    if (!Expert::FromJson(*text, *e, &error, &warnings)) {
        Log::Error("Expert definition " + name + " cannot be read: " + error);
        return nullptr;
    }
    for (auto& w : warnings) Log::Warning("Expert definition " + name + ": " + w);
    if (!IsValidName(e->name)) {
        Log::Error("Expert definition " + name + " has an unusable name \"" + e->name + "\"");
        return nullptr;
    }
    return e;
}

// Does not log a failure itself: it returns null and puts the reason in error, which both callers
// include in their own message. Warnings from a file that does parse are logged here.
std::shared_ptr<Expert> ExpertManager::LoadSaved(const std::string& file, const std::string& expectedName,
                                                 std::string& error) {
    auto bytes = Assets::ReadFile(file, Expert::kMaxFileBytes);
    if (!bytes) {
        error = "cannot be read or is bigger than " + std::to_string(Expert::kMaxFileBytes) + " bytes";
        return nullptr;
    }
    auto e = std::make_shared<Expert>();
    std::vector<std::string> warnings;
    if (!Expert::FromJson(std::string(bytes->begin(), bytes->end()), *e, &error, &warnings)) return nullptr;
    for (auto& w : warnings) Log::Warning("Saved expert " + file + ": " + w);
    // Saves always write an expert under its own name; anything else is a damaged file.
    if (e->name != expectedName) {
        error = "it holds \"" + e->name + "\"";
        return nullptr;
    }
    return e;
}

// The list name selects the definition, but the name inside the definition selects the save file.
// ReadAllExpertData later opens files by list name, so the two must agree for an expert to load.
void ExpertManager::InitExpertData() {
    ExpertList_quality_name.clear();
    ExpertList_name_expert.clear();
    ReadExpertList();
    for (int q = 0; q < 3; ++q) {
        for (const auto& name : ExpertList_quality_name[q]) {
            auto e = LoadShipped(name);
            // Only the seeding is skipped; a save that already exists under the list name is still
            // picked up by ReadAllExpertData.
            if (!e) continue;
            Log::Info(e->name);
            std::string file = savepath + "/" + e->name;
            std::error_code ec;
            if (fs::exists(file, ec)) {
                std::string error;
                // The parsed object is dropped, since this is only a test that the save is
                // readable. The live objects are made by ReadAllExpertData.
                if (LoadSaved(file, e->name, error)) {
                    Log::Info(e->name + " has been SAVED ! ! !");
                    continue;
                }
                // A broken save must not lose the expert: start it again from its definition.
                Log::Error("Saved expert " + e->name + " is broken (" + error + "), seeding it again");
            }
            // A seed is the shipped definition: one a power cut loses or tears is seeded again at
            // the next start, so it skips the syncs (fifteen files at a first start).
            Seed(e.get(), savepath);
        }
    }
}

// Does not clear the name table: each readable file replaces the entry of its name with a new
// object. After a repeated call, code still holding an earlier pointer no longer shares the expert
// with the table.
void ExpertManager::ReadAllExpertData() {
    ReadExpertList();
    for (int q = 0; q < 3; ++q) {
        for (const auto& name : ExpertList_quality_name[q]) {
            std::string file = savepath + "/" + name;
            std::error_code ec;
            if (!fs::exists(file, ec)) {
                Log::Info(name + " is NOT EXIST ! ! !");
                continue;
            }
            std::string error;
            auto e = LoadSaved(file, name, error);
            if (!e) {
                Log::Error("Saved expert " + name + " is broken (" + error + "), skipped");
                continue;
            }
            ExpertList_name_expert[e->name] = e;
        }
    }
}

bool ExpertManager::Saves(const Expert* expert) { return Saves(expert, savepath); }

bool ExpertManager::Saves(const Expert* expert, const std::string& path) { return Write(expert, path, true); }

bool ExpertManager::Seed(const Expert* expert, const std::string& path) { return Write(expert, path, false); }

// Common path of Saves and Seed, which differ only in durable. The name is checked before any path
// is built from it, so an expert's file cannot land outside the given folder.
bool ExpertManager::Write(const Expert* expert, const std::string& path, bool durable) {
    if (!expert) return false;
    if (!IsValidName(expert->name)) {
        Log::Error("Expert not saved: unusable name \"" + expert->name + "\"");
        return false;
    }
    if (!EnsureFolder(path)) return false;
    std::string error;
    if (!WriteFileAtomically(path, expert->name, kBom + expert->ToJson(), error, durable)) {
        Log::Error("Expert " + expert->name + " not saved: " + error);
        return false;
    }
    Log::Info(expert->name + " SAVED");
    return true;
}

// Changes only the table in memory; the new state reaches the disk when Saves is called. Screens
// that kept the previous pointer go on seeing the old object until they call Find again.
void ExpertManager::UpgradeExpert(std::shared_ptr<Expert> expert) {
    if (!expert) return;
    auto it = ExpertList_name_expert.find(expert->name);
    if (it == ExpertList_name_expert.end()) {
        Log::Error("List does not contain " + expert->name);
        return;
    }
    it->second = std::move(expert);
}

// Uses find rather than the index operator, which would add a null entry for each unknown name
// asked about.
std::shared_ptr<Expert> ExpertManager::Find(const std::string& name) {
    auto it = ExpertList_name_expert.find(name);
    return it == ExpertList_name_expert.end() ? nullptr : it->second;
}

// The first question about a name stores a zero, so this getter can write to the preferences.
int ExpertManager::GetCardNumber(const std::string& name) {
    if (!MPlayerPrefs::HasKey(CardKey(name))) {
        MPlayerPrefs::SetInt(CardKey(name), 0);
        return 0;
    }
    return MPlayerPrefs::GetInt(CardKey(name));
}

void ExpertManager::SetCardNumber(const std::string& name, int count) { MPlayerPrefs::SetInt(CardKey(name), count); }

// With 5 cards in hand, a delta of 3 gives 8 and raises the total by 3; a delta of -2 then gives 6
// and leaves the total alone. The caller must make sure enough cards are held before spending.
void ExpertManager::AddCardNumber(const std::string& name, int delta) {
    SetCardNumber(name, ClampToInt(int64_t(GetCardNumber(name)) + delta));
    if (delta > 0) AddTotalCardNum(name, delta);
}

int ExpertManager::GetTotalCardNumber(const std::string& name) {
    if (!MPlayerPrefs::HasKey(TotalKey(name))) {
        MPlayerPrefs::SetInt(TotalKey(name), 0);
        return 0;
    }
    return MPlayerPrefs::GetInt(TotalKey(name));
}

void ExpertManager::AddTotalCardNum(const std::string& name, int delta) {
    MPlayerPrefs::SetInt(TotalKey(name), ClampToInt(int64_t(GetTotalCardNumber(name)) + delta));
}

// The name becomes part of an asset path, so it passes the same check as a file name.
SpritePtr ExpertManager::GetExpertIcon(const std::string& name) {
    auto* assets = GetAssets();
    if (!assets || !IsValidName(name)) return nullptr;
    return assets->LoadSprite("ExpertIcon/" + name);
}

std::shared_ptr<Expert> ExpertManager::GetExpertReward() {
    auto* engine = Engine::Current();
    Random* random = engine ? engine->services().random : nullptr;
    if (!random) {
        LogView::LogMsg("GetExpertReward: no random generator");
        return nullptr;
    }
    int r = random->Range(0, 100);
    // Of the hundred values 0 to 99, 95 to 99 give high (5), 60 to 94 give mid (35) and the rest
    // low (60). A draw of 72 fails the first test, passes the second and is mid.
    int quality = r >= 95 ? Quality::high : r >= 60 ? Quality::mid : Quality::low;
    auto list = ExpertList_quality_name.find(quality);
    if (list == ExpertList_quality_name.end() || list->second.empty()) {
        LogView::LogMsg("GetExpertReward: no experts of quality " + std::to_string(quality));
        return nullptr;
    }
    // Range leaves out its upper bound, so the size can be passed as it is and the index stays
    // inside the list, which was found not empty above.
    const std::string& name = list->second[size_t(random->Range(0, int(list->second.size())))];
    Log::Info(name);
    // The draw uses the list of names, the result comes from the live table. A listed expert whose
    // save could not be read can therefore be drawn and still give null.
    auto e = Find(name);
    if (!e) LogView::LogMsg("GetExpertReward: " + name + " is not loaded");
    return e;
}

// One skill below its maximum is enough for false: levels 3 of 3 and 2 of 3 are not full. A null
// expert or one without skills counts as full.
bool ExpertManager::isFullLevel(const Expert* expert) const {
    if (!expert) return true;
    for (auto& s : expert->skills)
        if (s.level < s.maxlevel) return false;
    return true;
}

// Compares cards only; the price in coins is not looked at. At level 2 an expert needs 2 cards in
// hand, and at full level no number of cards is enough.
bool ExpertManager::isUpEnough(const Expert* expert) const {
    if (!expert || isFullLevel(expert)) return false;
    return GetCardNumber(expert->name) >= CardsForNextLevel(expert->level);
}

bool ExpertManager::isHasUpgrade() const {
    for (int q = Quality::high; q >= Quality::low; --q) {
        auto list = ExpertList_quality_name.find(q);
        if (list == ExpertList_quality_name.end()) continue;
        // Find gives null for a listed expert that did not load, and isUpEnough answers false for
        // it. The temporary pointer keeps the expert alive until the call returns.
        for (auto& name : list->second)
            if (isUpEnough(Find(name).get())) return true;
    }
    return false;
}

// Levels up to 1 cost one card, level 2 costs two, and every level from 3 on costs three.
int ExpertManager::CardsForNextLevel(int level) {
    if (level <= 1) return 1;
    if (level == 2) return 2;
    return 3;
}

// Level 1 costs 20 * 1 + 10 = 30 coins and level 3 costs 70. The product is taken in 64 bits so
// that a huge level from a damaged file is clamped instead of overflowing.
int ExpertManager::CoinsForNextLevel(int level) {
    if (level <= 0) return 0;
    return ClampToInt(int64_t(20) * level + 10);
}

// A quality other than mid or high is paid at the lowest rate, 5.
int ExpertManager::CoinsPerSpareCard(int quality) {
    switch (quality) {
        case Quality::mid: return 30;
        case Quality::high: return 50;
        default: return 5;
    }
}

}  // namespace qb
