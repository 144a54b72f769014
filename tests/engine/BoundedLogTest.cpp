// The latest entries of a record, oldest first.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/BoundedLog.h"

namespace {

// Copies through the log's iterators, so each comparison checks the order of iteration too.
std::vector<int> contents(const engine::BoundedLog<int>& log) { return {log.begin(), log.end()}; }

TEST(BoundedLogTest, OnceFullTheNewestTakesTheOldestsPlaceInOrder) {
    engine::BoundedLog<int> log(3);
    EXPECT_TRUE(log.empty());
    log.push_back(1);
    log.push_back(2);
    EXPECT_EQ(contents(log), (std::vector<int>{1, 2}));
    // With 1 and 2 already in, 3 fills the log, and 4 to 7 each push out the oldest, leaving 5, 6
    // and 7.
    for (int i = 3; i <= 7; ++i) log.push_back(i);
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(contents(log), (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(log[0], 5);
    EXPECT_EQ(log.back(), 7);
    log.clear();
    EXPECT_TRUE(log.empty());
    log.push_back(8);
    EXPECT_EQ(contents(log), (std::vector<int>{8})) << "a cleared log starts again from its first place";
}

TEST(BoundedLogTest, ALogWithNoRoomKeepsNothing) {
    // With a capacity of 0 there is no oldest entry to replace, so push_back must leave the log as
    // it is.
    engine::BoundedLog<int> log(0);
    log.push_back(1);
    EXPECT_TRUE(log.empty());
}

}  // namespace
