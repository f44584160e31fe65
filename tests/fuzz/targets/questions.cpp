// A question file as it comes out of the inflater: every record the parser keeps must have all its
// fields, and the parser must stop at the first empty line without reading past the text.
#include <cstdlib>

#include "game/core/QuestionText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const qb::QuestionRecord& r : qb::ParseQuestionText(text, "fuzz"))
        if (r.size() < qb::kQuestionFields) std::abort();
    return 0;
}
