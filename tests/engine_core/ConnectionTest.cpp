// Connections end their subscription when they go, survive their source, and move.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Connection.h"
#include "engine/core/Signal.h"

namespace {

using engine::Connection;
using engine::Signal;

TEST(ConnectionTest, ListenerEndsWithItsConnectionAndMovesWithIt) {
    Signal<int> signal;
    int heard = 0;
    {
        Connection outer;
        {
            Connection inner = signal.Connect([&](int v) { heard += v; });
            signal.Invoke(1);
            // The move hands the subscription over and leaves inner empty, so inner's end at the
            // brace must not remove the listener.
            outer = std::move(inner);
            EXPECT_FALSE(inner.Connected());
        }
        signal.Invoke(10);
        EXPECT_EQ(heard, 11) << "the moved-to connection keeps the listener";
        EXPECT_TRUE(outer.Connected());
    }
    signal.Invoke(100);
    EXPECT_EQ(heard, 11) << "gone with its connection";
    EXPECT_EQ(signal.ListenerCount(), 0u);
}

TEST(ConnectionTest, AssigningAnotherConnectionEndsTheFirst) {
    Signal<> signal;
    int first = 0, second = 0;
    Connection c = signal.Connect([&] { ++first; });
    // The right side runs first, so both listeners exist for a moment; the assignment then drops
    // the one c held.
    c = signal.Connect([&] { ++second; });
    signal.Invoke();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(signal.ListenerCount(), 1u);
}

TEST(ConnectionTest, SourceGoingFirstLeavesAHarmlessConnection) {
    Connection c;
    {
        // Held by pointer in a block of its own, so the signal is destroyed while c still refers
        // to it.
        auto signal = std::make_unique<Signal<>>();
        c = signal->Connect([] {});
        EXPECT_TRUE(c.Connected());
    }
    EXPECT_FALSE(c.Connected());
    c.Disconnect(); // the signal is gone: nothing to touch
}

TEST(ConnectionTest, ListenerMayDisconnectItselfWhileCalled) {
    Signal<> signal;
    int calls = 0;
    Connection self;
    // The lambda captures self by reference and ends its own subscription in the middle of Invoke.
    // The signal must cope with its list changing there and still reach the next listener: 2 calls
    // in the first round, 1 in the second.
    self = signal.Connect([&] {
        ++calls;
        self.Disconnect();
    });
    const Connection other = signal.Connect([&] { ++calls; });
    signal.Invoke();
    signal.Invoke();
    EXPECT_EQ(calls, 3) << "once for the leaving listener, twice for the other";
}

} // namespace
