// Scenario script lines: every line splits into words, and the words quoted again split the same.
#include <string>

#include "app/ScriptTokens.h"

// Splits the input at line breaks and checks that words survive being quoted and split again;
// lines the tokenizer refuses are skipped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    // With <= a text that is empty or ends in a line break still yields one last empty line.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        bool ok = true;
        auto words = qb::Tokenize(line, ok);
        if (ok) {
            std::string again;
            for (auto& w : words) {
                again += " \"";
                for (char c : w) {
                    // Quotes and backslashes need a backslash, or they would end or alter the
                    // quoted word.
                    if (c == '"' || c == '\\') again += '\\';
                    again += c;
                }
                again += '"';
            }
            bool ok2 = true;
            if (qb::Tokenize(again, ok2) != words || !ok2) __builtin_trap();
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return 0;
}
