/*
 * Publishes the scene's main camera and, in CameraScript::Awake, raises its half-height when the
 * screen is too narrow to show devWidth; the fit is made once, so a later change of screen size is
 * not followed.
 */
#include "game/home/CameraScript.h"

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace qb {

Camera* Camera::main = nullptr;
CameraScript* CameraScript::_instance = nullptr;

float Camera::aspect() {
    Engine& e = Engine::Get();
    // Without a known screen height the 9:16 portrait ratio stands in, which also avoids a
    // division by zero.
    return e.screenHeight() > 0 ? float(e.screenWidth()) / float(e.screenHeight()) : 0.5625f;
}

void Camera::Awake() {
    if (tag == "MainCamera") main = this;
}

void Camera::OnDestroy() {
    // Another camera may have taken `main` since; it must keep it.
    if (main == this) main = nullptr;
}

// The visible width is 2 * size * aspect. With size 9.6 and devWidth 10.8, an aspect of 0.5 shows
// only 9.6, so the half-height becomes 10.8; at 0.6 it shows 11.52 and size stays.
float CameraScript::FitSize(float size, float aspect, float devWidth) {
    if (aspect <= 0) return size;
    return 2 * size * aspect < devWidth ? devWidth / (2 * aspect) : size;
}

void CameraScript::Awake() {
    _instance = this;
    if (!camera) camera = GetComponent<Camera>();
    if (!camera) {
        Log::Warning("CameraScript: no camera on " + gameObject()->name);
        return;
    }
    const float a = Camera::aspect();
    const float width = 2 * camera->orthographicSize * a;
    const float fitted = FitSize(camera->orthographicSize, a, devWidth);
    if (fitted != camera->orthographicSize) {
        camera->orthographicSize = fitted;
        Log::Info(Format("Camera = {0}", width));
        Log::Info(Format("new orthographicSize = {0}", fitted));
    }
}

void CameraScript::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

}  // namespace qb
