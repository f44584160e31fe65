// qb_pack: question sources (.tsv) -> one packed question file (8-byte header + gzip).
//   qb_pack --out FILE SOURCE...
// Sources are concatenated in the given order. Comment lines ('#') and blank lines (nothing but
// spaces and TABs) are dropped.
// Faults are reported against the source line, where they are easiest to fix.
#include <cstdio>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "tools/common/Content.h"

namespace {

int Usage() {
  std::cerr << "usage: qb_pack --out FILE SOURCE.tsv...\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out;
  std::vector<std::string> sources;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--out" && i + 1 < argc) out = argv[++i];
    else if (a.starts_with("--")) return Usage();
    else sources.push_back(a);
  }
  if (out.empty() || sources.empty()) return Usage();

  std::string packed;
  std::set<std::string> ids;
  int errors = 0;
  std::size_t records = 0;
  auto fail = [&](const std::string& where, const std::string& what) {
    std::cerr << where << ": error: " << what << "\n";
    ++errors;
  };

  for (const std::string& src : sources) {
    auto text = qbtools::ReadFile(src);
    if (!text) {
      fail(src, "cannot read the file");
      continue;
    }
    if (text->starts_with("\xEF\xBB\xBF")) fail(src + ":1", "starts with a byte-order mark; save as UTF-8 without BOM");
    std::vector<std::string> lines = qbtools::Split(*text, '\n');
    for (std::size_t n = 0; n < lines.size(); ++n) {
      std::string line = lines[n];
      std::string where = src + ":" + std::to_string(n + 1);
      if (!line.empty() && line.back() == '\r') {
        fail(where, "CRLF line end; the game keeps the CR, so save with LF line ends");
        continue;
      }
      if (n == 0 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
      if (line.find_first_not_of(" \t") == std::string::npos || line.front() == '#') continue;  // blank or comment
      std::vector<std::string> fields = qbtools::Split(line, '\t');
      if (auto problem = qbtools::RecordProblem(fields)) {
        fail(where, "record " + *problem);
        continue;
      }
      if (!ids.insert(fields[qbtools::kId]).second) {
        fail(where, "question id " + fields[qbtools::kId] + " appears more than once");
        continue;
      }
      packed += line;
      packed += '\n';
      ++records;
    }
  }
  if (errors == 0 && records == 0) fail(sources.front(), "no question records");
  if (errors) {
    std::cerr << "qb_pack: " << errors << " error(s); " << out << " not written\n";
    std::remove(out.c_str());
    return 1;
  }
  try {
    qbtools::WriteFileAtomic(out, qbtools::PackQuestionText(packed));
  } catch (const std::exception& e) {
    std::cerr << "qb_pack: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
