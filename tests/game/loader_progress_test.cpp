// The loading bar: grows from its left edge, wherever the layout anchored its centre.
#include <gtest/gtest.h>

#include "engine/ui/ProgressImg.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/core_fixture.h"

namespace qb {
namespace {

using ProgressBar = test::CoreTest;

TEST_F(ProgressBar, GrowsFromTheLeftEdgeUnclamped) {
    GameObject* go;
    ProgressImg* bar;
    {
        BuildScope scope;
        go = GameObject::Create("fillbar");
        go->transform()->SetPos(100, -560).SetSize(572, 40);
        bar = go->AddComponent<ProgressImg>();
    }
    // The same rect without the bar shows where the layout put the left edge.
    auto* ref = GameObject::Create("reference");
    ref->transform()->SetPos(100, -560).SetSize(572, 40);
    float left = ref->transform()->CanvasBounds().x;
    RectTransform* rt = go->transform();
    EXPECT_FLOAT_EQ(rt->CanvasBounds().x, left);
    EXPECT_EQ(rt->pivot.x, 0.0f);
    EXPECT_EQ(bar->width, 572);
    EXPECT_EQ(bar->height, 40);
    bar->UpdateProgress(0.25f);
    EXPECT_FLOAT_EQ(rt->sizeDelta.x, 143);
    EXPECT_FLOAT_EQ(rt->CanvasBounds().x, left);  // the left edge stays put
    bar->UpdateProgress(1.5f);
    EXPECT_FLOAT_EQ(rt->sizeDelta.x, 858);
    EXPECT_FLOAT_EQ(rt->sizeDelta.y, 40);
}

}  // namespace
}  // namespace qb
