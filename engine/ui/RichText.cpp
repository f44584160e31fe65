/*
 * Turns marked-up text into runs of one style each in a single left-to-right scan. A stack holds
 * the style at each nesting level, with the kinds of the open tags beside it. An opening tag
 * pushes a changed copy of the current style and a matching closing tag pops both, each after the
 * gathered characters are flushed as a run. StripRichText joins the runs, so it removes exactly
 * the tags the parser accepts.
 */
#include "engine/ui/RichText.h"

#include <cstdlib>

namespace qb {

// The leading # is optional, and out is written only on success.
bool ParseHexColor(const std::string& hex, Color& out) {
    std::string h = hex;
    if (!h.empty() && h[0] == '#') h = h.substr(1);
    if (h.size() != 6 && h.size() != 8) return false;
    // strtoul alone would accept signs, spaces and a 0x prefix, so "0x1234" would pass as six
    // digits.
    for (char c : h)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    uint32_t v = uint32_t(std::strtoul(h.c_str(), nullptr, 16));
    out = Color::Hex(v, h.size() == 8);
    return true;
}

namespace {
struct Style {
    bool hasColor = false;
    Color color;
    int size = 0;
    bool bold = false, italic = false;
};
}  // namespace

std::vector<TextRun> ParseRichText(const std::string& text) {
    std::vector<TextRun> runs;
    // The base style stays at the bottom, so the stack is one longer than open and back() is valid
    // throughout.
    std::vector<Style> stack{Style{}};
    enum class Tag { Color, Size, Bold, Italic };
    std::vector<Tag> open;
    std::string cur;
    // Must run before the stack changes, since it reads the style on top. Empty stretches make no
    // run, so "<b></b>" yields nothing.
    auto flush = [&] {
        if (cur.empty()) return;
        const Style& s = stack.back();
        runs.push_back({cur, s.hasColor, s.color, s.size, s.bold, s.italic});
        cur.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            size_t close = text.find('>', i);
            if (close != std::string::npos) {
                std::string tag = text.substr(i + 1, close - i - 1);
                Style next = stack.back();
                bool handled = false;
                if (tag.rfind("color=", 0) == 0) {
                    Color c;
                    std::string v = tag.substr(6);
                    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
                    if (ParseHexColor(v, c)) {
                        next.hasColor = true;
                        next.color = c;
                        open.push_back(Tag::Color);
                        handled = true;
                    }
                } else if (tag.rfind("size=", 0) == 0) {
                    char* end = nullptr;
                    long n = std::strtol(tag.c_str() + 5, &end, 10);
                    // The number must fill the rest of the tag and lie within 1 to 1999:
                    // "size=12px" stops at the p and is refused, and "size=" gives 0.
                    if (end && *end == 0 && n > 0 && n < 2000) {
                        next.size = int(n);
                        open.push_back(Tag::Size);
                        handled = true;
                    }
                } else if (tag == "b") {
                    next.bold = true;
                    open.push_back(Tag::Bold);
                    handled = true;
                } else if (tag == "i") {
                    next.italic = true;
                    open.push_back(Tag::Italic);
                    handled = true;
                }
                if (handled) {
                    flush();
                    stack.push_back(next);
                    i = close + 1;
                    continue;
                }
                Tag want{};
                bool closing = true;
                if (tag == "/color") want = Tag::Color;
                else if (tag == "/size") want = Tag::Size;
                else if (tag == "/b") want = Tag::Bold;
                else if (tag == "/i") want = Tag::Italic;
                else closing = false;
                // Only the innermost tag can close: in "<b><i>x</b>" the "</b>" stays in the text,
                // as "x</b>" in bold italic.
                if (closing && !open.empty() && open.back() == want) {
                    flush();
                    open.pop_back();
                    stack.pop_back();
                    i = close + 1;
                    continue;
                }
            }
        }
        // A refused tag gives up only its '<', so scanning resumes just after it: in "a < b <b>x"
        // the first '<' is text and the later "<b>" still counts.
        cur += text[i++];
    }
    // Tags left open style the text to its end.
    flush();
    return runs;
}

std::string StripRichText(const std::string& text) {
    std::string out;
    for (auto& r : ParseRichText(text)) out += r.text;
    return out;
}

}  // namespace qb
