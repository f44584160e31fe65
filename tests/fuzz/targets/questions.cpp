// A question file as it comes out of the inflater: every record the parser keeps must have all its
// fields, each a view inside the text holding no tab or line break, and the parser must stop at the
// first empty line without reading past the text.
#include <cstdlib>
#include <string_view>

#include "game/core/QuestionText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const qb::QuestionList list(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
    const std::string_view text = list.text();
    for (const qb::QuestionRecord& r : list) {
        if (r.size() < qb::kQuestionFields) std::abort();
        for (std::string_view f : r) {
            if (f.data() < text.data() || f.data() + f.size() > text.data() + text.size()) std::abort();
            if (f.find_first_of("\t\n") != std::string_view::npos) std::abort();
        }
    }
    return 0;
}
