/*
 * Appends static calls to a module-wide list and traces them when the trace is open. The platform
 * check sits in findClass alone; callStatic records whatever class it is given, so callers should
 * get theirs from findClass.
 */
#include "engine/services/AndroidBridge.h"

#include "engine/core/Resets.h"
#include "engine/core/Trace.h"
#include "engine/services/Platform.h"

namespace engine::android_bridge {

namespace {
std::vector<AndroidStaticCall> calls;
[[maybe_unused]] const bool registered = resets::add("android bridge", [] { calls.clear(); });

void traceCall(const AndroidStaticCall& call) {
    if (!trace::isOpen()) return;
    std::vector<std::string> argNames;
    // All names are built before the fields, so no later growth of the vector can move a string
    // that a field may refer to.
    for (std::size_t i = 0; i < call.args.size(); ++i) argNames.push_back("arg" + std::to_string(i + 1));
    std::vector<trace::Field> fields = {{"class", std::string_view(call.className)},
                                        {"method", std::string_view(call.method)}};
    for (std::size_t i = 0; i < call.args.size(); ++i) fields.push_back({argNames[i], std::string_view(call.args[i])});
    trace::event("android_call", fields);
}
}  // namespace

std::optional<AndroidClass> findClass(std::string_view name) {
    if (platform::facts().kind != PlatformKind::Android) return std::nullopt;
    // No list of known classes is consulted: on Android every name is found.
    return AndroidClass{std::string(name)};
}

void callStatic(const AndroidClass& cls, std::string_view method, std::vector<std::string> args) {
    calls.push_back({cls.name, std::string(method), std::move(args)});
    traceCall(calls.back());
}

const std::vector<AndroidStaticCall>& recorded() { return calls; }

}  // namespace engine::android_bridge
