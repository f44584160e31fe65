// qb_repeat_sim: the level at which a player who answers everything right first meets a question
// again, over many seeded runs of the wheel and the question order.
//   qb_repeat_sim DATA_DIR [--lang CODE] [--runs N] [--seed S] [--pick random|freshest]
// Prints the question count of each category, then one line:
//   first repeat: median level M, 10th percentile P, min A, max B (N runs, pick X, seed S)
// Exit status 0 on success, 1 when the data cannot be simulated, 2 on bad usage.
#include <iostream>
#include <string>

#include "tools/common/Content.h"
#include "tools/sim/RepeatSim.h"

namespace {

int Usage() {
  std::cerr << "usage: qb_repeat_sim DATA_DIR [--lang CODE] [--runs N] [--seed S] [--pick random|freshest]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  std::string data = argv[1], lang = "en", pick = "random";
  qbtools::SimOptions options;
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    if (i + 1 >= argc) return Usage();
    std::string v = argv[++i];
    if (a == "--lang") lang = v;
    else if (a == "--pick" && (v == "random" || v == "freshest")) pick = v;
    else if ((a == "--runs" || a == "--seed") && qbtools::IsDecimalWhole(v) && v.size() < 10) {
      if (a == "--runs") options.runs = std::stoi(v);
      else options.seed = std::stoull(v);
    } else return Usage();
  }
  options.pick = pick == "random" ? qbtools::Pick::kRandom : qbtools::Pick::kFreshest;
  try {
    auto cats = qbtools::ReadSimCategories(data, lang);
    for (auto& c : cats)
      std::cout << c.key << ": " << c.questions << " questions, unlocked at level " << c.unlockLevel << "\n";
    qbtools::SimResult r = qbtools::SimulateFirstRepeat(cats, options);
    std::cout << "first repeat: median level " << r.median << ", 10th percentile " << r.percentile10 << ", min "
              << r.minimum << ", max " << r.maximum << " (" << options.runs << " runs, pick " << pick << ", seed "
              << options.seed << ")\n";
  } catch (const std::exception& e) {
    std::cerr << "qb_repeat_sim: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
