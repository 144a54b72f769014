#pragma once
// This frame's input: keys and joypad buttons (held, pressed this frame, released this frame), named
// axes and pointer events in reference-resolution coordinates. Fed once per frame by an InputSource:
// the window's devices or a script. The bindings turn keys into axes and buttons at read time, so every
// source goes through the same table.
#include <bitset>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Name.h"
#include "engine/input/InputBindings.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vec.h"

namespace engine {

enum class PointerPhase { Down, Move, Up };

struct PointerEvent {
    int id = 0;
    PointerPhase phase = PointerPhase::Down;
    Vec2 position;
};

class Input {
public:
    // A button is held while it or a key bound to it is held; it goes down and up once however many
    // of them are pressed and released.
    bool getKey(KeyCode key) const { return bound(held_, key); }
    bool getKeyDown(KeyCode key) const { return bound(pressed_, key) && !heldAtFrameStart_[index(key)]; }
    bool getKeyUp(KeyCode key) const { return bound(released_, key) && !getKey(key); }
    // A source's value (a deflected stick) wins over the keys bound to the axis; 0 when neither moves it.
    float getAxis(Name axis) const;
    const std::vector<PointerEvent>& pointerEvents() const { return pointerEvents_; }
    // Interface entities to click this frame, by name (scripts and tests).
    const std::vector<std::string>& clickRequests() const { return clicks_; }
    bool quitRequested() const { return quit_; }

    // What keys stand for from now on; replaces the previous table.
    void setBindings(const InputBindings& bindings);
    const InputBindings& bindings() const { return bindings_; }

    // Fed by input sources.
    void beginFrame();
    void pressKey(KeyCode key);
    void releaseKey(KeyCode key);
    void setAxis(Name axis, float value) { axes_[axis] = value; }
    void addPointerEvent(PointerEvent e) { pointerEvents_.push_back(e); }
    void requestClick(std::string entityName) { clicks_.push_back(std::move(entityName)); }
    void requestQuit() { quit_ = true; }
    // Focus lost: nothing stays held.
    void releaseAll();

private:
    static std::size_t index(KeyCode key) { return static_cast<std::size_t>(key); }
    static constexpr std::size_t keyCount = static_cast<std::size_t>(KeyCode::Count);
    using Keys = std::bitset<keyCount>;
    struct BoundAxis {
        std::vector<KeyCode> positive, negative;
        AxisBinding::BothHeld bothHeld;
    };

    // The key's own bit or that of any key bound to it.
    bool bound(const Keys& keys, KeyCode key) const;

    InputBindings bindings_;
    Keys held_, pressed_, released_;  // as the source reported them
    Keys heldAtFrameStart_;           // with the bindings applied
    std::unordered_map<Name, float> axes_;
    std::unordered_map<Name, BoundAxis> boundAxes_;
    std::vector<ButtonBinding> boundButtons_;
    std::vector<PointerEvent> pointerEvents_;
    std::vector<std::string> clicks_;
    bool quit_ = false;
};

class InputSource {
public:
    virtual ~InputSource() = default;
    // Called at the start of every frame; frameIndex counts from 0.
    virtual void feed(Input& input, std::uint64_t frameIndex) = 0;
};

}  // namespace engine
