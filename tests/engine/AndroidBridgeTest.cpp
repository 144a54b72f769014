// What a desktop run shows of the services a phone build would call: analytics events and the Android
// bridge's static calls, each in the trace with its values.
#include <gtest/gtest.h>

#include "TraceRecorder.h"
#include "engine/core/Resets.h"
#include "engine/services/AndroidBridge.h"
#include "engine/services/Analytics.h"
#include "engine/services/Platform.h"

namespace {

// Reset first: the resets close the trace, so the recorder opens it after them.
struct FreshProcess : ::testing::Test {
    FreshProcess() { engine::resets::runAll(); }
};

class AndroidBridgeTest : public FreshProcess {
protected:
    testing_support::TraceRecorder trace_;
};

TEST_F(AndroidBridgeTest, AnAnalyticsEventIsTracedWithItsNameAndTypedValues) {
    engine::analytics::customEvent("vx_Level_Start", {{"level_number", 3}, {"boss", true}, {"mode", std::string("hard")}});
    EXPECT_EQ(trace_.of("analytics"),
              (std::vector<std::string>{"analytics name='vx_Level_Start' boss=true level_number=3 mode='hard'"}));
    EXPECT_EQ(engine::analytics::recorded().size(), 1u);
}

TEST_F(AndroidBridgeTest, OnlyAndroidFindsAClassAndItsStaticCallsAreRecordedInOrder) {
    for (const auto kind : {engine::PlatformKind::Desktop, engine::PlatformKind::Ios}) {
        engine::platform::set({kind, false});
        EXPECT_FALSE(engine::android_bridge::findClass("com.example.Plugin")) << engine::platform::name(kind);
    }
    engine::platform::set({engine::PlatformKind::Android, false});
    const auto cls = engine::android_bridge::findClass("com.example.Plugin");
    ASSERT_TRUE(cls);
    engine::android_bridge::callStatic(*cls, "share", {"a", "b c", ""});
    ASSERT_EQ(engine::android_bridge::recorded().size(), 1u);
    EXPECT_EQ(engine::android_bridge::recorded()[0].args, (std::vector<std::string>{"a", "b c", ""}));
    EXPECT_EQ(trace_.of("android_call"),
              (std::vector<std::string>{"android_call class='com.example.Plugin' method='share' arg1='a' arg2='b c' arg3=''"}));
}

}  // namespace
