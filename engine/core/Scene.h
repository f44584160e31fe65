// Scenes: named trees of root objects built by factory functions, and the asynchronous load operation.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace qb {

class Scene {
public:
    explicit Scene(std::string n) : name_(std::move(n)) {}
    const std::string& name() const { return name_; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    bool isLoaded() const { return loaded_; }
    GameObject* FindRoot(const std::string& n) const;

private:
    friend class Engine;
    friend class GameObject;
    friend void DontDestroyOnLoad(GameObject*);
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    bool loaded_ = false;
};

using SceneFactory = std::function<void(Scene&)>;

// Progress stops at 0.9 while allowSceneActivation is false, as a held load does.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    const std::string& sceneName() const { return scene_; }
    void OnCompleted(std::function<void()> fn) { completed_.push_back(std::move(fn)); }

private:
    friend class Engine;
    std::string scene_;
    float progress_ = 0;
    bool done_ = false;
    int framesLoading_ = 0;
    std::vector<std::function<void()>> completed_;
};

}  // namespace qb
