// The engine's web requests: how each outcome is told apart, and that a routine stopped while
// waiting takes its request out of the client at once.
#include "engine/net/Url.h"
#include "engine/net/WebRequest.h"
#include "OnlineFixture.h"

namespace onlinetest {
namespace {

using engine::WebRequest;
using Reply = ScriptedServer::Reply;

TEST(UrlTest, QueryComponentsAreEncodedAndDecodedBack) {
    EXPECT_EQ(engine::Url::EncodeComponent("Kenji"), "Kenji");
    EXPECT_EQ(engine::Url::EncodeComponent("12345"), "12345");
    EXPECT_EQ(engine::Url::EncodeComponent("a b&c=d/é"), "a%20b%26c%3Dd%2F%C3%A9");
    std::string back;
    ASSERT_TRUE(engine::Url::DecodeComponent("a%20b%26c%3Dd%2F%C3%A9", back));
    EXPECT_EQ(back, "a b&c=d/é");
    // A percent sign has to be followed by two hex digits. "100%" ends right after it and "%G1"
    // has a G where a digit belongs, so both calls must report failure instead of passing the text
    // through.
    EXPECT_FALSE(engine::Url::DecodeComponent("100%", back));
    EXPECT_FALSE(engine::Url::DecodeComponent("%G1", back));
}

TEST_F(OnlineTest, EachOutcomeIsToldApart) {
    ScriptedServer server([](const std::string& target) {
        if (target == "/ok") return Reply{200, "fine"};
        if (target == "/missing") return Reply{404, "{}"};
        if (target == "/slow") return Reply{200, "late", 400};
        if (target == "/big") return Reply{200, std::string(5000, 'x')};
        return Reply{200, "", 0, true};
    });
    DroppingServer dropping;
    Prepare("requests", "");
    h->Boot();
    engine::WebClient& client = Net();
    // Both limits lie below what the routes above deliver: /slow is scripted with 400 against 150
    // ms, and /big sends 5000 bytes against 4096. Raising either limit past those figures turns
    // its case into a success.
    client.defaults.totalTimeoutMs = 150;
    client.defaults.maxBodyBytes = 4096;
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
    // Requests run one after another, each pumped until done before the next is sent. Text stays
    // empty for each outcome but success, even for the 404, whose body is "{}".
    for (const auto& c : cases) {
        auto request = WebRequest::Get(c.url);
        request->Send(client);
        ASSERT_TRUE(Pump([&] { return request->IsDone(); })) << c.url;
        EXPECT_EQ(request->GetResult(), c.result) << c.url << ": " << request->Error();
        EXPECT_EQ(request->Text(), c.text) << c.url;
    }
    // Failed and cut-off requests must leave the client just as finished ones do.
    EXPECT_EQ(client.ActiveCount(), 0);
}

TEST_F(OnlineTest, AStoppedRoutineReleasesItsRequestAtOnce) {
    ScriptedServer server([](const std::string&) { return Reply{200, "late", 400}; });
    Prepare("stopped", "");
    h->Boot();
    bool resumed = false;
    auto* owner = Korvan::LeaderboardsManager::instance;
    const std::string url = server.Url() + "slow";
    // The address and the flag are parameters, not captures. The lambda is a temporary that is
    // gone after this statement, while the coroutine lives on; parameters are kept in the
    // coroutine's own frame, captures would dangle.
    owner->StartRoutine([](std::string address, bool& flag) -> engine::Routine {
        auto request = WebRequest::Get(address);
        co_await request->Send();
        flag = true;
    }(url, resumed));
    h->Step();
    EXPECT_EQ(Net().ActiveCount(), 1);
    owner->StopAllRoutines();
    EXPECT_EQ(Net().ActiveCount(), 0);
    h->Step(3);
    // The flag is set only after the co_await, so a false value here means the routine never ran
    // on past its wait.
    EXPECT_FALSE(resumed);
}

} // namespace
} // namespace onlinetest
