#pragma once
// The clocks of one world. Nothing here reads the system clock: the frontend (window or headless runner)
// hands every frame its real duration, so a run is reproducible from its frame times.
#include <cstdint>

namespace engine {

// Clocks are sums of frame times in double precision while waits are asked in float seconds; a moment
// due within this margin (a microsecond, far below any frame time) counts as reached.
inline constexpr double clockTolerance = 1e-6;

class Time {
public:
    // Scaled frame time; inside a physics step, the fixed step.
    float deltaTime() const { return inPhysicsStep_ ? static_cast<float>(fixedDelta_) : static_cast<float>(delta_); }
    float unscaledDeltaTime() const { return static_cast<float>(unscaledDelta_); }
    // The game clock (scaled time since start-up); inside a physics step, the physics clock.
    float time() const { return static_cast<float>(timeAsDouble()); }
    double timeAsDouble() const { return inPhysicsStep_ ? fixedTime_ : time_; }
    float unscaledTime() const { return static_cast<float>(unscaledTime_); }
    float realtimeSinceStartup() const { return static_cast<float>(realTime_); }
    double realtimeAsDouble() const { return realTime_; }
    float timeSinceLevelLoad() const { return static_cast<float>(time_ - levelLoadTime_); }
    float fixedTime() const { return static_cast<float>(fixedTime_); }

    float timeScale() const { return static_cast<float>(scale_); }
    // Negative or non-finite scales are refused (logged) and the old scale kept.
    void setTimeScale(float scale);
    float fixedDeltaTime() const { return static_cast<float>(fixedDelta_); }
    // Shorter steps are refused (logged): at a time scale of 1 they would run thousands of physics steps a frame.
    static constexpr float minimumFixedDeltaTime = 0.0001f;
    void setFixedDeltaTime(float seconds);
    // The longest scaled frame time; a stalled frame is cut to this so physics never runs away.
    float maximumDeltaTime() const { return static_cast<float>(maxDelta_); }
    void setMaximumDeltaTime(float seconds);
    // Frames per second the frontend aims for; -1 means as fast as the display allows.
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Frames begun so far (1 during the first frame) and physics steps begun so far.
    std::uint64_t frameCount() const { return frameCount_; }
    std::uint64_t physicsStepCount() const { return physicsSteps_; }
    bool inPhysicsStep() const { return inPhysicsStep_; }

    // Driven by the world.
    void beginFrame(double realSeconds);
    bool physicsStepDue() const;
    void beginPhysicsStep();
    void endPhysicsStep() { inPhysicsStep_ = false; }
    void markLevelLoaded() { levelLoadTime_ = time_; }

private:
    double delta_ = 0, unscaledDelta_ = 0;
    double time_ = 0, unscaledTime_ = 0, realTime_ = 0, fixedTime_ = 0, levelLoadTime_ = 0;
    double scale_ = 1, fixedDelta_ = 0.02, maxDelta_ = 1.0 / 3.0;
    int targetFrameRate_ = -1;
    std::uint64_t frameCount_ = 0, physicsSteps_ = 0;
    bool inPhysicsStep_ = false;
};

}  // namespace engine
