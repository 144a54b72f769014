#pragma once
// A stored preference value as a short text for a log line: numbers as stored, text quoted, cut to a
// readable length and with control bytes and broken UTF-8 escaped, so no stored value can garble a log.
#include <string>

#include "engine/prefs/PrefStore.h"

namespace engine {

std::string describePrefValue(const PrefValue& value);

}  // namespace engine
