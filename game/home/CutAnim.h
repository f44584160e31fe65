// The transition curtain: every scene change after start-up closes it, loads the next scene behind
// it (held until the curtain is shut), and opens it again once the new scene is active. One for
// the whole run; later copies destroy themselves.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Types.h"

namespace qb {

class AsyncOperation;
class Camera;
class Canvas;
class Image;

class CutAnim : public Behaviour {
public:
    static CutAnim* _instance;

    std::vector<Image*> pics;  // pieces 0 and 1 move first when closing, last when opening
    std::vector<Vec3> trans;   // resting local positions, recorded at the first Start
    std::vector<Vec3> rots;    // resting local rotations (Euler, z used)
    GameObject* mask = nullptr;
    Canvas* canvas = nullptr;
    Ref<Camera> worldCamera;  // the main camera of the scene the curtain last opened on
    std::shared_ptr<AsyncOperation> async;
    std::string lastScene;

    static Event<std::string>& onEndAnimStart();
    static Event<>& onEndAnimEnd();
    static Event<>& onNewSceneLoaded();

    void LoadScene(const std::string& scenename);
    void LoadLastScene();
    void OnSceneChanged(const std::string& previous, const std::string& next);
    // A transition is under way (closing, held or opening).
    bool busy() const { return busy_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Through the curtain when there is one; a direct load (with a warning) otherwise.
    static void Go(const std::string& scene);

private:
    Routine EndAnimCo(std::string scene);
    Routine OpenAnimCo();
    void StartLoadScene(const std::string& scene);
    void LoadNewScene();
    void OnNewSceneIn();
    // Points the scene's own exits (pause panel's home, Back in the collection) at the curtain.
    void WireSceneHooks();

    std::vector<std::pair<int, int>> subs_;  // (which event, listener id)
    int sceneListener_ = 0;
    bool busy_ = false;
};

}  // namespace qb
