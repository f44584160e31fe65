// The words of a scenario script line: blanks separate them, double quotes hold blanks (with \"
// and \\ inside), and # starts a comment outside quotes.
#pragma once
#include <string>
#include <vector>

namespace qb {

// ok is false when a quote is left open.
std::vector<std::string> Tokenize(const std::string& line, bool& ok);

}  // namespace qb
