// What the tools read from CLDR through ICU: everyday country and continent names in each game
// language, a territory's population and GDP, and the continent it lies in.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qbtools {

// The ICU locale behind a game language: Portuguese is Brazilian Portuguese.
std::string IcuLocaleFor(std::string_view lang);

// CLDR's name of a region (ISO alpha-2, any case, or a UN M.49 code such as "002") in `lang`:
// the short form where CLDR has one that is a word rather than an abbreviation ("Hong Kong",
// not "Hong Kong SAR China"; "United States", not "US"), else the standard form. Empty when
// CLDR has no name of its own (ICU then echoes the code).
std::string CldrRegionName(std::string_view region, std::string_view lang);

struct TerritoryFacts {
  double population = 0;
  double gdp = 0;  // US dollars, purchasing power
};
std::optional<TerritoryFacts> CldrTerritoryFacts(std::string_view alpha2);

// The continent of a territory from CLDR's containment: one of "002" Africa, "142" Asia,
// "150" Europe, "009" Oceania, "003" North America (CLDR's Northern America), "005" South
// America, "010" Antarctica; "013" or "029" for Central America and the Caribbean, which
// schools count to North America in some languages and to a continent America in others;
// empty when CLDR does not place it.
std::string CldrContinent(std::string_view alpha2);

// Letters only, lower case, accents and other marks dropped: for comparing names across sources.
std::string FoldLetters(std::string_view s);

// Upper-cases the first letter, or lower-cases it, with the language's rules (Turkish dotted i).
std::string UpperFirst(std::string_view s, std::string_view lang);
std::string LowerFirst(std::string_view s, std::string_view lang);

}  // namespace qbtools
