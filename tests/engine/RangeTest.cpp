// Declared ranges of reflected fields: a value outside is a content error naming the file, the field and
// the range, and the record keeps its earlier value.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/data/Reflect.h"
#include "engine/data/Resources.h"

namespace {

// Each field of this record carries a different kind of range, and the tests push JSON through the
// resource loader to see which values the ranges let in. The fixture's read() wraps the given
// fields in an asset, asks for it back and gets null when a value is refused. The reason is then
// looked up in the captured log, which the fixture shares with the loader.
struct Tuning {
    float speed = 3;
    int hp = 20;
    double volume = 0.5;
    float radius = 1;
    int framerate = 60;
    engine::Vec3 size{1, 1, 1};
    static void reflect(engine::TypeBuilder<Tuning>& t) {
        // The stated bounds belong to the range, except for above(), which shuts its own bound
        // out: a speed of 0 would pass while a radius of 0 is refused.
        t.field("speed", &Tuning::speed, engine::within(0.0, 100.0))
            .field("hp", &Tuning::hp, engine::atLeast(1))
            .field("volume", &Tuning::volume, engine::within(0.0, 1.0))
            .field("radius", &Tuning::radius, engine::above(0.0))
            .field("framerate", &Tuning::framerate, engine::within(1, 1000).orExactly(-1))
            .field("size", &Tuning::size, engine::atLeast(0.0));
    }
};

class RangeTest : public ::testing::Test {
protected:
    RangeTest() { engine::registerRecord<Tuning>("Tuning"); }
    const Tuning* read(const std::string& fields) {
        // The argument is spliced in as raw JSON, so it must be a complete object. Each call
        // reuses the name T, and the tests count on the latest text being the one that is read.
        resources_.addAsset("T", R"({"type": "Tuning", "fields": )" + fields + "}");
        return resources_.asset<Tuning>("T");
    }
    engine::Resources resources_;
    engine::LogCapture log_;
};

TEST_F(RangeTest, ValuesOutsideTheRangeNameFileFieldAndRange) {
    struct Case {
        std::string fields, message;
    };
    for (const Case& c : {
             // The number is reported as the float field holds it, not as it was written: 1e30 has
             // no exact float, and the nearest one prints as 1.00000002e+30.
             Case{R"({"speed": 1e30})", "<asset T>: /fields/speed: 1.00000002e+30 is outside the allowed range: 0 to 100"},
             Case{R"({"speed": -0.5})", "<asset T>: /fields/speed: -0.5 is outside the allowed range: 0 to 100"},
             Case{R"({"hp": -5})", "<asset T>: /fields/hp: -5 is outside the allowed range: at least 1"},
             Case{R"({"hp": 0})", "<asset T>: /fields/hp: 0 is outside the allowed range: at least 1"},
             Case{R"({"volume": 1.01})", "<asset T>: /fields/volume: 1.01 is outside the allowed range: 0 to 1"},
             Case{R"({"radius": 0})", "<asset T>: /fields/radius: 0 is outside the allowed range: above 0"},
             Case{R"({"framerate": 0})", "<asset T>: /fields/framerate: 0 is outside the allowed range: -1, or 1 to 1000"},
             Case{R"({"framerate": 1001})", "<asset T>: /fields/framerate: 1001 is outside the allowed range: -1, or 1 to 1000"},
             Case{R"({"size": [1, -2, 3]})", "<asset T>: /fields/size/1: -2 is outside the allowed range: at least 0"},
         }) {
        // Without this the failure output, which prints the first line, would show the message of
        // an earlier case.
        log_.clear();
        EXPECT_EQ(read(c.fields), nullptr) << c.fields;
        EXPECT_TRUE(log_.contains(c.message)) << c.fields << "\n" << (log_.lines().empty() ? "" : log_.lines()[0].text);
    }
}

TEST_F(RangeTest, ValuesAtTheEdgesAreAccepted) {
    // Zero is outside the range of radius, so a tiny positive value stands for its edge. The -1
    // for framerate lies below 1 and passes only through orExactly.
    const Tuning* t = read(R"({"speed": 100, "hp": 1, "volume": 0, "radius": 1e-6, "framerate": -1, "size": [0, 0, 0]})");
    ASSERT_NE(t, nullptr) << (log_.lines().empty() ? "" : log_.lines()[0].text);
    EXPECT_EQ(t->speed, 100.0f);
    EXPECT_EQ(t->hp, 1);
    EXPECT_EQ(t->framerate, -1);
    resources_.addAsset("T", R"({"type": "Tuning", "fields": {"framerate": 1000}})");
    ASSERT_NE(resources_.asset<Tuning>("T"), nullptr);
}

TEST_F(RangeTest, KeysFromTheFileAreCutInMessages) {
    const std::string key(500, 'k');
    EXPECT_EQ(read("{\"" + key + "\": 1}"), nullptr);
    const std::string cut = std::string(engine::text::quoteLimit, 'k') + "\xE2\x80\xA6";
    // This must be an ASSERT, since the next line indexes the first entry.
    ASSERT_EQ(log_.lines().size(), 1u);
    EXPECT_EQ(log_.lines()[0].text, "<asset T>: /fields/" + cut + ": Tuning has no field '" + cut + "' (500 bytes)");
}

}  // namespace
