#pragma once
// The level events of the analytics service: the first start of each level, every completion and every
// failure, each with "level_number". Their names begin with the promotion account's code, so one
// analytics project tells the maker's games apart; without a promotion feed nothing is sent.
#include <string_view>

#include "engine/core/Handle.h"
#include "engine/object/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class Get_Data_From_Server;

namespace level_analytics {
void send(const Get_Data_From_Server& feed, std::string_view suffix, int level);
}

// In the level scene: reports a level's first start. "level_start_count" names the next level to report
// and only advances on a match, so each level is reported once, in unlock order.
class level_Start_analytics : public engine::Component {
public:
    engine::Ref<Get_Data_From_Server> server_script;

    void onStart() override;
    static void reflect(engine::TypeBuilder<level_Start_analytics>& t);
};

// On the level success panel; the level result reports every completion to it.
class level_complete_analytics : public engine::Component {
public:
    engine::Ref<Get_Data_From_Server> server_script;

    void push_level_complete_data(int level_no);
    static void reflect(engine::TypeBuilder<level_complete_analytics>& t);
};

// On the level failure panel: every showing of the panel is a failure.
class level_fail_analytics : public engine::Component {
public:
    engine::Ref<Get_Data_From_Server> server_script;

    void onActivate() override;
    static void reflect(engine::TypeBuilder<level_fail_analytics>& t);
};

}  // namespace game
