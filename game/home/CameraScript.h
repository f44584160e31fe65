// The camera of a scene, and its fit to the device: a screen narrower than the design keeps the
// whole design width in view by raising the half-height.
#pragma once
#include <string>

#include "engine/core/Component.h"

namespace qb {

// An orthographic view onto the world; the one tagged "MainCamera" publishes itself as `main`.
class Camera : public Behaviour {
public:
    static Camera* main;

    std::string tag = "MainCamera";
    float orthographicSize = 9.6f;  // half-height in world units

    // Screen width / height.
    static float aspect();

    void Awake() override;
    void OnDestroy() override;
};

class CameraScript : public Behaviour {
public:
    static CameraScript* _instance;

    float devHeight = 19.2f;
    float devWidth = 10.8f;
    Camera* camera = nullptr;  // the camera on this object when left empty

    // The half-height that shows devWidth on a screen of the given aspect; `size` when it already does.
    static float FitSize(float size, float aspect, float devWidth);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace qb
