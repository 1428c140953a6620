#pragma once
// Reads analytics logs (JSON lines, as the game writes them) and sums up what the game's makers
// ask for: sessions and runs, the tutorial and belt funnels, adverts per placement, and coins
// earned and spent by source and sink. Text for the terminal, or one self-contained HTML page.
#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace rrtools {

struct AnalyticsReport {
    struct Adverts {
        int shown = 0;
        int failed = 0;
        int rewarded = 0;
    };

    int events = 0;
    int badLines = 0; // lines that were not an event object (named in `problems`)
    std::vector<std::string> problems;
    std::set<std::string> sessions;
    std::set<std::string> players; // "user" when the log carries it, else the session
    std::map<std::string, int> runsPerSession;
    int endlessRuns = 0;
    int beltExams = 0;
    // Players who reached each tutorial step ("tutorial:step03" -> 3).
    std::map<int, std::set<std::string>> tutorialSteps;
    int firstGames = 0;
    // Players holding each belt level: completing the exam of belt id N hands over level N + 1.
    std::map<int, std::set<std::string>> beltsReached;
    std::map<int, int> beltFails;
    std::map<std::string, Adverts> adverts; // by "rewarded_video:revive", "interstitial:game_over"
    std::map<std::string, long long> coinsEarned; // by "itemType:itemId"
    std::map<std::string, long long> coinsSpent;

    // Adds one log's lines; returns false when the file cannot be read.
    bool AddFile(const std::string& path);
    void AddLine(const std::string& line, const std::string& where);

    void PrintText(std::ostream& out) const;
    void WriteHtml(std::ostream& out) const;
};

} // namespace rrtools
