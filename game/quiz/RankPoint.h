// The category rank meter of the quiz screen: fills a tenth per right answer in the level's
// category and pays 10 energy each time it fills up.
#pragma once
#include <string>

#include "engine/core/Component.h"

namespace qb {

class CanvasGroup;
class Image;

class RankPoint : public Behaviour {
public:
    std::string category;
    int max = 10;
    int point = 0;  // filled tenths, 0..10
    Image* categoryIcon = nullptr;
    Image* rankProgress = nullptr;
    CanvasGroup* canvasGroup = nullptr;

    void Awake() override;
    void InitRankPoint(const std::string& category);
    void UpdateRankPoint();
    void OnRankUp();
    void Reset();
    void Hide();

    // The meter's tenths for stored points p: p mod 10, but a positive multiple of 10 is full.
    static int PointFor(int p);
};

}  // namespace qb
