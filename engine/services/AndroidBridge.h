#pragma once
// The bridge to the Java classes of an Android build. The game runs on a desktop, so the bridge stands
// in for the Java side: with the android platform chosen a class is found by name and its static calls
// are recorded (and traced as "android_call" with the class, the method and arg1.. in order), so the
// Android rules can be tried and checked; on any other platform no class is found.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AndroidClass {
    std::string name;
};

struct AndroidStaticCall {
    std::string className;
    std::string method;
    std::vector<std::string> args;
};

namespace android_bridge {
// The class, on Android only.
std::optional<AndroidClass> findClass(std::string_view name);
// Fire-and-forget: nothing comes back from the Java side.
void callStatic(const AndroidClass& cls, std::string_view method, std::vector<std::string> args);
const std::vector<AndroidStaticCall>& recorded();
}  // namespace android_bridge

}  // namespace engine
