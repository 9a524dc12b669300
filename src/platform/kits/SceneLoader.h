#pragma once
// The loading-screen scene loader: shows its loading screen, fills the progress bar over a short
// stretch of real time, then asks the scene manager for the scene (the load itself happens at
// the end of that frame). A scene of the build list that has no file yet can be stood in for
// by `fallback_scene`, so a start-up chain keeps working while a later scene is missing.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

class Image;
class Text;

class SceneLoader : public Behaviour {
public:
    SceneObject loading_screen;  // shown from the request on; optional
    Handle<Image> progress_bar;  // its fill shows the progress 0..1; optional
    Handle<Text> progress_text;  // "Loading 40%"; optional
    float min_show_s = 1.0f;     // real seconds the screen stays up before the load
    std::string fallback_scene;  // loaded when the scene asked for has no file yet

    /// Starts loading a scene (build-list name): the screen shows at once, the load follows.
    void load_scene(std::string name);
    /// From load_scene() until the new scene is in.
    bool loading() const { return state_ != State::Idle; }
    /// 0..1: the bar's value.
    float progress() const { return progress_; }
    /// The scene actually being loaded (after a fallback), empty when idle.
    const std::string& target() const { return target_; }

    void on_update() override;

    static void describe(Type<SceneLoader>& t);

private:
    enum class State { Idle, Filling, Requested };
    void show_progress(float p);
    void give_up(const std::string& why);

    State state_ = State::Idle;
    std::string target_;
    float progress_ = 0.0f;
};

}  // namespace platform
