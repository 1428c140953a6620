// The engine's web requests: how each outcome is told apart, and that a routine stopped while
// waiting takes its request out of the client at once.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/net/Url.h"
#include "engine/net/WebClient.h"
#include "engine/net/WebRequest.h"
#include "testing/EngineHarness.h"
#include "testing/LocalHttpServers.h"

namespace {

using engine::WebRequest;
using Reply = rrtest::ScriptedServer::Reply;

// Only owns routines.
class RoutineHost : public engine::Component {};

// Boots a whole engine for each test, because requests move on only while frames run. The host
// component gives tests something to start routines on.
class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        // host is set while Boot builds the scene and points into that scene, so it is valid only
        // while the harness keeps it running.
        h.Boot([this](engine::Scene& scene) { host = scene.CreateObject("Host").AddComponent<RoutineHost>(); });
    }
    // Runs frames (sleeping a little between them, the server answers on real time) until the
    // condition holds or the seconds of real time pass.
    bool Pump(const std::function<bool()>& condition, double seconds = 5.0) {
        // The steady clock cannot be set back or forward, so a change of the system time does not
        // stretch or cut the wait.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (condition()) return true;
            h.Step();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        // Asks once more after the deadline, since the last step or sleep may have made the
        // condition true.
        return condition();
    }
    engine::WebClient& Net() { return h.GetEngine().Net(); }

    rrtest::EngineHarness h;
    RoutineHost* host = nullptr;
};

TEST(UrlTest, QueryComponentsAreEncodedAndDecodedBack) {
    EXPECT_EQ(engine::Url::EncodeComponent("Kenji"), "Kenji");
    EXPECT_EQ(engine::Url::EncodeComponent("12345"), "12345");
    // The letter é is two bytes in UTF-8 and so becomes two escapes, %C3%A9; letters and digits
    // stay as they are.
    EXPECT_EQ(engine::Url::EncodeComponent("a b&c=d/é"), "a%20b%26c%3Dd%2F%C3%A9");
    std::string back;
    ASSERT_TRUE(engine::Url::DecodeComponent("a%20b%26c%3Dd%2F%C3%A9", back));
    EXPECT_EQ(back, "a b&c=d/é");
    // A percent sign needs two hex digits after it: here there are none, and in the next line G is
    // not one.
    EXPECT_FALSE(engine::Url::DecodeComponent("100%", back));
    EXPECT_FALSE(engine::Url::DecodeComponent("%G1", back));
}

TEST_F(WebRequestTest, EachOutcomeIsToldApart) {
    // /slow answers after 400 ms and /big sends 5000 bytes, each just far enough past the limits
    // set below. Other targets, here /endless, get the last reply, which the body limit has to cut
    // off.
    rrtest::ScriptedServer server([](const std::string& target) {
        if (target == "/ok") return Reply{200, "fine"};
        if (target == "/missing") return Reply{404, "{}"};
        if (target == "/slow") return Reply{200, "late", 400};
        if (target == "/big") return Reply{200, std::string(5000, 'x')};
        return Reply{200, "", 0, true};
    });
    rrtest::DroppingServer dropping;
    engine::WebClient& client = Net();
    // Only the slow answer meets a short time limit: on a busy machine the first request (which
    // also opens the transfer library) can take longer than that.
    client.defaults.totalTimeoutMs = 4000;
    client.defaults.maxBodyBytes = 4096;
    // The middle value, 150 ms, is what the 400 ms answer cannot meet. The body limit stays at
    // 4096, so the time alone decides that case.
    const engine::WebClient::Limits shortWait{5000, 150, 4096};
    // Text is filled on success only: the 404 sends a body of {} and still reads as empty. An
    // answer with an error status is a ProtocolError, a body over the limit a DataProcessingError.
    // A timeout, a dropped or refused connection and the ftp address all end as ConnectionError.
    const struct {
        std::string url;
        WebRequest::Result result;
        std::string text;
    } cases[] = {
        {server.Url() + "ok", WebRequest::Result::Success, "fine"},
        {server.Url() + "missing", WebRequest::Result::ProtocolError, ""},
        {server.Url() + "slow", WebRequest::Result::ConnectionError, ""},
        {server.Url() + "big", WebRequest::Result::DataProcessingError, ""},
        {server.Url() + "endless", WebRequest::Result::DataProcessingError, ""},
        {dropping.Url() + "x", WebRequest::Result::ConnectionError, ""},
        {"http://127.0.0.1:1/refused", WebRequest::Result::ConnectionError, ""},
        {"ftp://127.0.0.1/file", WebRequest::Result::ConnectionError, ""},
    };
    for (const auto& c : cases) {
        auto request = WebRequest::Get(c.url);
        if (c.url.ends_with("/slow")) request->SetLimits(shortWait);
        request->Send(client);
        // Stops the test if the request never finishes, since its result and text would mean
        // nothing yet.
        ASSERT_TRUE(Pump([&] { return request->IsDone(); })) << c.url;
        EXPECT_EQ(request->GetResult(), c.result) << c.url << ": " << request->Error();
        EXPECT_EQ(request->Text(), c.text) << c.url;
    }
    // Failed requests must leave the client just as the successful one does.
    EXPECT_EQ(client.ActiveCount(), 0);
}

TEST_F(WebRequestTest, AStoppedRoutineReleasesItsRequestAtOnce) {
    rrtest::ScriptedServer server([](const std::string&) { return Reply{200, "late", 400}; });
    bool resumed = false;
    const std::string url = server.Url() + "slow";
    // The address and the flag are parameters, not captures. A coroutine keeps its parameters in
    // its own frame, but captures live in the lambda object, a temporary that is gone after this
    // statement, so reading them after the first suspension would be invalid. The flag is a
    // reference to resumed, which outlives the routine.
    host->StartRoutine([](std::string address, bool& flag) -> engine::Routine {
        auto request = WebRequest::Get(address);
        co_await request->Send();
        flag = true;
    }(url, resumed));
    h.Step();
    // The answer takes 400 ms, so after one step the request is still under way.
    EXPECT_EQ(Net().ActiveCount(), 1);
    host->StopAllRoutines();
    // No step runs between the stop and this check: stopping must itself release the request, not
    // leave it to a later frame.
    EXPECT_EQ(Net().ActiveCount(), 0);
    h.Step(3);
    EXPECT_FALSE(resumed);
}

} // namespace
