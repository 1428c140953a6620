// Renders the leaderboard screen in some languages to PNGs against a local server of ours with
// made-up players: the name dialog with an error, the rankings centred on the player, and the
// pop-up shown when the server cannot be reached.
//
//   build/release/tools/leaderboard_tour [OUT_DIR] [LANGUAGE...]   (default: build, german russian japanese)
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "engine/net/WebClient.h"
#include "engine/platform/Device.h"
#include "engine/ui/InputField.h"
#include "game/online/LeaderboardsManager.h"
#include "server/HttpServer.h"
#include "server/SqliteStorage.h"
#include "testing/Harness.h"
#include "tour/Tour.h"

namespace {

using Korvan::LeaderboardsManager;

using tour::Shot;

// Frames on real time until nothing is in flight, then a second more for the fades.
void Settle(rrtest::Harness& h) {
    // The five-second limit keeps a request that never finishes from hanging the tour; the extra
    // second below then still runs.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Steps before it checks, so at least one frame runs even with nothing in flight. The sleep
    // gives the server thread of this same process time to answer.
    do {
        h.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (h.GetEngine().Net().ActiveCount() > 0 && std::chrono::steady_clock::now() < end);
    h.Advance(1.0f);
}

} // namespace

int main(int argc, char** argv) {
    const auto [out, languages] = tour::Start(argc, argv);

    // Lives in memory and outside the language loop, so names and scores entered in one language
    // are still there in the next.
    rrserver::SqliteStorage storage(":memory:");
    const char* names[] = {"Aiko", "Botan", "Chiyo", "Daisuke", "Emi", "Fumio", "Goro", "Hana", "Isamu", "Jiro", "Kaori", "Masaru"};
    // Twelve names times five letters give 60 distinct players: i = 0 is "Aikoa", i = 59 is
    // "Masarue". Scores fall by 150 each, from 12000 to 3150.
    for (int i = 0; i < 60; ++i) {
        const std::string id = "player" + std::to_string(i);
        storage.RegisterName(id, std::string(names[i % 12]) + std::string(1, static_cast<char>('a' + i / 12)));
        storage.Post(id, 12000 - i * 150, 40 - i / 2, i < 3 ? 19 - i : 15 - i / 5);
    }
    rrserver::LeaderboardService service(storage, {});
    service.log = [](const std::string&) {};
    rrserver::HttpServer::Options options;
    // Port 0 lets the system pick a free port, so the URL can only be built after Bind.
    options.port = 0;
    options.addressRate = 0;
    options.idRate = 0;
    rrserver::HttpServer http(service, options);
    if (!http.Bind()) return 1;
    // Serve blocks, so it gets its own thread. Bind comes first, so its early return leaves no
    // thread to join.
    std::thread serving([&] { http.Serve(); });
    const std::string url = "http://127.0.0.1:" + std::to_string(http.Port()) + "/";

    bool ok = true;
    for (const std::string& language : languages) {
        const auto folder = std::filesystem::temp_directory_path() / ("rr-tour-" + language);
        std::filesystem::create_directories(folder);
        engine::Device::SetDataFolder(folder);
        rrtest::Harness h(5);
        // The first stat, 6050, falls between the seeded 6150 of i = 39 and 6000 of i = 40. The
        // last data entry repeats the seeded player0: its id, its name and its 19.
        h.SetReturningPlayer(R"("storyLevel":9,"stats":[6050,0,0,0,0,0,0,0,0,22,0,0,0],"nightSentinelData":["player0","Aikoa","sword2h1","viking","19"])");
        h.SetLanguage(language);
        h.GetSettings().Set("onlineEnabled", "true");
        h.GetSettings().Set("leaderboardBaseUrl", url);
        h.Boot();
        Settle(h);
        // Shot stands left of && so that the picture is still taken after an earlier one has
        // failed.
        ok = Shot(h, out / ("leaderboard_" + language + "_start.png")) && ok;
        LeaderboardsManager& board = *LeaderboardsManager::instance;
        board.Open();
        Settle(h);
        // This name brings up the error for the picture; the dialog stays open for the second name
        // below.
        board.nameInputText->SetText("Ken");
        board.RegisterName();
        h.Advance(0.2f);
        ok = Shot(h, out / ("leaderboard_" + language + "_name.png")) && ok;
        board.nameInputText->SetText(language == "german" ? "Kenji" : language == "russian" ? "Mirra" : "Sakura");
        board.RegisterName();
        Settle(h);
        ok = Shot(h, out / ("leaderboard_" + language + "_rankings.png")) && ok;
        board.UpdateRankings(0);
        Settle(h);
        ok = Shot(h, out / ("leaderboard_" + language + "_belts.png")) && ok;
        board.Close();
        Settle(h);
        // Changed between Close and Open, so the reopened board starts without the earlier version
        // and with a port our server does not listen on.
        board.serverVersion.reset();
        board.baseUrl = "http://127.0.0.1:1/";
        board.Open();
        Settle(h);
        ok = Shot(h, out / ("leaderboard_" + language + "_popup.png")) && ok;
    }
    // Stop has to precede join, which waits for Serve to return.
    http.Stop();
    serving.join();
    return ok ? 0 : 1;
}
