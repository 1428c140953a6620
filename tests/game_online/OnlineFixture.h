#pragma once
// The game against a leaderboard server over loopback: a real one (our server on an in-memory
// database) or a scripted one that answers whatever a test needs, hostile answers included
// (testing/LocalHttpServers.h).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>

#include "engine/core/Log.h"
#include "engine/net/WebClient.h"
#include "engine/platform/Device.h"
#include "game/online/LeaderboardsManager.h"
#include "game/persistence/SaveLoadManager.h"
#include "server/HttpServer.h"
#include "server/LeaderboardService.h"
#include "server/SqliteStorage.h"
#include "testing/Harness.h"
#include "testing/LocalHttpServers.h"

namespace onlinetest {

using rrtest::DroppingServer;
using rrtest::ScriptedServer;
using rrtest::WaitUntilListening;

// Our server on an in-memory database, without rate limits.
class RealServer {
public:
    RealServer() {
        service.log = [](const std::string&) {};
        rrserver::HttpServer::Options options;
        options.port = 0;
        options.addressRate = 0;
        options.idRate = 0;
        options.threads = 2;
        http = std::make_unique<rrserver::HttpServer>(service, options);
        if (!http->Bind()) throw std::runtime_error("cannot bind the test server");
        thread = std::thread([this] { http->Serve(); });
    }
    ~RealServer() {
        http->Stop();
        thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(http->Port()) + "/"; }
    rrserver::SqliteStorage storage{":memory:"};

private:
    rrserver::LeaderboardService service{storage, {}};
    std::unique_ptr<rrserver::HttpServer> http;
    std::thread thread;
};

class OnlineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        sink = engine::Log::AddSink([this](const engine::Log::Entry& entry) {
            if (entry.level >= engine::Log::Level::Warning) logged += entry.message + "\n";
        });
    }
    void TearDown() override {
        h.reset();
        std::error_code ignored;
        for (const auto& folder : folders) std::filesystem::remove_all(folder, ignored);
        engine::Log::RemoveSink(sink);
        engine::Log::SetConsoleEnabled(true);
        // What the game logged explains a failure here.
        if (HasFailure()) std::cerr << logged;
    }
    int sink = 0;
    std::string logged;
    std::vector<std::filesystem::path> folders;

    // A returning player on this device (its own data folder, so its own id).
    void Prepare(const std::string& device, const std::string& url, const std::string& record = "") {
        // Per process: test processes run side by side.
        const auto folder = std::filesystem::path(::testing::TempDir()) / ("rr-online-" + std::to_string(getpid()) + "-" + device);
        std::filesystem::create_directories(folder);
        folders.push_back(folder);
        std::ofstream(folder / "device-id") << DeviceId(device) << '\n';
        engine::Device::SetDataFolder(folder);
        h = std::make_unique<rrtest::Harness>();
        h->SetPlayerRecord(R"({"firstStart":false,"tutorialIndex":5)" + (record.empty() ? "" : "," + record) + "}");
        if (!url.empty()) {
            h->GetSettings().Set("onlineEnabled", "true");
            h->GetSettings().Set("leaderboardBaseUrl", url);
        }
    }
    void Boot() {
        h->Boot();
        h->GetEngine().Net().defaults.totalTimeoutMs = 3000;
    }

    // A 32-character id made from the device's name.
    static std::string DeviceId(const std::string& device) {
        std::string id = device;
        while (id.size() < 32) id += "0";
        return id.substr(0, 32);
    }

    // Runs frames (sleeping a little between them, the server answers on real time) until the
    // condition holds or the seconds of real time pass.
    bool Pump(const std::function<bool()>& condition, double seconds = 5.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (condition()) return true;
            h->Step();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return condition();
    }
    // Until `count` requests have been sent in all and none is in flight any more.
    bool Settle(std::size_t count) {
        const bool done = Pump([&] { return Net().SentCount() >= count && Net().ActiveCount() == 0; });
        h->Step(2);
        return done;
    }

    engine::WebClient& Net() { return h->GetEngine().Net(); }
    Korvan::LeaderboardsManager& Board() { return *Korvan::LeaderboardsManager::instance; }
    Korvan::PlayerSaveData& Record() { return Korvan::SaveLoadManager::instance->playerData; }
    const std::string& LastUrl() { return Net().SentUrls().back(); }

    std::unique_ptr<rrtest::Harness> h;
};

} // namespace onlinetest
