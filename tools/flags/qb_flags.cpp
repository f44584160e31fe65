// qb_flags: generates the Geography question sources and their flag pictures from Debian's
// iso-codes and iso-flags-png-320x240.
//   qb_flags --out-questions DIR --out-pictures DIR [--stamp FILE] [--verbose]
//            [--iso-json FILE] [--locale-dir DIR] [--flags-dir DIR]
#include <filesystem>
#include <iostream>
#include <set>
#include <string>

#include "tools/common/Content.h"
#include "tools/flags/FlagQuestions.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
  std::cerr << "usage: qb_flags --out-questions DIR --out-pictures DIR [--stamp FILE] [--verbose]\n"
               "                [--iso-json FILE] [--locale-dir DIR] [--flags-dir DIR]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  qbtools::FlagSources src{"/usr/share/iso-codes/json/iso_3166-1.json", "/usr/share/locale",
                           "/usr/share/iso-flags-png-320x240"};
  fs::path outQuestions, outPictures, stamp;
  bool verbose = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](fs::path& p) {
      if (i + 1 >= argc) return false;
      p = argv[++i];
      return true;
    };
    bool ok = true;
    if (a == "--iso-json") ok = value(src.isoJson);
    else if (a == "--locale-dir") ok = value(src.localeDir);
    else if (a == "--flags-dir") ok = value(src.flagsDir);
    else if (a == "--out-questions") ok = value(outQuestions);
    else if (a == "--out-pictures") ok = value(outPictures);
    else if (a == "--stamp") ok = value(stamp);
    else if (a == "--verbose") verbose = true;
    else ok = false;
    if (!ok) return Usage();
  }
  if (outQuestions.empty() || outPictures.empty()) return Usage();

  try {
    qbtools::FlagSet set = qbtools::BuildFlagSet(src);
    for (std::string_view lang : qbtools::kLanguages)
      qbtools::WriteFileAtomic(outQuestions / (std::string(lang) + ".tsv"), qbtools::GeographyTsv(set, lang));

    fs::create_directories(outPictures);
    std::set<std::string> wanted;
    std::string listing;
    for (const qbtools::FlagCountry& c : set.countries) {
      std::string file = qbtools::PictureNameFor(c) + ".png";
      wanted.insert(file);
      listing += file + "\n";
      auto bytes = qbtools::ReadFile(c.flag);
      if (!bytes) throw std::runtime_error("cannot read " + c.flag.string());
      // Rewrite only what changed, so the picture folder's times mean something.
      if (qbtools::ReadFile(outPictures / file) != bytes) qbtools::WriteFileAtomic(outPictures / file, *bytes);
      if (c.region.empty()) std::cout << "qb_flags: note: " << c.alpha2 << " has no region; its options come from anywhere\n";
    }
    // Pictures of countries that dropped out since the last run.
    for (const auto& e : fs::directory_iterator(outPictures)) {
      std::string name = e.path().filename().string();
      if (name.starts_with("flag_") && e.path().extension() == ".png" && !wanted.count(name)) fs::remove(e.path());
    }
    if (!stamp.empty()) qbtools::WriteFileAtomic(stamp, listing);

    std::cout << "qb_flags: " << set.questions.size() << " flag questions in each of " << qbtools::kLanguages.size()
              << " languages; " << set.skipped.size() << " countries left out\n";
    if (verbose)
      for (const qbtools::FlagSkip& s : set.skipped) std::cout << "qb_flags: left out " << s.alpha2 << ": " << s.reason << "\n";
  } catch (const std::exception& e) {
    std::cerr << "qb_flags: error: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
