#pragma once
// A particle emitter reduced to what game rules read: how many particles are alive. Particles are born at
// `rate` per second of scaled time (and by emit()) and live `lifetime` seconds, at most maxParticles at
// once; the frontend may draw them as small sprites around the entity.
#include <deque>

#include "engine/data/Color.h"
#include "engine/object/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

class ParticleEmitter : public Component {
public:
    float rate = 10;
    float lifetime = 1;
    int maxParticles = 100;
    bool playing = true;
    Color color = Color::white();

    int particleCount() const { return static_cast<int>(births_.size()); }
    void emit(int count);
    void clear() { births_.clear(); }

    void onFrame() override;
    void onDeactivate() override { clear(); }
    static void reflect(TypeBuilder<ParticleEmitter>& t);

private:
    std::deque<double> births_;  // game-clock times, oldest first
    double owed_ = 0;            // fractional births carried to the next frame
};

}  // namespace engine
