/*
 * Installs itself as the engine's trace sink on construction and stores each event it is handed,
 * stamped with its world's clock. Tests then query the stored list by event name, and can clear it
 * between phases. Destruction sets the sink to null instead of restoring an earlier one, so use
 * one instance at a time.
 */
#pragma once
// Catches the trace's events while it lives, each with its fields as owned values and the game clock of
// the world it follows, so fight tests can read what happened and when.
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Trace.h"
#include "engine/world/World.h"

namespace testing_support {

class FightTrace final : public engine::trace::Sink {
public:
    using Value = std::variant<std::nullptr_t, bool, std::int64_t, double, std::string>;
    struct Event {
        std::string name;
        std::map<std::string, Value, std::less<>> fields;
        float time = 0;

        // The field must exist, as the lookup is not checked, and it must hold this type, or
        // std::get throws std::bad_variant_access.
        std::string text(std::string_view field) const { return std::get<std::string>(fields.find(field)->second); }
        std::int64_t number(std::string_view field) const { return std::get<std::int64_t>(fields.find(field)->second); }
    };

    explicit FightTrace(const engine::World& world) : world_(world) { engine::trace::setSink(this); }
    ~FightTrace() override { engine::trace::setSink(nullptr); }
    FightTrace(const FightTrace&) = delete;
    FightTrace& operator=(const FightTrace&) = delete;

    void write(std::string_view event, std::span<const engine::trace::Field> fields) override {
        Event e{std::string(event), {}, world_.time().time()};
        for (const auto& f : fields) e.fields.emplace(std::string(f.name), std::visit(Own{}, f.value));
        events_.push_back(std::move(e));
    }

    // Returns copies, so a result stays valid after clear() or further events.
    std::vector<Event> of(std::string_view event) const {
        std::vector<Event> out;
        for (const auto& e : events_)
            if (e.name == event) out.push_back(e);
        return out;
    }
    // The `field` of every event of one kind, in order.
    std::vector<std::string> texts(std::string_view event, std::string_view field) const {
        std::vector<std::string> out;
        for (const auto& e : of(event)) out.push_back(e.text(field));
        return out;
    }
    std::vector<std::int64_t> numbers(std::string_view event, std::string_view field) const {
        std::vector<std::int64_t> out;
        for (const auto& e : of(event)) out.push_back(e.number(field));
        return out;
    }
    void clear() { events_.clear(); }

private:
    // Turns a borrowed field value into an owned one: a string_view is copied because the event
    // outlives the call to write. Each overload returns Value because std::visit needs one common
    // return type.
    struct Own {
        Value operator()(std::nullptr_t) const { return nullptr; }
        Value operator()(bool b) const { return b; }
        Value operator()(std::int64_t i) const { return i; }
        Value operator()(double d) const { return d; }
        Value operator()(std::string_view s) const { return std::string(s); }
    };
    // Read on each write, so the world must outlive the tracing.
    const engine::World& world_;
    std::vector<Event> events_;
};

}  // namespace testing_support
