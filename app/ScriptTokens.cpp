/*
 * Splits one line into words in a single pass: blanks are skipped, a # at the start of a word ends
 * the scan, and the word is then read quoted or bare.
 */
#include "app/ScriptTokens.h"

namespace qb {

std::vector<std::string> Tokenize(const std::string& line, bool& ok) {
    std::vector<std::string> out;
    ok = true;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size() || line[i] == '#') break;
        std::string tok;
        // Quotes count only at a word's start: x"y is one word, "x"y is two.
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                    tok += line[i + 1];
                    i += 2;
                    continue;
                }
                if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                tok += line[i++];
            }
            if (!closed) ok = false;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') tok += line[i++];
        }
        // An empty pair of quotes still gives a word, an empty one.
        out.push_back(tok);
    }
    return out;
}

}  // namespace qb
