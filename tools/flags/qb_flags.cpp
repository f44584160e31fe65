// qb_flags: generates the Geography question sources and their flag pictures from reference data
// (CLDR through ICU, iso-codes, iso-flags-png-320x240, kgeography-data, miscfiles) and the
// reviewed tables in content/geography.
//   qb_flags --out-questions DIR --out-pictures DIR --tables-dir DIR [--stamp FILE] [--verbose]
//            [--iso-json FILE] [--flags-dir DIR] [--replaced-flags-dir DIR] [--atlas-dir DIR]
//            [--locale-dir DIR] [--misc-countries FILE]
#include <filesystem>
#include <iostream>
#include <set>
#include <string>

#include "tools/common/Content.h"
#include "tools/flags/FlagQuestions.h"

namespace fs = std::filesystem;

namespace {

// Returns 2 so that main can tell a bad command line apart from a failed run, which exits with 1.
int Usage() {
  std::cerr << "usage: qb_flags --out-questions DIR --out-pictures DIR --tables-dir DIR [--stamp FILE] [--verbose]\n"
               "                [--iso-json FILE] [--flags-dir DIR] [--replaced-flags-dir DIR] [--atlas-dir DIR]\n"
               "                [--locale-dir DIR] [--misc-countries FILE]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Values follow the field order of GeoSources, so a field added in the middle there shifts them.
  // The two empty ones are tablesDir and replacedFlagsDir, settled after parsing; needPictures
  // keeps its default of true.
  qbtools::GeoSources src{"/usr/share/iso-codes/json/iso_3166-1.json",
                          "/usr/share/iso-flags-png-320x240",
                          "",
                          "",
                          "/usr/share/kgeography",
                          "/usr/share/locale",
                          "/usr/share/misc/countries.gz"};
  fs::path outQuestions, outPictures, stamp;
  bool verbose = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the next argument as the option's value and moves i past it, so the loop does not read
    // it as an option. It fails when nothing follows, and a value that begins with dashes is
    // accepted as it stands.
    auto value = [&](fs::path& p) {
      if (i + 1 >= argc) return false;
      p = argv[++i];
      return true;
    };
    bool ok = true;
    if (a == "--iso-json") ok = value(src.isoJson);
    else if (a == "--flags-dir") ok = value(src.flagsDir);
    else if (a == "--tables-dir") ok = value(src.tablesDir);
    else if (a == "--replaced-flags-dir") ok = value(src.replacedFlagsDir);
    else if (a == "--atlas-dir") ok = value(src.atlasDir);
    else if (a == "--locale-dir") ok = value(src.localeDir);
    else if (a == "--misc-countries") ok = value(src.miscCountries);
    else if (a == "--out-questions") ok = value(outQuestions);
    else if (a == "--out-pictures") ok = value(outPictures);
    else if (a == "--stamp") ok = value(stamp);
    else if (a == "--verbose") verbose = true;
    else ok = false;
    if (!ok) return Usage();
  }
  // These three have no default, so leaving one out is a usage error before any work starts.
  if (outQuestions.empty() || outPictures.empty() || src.tablesDir.empty()) return Usage();
  // Done after the loop so that the order of the options does not matter: --tables-dir
  // content/geography alone gives content/geography/flags.
  if (src.replacedFlagsDir.empty()) src.replacedFlagsDir = src.tablesDir / "flags";

  try {
    // The whole set is built before the first output is written, so a bad source or table throws
    // while the previous questions and pictures are still in place.
    qbtools::GeoSet set = qbtools::BuildGeoSet(src);
    for (std::string_view lang : qbtools::kLanguages)
      qbtools::WriteFileAtomic(outQuestions / (std::string(lang) + ".tsv"), qbtools::GeographyTsv(set, lang));

    fs::create_directories(outPictures);
    // File names of this run's pictures. The cleanup pass below deletes flag pictures that are not
    // in it, so it has to be filled completely first.
    std::set<std::string> wanted;
    std::string listing;
    std::size_t counts[3] = {0, 0, 0};
    // Uses the enum value as index: kFlag is 0, kCapital 1 and kContinent 2. A new form needs a
    // larger array and a place in the summary line.
    for (const qbtools::GeoQuestion& q : set.questions) ++counts[static_cast<int>(q.form)];
    for (const qbtools::GeoCountry& c : set.countries) {
      // A country without a flag question stays out of wanted, so a picture left from an earlier
      // run is removed below.
      if (c.flag.empty()) continue;
      std::string file = qbtools::PictureNameFor(c) + ".png";
      wanted.insert(file);
      listing += file + "\n";
      auto bytes = qbtools::ReadFile(c.flag);
      if (!bytes) throw std::runtime_error("cannot read " + c.flag.string());
      // Rewrite only what changed, so the picture folder's times mean something.
      if (qbtools::ReadFile(outPictures / file) != bytes) qbtools::WriteFileAtomic(outPictures / file, *bytes);
      if (c.region.empty())
        std::cout << "qb_flags: note: " << c.alpha2 << " has no region; its options come from anywhere\n";
    }
    // Pictures of countries that dropped out since the last run.
    for (const auto& e : fs::directory_iterator(outPictures)) {
      // Both the flag_ prefix and the .png extension must match before a file is deleted, so other
      // files in the folder are left alone.
      std::string name = e.path().filename().string();
      if (name.starts_with("flag_") && e.path().extension() == ".png" && !wanted.count(name)) fs::remove(e.path());
    }
    // Written after the questions and pictures, so an error in those steps leaves the stamp
    // untouched. It holds the picture names, one per line, in the order of set.countries.
    if (!stamp.empty()) qbtools::WriteFileAtomic(stamp, listing);

    std::cout << "qb_flags: " << set.questions.size() << " Geography questions in each of "
              << qbtools::kLanguages.size() << " languages (" << counts[0] << " flags, " << counts[1] << " capitals, "
              << counts[2] << " continents); " << set.skipped.size() << " left out\n";
    // Stale table lines are printed even without --verbose and do not change the exit code.
    for (const std::string& s : set.stale) std::cout << "qb_flags: stale: " << s << "\n";
    if (verbose) {
      for (const qbtools::GeoNote& s : set.skipped)
        std::cout << "qb_flags: left out " << s.code << ": " << s.what << "\n";
      for (const std::string& s : set.handFilled) std::cout << "qb_flags: filled by hand: " << s << "\n";
    }
  } catch (const std::exception& e) {
    std::cerr << "qb_flags: error: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
