// Writes the game's sound clips as 16-bit mono WAV files: short synthesised sounds that suggest what
// they name (a thud for a footstep, a crack for a punch, a rising tone for a voice), and a small loop of
// music. The output is the same on every run, so the files in content/sounds can be regenerated.
//
//     synth_sounds <content/sounds>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Random.h"

namespace {

constexpr int rate = 22050;
constexpr float tau = 6.2831853f;

struct Synth {
    engine::Pcg32 random{2026};
    float noise() { return static_cast<float>(random.next()) / 2147483648.0f - 1.0f; }
};

using Voice = std::function<float(float t, Synth& s)>;

// Exponential decay from 1 with the given time constant.
float decay(float t, float tau_) { return std::exp(-t / tau_); }
// A short linear attack so clips never start with a click.
float attack(float t, float seconds = 0.004f) { return t < seconds ? t / seconds : 1.0f; }

engine::AudioClip render(const std::string& name, float seconds, const Voice& voice) {
    Synth s;
    engine::AudioClip clip;
    clip.name = name;
    clip.sampleRate = rate;
    const int n = static_cast<int>(seconds * rate);
    clip.samples.reserve(static_cast<std::size_t>(n));
    float peak = 1e-6f;
    std::vector<float> raw(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / rate;
        // A fade over the last 10 ms keeps the end clean too.
        const float tail = std::min(1.0f, (seconds - t) / 0.01f);
        raw[static_cast<std::size_t>(i)] = voice(t, s) * attack(t) * tail;
        peak = std::max(peak, std::abs(raw[static_cast<std::size_t>(i)]));
    }
    for (float v : raw) clip.samples.push_back(static_cast<std::int16_t>(v / peak * 0.8f * 32767.0f));
    return clip;
}

// A thud: low sine sweeping down, with a little noise.
Voice thud(float pitch, float length) {
    return [=](float t, Synth& s) {
        const float f = pitch * (1.0f + 2.0f * decay(t, 0.02f));
        return (std::sin(tau * f * t) + 0.3f * s.noise()) * decay(t, length);
    };
}

// A crack: filtered noise burst with a body tone.
Voice crack(float body, float length) {
    float low = 0;
    return [=](float t, Synth& s) mutable {
        low += 0.35f * (s.noise() - low);
        return (low * 1.2f + 0.5f * std::sin(tau * body * t)) * decay(t, length);
    };
}

// A voice-like grunt: a buzzy tone with a pitch glide and vowel-ish vibrato.
Voice grunt(float from, float to, float length) {
    return [=](float t, Synth&) {
        const float f = from + (to - from) * std::min(1.0f, t / length);
        const float phase = tau * f * t;
        const float buzz = std::sin(phase) + 0.5f * std::sin(2 * phase) + 0.25f * std::sin(3 * phase);
        return buzz * (0.8f + 0.2f * std::sin(tau * 6 * t)) * decay(t, length);
    };
}

// A bright two-tone blip for interface clicks and the start button.
Voice blip(float f1, float f2) {
    return [=](float t, Synth&) { return (t < 0.04f ? std::sin(tau * f1 * t) : std::sin(tau * f2 * t)) * decay(t, 0.05f); };
}

// A short looping groove: bass, a pulse and a hat on a steady beat.
float music(float t, Synth& s) {
    const float beat = 60.0f / 120.0f;
    const int step = static_cast<int>(t / (beat / 2));
    const float inStep = std::fmod(t, beat / 2);
    static const float bass[8] = {55.0f, 55.0f, 65.4f, 55.0f, 73.4f, 65.4f, 55.0f, 49.0f};
    const float b = bass[step % 8];
    const float kick = (step % 2 == 0) ? std::sin(tau * 50 * inStep * (1 + 3 * decay(inStep, 0.01f))) * decay(inStep, 0.08f) : 0;
    const float hat = (step % 2 == 1) ? s.noise() * decay(inStep, 0.015f) * 0.4f : 0;
    const float pad = 0.25f * std::sin(tau * b * 2 * t) * (0.6f + 0.4f * std::sin(tau * 0.5f * t));
    return 0.5f * std::sin(tau * b * t) * decay(inStep, 0.2f) + kick + hat + pad;
}

void write(const std::filesystem::path& dir, const engine::AudioClip& clip) {
    const auto bytes = engine::encodeWav(clip);
    std::ofstream out(dir / (clip.name + ".wav"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::printf("%-22s %.2f s\n", clip.name.c_str(), clip.length());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: synth_sounds <content/sounds folder>\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    write(dir, render("footstep_1", 0.18f, thud(70, 0.05f)));
    write(dir, render("footstep_2", 0.18f, thud(62, 0.06f)));
    write(dir, render("drop", 0.45f, thud(45, 0.15f)));
    write(dir, render("punch_hit_1", 0.22f, crack(180, 0.05f)));
    write(dir, render("punch_hit_2", 0.22f, crack(150, 0.06f)));
    write(dir, render("kick_hit", 0.28f, crack(110, 0.08f)));
    write(dir, render("ground_punch_hit", 0.3f, crack(90, 0.1f)));
    write(dir, render("defend_hit", 0.25f, [](float t, Synth& s) {
        return (std::sin(tau * 900 * t) * 0.6f + std::sin(tau * 1350 * t) * 0.4f + 0.2f * s.noise()) * decay(t, 0.07f);
    }));
    write(dir, render("enemy_death", 0.7f, grunt(220, 90, 0.5f)));
    write(dir, render("player_hit_voice", 0.3f, grunt(260, 200, 0.2f)));
    write(dir, render("enemy_hit_voice", 0.3f, grunt(170, 130, 0.2f)));
    write(dir, render("player_jump_voice", 0.25f, grunt(240, 320, 0.15f)));
    write(dir, render("knockdown_voice", 0.5f, grunt(300, 150, 0.35f)));
    write(dir, render("button_start", 0.25f, blip(660, 990)));
    write(dir, render("click", 0.12f, blip(1200, 1600)));
    write(dir, render("voice_fight", 0.6f, grunt(200, 260, 0.45f)));
    write(dir, render("player_wave_end_1", 0.55f, grunt(230, 330, 0.4f)));
    write(dir, render("player_wave_end_2", 0.5f, grunt(290, 240, 0.35f)));
    write(dir, render("music_loop", 4.0f, music));
    write(dir, render("weapon_swing", 0.25f, [](float t, Synth& s) {  // a whoosh: noise swelling and fading
        return s.noise() * std::sin(tau * 2.0f * t) * (0.5f + 0.5f * std::sin(tau * 300 * t * (1 - t)));
    }));
    write(dir, render("weapon_hit", 0.3f, crack(130, 0.07f)));
    write(dir, render("weapon_break", 0.5f, [](float t, Synth& s) {  // a snap, then rattling bits
        const float snap = s.noise() * decay(t, 0.03f);
        const float rattle = (std::fmod(t, 0.07f) < 0.015f ? s.noise() : 0.0f) * decay(t, 0.25f);
        return snap + 0.6f * rattle + 0.4f * std::sin(tau * 420 * t) * decay(t, 0.05f);
    }));
    write(dir, render("item_pickup", 0.2f, blip(520, 780)));
    write(dir, render("health_pickup", 0.45f, [](float t, Synth&) {  // a rising three-note chime
        const float f = t < 0.12f ? 660.0f : t < 0.24f ? 830.0f : 990.0f;
        return (std::sin(tau * f * t) + 0.3f * std::sin(tau * 2 * f * t)) * decay(std::fmod(t, 0.12f), 0.08f);
    }));
    return 0;
}
