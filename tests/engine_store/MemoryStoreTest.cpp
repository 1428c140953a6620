/*
 * Checks the in-memory store's two counters against the calls made: one test mixes sets and
 * deletes, one repeats flushes, and one only reads after a single write.
 */
#include "engine/store/MemoryStore.h"

#include <gtest/gtest.h>

namespace {

TEST(MemoryStoreTest, CountsEveryWriteCall) {
    engine::MemoryStore store;
    store.SetInt("a", 1);
    store.SetFloat("b", 2.0f);
    store.SetString("c", "3");
    store.SetInt("a", 1); // an unchanged value is still a write
    // Deleting a key that was never set counts too, so four sets and two deletes make 6.
    store.DeleteKey("missing");
    store.DeleteAll();
    EXPECT_EQ(store.WriteCount(), 6);
    EXPECT_EQ(store.FlushCount(), 0);
}

TEST(MemoryStoreTest, CountsFlushesWithOrWithoutChanges) {
    engine::MemoryStore store;
    store.Flush();
    store.SetInt("a", 1);
    store.Flush();
    store.Flush();
    EXPECT_EQ(store.FlushCount(), 3);
    EXPECT_EQ(store.WriteCount(), 1);
    EXPECT_EQ(store.GetInt("a"), 1) << "a flush keeps the values";
}

TEST(MemoryStoreTest, ReadsDoNotCountAsWrites) {
    engine::MemoryStore store;
    store.SetString("k", "v");
    (void)store.GetString("k");
    (void)store.GetInt("k");
    (void)store.HasKey("k");
    (void)store.Keys();
    EXPECT_EQ(store.WriteCount(), 1);
}

} // namespace
