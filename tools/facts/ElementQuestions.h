// Builds the generated Science questions from two element tables that must agree: kalzium-data's
// elements.xml (the Blue Obelisk repository) and libchemistry-elements-perl's Chemistry::Elements.
// Four forms per element: its name from its symbol, its symbol from its name, its name from its
// atomic number, its atomic number from its name. Names in the other languages come from
// kalzium's catalogs and, where a language has none, from a reviewed table.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qbtools {

struct ElementSources {
  std::filesystem::path elementsXml;   // /usr/share/libkdeedu/data/elements.xml
  std::filesystem::path elementsPerl;  // /usr/share/perl5/Chemistry/Elements.pm
  std::filesystem::path localeDir;     // <ll>/LC_MESSAGES/kalzium.mo
  std::filesystem::path tablesDir;     // content/science: element_names.tsv
  std::filesystem::path handWritten;   // the hand-written English Science questions (may be empty)
};

struct Element {
  int z = 0;
  std::string symbol;
  std::string englishName;  // as the first table writes it
  int discovered = -1;      // year; 0 known since antiquity; -1 unknown
};

// The two tables, each as atomic number -> element. Throw std::runtime_error on unreadable input.
std::map<int, Element> ReadElementsXml(std::string_view xml);
std::map<int, Element> ReadElementsPerl(std::string_view perl);

// Why two tables' entries for one element disagree, or empty when they agree (spelling variants
// of one name, such as Aluminum and Aluminium, agree).
std::string ElementDisagreement(const Element& a, const Element& b);

// 0: well known (known since antiquity, or among the first twenty), 1: the rest up to barium or
// known before 1800, 2: lanthanides, actinides and the heavy elements.
int ElementTier(const Element& e);

inline constexpr int kElementIdBase = 3300;
inline constexpr int kElementIdLast = 3999;

struct ElementQuestion {
  int id = 0;
  int z = 0;
  std::map<std::string, std::array<std::string, 5>> text;  // language -> question, right, three wrong
};

struct ElementSet {
  std::vector<ElementQuestion> questions;  // in the order the game asks them
  std::vector<std::string> skipped;        // what was left out and why
  std::vector<std::string> stale;          // name table lines that change nothing
  std::vector<std::string> handFilled;     // names that came from the table
};

ElementSet BuildElementSet(const ElementSources& src);
std::string ScienceTsv(const ElementSet& set, std::string_view lang);

}  // namespace qbtools
