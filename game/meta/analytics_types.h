#pragma once
// Registers the level analytics, the rating button and the share component with the content reader.

namespace game {
void registerAnalyticsTypes();
}
