// An object that flies along a curve to a point, optionally swelling as it goes, then disappears.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace qb {

class ArcMove : public Behaviour {
public:
    Vec3 start;          // taken from the object itself when it starts
    Vec3 end;            // world position of the destination (layout)
    float size = 100;    // layout height the object grows to
    bool isbig = false;  // whether it grows
    float speed = 1;     // 1: the flight lasts 0.5 s

    void Start() override;
    void Update() override;
    void OnDisable() override;

    // The quadratic Bezier point of (a, control, b) at t.
    static Vec3 Bezier(Vec3 a, Vec3 control, Vec3 b, float t);
    float progress() const { return time; }
    Vec3 controlPoint() const { return p; }

private:
    float scal = 1;
    float time = 0;
    Vec3 p;
    bool started = false;
};

}  // namespace qb
