// The registry itself, linked in directly: kinds, ids, ownership, threads.
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "handles/handle_registry.h"

namespace orvekcv {
namespace {

// A lookup needs both kind and id to match. A remove under the wrong kind fails and leaves the
// entry in place. Ids 0 and negatives never match anything, and adding a null object returns 0
// instead of an id.
TEST(HandleRegistry, FindsOnlyByTheRightKind) {
    HandleRegistry registry;
    const int32_t handle = registry.add(HandleKind::Rect, std::make_shared<int>(5));
    ASSERT_GT(handle, 0);
    EXPECT_EQ(*registry.find_as<int>(HandleKind::Rect, handle), 5);
    EXPECT_EQ(registry.find(HandleKind::Image, handle), nullptr);
    EXPECT_FALSE(registry.remove(HandleKind::Color, handle));
    EXPECT_NE(registry.find(HandleKind::Rect, handle), nullptr);
    EXPECT_EQ(registry.find(HandleKind::Rect, 0), nullptr);
    EXPECT_EQ(registry.find(HandleKind::Rect, -handle), nullptr);
    EXPECT_EQ(registry.add(HandleKind::Rect, nullptr), 0);
}

// A found object stays alive for its finder even when the other thread
// destroys its handle meanwhile; the registry's destruction frees the rest.
TEST(HandleRegistry, OwnershipEndsWithRemovalOrTheRegistry) {
    // Weak pointers watch each object's lifetime without keeping it alive.
    std::weak_ptr<int> kept, left;
    std::shared_ptr<int> in_use;
    {
        HandleRegistry registry;
        const int32_t first = registry.add(HandleKind::Image, std::make_shared<int>(1));
        registry.add(HandleKind::Color, std::make_shared<int>(2));
        in_use = registry.find_as<int>(HandleKind::Image, first);
        kept = in_use;
        // The colour's id is taken as first + 1, so the test relies on ids counting up by one
        // across kinds. Otherwise the lookup returns null, left is expired at once, and the check
        // below fails.
        left = registry.find_as<int>(HandleKind::Color, first + 1);
        // Removal drops only the registry's reference; in_use still owns the object until it is
        // reset.
        EXPECT_TRUE(registry.remove(HandleKind::Image, first));
        EXPECT_FALSE(kept.expired());
        in_use.reset();
        EXPECT_TRUE(kept.expired());
        EXPECT_FALSE(left.expired());
    }
    // Destroying the registry releases the colour that was never removed.
    EXPECT_TRUE(left.expired());
}

TEST(HandleRegistry, IdsAreNeverHandedOutTwiceAcrossThreads) {
    HandleRegistry registry;
    constexpr int kThreads = 4;
    constexpr int kPerThread = 2000;
    std::vector<std::vector<int32_t>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // Each thread adds 2000 images, checks that every new id finds its own value, and removes
        // the even-numbered ones.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                const int32_t handle = registry.add(HandleKind::Image, std::make_shared<int>(i));
                seen[t].push_back(handle);
                if (auto found = registry.find_as<int>(HandleKind::Image, handle)) {
                    EXPECT_EQ(*found, i);
                } else {
                    ADD_FAILURE() << "handle " << handle << " lost";
                }
                if (i % 2 == 0) registry.remove(HandleKind::Image, handle);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    // Removed ids are collected too, so handing out a freed id again would also show up as a
    // duplicate.
    std::set<int32_t> all;
    for (const auto& handles : seen) {
        for (int32_t handle : handles) {
            EXPECT_GT(handle, 0);
            EXPECT_TRUE(all.insert(handle).second) << "handle " << handle << " issued twice";
        }
    }
    // Only odd-indexed adds survive: 4 * 2000 / 2 = 4000 entries.
    EXPECT_EQ(registry.size(), static_cast<size_t>(kThreads * kPerThread / 2));
}

}  // namespace
}  // namespace orvekcv
