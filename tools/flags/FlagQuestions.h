// Builds the Geography category: one "which country has this flag" question per country that
// has a flag picture and a name in all 13 languages.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qbtools {

struct FlagSources {
  std::filesystem::path isoJson;    // iso-codes' iso_3166-1.json
  std::filesystem::path localeDir;  // holds <ll>/LC_MESSAGES/iso_3166-1.mo
  std::filesystem::path flagsDir;   // holds <alpha2>.png
};

struct FlagCountry {
  std::string alpha2;  // lower case
  int numeric = 0;
  std::string region;                      // continent-like group used for plausible options
  std::map<std::string, std::string> name;  // language code -> name
  std::filesystem::path flag;
};

struct FlagQuestion {
  int id = 0;
  std::size_t country = 0;           // index into FlagSet::countries
  std::array<std::size_t, 3> wrong{};  // indices into FlagSet::countries
};

struct FlagSkip {
  std::string alpha2;
  std::string reason;
};

struct FlagSet {
  std::vector<FlagCountry> countries;  // the ones that got a question, by id
  std::vector<FlagQuestion> questions;  // by id, one per country
  std::vector<FlagSkip> skipped;        // every other country of the list, with why
};

inline constexpr int kGeographyIdBase = 8000;

// Throws std::runtime_error when a source cannot be read.
FlagSet BuildFlagSet(const FlagSources& src);

std::string_view FlagQuestionText(std::string_view lang);
std::string PictureNameFor(const FlagCountry& c);  // "flag_" + alpha2
// The question source of one language, in the .tsv form the packer reads.
std::string GeographyTsv(const FlagSet& set, std::string_view lang);

}  // namespace qbtools
