// Builds the Geography category from reference data: one "which country has this flag"
// question per country whose flag is right, one "which country is this the capital of" and one
// "on which continent is this capital" question per capital that two sources agree on.
// Country names come from CLDR (through ICU), capitals from KDE's atlas checked against the
// miscfiles country list, continents from CLDR checked against the atlas's continent maps.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/flags/PngThumb.h"

namespace qbtools {

struct GeoSources {
  std::filesystem::path isoJson;           // iso-codes' iso_3166-1.json: the list of countries
  std::filesystem::path flagsDir;          // <alpha2>.png
  std::filesystem::path tablesDir;         // content/geography: names.tsv, hand_filled.tsv, flags.tsv, left_out.tsv
  std::filesystem::path replacedFlagsDir;  // <alpha2>.png rasterised from tablesDir/flags/<alpha2>.svg
  std::filesystem::path atlasDir;          // kgeography-data: world.kgm and the continent maps
  std::filesystem::path localeDir;         // <ll>/LC_MESSAGES/kgeography.mo
  std::filesystem::path miscCountries;     // miscfiles' countries(.gz)
  bool needPictures = true;                // false: names and questions only (replaced flags unread)
};

struct GeoCountry {
  std::string alpha2;  // lower case
  int numeric = 0;
  std::string region;                          // continent-like group used for plausible options
  std::string continent;                       // CLDR continent code ("002", ...), empty if unplaced
  double familiarity = 0;                      // higher: better known
  std::map<std::string, std::string> name;     // language -> name
  std::map<std::string, std::string> capital;  // language -> capital, empty when not asked
  std::filesystem::path flag;                  // empty: no flag question
};

enum class GeoForm { kFlag, kCapital, kContinent };

struct GeoQuestion {
  int id = 0;
  GeoForm form = GeoForm::kFlag;
  std::size_t country = 0;  // index into GeoSet::countries
  std::string picture;      // "NONE" or flag_<alpha2>
  // language -> question, right answer, three wrong answers
  std::map<std::string, std::array<std::string, 5>> text;
};

struct GeoNote {
  std::string code;
  std::string what;
};

struct GeoSet {
  std::vector<GeoCountry> countries;    // every country with names in all languages
  std::vector<GeoQuestion> questions;   // in the order the game asks them, most familiar first
  std::vector<GeoNote> skipped;         // questions not made, with why
  std::vector<std::string> stale;       // name table lines that change nothing
  std::vector<std::string> handFilled;  // names that came from hand_filled.tsv
};

inline constexpr int kFlagIdBase = 8000;
inline constexpr int kCapitalIdBase = 9000;
inline constexpr int kContinentIdBase = 10000;
inline constexpr int kGeographyIdBase = kFlagIdBase;

// Flags closer than this (mean absolute difference per channel, 0..255, on a 32x24 thumbnail)
// are the same design: of two, only the better-known country keeps its flag question.
inline constexpr float kSameFlagDistance = 1.5f;
// Flags closer than this are easily confused (Indonesia and Monaco; Australia's flag redrawn to
// other proportions for the Cocos Islands, 18.6; New Zealand's for Tokelau, 21.0): never
// options of each other.
inline constexpr float kLookAlikeDistance = 22.0f;

// Throws std::runtime_error when a source or table cannot be read or is malformed.
GeoSet BuildGeoSet(const GeoSources& src);

std::string PictureNameFor(const GeoCountry& c);  // "flag_" + alpha2
// The question source of one language, in the .tsv form the packer reads.
std::string GeographyTsv(const GeoSet& set, std::string_view lang);

// --- Rules, exposed for the tests ------------------------------------------------------------

// Whether the atlas's capital and miscfiles' capital field name one city. The miscfiles field may
// list several ("Porto-Novo (official capital), Cotonou (seat of government)"): a country with
// two capitals is not asked. Returns why not, or nothing when they agree.
std::optional<std::string> CapitalDisagreement(std::string_view atlas, std::string_view misc);

// Familiarity from CLDR's territory data: log10 of population plus log10 of GDP.
double FamiliarityScore(double population, double gdp);

// Orders questions most familiar first while keeping one country's questions apart: a question
// never follows within `gap` places of another on the same country.
std::vector<std::size_t> OrderQuestions(const std::vector<double>& familiarity, const std::vector<std::string>& country,
                                        std::size_t gap);

// Picks `n` wrong options for `answer` from `pool` (indices into the same list as `answer`):
// the `closest` candidates by `distance`, shuffled with a fixed seed, never `answer`, never one
// that `excluded` rejects. Fewer than `n` when the pool runs dry.
std::vector<std::size_t> PickWrong(std::size_t answer, const std::vector<std::size_t>& pool,
                                   const std::function<double(std::size_t)>& distance,
                                   const std::function<bool(std::size_t)>& excluded, std::size_t n, std::size_t closest,
                                   std::uint64_t seed);

// Pairs of indices whose thumbnails are closer than `threshold`.
std::vector<std::pair<std::size_t, std::size_t>> ClosePairs(const std::vector<std::optional<Thumb>>& thumbs,
                                                            float threshold);

}  // namespace qbtools
