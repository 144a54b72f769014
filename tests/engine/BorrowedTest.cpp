// Working lists lent out and handed back.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Borrowed.h"

namespace {

TEST(BorrowedTest, ANestedBorrowGetsItsOwnEmptyListAndTheLargestStorageIsKept) {
    std::vector<int> spare;
    spare.reserve(4);
    {
        engine::Borrowed<int> outer(spare);
        EXPECT_TRUE(outer->empty());
        EXPECT_GE(outer->capacity(), 4u) << "the spare's storage is lent";
        outer->assign({1, 2, 3});
        {
            engine::Borrowed<int> inner(spare);
            EXPECT_TRUE(inner->empty()) << "the list in use is never lent twice";
            // Growing to 100 gives this list larger storage than the spare began with, and its end
            // hands that storage back while the outer list is still out.
            inner->assign(100, 7);
        }
        EXPECT_EQ(*outer, (std::vector<int>{1, 2, 3}));
        EXPECT_TRUE(spare.empty());
        EXPECT_GE(spare.capacity(), 100u);
    }
    EXPECT_TRUE(spare.empty()) << "a list comes back cleared";
    // The outer list comes back last with its smaller storage. Simply moving it into the spare
    // would lose the room for 100.
    EXPECT_GE(spare.capacity(), 100u) << "the smaller storage does not replace the larger";
}

}  // namespace
