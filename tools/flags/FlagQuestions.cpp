#include "tools/flags/FlagQuestions.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <set>
#include <stdexcept>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "tools/common/Content.h"
#include "tools/flags/MoCatalog.h"
#include "tools/flags/PngThumb.h"

namespace fs = std::filesystem;

namespace qbtools {
namespace {

// Territories that, in this flag set, fly another country's flag: a question on them would have
// two right answers, so they get none.
const std::map<std::string, std::string>& BorrowedFlags() {
  static const std::map<std::string, std::string> m = {
      {"bv", "no"}, {"sj", "no"}, {"hm", "au"}, {"um", "us"}, {"bq", "nl"}, {"gf", "fr"},
      {"gp", "fr"}, {"mq", "fr"}, {"re", "fr"}, {"yt", "fr"}, {"bl", "fr"}, {"pm", "fr"},
      {"nc", "fr"}, {"wf", "fr"}, {"tf", "fr"}, {"mf", "fr"},
  };
  return m;
}

// Continent-like groups; options from the same group make a fairer, harder question.
const std::unordered_map<std::string, std::string>& Regions() {
  static const std::unordered_map<std::string, std::string> m = [] {
    const std::pair<const char*, const char*> groups[] = {
        {"europe",
         "ad al at ax ba be bg by ch cy cz de dk ee es fi fo fr gb gg gi gr hr hu ie im is it je li lt lu lv mc md "
         "me mk mt nl no pl pt ro rs ru se si sj sk sm ua va"},
        {"asia",
         "ae af am az bd bh bn bt cc cn cx ge hk id il in io iq ir jo jp kg kh kp kr kw kz la lb lk mm mn mo mv my "
         "np om ph pk ps qa sa sg sy th tj tl tm tr tw uz vn ye"},
        {"africa",
         "ao bf bi bj bw cd cf cg ci cm cv dj dz eg eh er et ga gh gm gn gq gw ke km lr ls ly ma mg ml mr mu mw mz "
         "na ne ng re rw sc sd sh sl sn so ss st sz td tg tn tz ug yt za zm zw"},
        {"north_america",
         "ag ai aw bb bl bm bq bs bz ca cr cu cw dm do gd gl gp gt hn ht jm kn ky lc mf mq ms mx ni pa pm pr sv sx "
         "tc tt us vc vg vi"},
        {"south_america", "ar bo br cl co ec fk gf gy pe py sr uy ve"},
        {"oceania", "as au ck fj fm gu ki mh mp nc nf nr nu nz pf pg pn pw sb tk to tv um vu wf ws"},
        {"antarctic", "aq bv gs hm tf"},
    };
    std::unordered_map<std::string, std::string> r;
    for (auto [region, codes] : groups)
      for (const std::string& c : Split(codes, ' ')) r.emplace(c, region);
    return r;
  }();
  return m;
}

// The catalogs' index forms ("Russie, Fédération de") read oddly as answers; these are the
// names a player would say. Keyed by language, then alpha-2.
const std::map<std::string, std::map<std::string, std::string>>& DisplayNames() {
  static const std::map<std::string, std::map<std::string, std::string>> m = {
      {"en", {{"vg", "British Virgin Islands"}, {"cd", "Democratic Republic of the Congo"}, {"ps", "Palestine"},
              {"fm", "Micronesia"}, {"va", "Vatican City"}}},
      {"id", {{"va", "Vatikan"}}},
      {"de", {{"ps", "Palästina"}, {"fm", "Mikronesien"}, {"va", "Vatikanstadt"}}},
      {"fr", {{"sb", "Îles Salomon"}, {"cx", "Île Christmas"}, {"cc", "Îles Cocos"}, {"fk", "Îles Malouines"},
              {"ax", "Îles Åland"}, {"ps", "Palestine"}, {"ir", "Iran"}, {"la", "Laos"}, {"fm", "Micronésie"},
              {"ru", "Russie"}, {"sy", "Syrie"}, {"va", "Vatican"}}},
      {"it", {{"vg", "Isole Vergini britanniche"}, {"ps", "Palestina"}, {"va", "Città del Vaticano"}}},
      {"es", {{"vg", "Islas Vírgenes Británicas"}, {"km", "Comoras"}, {"cd", "República Democrática del Congo"},
              {"ps", "Palestina"}, {"ir", "Irán"}, {"kp", "Corea del Norte"}, {"kr", "Corea del Sur"},
              {"fm", "Micronesia"}, {"va", "Ciudad del Vaticano"}, {"sx", "Sint Maarten"}}},
      {"pt", {{"vg", "Ilhas Virgens Britânicas"}, {"cd", "República Democrática do Congo"}, {"ps", "Palestina"},
              {"ir", "Irão"}, {"fm", "Micronésia"}, {"va", "Vaticano"}}},
      {"ru", {{"vg", "Британские Виргинские острова"}}},
      {"tr", {{"va", "Vatikan"}}},
      {"uk", {{"vg", "Британські Віргінські острови"}, {"fk", "Фолклендські острови"},
              {"cd", "Демократична Республіка Конго"}, {"ps", "Палестина"}, {"va", "Ватикан"},
              {"fm", "Мікронезія"}}},
      {"pl", {{"cd", "Demokratyczna Republika Konga"}, {"ps", "Palestyna"}, {"va", "Watykan"}}},
      {"nl", {{"vg", "Britse Maagdeneilanden"}, {"cd", "Democratische Republiek Congo"}, {"ps", "Palestina"},
              {"va", "Vaticaanstad"}}},
      {"sv", {{"vg", "Brittiska Jungfruöarna"}, {"cd", "Demokratiska republiken Kongo"}, {"fm", "Mikronesien"}}},
  };
  return m;
}

// Upper-cases the first letter of an answer ("îles Cook", "науру"); Latin and Cyrillic only,
// which is all the catalogs need.
std::string CapitaliseFirst(const std::string& s) {
  if (s.empty()) return s;
  auto c0 = static_cast<unsigned char>(s[0]);
  if (c0 >= 'a' && c0 <= 'z') return static_cast<char>(c0 - 32) + s.substr(1);
  if (s.size() < 2 || (c0 & 0xE0) != 0xC0) return s;
  char32_t cp = ((c0 & 0x1Fu) << 6) | (static_cast<unsigned char>(s[1]) & 0x3Fu);
  char32_t up = cp;
  if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) up = cp - 0x20;           // à..þ
  else if (cp >= 0x100 && cp <= 0x17F && cp % 2 == 1 && cp != 0x131 && cp != 0x138 && cp != 0x149 &&
           !(cp >= 0x139 && cp <= 0x148) && !(cp >= 0x179 && cp <= 0x17E))
    up = cp - 1;                                                          // ā, ę, ő, ...
  else if (((cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E)) && cp % 2 == 0)
    up = cp - 1;                                                          // ľ, ň, ź, ž, ...
  else if (cp >= 0x430 && cp <= 0x44F) up = cp - 0x20;                   // а..я
  else if (cp >= 0x450 && cp <= 0x45F) up = cp - 0x50;                   // ѐ..џ (і, ї, є)
  else if (cp == 0x491) up = 0x490;                                       // ґ
  if (up == cp) return s;
  std::string out;
  out += static_cast<char>(0xC0 | (up >> 6));
  out += static_cast<char>(0x80 | (up & 0x3F));
  return out + s.substr(2);
}

// Flags this close are the same design (a copy under another code): keep one of them.
constexpr float kSameFlag = 1.5f;
// Flags this close are easily confused (say Indonesia and Monaco): never options of each other.
constexpr float kLookAlike = 10.0f;
constexpr std::size_t kClosestByLength = 8;

struct SplitMix64 {
  std::uint64_t state;
  std::uint64_t Next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  std::size_t Below(std::size_t n) {  // unbiased 0..n-1
    std::uint64_t limit = UINT64_MAX - UINT64_MAX % n;
    std::uint64_t v;
    do v = Next();
    while (v >= limit);
    return static_cast<std::size_t>(v % n);
  }
};

bool CleanName(const std::string& s) {
  return !s.empty() && s.find_first_of("\t\r\n") == std::string::npos && s.front() != ' ' && s.back() != ' ' &&
         IsValidUtf8(s);
}

}  // namespace

std::string_view FlagQuestionText(std::string_view lang) {
  static const std::map<std::string_view, std::string_view> texts = {
      {"en", "Which country or territory does this flag belong to?"},
      {"id", "Bendera negara atau wilayah manakah ini?"},
      {"de", "Zu welchem Land oder Gebiet gehört diese Flagge?"},
      {"fr", "À quel pays ou territoire appartient ce drapeau\u00a0?"},
      {"it", "A quale paese o territorio appartiene questa bandiera?"},
      {"es", "¿A qué país o territorio pertenece esta bandera?"},
      {"pt", "A que país ou território pertence esta bandeira?"},
      {"ru", "Какой стране или территории принадлежит этот флаг?"},
      {"tr", "Bu bayrak hangi ülkeye ya da bölgeye ait?"},
      {"uk", "Якій країні чи території належить цей прапор?"},
      {"pl", "Do jakiego kraju lub terytorium należy ta flaga?"},
      {"nl", "Bij welk land of gebied hoort deze vlag?"},
      {"sv", "Vilket land eller territorium tillhör den här flaggan?"},
  };
  auto it = texts.find(lang);
  if (it == texts.end()) throw std::runtime_error("no flag question text for language " + std::string(lang));
  return it->second;
}

std::string PictureNameFor(const FlagCountry& c) { return "flag_" + c.alpha2; }

FlagSet BuildFlagSet(const FlagSources& src) {
  auto isoText = ReadFile(src.isoJson);
  if (!isoText) throw std::runtime_error("cannot read " + src.isoJson.string());
  nlohmann::json iso = nlohmann::json::parse(*isoText, nullptr, false);
  if (iso.is_discarded() || !iso.contains("3166-1") || !iso["3166-1"].is_array())
    throw std::runtime_error(src.isoJson.string() + " is not the iso-codes country list");

  std::map<std::string, std::unordered_map<std::string, std::string>> catalogs;
  for (std::string_view lang : kLanguages)
    if (lang != "en")
      catalogs[std::string(lang)] =
          LoadMoCatalog(src.localeDir / std::string(lang) / "LC_MESSAGES" / "iso_3166-1.mo");

  FlagSet set;
  std::vector<FlagCountry> found;
  for (const auto& e : iso["3166-1"]) {
    std::string a2 = e.value("alpha_2", "");
    std::transform(a2.begin(), a2.end(), a2.begin(), [](unsigned char c) { return std::tolower(c); });
    std::string numeric = e.value("numeric", "");
    std::string name = e.value("name", "");
    std::string common = e.value("common_name", "");
    if (a2.size() != 2 || !IsDecimalWhole(numeric) || name.empty()) {
      set.skipped.push_back({a2, "incomplete entry in the country list"});
      continue;
    }
    FlagCountry c;
    c.alpha2 = a2;
    c.numeric = std::stoi(numeric);
    c.flag = src.flagsDir / (a2 + ".png");
    std::error_code ec;
    if (!fs::is_regular_file(c.flag, ec)) {
      set.skipped.push_back({a2, "no flag picture"});
      continue;
    }
    if (auto b = BorrowedFlags().find(a2); b != BorrowedFlags().end()) {
      set.skipped.push_back({a2, "its flag in the flag set is the flag of " + b->second});
      continue;
    }
    c.name["en"] = common.empty() ? name : common;
    std::string missing;
    for (auto& [lang, cat] : catalogs) {
      auto t = common.empty() ? cat.end() : cat.find(common);
      if (t == cat.end()) t = cat.find(name);
      if (t == cat.end()) missing += (missing.empty() ? "" : " ") + lang;
      else c.name[lang] = t->second;
    }
    if (!missing.empty()) {
      set.skipped.push_back({a2, "no name in: " + missing});
      continue;
    }
    for (auto& [lang, n] : c.name) {
      auto names = DisplayNames().find(lang);
      if (names != DisplayNames().end())
        if (auto d = names->second.find(a2); d != names->second.end()) n = d->second;
      n = CapitaliseFirst(n);
    }
    bool clean = true;
    for (auto& [lang, n] : c.name) clean = clean && CleanName(n);
    if (!clean) {
      set.skipped.push_back({a2, "a name has a TAB, line break, stray blank or bad UTF-8"});
      continue;
    }
    auto region = Regions().find(a2);
    c.region = region == Regions().end() ? "" : region->second;
    found.push_back(std::move(c));
  }
  std::sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.numeric < b.numeric; });

  std::vector<std::optional<Thumb>> thumbs;
  for (const FlagCountry& c : found) {
    auto bytes = ReadFile(c.flag);
    thumbs.push_back(bytes ? MakeThumb(*bytes) : std::nullopt);
  }
  auto distance = [&](std::size_t a, std::size_t b) {
    if (!thumbs[a] || !thumbs[b]) return 255.0f;
    return ThumbDistance(*thumbs[a], *thumbs[b]);
  };

  // One question per design: of two copies of one flag, the lower code keeps it.
  std::vector<bool> keep(found.size(), true);
  for (std::size_t i = 0; i < found.size(); ++i)
    for (std::size_t j = 0; j < i && keep[i]; ++j)
      if (keep[j] && distance(i, j) < kSameFlag) {
        keep[i] = false;
        set.skipped.push_back({found[i].alpha2, "its flag in the flag set looks the same as " + found[j].alpha2});
      }
  std::vector<std::size_t> origin;
  for (std::size_t i = 0; i < found.size(); ++i)
    if (keep[i]) {
      origin.push_back(i);
      set.countries.push_back(found[i]);
    }
  const auto& cs = set.countries;
  auto lookAlike = [&](std::size_t a, std::size_t b) { return distance(origin[a], origin[b]) < kLookAlike; };
  auto nameLen = [&](std::size_t i) { return static_cast<long>(cs[i].name.at("en").size()); };

  for (std::size_t i = 0; i < cs.size(); ++i) {
    FlagQuestion q;
    q.id = kGeographyIdBase + cs[i].numeric;
    q.country = i;
    SplitMix64 rng{0x51B0F1A6C0FFEEull ^ static_cast<std::uint64_t>(q.id)};

    auto byLength = [&](std::vector<std::size_t> v) {
      std::sort(v.begin(), v.end(), [&](std::size_t a, std::size_t b) {
        long da = std::labs(nameLen(a) - nameLen(i)), db = std::labs(nameLen(b) - nameLen(i));
        return da != db ? da < db : cs[a].numeric < cs[b].numeric;
      });
      return v;
    };
    std::vector<std::size_t> region, all;
    for (std::size_t j = 0; j < cs.size(); ++j) {
      if (j == i || lookAlike(i, j)) continue;
      all.push_back(j);
      if (!cs[i].region.empty() && cs[j].region == cs[i].region) region.push_back(j);
    }
    // Candidates: the same region's closest names by length, shuffled; then the rest of the
    // world by length, so a small region still fills its three options.
    std::vector<std::size_t> order = byLength(region);
    if (order.size() > kClosestByLength) order.resize(kClosestByLength);
    for (std::size_t k = order.size(); k > 1; --k) std::swap(order[k - 1], order[rng.Below(k)]);
    for (std::size_t j : byLength(all))
      if (std::find(order.begin(), order.end(), j) == order.end()) order.push_back(j);

    std::size_t picked = 0;
    for (std::size_t j : order) {
      if (picked == 3) break;
      bool clash = false;
      for (std::string_view lang : kLanguages) {
        const std::string& n = cs[j].name.at(std::string(lang));
        clash = clash || n == cs[i].name.at(std::string(lang));
        for (std::size_t p = 0; p < picked; ++p) clash = clash || n == cs[q.wrong[p]].name.at(std::string(lang));
      }
      if (!clash) q.wrong[picked++] = j;
    }
    if (picked < 3) throw std::runtime_error("cannot find three distinct options for " + cs[i].alpha2);
    set.questions.push_back(q);
  }
  return set;
}

std::string GeographyTsv(const FlagSet& set, std::string_view lang) {
  const std::string l(lang);
  std::string out =
      "# Generated by qb_flags from iso-codes and iso-flags-png-320x240; do not edit.\n"
      "# id\tpicture\tquestion\tright\twrong1\twrong2\twrong3\n";
  const std::string text(FlagQuestionText(lang));
  for (const FlagQuestion& q : set.questions) {
    const FlagCountry& c = set.countries[q.country];
    out += std::to_string(q.id) + "\t" + PictureNameFor(c) + "\t" + text + "\t" + c.name.at(l);
    for (std::size_t w : q.wrong) out += "\t" + set.countries[w].name.at(l);
    out += "\n";
  }
  return out;
}

}  // namespace qbtools
