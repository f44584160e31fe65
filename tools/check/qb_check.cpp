// qb_check: checks the packed data folder the way the game will read it.
//   qb_check DATA_DIR [--content CONTENT_DIR]
// With --content it also checks the question files against content/'s lists and its name tables.
// Exit status 0 when it found no errors (warnings allowed), 1 otherwise, 2 on bad usage.
#include <filesystem>
#include <iostream>
#include <string>

#include "tools/check/DataCheck.h"

int main(int argc, char** argv) {
  std::filesystem::path content;
  if (argc == 4 && std::string(argv[2]) == "--content") content = argv[3];
  else if (argc != 2) {
    std::cerr << "usage: qb_check DATA_DIR [--content CONTENT_DIR]\n";
    return 2;
  }
  qbtools::Findings findings = qbtools::CheckDataFolder(argv[1], content);
  for (const qbtools::Finding& f : findings.items())
    (f.error ? std::cerr : std::cout) << "qb_check: " << qbtools::Format(f) << "\n";
  std::cout << "qb_check: " << argv[1] << ": " << findings.errors() << " error(s), " << findings.warnings()
            << " warning(s)\n";
  return findings.errors() ? 1 : 0;
}
