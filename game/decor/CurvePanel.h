#pragma once
// The curve-driven panel family: a panel slides, fades or pops in along a curve, then reveals the next
// panels. Each member moves one property; the run (set-up, the extra step that lets a panel finish while
// the game is paused or slowed, the reveal) is shared here.
#include <limits>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Handle.h"
#include "engine/data/Color.h"
#include "engine/data/Curve.h"
#include "engine/data/TemplateRef.h"
#include "engine/math/Vec.h"
#include "engine/object/Component.h"

namespace engine {
class Entity;
class Image;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class CurvePanel : public engine::Component {
public:
    engine::Curve curve;
    float speed = 1.0f;
    float incrementStep = 0;  // the progress t; the run goes on while it is below 1
    bool QuickSlideOnEnable = true;
    bool first_time = true;
    std::vector<engine::Ref<engine::Entity>> next_obj;
    bool once = false;

    void onStart() override;
    void onActivate() override;
    void onFrame() override;

protected:
    static constexpr float never = std::numeric_limits<float>::infinity();
    struct Timing {
        float pauseThreshold;   // at or below this time scale the run takes an extra step a frame
        float pauseStep;
        bool pauseMovesByCurve;  // the extra move is by curve(t) rather than by t itself
        float revealAt;
        bool revealBeforeMove;  // the reveal is tested before the frame's move
    };
    virtual const Timing& timing() const = 0;
    virtual void setUp(bool firstActivation) = 0;
    // Moves the property from where it is now towards its end value by the fraction.
    virtual void moveBy(float fraction) = 0;
    virtual float progressThisFrame(float deltaTime) const { return speed * deltaTime; }
    virtual void beforeRun() {}
    virtual void afterRun() {}

    void hideNext();

    template <class T>
    static void reflectShared(engine::TypeBuilder<T>& t);

private:
    void revealWhenDue();
};

class curveMove : public CurvePanel {
public:
    // Unset (NaN) until creation takes the position the scene placed it at.
    engine::Vec3 targetToReach{std::numeric_limits<float>::quiet_NaN(), 0, 0};
    engine::Vec3 quickSlideDistance{-200, 0, 0};

    void onCreate() override;
    static void reflect(engine::TypeBuilder<curveMove>& t);

protected:
    const Timing& timing() const override;
    void setUp(bool firstActivation) override;
    void moveBy(float fraction) override;
};

class curve_fadeout : public CurvePanel {
public:
    engine::Color initial_color;
    engine::Color target_color;
    engine::Ref<engine::Image> this_image;

    void onCreate() override;
    static void reflect(engine::TypeBuilder<curve_fadeout>& t);

protected:
    const Timing& timing() const override;
    void setUp(bool firstActivation) override;
    void moveBy(float fraction) override;
};

class curve_fadeout_image : public CurvePanel {
public:
    engine::Color initial_color;
    engine::Color target_color;
    engine::Ref<engine::Image> this_image;
    float initial_offset = 0.5f;  // start alpha
    float final_offset = 1.0f;    // end alpha
    bool should_disable = false;

    void onCreate() override;
    static void reflect(engine::TypeBuilder<curve_fadeout_image>& t);

protected:
    const Timing& timing() const override;
    void setUp(bool firstActivation) override;
    void moveBy(float fraction) override;
    void afterRun() override;
};

class popup_scaling : public CurvePanel {
public:
    float initial_scale_factor = 0;
    float final_scale_factor = 1;
    bool is_sound_depended = false;
    engine::AudioClipRef hit_sound;
    float sound_time = 0;  // the clip's length, in sound mode
    engine::TemplateRef sound_end_effect;
    float instantiate_z_pos = -22;

    static void reflect(engine::TypeBuilder<popup_scaling>& t);

protected:
    const Timing& timing() const override;
    void setUp(bool firstActivation) override;
    void moveBy(float fraction) override;
    float progressThisFrame(float deltaTime) const override;
    void beforeRun() override;

    void startSound();
    void spawnEndEffect(engine::Vec3 at);
    template <class T>
    static void reflectPopup(engine::TypeBuilder<T>& t);
};

class popup_scaling_disable : public popup_scaling {
public:
    float instantiate_x_pos = -22;
    float instantiate_y_pos = -22;

    static void reflect(engine::TypeBuilder<popup_scaling_disable>& t);

protected:
    const Timing& timing() const override;
    void beforeRun() override;
};

}  // namespace game
