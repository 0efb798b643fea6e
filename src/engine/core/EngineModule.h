#pragma once
// The hooks by which a subsystem takes part in the engine's frame (see Engine.h for the order).

namespace gw {

class Scene;

// A subsystem that takes part in the frame (physics, tweens, cameras, navigation...).
class EngineModule {
  public:
    virtual ~EngineModule() = default;
    // First thing in a frame, once the frame's time is set (the input's smoothed axes), and last
    // thing in it, after the modules' EndOfFrame (the input forgets this frame's presses).
    virtual void FrameBegin(float /*unscaledDt*/) {}
    virtual void FrameEnd() {}
    virtual void FixedStep(float /*dt*/) {}
    // After the physics steps, just before Update: pointer routing delivers this frame's input
    // here, so that every Update already sees the presses and drags of its frame.
    virtual void BeforeUpdate(float /*dt*/) {}
    virtual void AfterSequences(float /*dt*/) {}
    virtual void AfterLateUpdate(float /*dt*/) {}
    virtual void EndOfFrame() {}
    // Before a scene's objects are destroyed on unload.
    virtual void SceneUnloading(Scene& /*scene*/) {}
    // The application was paused or resumed (Engine::SetApplicationPaused), after the
    // components have heard it.
    virtual void ApplicationPaused(bool /*paused*/) {}
};

}  // namespace gw
