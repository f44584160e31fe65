// Every interface text of the home and quiz screens, in every language, laid out in its box as
// the renderer lays it out: none may need to shrink below 80 % of its design size.
#include <algorithm>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/MPlayerPrefs.h"
#include "game/core/multiLangConst.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/StartScene.h"
#include "home_fixture.h"

namespace qb::hometest {
namespace {

std::string PathOf(const GameObject* go) {
    std::string path = go->name;
    for (auto* p = go->parent(); p; p = p->parent()) path = p->name + "/" + path;
    return path;
}

// The texts that would shrink too far, one line each.
std::string TooSmall(Engine& e, const std::string& code) {
    std::ostringstream out;
    for (GameObject* root : e.AllRoots()) {
        std::vector<Text*> texts;
        root->GetComponentsInChildren(texts, true);
        for (const Text* t : texts) {
            if (t->text.empty()) continue;
            Rect r = t->transform()->localRect();
            if (r.w <= 0 || r.h <= 0) continue;
            TextLayoutParams p = TextLayoutParams::From(*t, {r.w, r.h}, 1);
            const int design = t->bestFit ? t->maxSize : t->fontSize;
            TextLayout laid = LayoutText(p);
            // A text without best fit keeps its size, so it must fit its box as it is.
            bool shrinks = t->bestFit && laid.fontSize < 0.8f * float(design);
            bool spills = !t->bestFit && (laid.width > r.w + 2 || (laid.lines > 1 && laid.height > r.h + 2));
            if (shrinks || spills)
                out << "  " << code << " " << PathOf(t->gameObject()) << " \"" << t->text << "\": "
                    << (shrinks ? "size " + std::to_string(laid.fontSize) + " of " + std::to_string(design)
                                : "spills its " + std::to_string(int(r.w)) + "x" + std::to_string(int(r.h)) + " box")
                    << "\n";
        }
    }
    return out.str();
}

class TextFitTest : public HomeTest {};

TEST_F(TextFitTest, EveryInterfaceTextKeepsFourFifthsOfItsSizeInEveryLanguage) {
    std::string report;
    for (const std::string& code : multiLangConst::Codes()) {
        MPlayerPrefs::SetString("Language", code);
        // A four-digit level is the longest the Play button shows.
        MPlayerPrefs::SetInt("PlayingLevel", 1234);
        Load("Start", [](Scene& s) { BuildStartScene(s); });
        StepSeconds(2);
        report += TooSmall(*engine, code);
        Load("Game", [](Scene& s) { BuildGameScene(s); });
        StepSeconds(3);
        report += TooSmall(*engine, code);
    }
    EXPECT_TRUE(report.empty()) << "texts that shrink below 80 % of their size:\n" << report;
}

}  // namespace
}  // namespace qb::hometest
