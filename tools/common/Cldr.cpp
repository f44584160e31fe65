/*
 * Answers questions about countries and text from ICU's bundled CLDR data: localized region names,
 * economic figures, continent codes, and letter folding or first-letter casing. Region codes are
 * put in capitals before lookup, since ICU's tables are keyed that way. The containment tree and
 * the display-name objects are built on first use and kept for the life of the process, the latter
 * behind a mutex; territory figures are read from the resource bundle again on each call. Missing
 * data comes back as an empty string or an empty optional, so callers must test for it.
 */
#include "tools/common/Cldr.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include <unicode/locdspnm.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ures.h>

namespace qbtools {
namespace {

std::string Utf8(const icu::UnicodeString& s) {
  std::string out;
  s.toUTF8String(out);
  return out;
}

// Touches ASCII letters only, so the result does not depend on a locale: "tr" becomes "TR",
// without a dotted capital I.
std::string Upper(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return r;
}

// Owns one ICU bundle handle and closes it on scope exit. Don't copy a filled Bundle, as both
// copies would close the same handle.
struct Bundle {
  UResourceBundle* b = nullptr;
  ~Bundle() {
    if (b) ures_close(b);
  }
};

std::string ResString(UResourceBundle* r) {
  UErrorCode st = U_ZERO_ERROR;
  int32_t len = 0;
  // The text belongs to the bundle, so it is copied to UTF-8 before the caller closes r.
  const UChar* u = ures_getString(r, &len, &st);
  if (U_FAILURE(st)) return "";
  return Utf8(icu::UnicodeString(u, len));
}

// supplementalData/territoryContainment: container -> its members, read once.
const std::map<std::string, std::vector<std::string>>& Containment() {
  static const std::map<std::string, std::vector<std::string>> m = [] {
    std::map<std::string, std::vector<std::string>> out;
    UErrorCode st = U_ZERO_ERROR;
    Bundle sd{ures_openDirect(nullptr, "supplementalData", &st)};
    Bundle tc{ures_getByKey(sd.b, "territoryContainment", nullptr, &st)};
    // ICU calls do nothing once st holds a failure, so one test covers both opens.
    if (U_FAILURE(st)) return out;
    for (int32_t i = 0; i < ures_getSize(tc.b); ++i) {
      Bundle entry{ures_getByIndex(tc.b, i, nullptr, &st)};
      if (U_FAILURE(st)) break;
      std::string key = ures_getKey(entry.b);
      for (int32_t k = 0; k < ures_getSize(entry.b); ++k) {
        Bundle member{ures_getByIndex(entry.b, k, nullptr, &st)};
        // st stays failed, so the outer loop stops as well and the map keeps what was read so far.
        if (U_FAILURE(st)) break;
        out[key].push_back(ResString(member.b));
      }
    }
    return out;
  }();
  return m;
}

// Searches the tree downwards: "142" holds "145", which holds "TR", so TR is found one level down.
// The depth limit ends the recursion even if the data had a cycle.
bool Contains(const std::string& container, const std::string& region, int depth = 0) {
  auto it = Containment().find(container);
  if (it == Containment().end() || depth > 4) return false;
  for (const std::string& m : it->second)
    if (m == region || Contains(m, region, depth + 1)) return true;
  return false;
}

bool LooksAbbreviated(const std::string& s) {
  if (s.find('.') != std::string::npos) return true;
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(s);
  return u == icu::UnicodeString(u).toUpper();  // "USA", "UK", "ABD"
}

}  // namespace

std::string IcuLocaleFor(std::string_view lang) { return lang == "pt" ? "pt_BR" : std::string(lang); }

std::string CldrRegionName(std::string_view region, std::string_view lang) {
  static std::mutex mu;
  static std::map<std::string,
                  std::pair<std::unique_ptr<icu::LocaleDisplayNames>, std::unique_ptr<icu::LocaleDisplayNames>>>
      cache;
  // Held through the lookups too, because entry refers into the shared cache.
  std::lock_guard<std::mutex> lock(mu);
  std::string loc = IcuLocaleFor(lang);
  auto& entry = cache[loc];
  if (!entry.first) {
    // NO_SUBSTITUTE asks ICU for no name rather than the bare code when it has none; the
    // comparisons with code below catch either outcome.
    UDisplayContext shortCtx[] = {UDISPCTX_LENGTH_SHORT, UDISPCTX_NO_SUBSTITUTE};
    UDisplayContext fullCtx[] = {UDISPCTX_LENGTH_FULL, UDISPCTX_NO_SUBSTITUTE};
    entry.first.reset(icu::LocaleDisplayNames::createInstance(icu::Locale(loc.c_str()), shortCtx, 2));
    entry.second.reset(icu::LocaleDisplayNames::createInstance(icu::Locale(loc.c_str()), fullCtx, 2));
  }
  std::string code = Upper(region);
  icu::UnicodeString s, f;
  entry.first->regionDisplayName(code.c_str(), s);
  entry.second->regionDisplayName(code.c_str(), f);
  std::string shortName = Utf8(s), fullName = Utf8(f);
  if (fullName.empty() || fullName == code) return "";
  // Hong Kong's short English name is preferred to "Hong Kong SAR China", but for GB the short
  // "UK" is rejected and "United Kingdom" returned.
  if (!shortName.empty() && shortName != code && !LooksAbbreviated(shortName)) return shortName;
  return fullName;
}

std::optional<TerritoryFacts> CldrTerritoryFacts(std::string_view alpha2) {
  UErrorCode st = U_ZERO_ERROR;
  Bundle sd{ures_openDirect(nullptr, "supplementalData", &st)};
  Bundle ti{ures_getByKey(sd.b, "territoryInfo", nullptr, &st)};
  Bundle t{ures_getByKey(ti.b, Upper(alpha2).c_str(), nullptr, &st)};
  if (U_FAILURE(st)) return std::nullopt;
  // territoryF holds gdp, literacy and population, each as one int: (decimal exponent + 50)
  // * 1e6 plus six significant digits read as d.ddddd (63194900: 1.94900e13).
  Bundle f{ures_getByKey(t.b, "territoryF", nullptr, &st)};
  if (U_FAILURE(st)) return std::nullopt;
  int32_t len = 0;
  const int32_t* v = ures_getIntVector(f.b, &len, &st);
  if (U_FAILURE(st) || len < 3) return std::nullopt;
  // For 57833000 the remainder 833000 gives 8.33 and 57 - 50 gives seven multiplications by ten,
  // so 83,300,000.
  auto decode = [](int32_t x) {
    double value = (x % 1000000) / 100000.0;
    for (int e = x / 1000000 - 50; e > 0; --e) value *= 10;
    return value;
  };
  TerritoryFacts facts;
  facts.gdp = decode(v[0]);
  facts.population = decode(v[2]);
  return facts;
}

// Returns "003" only for Northern America; Central America and the Caribbean keep their own codes,
// "013" and "029".
std::string CldrContinent(std::string_view alpha2) {
  static const char* const kContinents[] = {"002", "142", "150", "009", "005", "010"};
  std::string code = Upper(alpha2);
  for (const char* c : kContinents)
    if (Contains(c, code)) return c;
  // CLDR's 019 (the Americas) splits into 021 Northern America, 013 Central America, 029 the
  // Caribbean and 005 South America; the first three make North America.
  if (Contains("021", code)) return "003";
  for (const char* c : {"013", "029"})
    if (Contains(c, code)) return c;
  return "";
}

// Decomposition splits an accent from its letter, so "Saint-Élie 2" folds to "saintelie". Letters
// with no decomposition, such as "ł", stay as they are.
std::string FoldLetters(std::string_view s) {
  UErrorCode st = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(st);
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
  icu::UnicodeString d = U_SUCCESS(st) ? nfd->normalize(u, st) : u;
  icu::UnicodeString out;
  for (int32_t i = 0; i < d.length();) {
    UChar32 c = d.char32At(i);
    i += U16_LENGTH(c);
    if (u_isalpha(c) && u_charType(c) != U_NON_SPACING_MARK) out.append(u_tolower(c));
  }
  return Utf8(out);
}

std::string UpperFirst(std::string_view s, std::string_view lang) {
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
  if (u.isEmpty()) return std::string(s);
  // Steps by a whole code point, so a surrogate pair is never cut in half.
  int32_t end = u.moveIndex32(0, 1);
  icu::UnicodeString first(u, 0, end), rest(u, end);
  // The locale matters: in Turkish "i" becomes "İ".
  first.toUpper(icu::Locale(IcuLocaleFor(lang).c_str()));
  return Utf8(first + rest);
}

std::string LowerFirst(std::string_view s, std::string_view lang) {
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
  if (u.isEmpty()) return std::string(s);
  int32_t end = u.moveIndex32(0, 1);
  icu::UnicodeString first(u, 0, end), rest(u, end);
  first.toLower(icu::Locale(IcuLocaleFor(lang).c_str()));
  return Utf8(first + rest);
}

}  // namespace qbtools
