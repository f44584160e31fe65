#include "tools/flags/FlagQuestions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "tools/common/Cldr.h"
#include "tools/common/Content.h"
#include "tools/common/Gzip.h"
#include "tools/common/NameTable.h"
#include "tools/flags/MoCatalog.h"

namespace fs = std::filesystem;

namespace qbtools {
namespace {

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

// The atlas names some countries otherwise than iso-codes does.
const std::map<std::string, std::string>& AtlasAliases() {
  static const std::map<std::string, std::string> m = {
      {"Brunei", "bn"},
      {"East Timor", "tl"},
      {"Greenland (Denmark)", "gl"},
      {"Greenland [Denmark]", "gl"},
      {"Republic of China (Taiwan)", "tw"},
      {"Taiwan", "tw"},
      {"Russia", "ru"},
      {"The Bahamas", "bs"},
      {"The Dominican Republic", "do"},
      {"The Gambia", "gm"},
      {"Gambia", "gm"},
      {"The United States of America", "us"},
      {"Vatican City", "va"},
      {"Republic of Korea", "kr"},
      {"Democratic Republic of the Congo", "cd"},
      {"Republic of the Congo", "cg"},
      {"Federated States of Micronesia", "fm"},
      {"North Korea", "kp"},
      {"South Korea", "kr"},
      {"Laos", "la"},
      {"Syria", "sy"},
      {"Iran", "ir"},
      {"Vietnam", "vn"},
      {"Moldova", "md"},
      {"Tanzania", "tz"},
      {"Bolivia", "bo"},
      {"Venezuela", "ve"},
      {"Cape Verde", "cv"},
      {"Czechia", "cz"},
      {"Turkey", "tr"},
      {"Côte d'Ivoire", "ci"},
      {"Eswatini", "sz"},
      {"North Macedonia", "mk"},
  };
  return m;
}

// The question texts. {city} is the capital's name as the language writes it.
struct Texts {
  const char* flag;
  const char* capital;
  const char* continent;
};
const std::map<std::string_view, Texts>& QuestionTexts() {
  static const std::map<std::string_view, Texts> m = {
      {"en",
       {"Which country or territory does this flag belong to?", "{city} is the capital of which country?",
        "On which continent is {city}?"}},
      {"id",
       {"Bendera negara atau wilayah manakah ini?", "{city} adalah ibu kota negara mana?",
        "{city} terletak di benua apa?"}},
      {"de",
       {"Zu welchem Land oder Gebiet gehört diese Flagge?", "{city} ist die Hauptstadt welches Landes?",
        "Auf welchem Kontinent liegt {city}?"}},
      {"fr",
       {"À quel pays ou territoire appartient ce drapeau\u00a0?", "{city} est la capitale de quel pays\u00a0?",
        "Sur quel continent se trouve {city}\u00a0?"}},
      {"it",
       {"A quale paese o territorio appartiene questa bandiera?", "{city} è la capitale di quale paese?",
        "In quale continente si trova {city}?"}},
      {"es",
       {"¿A qué país o territorio pertenece esta bandera?", "¿De qué país es capital {city}?",
        "¿En qué continente está {city}?"}},
      {"pt",
       {"A que país ou território pertence esta bandeira?", "{city} é a capital de qual país?",
        "Em que continente fica {city}?"}},
      {"ru",
       {"Какой стране или территории принадлежит этот флаг?", "{city} — столица какой страны?",
        "На каком континенте находится {city}?"}},
      {"tr",
       {"Bu bayrak hangi ülkeye ya da bölgeye ait?", "{city} hangi ülkenin başkentidir?", "{city} hangi kıtadadır?"}},
      {"uk",
       {"Якій країні чи території належить цей прапор?", "{city} — столиця якої країни?",
        "На якому континенті розташоване місто {city}?"}},
      {"pl",
       {"Do jakiego kraju lub terytorium należy ta flaga?", "{city} to stolica jakiego kraju?",
        "Na jakim kontynencie leży {city}?"}},
      {"nl",
       {"Bij welk land of gebied hoort deze vlag?", "{city} is de hoofdstad van welk land?",
        "Op welk continent ligt {city}?"}},
      {"sv",
       {"Vilket land eller territorium tillhör den här flaggan?", "{city} är huvudstad i vilket land?",
        "I vilken världsdel ligger {city}?"}},
  };
  return m;
}

const Texts& TextsFor(std::string_view lang) {
  auto it = QuestionTexts().find(lang);
  if (it == QuestionTexts().end())
    throw std::runtime_error("no Geography question texts for language " + std::string(lang));
  return it->second;
}

std::string WithCity(std::string_view tmpl, const std::string& city) {
  std::string s(tmpl);
  auto p = s.find("{city}");
  if (p != std::string::npos) s.replace(p, 6, city);
  return s;
}

// The continents a capital question can answer with, and the atlas map that lists each one's
// countries.
const std::vector<std::pair<std::string, std::string>>& ContinentMaps() {
  static const std::vector<std::pair<std::string, std::string>> m = {
      {"002", "africa.kgm"},  {"142", "asia.kgm"},      {"150", "europe.kgm"},
      {"009", "oceania.kgm"}, {"003", "ncamerica.kgm"}, {"005", "southamerica.kgm"},
  };
  return m;
}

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

std::string ReplaceAll(std::string s, std::string_view from, std::string_view to) {
  for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
    s.replace(p, from.size(), to);
  return s;
}

// Rules that hold for every CLDR name of a language, so the name table need not repeat them.
std::string HouseStyle(std::string name, std::string_view lang) {
  if (lang == "en") {
    name = ReplaceAll(name, " & ", " and ");  // "Trinidad & Tobago"
    if (name.starts_with("St. ")) name = "Saint " + name.substr(4);
  }
  if (lang == "ru") {  // "Кокосовые о-ва": the abbreviation of an index, not of a quiz answer
    name = ReplaceAll(name, " о-ва", " острова");
    name = ReplaceAll(name, " о-в", " остров");
  }
  return name;
}

// Lower case, letters only, accents dropped: "Porto-Novo" and "Porto Novo", "Chisinau" and
// "Chișinău" are one city.
std::string Fold(std::string_view s) { return FoldLetters(s); }

std::string StripParenthesis(std::string s) {
  for (;;) {
    auto open = s.find('(');
    if (open == std::string::npos) break;
    auto close = s.find(')', open);
    s.erase(open, close == std::string::npos ? std::string::npos : close - open + 1);
  }
  while (!s.empty() && s.back() == ' ') s.pop_back();
  while (!s.empty() && s.front() == ' ') s.erase(0, 1);
  return s;
}

struct AtlasDivision {
  std::string name, capital;
  bool ignored = false;
};

// The <division> entries of a kgeography map file.
std::vector<AtlasDivision> ReadAtlasMap(const fs::path& p) {
  auto text = ReadFile(p);
  if (!text) throw std::runtime_error("cannot read " + p.string());
  std::vector<AtlasDivision> out;
  auto tag = [](std::string_view body, std::string_view name) -> std::string {
    std::string open = "<" + std::string(name) + ">", close = "</" + std::string(name) + ">";
    auto a = body.find(open);
    if (a == std::string_view::npos) return "";
    a += open.size();
    auto b = body.find(close, a);
    if (b == std::string_view::npos) return "";
    std::string v(body.substr(a, b - a));
    v = ReplaceAll(v, "&amp;", "&");
    v = ReplaceAll(v, "&apos;", "'");
    return v;
  };
  std::size_t pos = 0;
  for (;;) {
    auto a = text->find("<division>", pos);
    if (a == std::string::npos) break;
    auto b = text->find("</division>", a);
    if (b == std::string::npos) break;
    std::string_view body(text->data() + a, b - a);
    AtlasDivision d{tag(body, "name"), tag(body, "capital"), !tag(body, "ignore").empty()};
    out.push_back(std::move(d));
    pos = b;
  }
  if (out.empty()) throw std::runtime_error(p.string() + " has no <division> entries (not a kgeography map?)");
  return out;
}

// miscfiles' countries: "UN code:A2:A3:name:capital" a line -> alpha-2 (lower) -> capital field.
std::map<std::string, std::string> ReadMiscCountries(const fs::path& p) {
  auto bytes = ReadFile(p);
  if (!bytes) throw std::runtime_error("cannot read " + p.string());
  std::string text = bytes->starts_with("\x1f\x8b") ? GzipDecompress(*bytes) : *bytes;
  std::map<std::string, std::string> out;
  for (const std::string& line : Split(text, '\n')) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f = Split(line, ':');
    if (f.size() < 5 || f[1].size() != 2) continue;
    std::string a2 = f[1];
    for (char& c : a2) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string capital = f[4];
    for (std::size_t k = 5; k < f.size(); ++k) capital += ":" + f[k];
    out[a2] = capital;
  }
  if (out.empty()) throw std::runtime_error(p.string() + " holds no country lines");
  return out;
}

struct FlagRule {
  std::string action, why;
};

std::map<std::string, FlagRule> ReadFlagTable(const fs::path& p) {
  std::map<std::string, FlagRule> out;
  auto text = ReadFile(p);
  if (!text) return out;
  auto lines = Split(*text, '\n');
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    if (line.empty() || line[0] == '#') continue;
    auto f = Split(line, '\t');
    std::string at = p.string() + ":" + std::to_string(n + 1);
    if (f.size() != 4) throw std::runtime_error(at + ": expected code, action, why and source, TAB-separated");
    if (f[1] != "leave out" && f[1] != "replace")
      throw std::runtime_error(at + ": action must be \"leave out\" or \"replace\"");
    if (f[2].empty() || f[3].empty()) throw std::runtime_error(at + ": every flag rule says why and names its source");
    if (!out.emplace(f[0], FlagRule{f[1], f[2]}).second)
      throw std::runtime_error(at + ": " + f[0] + " is listed twice");
  }
  return out;
}

std::map<std::string, std::map<std::string, std::string>> ReadLeftOut(const fs::path& p) {
  std::map<std::string, std::map<std::string, std::string>> out;  // what -> code -> why
  auto text = ReadFile(p);
  if (!text) return out;
  auto lines = Split(*text, '\n');
  for (std::size_t n = 0; n < lines.size(); ++n) {
    if (lines[n].empty() || lines[n][0] == '#') continue;
    auto f = Split(lines[n], '\t');
    if (f.size() != 3 || (f[0] != "country" && f[0] != "capital") || f[2].empty())
      throw std::runtime_error(p.string() + ":" + std::to_string(n + 1) +
                               ": expected country|capital, code and why, TAB-separated");
    out[f[0]][f[1]] = f[2];
  }
  return out;
}

}  // namespace

std::optional<std::string> CapitalDisagreement(std::string_view atlas, std::string_view misc) {
  if (atlas.empty()) return "the atlas names no capital";
  if (misc.empty()) return "the country list names no capital";
  std::vector<std::string> listed;
  // Several capitals come as "A (role), B (role)"; without a role a comma is part of the name
  // ("Washington, DC").
  std::vector<std::string> pieces =
      misc.find('(') == std::string_view::npos ? std::vector<std::string>{std::string(misc)} : Split(misc, ',');
  for (const std::string& piece : pieces) {
    std::string c = StripParenthesis(piece);
    if (!c.empty()) listed.push_back(c);
  }
  if (listed.size() != 1)
    return "the country list names " + std::to_string(listed.size()) + " capitals (" + std::string(misc) + ")";
  if (atlas.find(" and ") != std::string_view::npos)
    return "the atlas names more than one capital (" + std::string(atlas) + ")";
  std::string a = Fold(atlas), m = Fold(listed[0]);
  // "Kuwait City" and "Kuwait" are one city; the atlas gives the longer form.
  auto city = [](const std::string& s) { return s.ends_with("city") ? s.substr(0, s.size() - 4) : s; };
  if (a == m || city(a) == city(m)) return std::nullopt;
  return "the atlas says " + std::string(atlas) + ", the country list " + listed[0];
}

double FamiliarityScore(double population, double gdp) {
  return (population > 1 ? std::log10(population) : 0) + (gdp > 1 ? std::log10(gdp) : 0);
}

std::vector<std::size_t> OrderQuestions(const std::vector<double>& familiarity, const std::vector<std::string>& country,
                                        std::size_t gap) {
  std::vector<std::size_t> byScore(familiarity.size());
  for (std::size_t i = 0; i < byScore.size(); ++i) byScore[i] = i;
  std::stable_sort(byScore.begin(), byScore.end(),
                   [&](std::size_t a, std::size_t b) { return familiarity[a] > familiarity[b]; });
  std::vector<std::size_t> out;
  std::vector<bool> placed(byScore.size(), false);
  std::size_t first = 0;  // first not yet placed, in score order
  while (out.size() < byScore.size()) {
    while (placed[byScore[first]]) ++first;
    std::size_t pick = byScore[first];
    for (std::size_t k = first; k < byScore.size(); ++k) {
      std::size_t cand = byScore[k];
      if (placed[cand]) continue;
      bool near = false;
      for (std::size_t back = 1; back <= gap && back <= out.size() && !near; ++back)
        near = country[out[out.size() - back]] == country[cand];
      if (!near) {
        pick = cand;
        break;
      }
    }
    placed[pick] = true;
    out.push_back(pick);
  }
  return out;
}

std::vector<std::size_t> PickWrong(std::size_t answer, const std::vector<std::size_t>& pool,
                                   const std::function<double(std::size_t)>& distance,
                                   const std::function<bool(std::size_t)>& excluded, std::size_t n, std::size_t closest,
                                   std::uint64_t seed) {
  std::vector<std::size_t> cand;
  for (std::size_t j : pool)
    if (j != answer && !excluded(j)) cand.push_back(j);
  std::stable_sort(cand.begin(), cand.end(), [&](std::size_t a, std::size_t b) { return distance(a) < distance(b); });
  if (cand.size() > closest) cand.resize(closest);
  SplitMix64 rng{seed};
  for (std::size_t k = cand.size(); k > 1; --k) std::swap(cand[k - 1], cand[rng.Below(k)]);
  if (cand.size() > n) cand.resize(n);
  return cand;
}

std::vector<std::pair<std::size_t, std::size_t>> ClosePairs(const std::vector<std::optional<Thumb>>& thumbs,
                                                            float threshold) {
  std::vector<std::pair<std::size_t, std::size_t>> out;
  for (std::size_t i = 0; i < thumbs.size(); ++i)
    for (std::size_t j = i + 1; j < thumbs.size(); ++j)
      if (thumbs[i] && thumbs[j] && ThumbDistance(*thumbs[i], *thumbs[j]) < threshold) out.emplace_back(i, j);
  return out;
}

std::string PictureNameFor(const GeoCountry& c) { return "flag_" + c.alpha2; }

GeoSet BuildGeoSet(const GeoSources& src) {
  auto isoText = ReadFile(src.isoJson);
  if (!isoText) throw std::runtime_error("cannot read " + src.isoJson.string());
  nlohmann::json iso = nlohmann::json::parse(*isoText, nullptr, false);
  if (iso.is_discarded() || !iso.contains("3166-1") || !iso["3166-1"].is_array())
    throw std::runtime_error(src.isoJson.string() + " is not the iso-codes country list");

  NameTable names = NameTable::Load(src.tablesDir / "names.tsv");
  NameTable filled = NameTable::Load(src.tablesDir / "hand_filled.tsv");
  std::map<std::string, FlagRule> flagRules = ReadFlagTable(src.tablesDir / "flags.tsv");
  auto leftOut = ReadLeftOut(src.tablesDir / "left_out.tsv");

  GeoSet set;
  auto skip = [&](const std::string& code, const std::string& why) { set.skipped.push_back({code, why}); };

  // --- Countries and their names ---------------------------------------------------------------
  std::map<std::string, std::string> a2ByAtlasName = AtlasAliases();
  for (const auto& e : iso["3166-1"]) {
    std::string a2 = e.value("alpha_2", "");
    std::transform(a2.begin(), a2.end(), a2.begin(), [](unsigned char c) { return std::tolower(c); });
    std::string numeric = e.value("numeric", "");
    if (a2.size() != 2 || !IsDecimalWhole(numeric)) {
      skip(a2, "incomplete entry in the country list");
      continue;
    }
    for (const char* k : {"name", "common_name", "official_name"})
      if (e.contains(k) && e[k].is_string()) a2ByAtlasName.emplace(e[k].get<std::string>(), a2);
    if (auto lo = leftOut["country"].find(a2); lo != leftOut["country"].end()) {
      skip(a2, "left out: " + lo->second);
      continue;
    }
    GeoCountry c;
    c.alpha2 = a2;
    c.numeric = std::stoi(numeric);
    std::string missing, unclean;
    for (std::string_view l : kLanguages) {
      std::string lang(l);
      std::string cldr = CldrRegionName(a2, lang);
      if (!cldr.empty()) cldr = HouseStyle(cldr, lang);
      std::string n;
      if (cldr.empty()) n = filled.Fill("country", lang, a2).value_or("");
      else n = names.Apply("country", lang, a2, filled.Apply("country", lang, a2, cldr));
      if (n.empty()) missing += (missing.empty() ? "" : " ") + lang;
      else if (!CleanName(n)) unclean += (unclean.empty() ? "" : " ") + lang;
      c.name[lang] = n;
    }
    if (!missing.empty() || !unclean.empty()) {
      skip(a2, !missing.empty() ? "no name in: " + missing
                                : "a name has a TAB, line break, stray blank or bad UTF-8 in: " + unclean);
      continue;
    }
    auto region = Regions().find(a2);
    c.region = region == Regions().end() ? "" : region->second;
    c.continent = CldrContinent(a2);
    if (auto facts = CldrTerritoryFacts(a2)) c.familiarity = FamiliarityScore(facts->population, facts->gdp);
    set.countries.push_back(std::move(c));
  }
  // Most familiar first; the code breaks ties so the order never depends on the list's.
  std::sort(set.countries.begin(), set.countries.end(), [](const GeoCountry& a, const GeoCountry& b) {
    return a.familiarity != b.familiarity ? a.familiarity > b.familiarity : a.alpha2 < b.alpha2;
  });
  auto& cs = set.countries;
  std::map<std::string, std::size_t> indexOf;
  for (std::size_t i = 0; i < cs.size(); ++i) indexOf[cs[i].alpha2] = i;

  // --- Flags -----------------------------------------------------------------------------------
  for (const auto& [code, rule] : flagRules)
    if (!indexOf.count(code) && !leftOut["country"].count(code))
      set.stale.push_back((src.tablesDir / "flags.tsv").string() + ": " + code +
                          " is not a country the quiz asks about");
  for (GeoCountry& c : cs) {
    auto rule = flagRules.find(c.alpha2);
    if (rule != flagRules.end() && rule->second.action == "leave out") {
      skip(c.alpha2, "flag left out: " + rule->second.why);
      continue;
    }
    fs::path flag = src.flagsDir / (c.alpha2 + ".png");
    if (rule != flagRules.end() && !src.needPictures) flag = src.flagsDir / (c.alpha2 + ".png");
    else if (rule != flagRules.end()) {
      flag = src.replacedFlagsDir / (c.alpha2 + ".png");
      std::error_code ec;
      if (!fs::is_regular_file(flag, ec))
        throw std::runtime_error("flags.tsv replaces the flag of " + c.alpha2 + " but " + flag.string() +
                                 " is missing");
    }
    std::error_code ec;
    if (!fs::is_regular_file(flag, ec)) {
      skip(c.alpha2, "no flag picture");
      continue;
    }
    c.flag = flag;
  }
  std::vector<std::optional<Thumb>> thumbs(cs.size());
  for (std::size_t i = 0; i < cs.size(); ++i)
    if (!cs[i].flag.empty())
      if (auto bytes = ReadFile(cs[i].flag)) thumbs[i] = MakeThumb(*bytes);
  // One question per design: of two copies of one flag, the better-known country keeps it
  // (countries are in familiarity order, so that is the lower index).
  for (auto [i, j] : ClosePairs(thumbs, kSameFlagDistance)) {
    if (cs[i].flag.empty() || cs[j].flag.empty()) continue;
    cs[j].flag.clear();
    skip(cs[j].alpha2, "its flag in the flag set looks the same as " + cs[i].alpha2 + "'s (not yet in flags.tsv)");
  }
  std::set<std::pair<std::size_t, std::size_t>> lookAlike;
  for (auto [i, j] : ClosePairs(thumbs, kLookAlikeDistance)) {
    lookAlike.insert({i, j});
    lookAlike.insert({j, i});
  }

  // --- Capitals --------------------------------------------------------------------------------
  std::map<std::string, std::string> misc = ReadMiscCountries(src.miscCountries);
  std::map<std::string, std::unordered_map<std::string, std::string>> atlasCatalogs;
  for (std::string_view l : kLanguages) {
    if (l == "en" || l == "id") continue;  // English is the atlas's own; Indonesian has no catalog
    std::string dir = IcuLocaleFor(l);
    atlasCatalogs[std::string(l)] = LoadMoCatalog(src.localeDir / dir / "LC_MESSAGES" / "kgeography.mo", true);
  }
  std::map<std::string, std::set<std::string>> atlasContinents;  // alpha-2 -> continent codes
  for (const auto& [code, file] : ContinentMaps())
    for (const AtlasDivision& d : ReadAtlasMap(src.atlasDir / file))
      if (!d.ignored)
        if (auto a = a2ByAtlasName.find(d.name); a != a2ByAtlasName.end()) atlasContinents[a->second].insert(code);

  std::set<std::string> seenCapital;
  std::set<std::string> atlasCountries;  // the atlas's countries: the options of a capital question
  for (const AtlasDivision& d : ReadAtlasMap(src.atlasDir / "world.kgm")) {
    if (d.ignored || d.capital.empty()) continue;
    auto a = a2ByAtlasName.find(d.name);
    if (a != a2ByAtlasName.end()) atlasCountries.insert(a->second);
    if (a == a2ByAtlasName.end()) {
      skip(d.name, "capital: the atlas's country is not in the country list");
      continue;
    }
    const std::string& a2 = a->second;
    auto ci = indexOf.find(a2);
    if (ci == indexOf.end() || !seenCapital.insert(a2).second) continue;
    GeoCountry& c = cs[ci->second];
    if (auto lo = leftOut["capital"].find(a2); lo != leftOut["capital"].end()) {
      skip(a2, "capital left out: " + lo->second);
      continue;
    }
    auto m = misc.find(a2);
    if (m == misc.end()) {
      skip(a2, "capital: only the atlas names one (" + d.capital + "); the country list lacks " + a2);
      continue;
    }
    if (auto why = CapitalDisagreement(d.capital, m->second)) {
      skip(a2, "capital disagrees: " + *why);
      continue;
    }
    std::map<std::string, std::string> capital;
    std::string missing;
    for (std::string_view l : kLanguages) {
      std::string lang(l);
      std::string source;
      if (lang == "en") source = d.capital;
      else if (lang == "id") source = d.capital;  // the international form, unless hand_filled.tsv says otherwise
      else if (auto t = atlasCatalogs[lang].find("world.kgm\x04" + d.capital); t != atlasCatalogs[lang].end())
        source = t->second;
      std::string n = source.empty() ? filled.Fill("capital", lang, a2).value_or("")
                                     : names.Apply("capital", lang, a2, filled.Apply("capital", lang, a2, source));
      if (n.empty() || !CleanName(n)) missing += (missing.empty() ? "" : " ") + lang;
      capital[lang] = n;
    }
    if (!missing.empty()) {
      skip(a2, "capital " + d.capital + " has no name in: " + missing);
      continue;
    }
    c.capital = capital;
  }

  // --- Questions -------------------------------------------------------------------------------
  std::vector<GeoQuestion> made;
  auto clashes = [&](std::size_t j, std::size_t answer, const std::vector<std::size_t>& chosen) {
    for (std::string_view l : kLanguages) {
      const std::string& n = cs[j].name.at(std::string(l));
      if (n == cs[answer].name.at(std::string(l))) return true;
      for (std::size_t p : chosen)
        if (n == cs[p].name.at(std::string(l))) return true;
    }
    return false;
  };
  // Three wrong countries: from the same region first, then from anywhere.
  auto wrongCountries = [&](std::size_t i, const std::vector<std::size_t>& pool,
                            const std::function<double(std::size_t)>& dist, std::uint64_t seed,
                            const std::function<bool(std::size_t)>& alsoExcluded) {
    std::vector<std::size_t> chosen;
    std::vector<std::size_t> region, world;
    for (std::size_t j : pool) {
      world.push_back(j);
      if (!cs[i].region.empty() && cs[j].region == cs[i].region) region.push_back(j);
    }
    for (const auto* p : {&region, &world}) {
      if (chosen.size() == 3) break;
      for (;;) {
        auto more = PickWrong(
            i, *p, dist,
            [&](std::size_t j) {
              return alsoExcluded(j) || clashes(j, i, chosen) ||
                     std::find(chosen.begin(), chosen.end(), j) != chosen.end();
            },
            1, p == &region ? 8 : 12, seed++);
        if (more.empty()) break;
        chosen.push_back(more[0]);
        if (chosen.size() == 3) break;
      }
    }
    if (chosen.size() < 3) throw std::runtime_error("cannot find three distinct options for " + cs[i].alpha2);
    return chosen;
  };

  std::vector<std::size_t> flagPool, statePool;
  for (std::size_t i = 0; i < cs.size(); ++i) {
    if (atlasCountries.count(cs[i].alpha2)) statePool.push_back(i);
    if (!cs[i].flag.empty()) flagPool.push_back(i);
  }
  auto nameLen = [&](std::size_t i) { return static_cast<double>(cs[i].name.at("en").size()); };

  for (std::size_t i : flagPool) {
    GeoQuestion q;
    q.id = kFlagIdBase + cs[i].numeric;
    q.form = GeoForm::kFlag;
    q.country = i;
    q.picture = PictureNameFor(cs[i]);
    auto wrong = wrongCountries(
        i, flagPool, [&](std::size_t j) { return std::fabs(nameLen(j) - nameLen(i)); },
        0x51B0F1A6C0FFEEull ^ static_cast<std::uint64_t>(q.id),
        [&](std::size_t j) {
          return lookAlike.count({i, j}) > 0;
        });
    for (std::string_view l : kLanguages) {
      std::string lang(l);
      q.text[lang] = {TextsFor(lang).flag, cs[i].name.at(lang), cs[wrong[0]].name.at(lang), cs[wrong[1]].name.at(lang),
                      cs[wrong[2]].name.at(lang)};
    }
    made.push_back(std::move(q));
  }

  std::vector<std::string> continentCodes;
  for (const auto& [code, file] : ContinentMaps()) continentCodes.push_back(code);
  std::map<std::string, std::map<std::string, std::string>> continentName;  // code -> lang -> name
  for (const std::string& code : continentCodes)
    for (std::string_view l : kLanguages) {
      std::string lang(l);
      std::string n = names.Apply("continent", lang, code, CldrRegionName(code, lang));
      if (n.empty()) throw std::runtime_error("CLDR has no " + lang + " name for continent " + code);
      continentName[code][lang] = n;
    }

  for (std::size_t i = 0; i < cs.size(); ++i) {
    const GeoCountry& c = cs[i];
    if (c.capital.empty()) continue;
    // A capital that shares its country's name in some language gives the answer away.
    std::string giveaway;
    for (std::string_view l : kLanguages)
      if (Fold(c.capital.at(std::string(l))) == Fold(c.name.at(std::string(l)))) giveaway = std::string(l);
    if (!giveaway.empty()) {
      skip(c.alpha2, "capital question left out: in " + giveaway + " the capital and the country share a name");
    } else {
      GeoQuestion q;
      q.id = kCapitalIdBase + c.numeric;
      q.form = GeoForm::kCapital;
      q.country = i;
      q.picture = "NONE";
      auto wrong = wrongCountries(
          i, statePool, [&](std::size_t j) { return std::fabs(cs[j].familiarity - c.familiarity); },
          0xCA9171A1ull ^ static_cast<std::uint64_t>(q.id), [](std::size_t) { return false; });
      for (std::string_view l : kLanguages) {
        std::string lang(l);
        q.text[lang] = {WithCity(TextsFor(lang).capital, c.capital.at(lang)), c.name.at(lang),
                        cs[wrong[0]].name.at(lang), cs[wrong[1]].name.at(lang), cs[wrong[2]].name.at(lang)};
      }
      made.push_back(std::move(q));
    }

    // The continent, when CLDR and the atlas's continent maps agree on exactly one.
    auto atlas = atlasContinents.find(c.alpha2);
    std::string why;
    if (c.continent == "013" || c.continent == "029")
      why = "Central America and the Caribbean count to North America in some schools and to one America in others";
    else if (c.continent.empty()) why = "CLDR places it on no continent";
    else if (atlas == atlasContinents.end()) why = "the atlas's continent maps do not list it";
    else if (atlas->second.size() != 1) why = "the atlas puts it on more than one continent";
    else if (*atlas->second.begin() != c.continent) why = "CLDR and the atlas put it on different continents";
    if (!why.empty()) {
      skip(c.alpha2, "continent question left out: " + why);
      continue;
    }
    GeoQuestion q;
    q.id = kContinentIdBase + c.numeric;
    q.form = GeoForm::kContinent;
    q.country = i;
    q.picture = "NONE";
    std::vector<std::size_t> others;
    for (std::size_t k = 0; k < continentCodes.size(); ++k)
      if (continentCodes[k] != c.continent) others.push_back(k);
    auto wrong = PickWrong(
        continentCodes.size(), others, [](std::size_t) { return 0.0; }, [](std::size_t) { return false; }, 3,
        others.size(), 0xC0171E17ull ^ static_cast<std::uint64_t>(q.id));
    for (std::string_view l : kLanguages) {
      std::string lang(l);
      q.text[lang] = {WithCity(TextsFor(lang).continent, c.capital.at(lang)), continentName[c.continent][lang],
                      continentName[continentCodes[wrong[0]]][lang], continentName[continentCodes[wrong[1]]][lang],
                      continentName[continentCodes[wrong[2]]][lang]};
    }
    made.push_back(std::move(q));
  }

  // --- Order: most familiar country first, one country's questions kept apart ----------------
  std::sort(made.begin(), made.end(), [](const GeoQuestion& a, const GeoQuestion& b) { return a.id < b.id; });
  std::vector<double> fam;
  std::vector<std::string> who;
  for (const GeoQuestion& q : made) {
    // Flags before capitals before continents for one country: the flag is the easiest.
    fam.push_back(cs[q.country].familiarity - 0.01 * static_cast<int>(q.form));
    who.push_back(cs[q.country].alpha2);
  }
  for (std::size_t k : OrderQuestions(fam, who, 5)) set.questions.push_back(made[k]);

  for (NameTable* t : {&names, &filled}) {
    for (const std::string& s : t->Stale()) set.stale.push_back(s);
    for (const NameEntry& e : t->entries())
      if (t == &filled && e.used && e.changed)
        set.handFilled.push_back(e.kind + " " + e.lang + " " + e.key + " \"" + e.name + "\"" +
                                 (e.sourceName.empty() ? "" : " (the source says \"" + e.sourceName + "\")"));
  }
  return set;
}

std::string GeographyTsv(const GeoSet& set, std::string_view lang) {
  const std::string l(lang);
  TextsFor(lang);
  std::string out =
      "# Generated by qb_flags from CLDR (ICU), iso-codes, iso-flags-png-320x240, kgeography-data and\n"
      "# miscfiles, with the tables in content/geography; do not edit.\n"
      "# id\tpicture\tquestion\tright\twrong1\twrong2\twrong3\n";
  for (const GeoQuestion& q : set.questions) {
    const auto& t = q.text.at(l);
    out += std::to_string(q.id) + "\t" + q.picture;
    for (const std::string& f : t) out += "\t" + f;
    out += "\n";
  }
  return out;
}

}  // namespace qbtools
