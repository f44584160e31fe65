// A live engine with an in-memory store and a seeded random generator for the quiz and wheel
// tests, a small quiz screen wired the way the scene layout wires it, and a test category.
#pragma once
#include <gtest/gtest.h>

#include "tests/game/game_fixture.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameData.h"
#include "game/core/GameEvents.h"
#include "game/core/Loader.h"
#include "game/home/RollingPanel.h"
#include "game/quiz/Clock.h"
#include "game/quiz/FailTextAnim.h"
#include "game/quiz/GameControl.h"
#include "game/quiz/Option.h"

namespace qb::quiztest {

class QuizTest : public ::qb::test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        services.clock = &clock;
        services.random = &random;
        services.store = &store;
        engine = std::make_unique<Engine>(services);
        savedList_ = GameData::categoryList;
        savedLevels_ = GameData::category_level;
        savedDic_ = GameData::categoryDic;
    }
    void TearDown() override {
        GameFixture::TearDown();
        GameData::categoryList = savedList_;
        GameData::category_level = savedLevels_;
        GameData::categoryDic = savedDic_;
    }

    // A category "Quiz" of n questions: ids "q0".., right answer "R<i>", wrong "W<i>a".."W<i>c".
    static void MakeCategory(const std::string& key, int n) {
        std::string text;
        for (int i = 0; i < n; ++i) {
            std::string s = std::to_string(i);
            text += "q" + s + "\tNONE\tQuestion " + s + "\tR" + s + "\tW" + s + "a\tW" + s + "b\tW" + s + "c\n";
        }
        GameData::categoryDic[key] = QuestionList(text, key);
    }

    // The quiz screen: controller, four options, the clock and the failure caption.
    GameControl* MakeQuiz() {
        BuildScope scope;
        auto* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<CanvasScaler>();
        canvas->AddComponent<Canvas>()->Fit(1080, 1920);
        auto* gc = canvas->AddComponent<GameControl>();
        for (int k = 0; k < 4; ++k) {
            auto* go = GameObject::Create("Option" + std::to_string(k), canvas);
            go->transform()->SetSize(900, 150);
            auto* opt = go->AddComponent<Option>();
            opt->optionBtn = go->AddComponent<Image>();
            auto* label = GameObject::Create("OptionText", go);
            opt->optionText = label->AddComponent<Text>();
            gc->OptionsList[k] = opt;
        }
        auto* clockObj = GameObject::Create("Clock", canvas);
        auto* clockWidget = clockObj->AddComponent<quiz::Clock>();
        clockWidget->text = GameObject::Create("ClockText", clockObj)->AddComponent<Text>();
        gc->clockTime = clockObj;
        auto* q = GameObject::Create("QuestionText", canvas);
        gc->QuestionText = q->AddComponent<Text>();
        auto* caption = GameObject::Create("failText", canvas);
        gc->failText = caption->AddComponent<FailTextAnim>();
        gc->failText->textImg = caption->AddComponent<Image>();
        return gc;
    }

    // Runs frames until the options are open (at most 2 s).
    void UntilStart(GameControl* gc) {
        for (int i = 0; i < 120 && !gc->isStart; ++i) Step();
        ASSERT_TRUE(gc->isStart);
    }
    static Option* Button(GameControl* gc, bool right) {
        for (Option* o : gc->OptionsList)
            if ((o->option == gc->answer()) == right) return o;
        return nullptr;
    }

    ManualClock clock{0};
    Random random{12345};
    KeyValueStore store{""};
    EngineServices services;

private:
    std::vector<std::string> savedList_;
    std::map<std::string, int> savedLevels_;
    std::map<std::string, QuestionList> savedDic_;
};

}  // namespace qb::quiztest
