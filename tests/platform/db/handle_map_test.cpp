// The handle index against a plain map under random inserts, reservations and erasures.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "db/detail/handle_map.h"

TEST(HandleMap, AgreesWithAMapUnderRandomUse)
{
    ozk::db::HandleMap index;
    std::map<std::uint64_t, AcDbStub*> expected;
    std::vector<AcDbStub> stubs(64);
    std::mt19937_64 random(11);
    for (int step = 0; step < 200000; ++step) {
        // Dense runs and far-apart handles, as drawings have them.
        const std::uint64_t handle = random() % 4 == 0 ? 1 + random() % (1ull << 40) : 1 + random() % 3000;
        switch (random() % 3) {
        case 0: {
            AcDbStub* stub = random() % 5 == 0 ? nullptr : &stubs[random() % stubs.size()];
            index.set(handle, stub);
            expected[handle] = stub;
            break;
        }
        case 1:
            index.erase(handle);
            expected.erase(handle);
            break;
        default:
            ASSERT_EQ(index.contains(handle), expected.contains(handle)) << step;
            ASSERT_EQ(index.find(handle), expected.contains(handle) ? expected[handle] : nullptr) << step;
        }
    }
    ASSERT_EQ(index.size(), expected.size());
    std::size_t seen = 0;
    index.forEach([&](std::uint64_t h, AcDbStub* s) {
        ++seen;
        EXPECT_EQ(expected.at(h), s);
    });
    EXPECT_EQ(seen, expected.size());
    EXPECT_FALSE(index.contains(0));
}
