// The scenario driver: plays a script against the running game the way a player would.
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/App.h"
#include "app/ScriptTokens.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"

namespace qb {

namespace {

// RunApp passes these on as the process exit status unless a stop signal replaces them.
enum Status { kOk = 0, kExpectFailed = 1, kScriptError = 2, kAbnormal = 3 };

// Far beyond any scenario, well inside what frame counts and the clock can hold.
constexpr double kMaxWaitSeconds = 7 * 24 * 3600;
// A hundred years of 366 days, 3,162,240,000 seconds. The leading 100.0 makes the product a
// double; in 32-bit int arithmetic it would overflow.
constexpr double kMaxClockStep = 100.0 * 366 * 24 * 3600;

// Thrown from anywhere inside a command and caught in Run, which adds the line number. The status
// separates an expectation that did not hold from a command that could not be carried out.
struct ScriptError {
    int status;
    std::string message;
};

// Searches depth first, a parent before its children, and the first match wins. found must start
// as null: it is shared by the whole recursion, and by Find across all roots, so once set it makes
// the remaining calls return at once. With onScreenOnly, a namesake that is off screen is passed
// over but its children are still searched.
void FindNamed(GameObject* g, const std::string& name, bool onScreenOnly, GameObject*& found) {
    if (found) return;
    if (g->name == name && (!onScreenOnly || IsOnScreen(g))) {
        found = g;
        return;
    }
    for (auto& c : g->children()) FindNamed(c.get(), name, onScreenOnly, found);
}

// An object's own text comes before that of its children, and disabled texts and inactive children
// are skipped. has must start false; it is needed because an enabled Text may hold an empty
// string, which also ends the search.
std::string FirstText(GameObject* g, bool& has) {
    if (auto* t = g->GetComponent<Text>(); t && t->isActiveAndEnabled()) {
        has = true;
        return t->text;
    }
    for (auto& c : g->children())
        if (c->activeInHierarchy()) {
            std::string s = FirstText(c.get(), has);
            if (has) return s;
        }
    return "";
}

// Nine significant digits are enough to restore any float, but often show noise: 0.1f would print
// as 0.100000001. Trying precisions from 1 upwards finds "0.1" first. NaN never equals itself, so
// it falls through to the nine-digit text.
std::string FloatText(float f) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9g", double(f));
    // Shortest form that reads back the same value.
    for (int p = 1; p <= 9; ++p) {
        char b2[64];
        std::snprintf(b2, sizeof b2, "%.*g", p, double(f));
        if (std::strtof(b2, nullptr) == f) return b2;
    }
    return buf;
}

// Thrown by Frames to leave a command midway when a stop signal arrives. It is kept apart from
// ScriptError because the script did nothing wrong.
struct Stopped {};

// Run reads a line, splits it into tokens and gives them to Execute, which throws to end the
// script. Game frames advance only through Frames, so commands such as expect, store and dump look
// at or change the state between two frames.
class Driver {
public:
    explicit Driver(AppContext& c) : ctx_(c), e_(*c.engine) {}

    int Run(std::istream& in) {
        std::string line;
        while (std::getline(in, line)) {
            ++lineNo_;
            // getline leaves the carriage return of a Windows line ending, which would otherwise
            // become part of the last token.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            bool ok = true;
            auto tok = Tokenize(line, ok);
            if (!ok) return Fail(kScriptError, "unclosed quote");
            // Such a line does nothing but has already been counted, so reported line numbers
            // match the script.
            if (tok.empty()) continue;
            try {
                Execute(tok);
            } catch (const ScriptError& err) { return Fail(err.status, err.message); } catch (const Stopped&) {
                std::cerr << "driver: stopped by signal " << StopSignal() << " at line " << lineNo_ << "\n";
                // The status does not matter much here: RunApp sees the same signal and replaces
                // it with 128 plus its number.
                return kOk;
            }
            // Tested after each command, so the lines after a quit are never read. A game that
            // quits by itself also ends the script with status 0, but leaves a note on standard
            // error.
            if (ctx_.platform->quitRequested()) {
                if (!quitByScript_) std::cerr << "driver: the game quit at line " << lineNo_ << "\n";
                return kOk;
            }
        }
        return kOk;
    }

private:
    int Fail(int status, const std::string& msg) {
        std::cerr << "script line " << lineNo_ << ": " << msg << "\n";
        return status;
    }
    // Error and ExpectFail never return, so code after a check such as "if (!g) Error(...)" can
    // rely on g.
    [[noreturn]] void Error(const std::string& msg) { throw ScriptError{kScriptError, msg}; }
    [[noreturn]] void ExpectFail(const std::string& msg) { throw ScriptError{kExpectFailed, msg}; }

    // May run fewer than n frames if the game quits. The signal test comes after the loop because
    // StepFrame first turns a signal into a quit request, which ends the loop; it also applies
    // when n is 0.
    void Frames(long n) {
        for (long i = 0; i < n && !ctx_.platform->quitRequested(); ++i) ctx_.StepFrame();
        if (StopSignal()) throw Stopped{};
    }
    // Rounding to the nearest frame keeps a division that lands just under a whole number from
    // losing a frame. 0.1 s gives 6 frames, while 0.008 s, less than half a frame, gives none.
    long FramesFor(double seconds) { return long(std::llround(seconds / AppContext::kFrame)); }
    // A non-negative number up to max; anything else is a script error, never a wrapped value.
    double Number(const std::string& s, const char* what, double max = kMaxWaitSeconds) {
        char* end = nullptr;
        double v = std::strtod(s.c_str(), &end);
        // strtod also accepts "inf" and "nan", which isfinite turns away, and it stops at trailing
        // letters, which *end catches in "5s". The bound below then keeps later conversions to
        // long or float in range.
        if (s.empty() || *end || !std::isfinite(v) || v < 0) Error(std::string("bad ") + what + ": " + s);
        if (v > max) Error(Format("{0} out of range (at most {1}): {2}", what, max, s));
        return v;
    }
    // The counts include the command word itself, so "tap NAME" has two.
    void Args(const std::vector<std::string>& t, size_t min, size_t max) {
        if (t.size() < min || t.size() > max) Error("wrong number of arguments for " + t[0]);
    }

    // Searches the roots in draw order and returns null when nothing matches. Running frames may
    // change the scene, so callers take what they need from the object before the next frame.
    GameObject* Find(const std::string& name, bool onScreenOnly = true) {
        GameObject* found = nullptr;
        for (auto* r : RootsInDrawOrder(e_)) FindNamed(r, name, onScreenOnly, found);
        return found;
    }
    // Null when no root carries a Canvas; tap-at then uses its coordinates unchanged.
    Canvas* MainCanvas() {
        for (auto* r : RootsInDrawOrder(e_))
            if (auto* c = r->GetComponent<Canvas>()) return c;
        return nullptr;
    }
    // Bounds are in canvas units while the input queue takes screen positions, so the centre is
    // converted through the object's root canvas if it has one.
    Vec2 ScreenCenterOf(GameObject* g) {
        Rect b = g->transform()->CanvasBounds();
        Canvas* c = RootCanvas(g);
        Vec2 centre = b.Center();
        return c ? c->CanvasToScreen(centre, e_.screenHeight()) : centre;
    }
    // Each action gets a frame of its own, so a press and its release reach the game in separate
    // frames.
    void PointerAt(Input::PointerAction a, Vec2 screen) {
        e_.input().QueuePointer(a, screen);
        Frames(1);
    }
    void TapObject(const std::string& name) {
        GameObject* g = Find(name);
        if (!g) Error(name + " is not on screen");
        // Worked out once, before the press, so the release lands on the same point even if the
        // press moves or removes the object.
        Vec2 p = ScreenCenterOf(g);
        PointerAt(Input::PointerAction::Down, p);
        PointerAt(Input::PointerAction::Up, p);
    }

    // Each command checks its arguments and throws on a problem. Nothing is rolled back, but the
    // script ends there.
    void Execute(const std::vector<std::string>& t) {
        const std::string& cmd = t[0];
        if (cmd == "wait") {
            Args(t, 2, 2);
            Frames(FramesFor(Number(t[1], "seconds", kMaxWaitSeconds)));
        } else if (cmd == "frames") {
            Args(t, 2, 2);
            // The limit is the longest wait expressed in frames: 604,800 s at 60 per second is
            // 36,288,000. Number lets fractions through, so 2.5 is refused by the floor test that
            // follows.
            double n = Number(t[1], "frame count", kMaxWaitSeconds / AppContext::kFrame);
            if (n != std::floor(n)) Error("frame count must be a whole number: " + t[1]);
            Frames(long(n));
        } else if (cmd == "until-log") {
            Args(t, 2, 3);
            double limit = t.size() > 2 ? Number(t[2], "seconds") : 60;
            long maxFrames = FramesFor(limit);
            for (long i = 0;; ++i) {
                // logCursor_ lives on between commands, so each until-log resumes after the last
                // line examined. Lines printed before the command still count if none has scanned
                // them yet, but lines skipped while looking for another text are gone for
                // until-log; expect log searches them all.
                for (; logCursor_ < ctx_.logLines.size(); ++logCursor_)
                    if (ctx_.logLines[logCursor_].find(t[1]) != std::string::npos) {
                        // Steps past the match so that waiting twice for the same text needs two
                        // lines.
                        ++logCursor_;
                        return;
                    }
                // Tested after the scan, so a limit of 0 still checks once and the output of the
                // last frame is examined before giving up.
                if (i >= maxFrames || ctx_.platform->quitRequested())
                    ExpectFail(Format("expected a log line containing \"{0}\" within {1} s, found none", t[1], limit));
                Frames(1);
            }
        } else if (cmd == "until-visible") {
            Args(t, 2, 3);
            double limit = t.size() > 2 ? Number(t[2], "seconds") : 60;
            long maxFrames = FramesFor(limit);
            for (long i = 0;; ++i) {
                // Looked up before any frame runs, so an object already on screen costs no time.
                if (Find(t[1])) return;
                if (i >= maxFrames || ctx_.platform->quitRequested())
                    ExpectFail(Format("expected {0} on screen within {1} s, it was not", t[1], limit));
                Frames(1);
            }
        } else if (cmd == "tap") {
            Args(t, 2, 2);
            TapObject(t[1]);
        } else if (cmd == "press") {
            Args(t, 2, 2);
            GameObject* g = Find(t[1]);
            if (!g) Error(t[1] + " is not on screen");
            // Kept for release, which lifts the pointer at this point even if the object has moved
            // since.
            pressPoint_ = ScreenCenterOf(g);
            pressedBounds_ = g;
            PointerAt(Input::PointerAction::Down, pressPoint_);
        } else if (cmd == "release") {
            Args(t, 1, 1);
            if (!pressedBounds_) Error("release without press");
            PointerAt(Input::PointerAction::Up, pressPoint_);
            // Forgetting the object makes a second release, or a drag-off after it, a script
            // error.
            pressedBounds_.Reset();
        } else if (cmd == "drag-off") {
            Args(t, 1, 1);
            if (!pressedBounds_) Error("drag-off without press");
            // A point outside the pressed object: just beyond one of its edges, inside the screen when possible.
            Rect b = pressedBounds_->transform()->CanvasBounds();
            Canvas* c = RootCanvas(pressedBounds_.Get());
            Vec2 size = c ? c->size() : Vec2{1080, 1920};
            // Tries 40 units above, then below, then to the left. On a 1920-high canvas, an object
            // at y 20 with height 100 gives -20 above, so the point goes to 160 below. One at y 0
            // with height 1900 gives -40 and then 1940, so the point goes left at y 950.
            Vec2 off{b.x + b.w / 2, b.y - 40};
            if (off.y < 0) off.y = b.y + b.h + 40;
            if (off.y > size.y) off = {b.x - 40, b.y + b.h / 2};
            // Overwrites the press position, so the following release happens off the object.
            pressPoint_ = c ? c->CanvasToScreen(off, e_.screenHeight()) : off;
            PointerAt(Input::PointerAction::Move, pressPoint_);
        } else if (cmd == "tap-at") {
            Args(t, 3, 3);
            // Given in canvas units, not pixels. Number refuses negative values, so a tap left of
            // or above the canvas origin is a script error.
            Vec2 cp{float(Number(t[1], "x")), float(Number(t[2], "y"))};
            Canvas* c = MainCanvas();
            Vec2 s = c ? c->CanvasToScreen(cp, e_.screenHeight()) : cp;
            PointerAt(Input::PointerAction::Down, s);
            PointerAt(Input::PointerAction::Up, s);
        } else if (cmd == "key") {
            Args(t, 2, 2);
            if (t[1] == "back") e_.input().QueueKey(KeyCode::Escape);
            else if (t[1] == "enter") e_.input().QueueKey(KeyCode::Return);
            else if (t[1] == "space") e_.input().QueueKey(KeyCode::Space);
            else if (t[1] == "any") e_.input().QueueKey(KeyCode::Other);
            else Error("key must be back, enter, space or any");
            // The key is only queued above; this frame lets the game receive it.
            Frames(1);
        } else if (cmd == "answer") {
            Args(t, 2, 2);
            if (t[1] != "right" && t[1] != "wrong") Error("answer must be right or wrong");
            // The hook is empty until the game sets it, which is treated like having no question
            // on screen.
            auto right = ctx_.rightAnswer ? ctx_.rightAnswer() : std::nullopt;
            if (!right) Error("answer: no question is shown");
            for (int i = 0; i < 4; ++i) {
                GameObject* g = Find("Option" + std::to_string(i));
                if (!g) continue;
                bool has = false;
                std::string text = StripRichText(FirstText(g, has));
                // Both sides are truth values: "right" wants an option whose text matches and
                // "wrong" one whose text does not. With Rome on Option0, Paris on Option1 and
                // Paris correct, right taps Option1 and wrong taps Option0. Markup is stripped
                // first so styling cannot spoil the comparison.
                if ((text == *right) == (t[1] == "right")) {
                    TapObject(g->name);
                    return;
                }
            }
            Error("answer: no matching option is on screen");
        } else if (cmd == "app") {
            Args(t, 2, 3);
            if (t[1] == "pause" && t.size() == 2) {
                // Focus goes before the pause, and resume undoes the two in reverse order. No
                // frame runs in between.
                e_.SendApplicationFocus(false);
                e_.SendApplicationPause(true);
            } else if (t[1] == "resume" && t.size() == 2) {
                e_.SendApplicationPause(false);
                e_.SendApplicationFocus(true);
            } else if (t[1] == "focus" && t.size() == 3 && (t[2] == "on" || t[2] == "off"))
                e_.SendApplicationFocus(t[2] == "on");
            else Error("app takes pause, resume, focus on or focus off");
        } else if (cmd == "clock") {
            Args(t, 2, 2);
            if (t[1].empty() || t[1][0] != '+') Error("clock takes +SECONDS");
            // Moves the clock without running a frame, so time jumps for the game with no frames
            // played in between. The plus sign is cut off before parsing, and "+-5" fails in
            // Number.
            ctx_.clock->Advance(Number(t[1].substr(1), "seconds", kMaxClockStep));
        } else if (cmd == "store") {
            Store(t);
        } else if (cmd == "expect") {
            Expect(t);
        } else if (cmd == "dump") {
            Args(t, 2, 2);
            if (t[1] == "store") {
                for (auto& en : ctx_.store->Entries()) std::cout << "store " << en.key << " = " << en.text << "\n";
            } else if (t[1] == "tree") {
                for (auto* r : RootsInDrawOrder(e_)) DumpTree(r, 0);
            } else if (t[1] == "texts") {
                for (auto* r : RootsInDrawOrder(e_)) DumpTexts(r);
            } else Error("dump takes store, tree or texts");
        } else if (cmd == "lint") {
            Args(t, 1, 1);
            Lint();
        } else if (cmd == "screenshot") {
            Args(t, 2, 2);
            std::string err;
            if (!ctx_.screenshot) Error("screenshot: not available");
            if (!ctx_.screenshot(t[1], err)) Error("screenshot failed: " + err);
        } else if (cmd == "quit") {
            Args(t, 1, 1);
            // Set so that Run does not report this quit as the game's own doing.
            quitByScript_ = true;
            ctx_.platform->Quit();
        } else {
            Error("unknown command: " + cmd);
        }
    }

    // What a player could never see or reach: art that was not found, and tap targets on screen
    // that reach past the canvas.
    void Lint() {
        std::vector<std::string> faults;
        // Reads the whole log from the start of the run, so a sprite that failed on an earlier
        // screen is reported too, even if that screen is gone.
        for (const std::string& line : ctx_.logLines)
            if (line.find("Sprite not found: ") != std::string::npos ||
                line.find("Sprite could not be decoded: ") != std::string::npos)
                faults.push_back(line.substr(line.find("Sprite")));
        std::function<void(GameObject*, const std::string&)> walk = [&](GameObject* g, const std::string& path) {
            const std::string here = path.empty() ? g->name : path + "/" + g->name;
            bool target = false;
            // Any component that implements the pointer interface makes its object a tap target,
            // whatever its concrete type.
            for (auto& c : g->components()) target = target || dynamic_cast<IPointerHandler*>(c.get()) != nullptr;
            if (target && IsOnScreen(g)) {
                Canvas* canvas = RootCanvas(g);
                const Vec2 size = canvas ? canvas->size() : Vec2{float(e_.screenWidth()), float(e_.screenHeight())};
                const Rect b = g->transform()->CanvasBounds();
                // One canvas unit of tolerance, so that rounding is not reported: a left edge at
                // -0.5 passes and one at -1.5 does not.
                constexpr float kSlack = 1;
                if (b.x < -kSlack || b.y < -kSlack || b.x + b.w > size.x + kSlack || b.y + b.h > size.y + kSlack)
                    faults.push_back(Format("tap target {0} reaches past the canvas ({1}, {2}, {3} x {4} on {5} x {6})",
                                            here, FloatText(b.x), FloatText(b.y), FloatText(b.w), FloatText(b.h),
                                            FloatText(size.x), FloatText(size.y)));
            }
            for (auto& ch : g->children()) walk(ch.get(), here);
        };
        for (auto* r : RootsInDrawOrder(e_)) walk(r, "");
        if (faults.empty()) return;
        std::string text;
        for (auto& f : faults) text += "\n  " + f;
        // All findings are gathered before failing, so one run lists every one of them.
        ExpectFail("lint:" + text);
    }

    void Store(const std::vector<std::string>& t) {
        if (t.size() < 2) Error("store takes set, del or save");
        auto& st = *ctx_.store;
        if (t[1] == "set") {
            Args(t, 5, 5);
            const std::string& key = t[2];
            if (t[3] == "int") {
                char* end = nullptr;
                errno = 0;
                // Parsed wider than int so that a value out of range can be recognised before it
                // is narrowed.
                long long v = std::strtoll(t[4].c_str(), &end, 10);
                // The empty test is needed because parsing "" also stops at a terminating zero,
                // which alone would look like a fully read number.
                if (t[4].empty() || *end) Error("store set: not an int: " + t[4]);
                if (errno == ERANGE || v < INT_MIN || v > INT_MAX) Error("store set: int out of range: " + t[4]);
                st.SetInt(key, int(v));
            } else if (t[3] == "float") {
                char* end = nullptr;
                float v = std::strtof(t[4].c_str(), &end);
                if (t[4].empty() || *end) Error("store set: not a float: " + t[4]);
                st.SetFloat(key, v);
            } else if (t[3] == "string") {
                st.SetString(key, t[4]);
            } else Error("store set: kind must be int, float or string");
        } else if (t[1] == "del") {
            Args(t, 3, 3);
            st.DeleteKey(t[2]);
        } else if (t[1] == "save") {
            Args(t, 2, 2);
            st.Save();
        } else Error("store takes set, del or save");
    }

    // Floats are formatted again from the stored value, so scripts compare against the shortest
    // form, such as 0.1. Other kinds are compared by their entry text. Expect shows an absent key
    // as "<missing>", which a script can also use to assert that a key is not there.
    std::optional<std::string> StoredText(const std::string& key) {
        for (auto& en : ctx_.store->Entries())
            if (en.key == key) return en.kind == StoreKind::Float ? FloatText(ctx_.store->GetFloat(key)) : en.text;
        return std::nullopt;
    }

    void Expect(const std::vector<std::string>& t) {
        if (t.size() < 2) Error("expect needs a form");
        const std::string& what = t[1];
        if (what == "scene") {
            Args(t, 3, 3);
            std::string cur = e_.GetActiveScene() ? e_.GetActiveScene()->name() : "";
            if (cur != t[2]) ExpectFail(Format("expected scene {0}, found {1}", t[2], cur));
        } else if (what == "visible" || what == "hidden") {
            Args(t, 3, 3);
            // "hidden" holds for an object that is off screen and equally for a name that matches
            // nothing.
            bool on = Find(t[2]) != nullptr;
            if (on != (what == "visible"))
                ExpectFail(Format("expected {0} {1}, it is {2}", t[2], what, on ? "visible" : "hidden"));
        } else if (what == "text") {
            Args(t, 4, 4);
            GameObject* g = Find(t[2]);
            if (!g) ExpectFail(Format("expected text \"{0}\" on {1}, but {1} is not on screen", t[3], t[2]));
            bool has = false;
            // The text is compared exactly, markup included, unlike in answer, where it is
            // stripped.
            std::string s = FirstText(g, has);
            if (!has) ExpectFail(Format("expected text \"{0}\" on {1}, which shows no text", t[3], t[2]));
            if (s != t[3]) ExpectFail(Format("expected text \"{0}\" on {1}, found \"{2}\"", t[3], t[2], s));
        } else if (what == "store") {
            Args(t, 4, 4);
            auto v = StoredText(t[2]);
            std::string found = v ? *v : "<missing>";
            if (found != t[3]) ExpectFail(Format("expected store {0} = {1}, found {2}", t[2], t[3], found));
        } else if (what == "log" || what == "no-log") {
            Args(t, 3, 3);
            // Searches the full log without reading or moving logCursor_, so it does not disturb
            // later until-log commands.
            bool seen = false;
            for (auto& l : ctx_.logLines)
                if (l.find(t[2]) != std::string::npos) {
                    seen = true;
                    break;
                }
            if (seen != (what == "log"))
                ExpectFail(Format(what == "log" ? "expected a log line containing \"{0}\", found none"
                                                : "expected no log line containing \"{0}\", found one",
                                  t[2]));
        } else Error("unknown expect form: " + what);
    }

    void DumpTree(GameObject* g, int depth) {
        bool has = false;
        // Uses the object's own Text, not FirstText, which would repeat a child's text on every
        // ancestor. Inactive objects are listed too.
        std::string text = FirstTextOwn(g, has);
        std::cout << std::string(size_t(depth) * 2, ' ') << g->name
                  << (g->activeInHierarchy() ? " [active]" : " [inactive]") << (IsOnScreen(g) ? " [visible]" : "")
                  << (has ? " \"" + text + "\"" : "") << "\n";
        for (auto& c : g->children()) DumpTree(c.get(), depth + 1);
    }
    static std::string FirstTextOwn(GameObject* g, bool& has) {
        if (auto* t = g->GetComponent<Text>()) {
            has = true;
            return t->text;
        }
        return "";
    }
    void DumpTexts(GameObject* g) {
        // Stricter than the tree dump: the text must be enabled, active and on screen.
        if (auto* t = g->GetComponent<Text>(); t && t->isActiveAndEnabled() && IsOnScreen(g))
            std::cout << "text " << g->name << " \"" << t->text << "\"\n";
        for (auto& c : g->children()) DumpTexts(c.get());
    }

    AppContext& ctx_;
    Engine& e_;
    int lineNo_ = 0;
    // Index of the first log line until-log has not examined; it stays valid because the driver
    // never removes log lines.
    size_t logCursor_ = 0;
    Vec2 pressPoint_;
    Ref<GameObject> pressedBounds_;
    bool quitByScript_ = false;
};

}  // namespace

// Commands run as their lines are read, so a process feeding standard input can choose the next
// one from the output so far. A file that cannot be opened counts as a script error, status 2.
int RunScript(AppContext& ctx, const std::string& path) {
    Driver d(ctx);
    if (path == "-") return d.Run(std::cin);
    std::ifstream in(path);
    if (!in) {
        std::cerr << "script " << path << ": cannot be read\n";
        return kScriptError;
    }
    return d.Run(in);
}

}  // namespace qb
