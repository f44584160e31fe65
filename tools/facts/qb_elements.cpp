// qb_elements: generates the chemical element questions of Science from kalzium-data's element
// table, checked against libchemistry-elements-perl's, with the names of content/science.
//   qb_elements --out-questions DIR --tables-dir DIR [--hand-written FILE] [--verbose]
//               [--elements-xml FILE] [--elements-perl FILE] [--locale-dir DIR]
#include <filesystem>
#include <iostream>
#include <string>

#include "tools/common/Content.h"
#include "tools/facts/ElementQuestions.h"

namespace fs = std::filesystem;

// Turns the command line into source paths, builds the whole question set in one call, then writes
// one TSV per language and reports on stdout. Exit status 2 means bad arguments, 1 a
// std::exception while building or writing, 0 success.
int main(int argc, char** argv) {
  // The tables directory starts empty so that the check after the loop can tell it was never
  // given; the hand-written file may stay empty.
  qbtools::ElementSources src{"/usr/share/libkdeedu/data/elements.xml", "/usr/share/perl5/Chemistry/Elements.pm",
                              "/usr/share/locale", "", ""};
  fs::path out;
  bool verbose = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Advances the loop's own i, so the value is not parsed again as an option. With argc 2 and i
    // 1 there is no next argument, and it returns false.
    auto value = [&](fs::path& p) {
      if (i + 1 >= argc) return false;
      p = argv[++i];
      return true;
    };
    bool ok = true;
    if (a == "--elements-xml") ok = value(src.elementsXml);
    else if (a == "--elements-perl") ok = value(src.elementsPerl);
    else if (a == "--locale-dir") ok = value(src.localeDir);
    else if (a == "--tables-dir") ok = value(src.tablesDir);
    else if (a == "--hand-written") ok = value(src.handWritten);
    else if (a == "--out-questions") ok = value(out);
    else if (a == "--verbose") verbose = true;
    else ok = false;
    if (!ok || (a != "--verbose" && false)) return 2;
  }
  if (out.empty() || src.tablesDir.empty()) {
    std::cerr << "usage: qb_elements --out-questions DIR --tables-dir DIR [--hand-written FILE] [--verbose]\n"
                 "                   [--elements-xml FILE] [--elements-perl FILE] [--locale-dir DIR]\n";
    return 2;
  }
  try {
    // Built before the first write, so an exception here leaves the output directory untouched.
    qbtools::ElementSet set = qbtools::BuildElementSet(src);
    for (std::string_view lang : qbtools::kLanguages)
      qbtools::WriteFileAtomic(out / (std::string(lang) + ".tsv"), qbtools::ScienceTsv(set, lang));
    std::cout << "qb_elements: " << set.questions.size() << " element questions in each of "
              << qbtools::kLanguages.size() << " languages; " << set.skipped.size() << " left out\n";
    // Stale lines print even without --verbose; skipped entries otherwise show only as the count
    // above.
    for (const std::string& s : set.stale) std::cout << "qb_elements: stale: " << s << "\n";
    if (verbose) {
      for (const std::string& s : set.skipped) std::cout << "qb_elements: left out " << s << "\n";
      for (const std::string& s : set.handFilled) std::cout << "qb_elements: filled by hand: " << s << "\n";
    }
  } catch (const std::exception& e) {
    std::cerr << "qb_elements: error: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
