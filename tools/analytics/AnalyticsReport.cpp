/*
 * Turns analytics logs into counters and prints those counters as text or as an HTML page. AddFile
 * feeds a log line by line to AddLine, which parses one event and updates the public totals, so
 * several files add up in one report. Both writers then build the same lists of Row from those
 * totals and differ just in how they draw them. Sets of player names make the funnels count
 * people, while the plain integers count events. The maps keep their keys sorted, which gives the
 * tables a steady order.
 */
#include "analytics/AnalyticsReport.h"

#include <algorithm>
#include <fstream>
#include <iomanip>
#include <ostream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace rrtools {
namespace {

// A missing key and a value of another type both give an empty string, so a malformed event cannot
// throw here.
std::string Str(const nlohmann::json& event, const char* key) {
    const auto it = event.find(key);
    return it != event.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Missing or non-numeric values count as 0, and fractions are cut off: 40.9 gives 40. Converting a
// double that does not fit is undefined in C++, so anything beyond 1e15 either way becomes 0
// before the cast; up to that size a double still holds whole numbers exactly.
long long Int(const nlohmann::json& event, const char* key) {
    const auto it = event.find(key);
    if (it == event.end() || !it->is_number()) return 0;
    const double value = it->get<double>();
    return value > 1e15 || value < -1e15 ? 0 : static_cast<long long>(value);
}

// "belt07" -> 7, "eclipse" -> 16, anything else -> -1.
int BeltLevel(const std::string& id) {
    if (id == "eclipse") return 16;
    // The length and both digits are checked before stoi, which would throw on other text. "belt7"
    // and "belt007" are therefore refused. The cast to unsigned char is needed because isdigit is
    // undefined for negative values.
    if (id.size() == 6 && id.rfind("belt", 0) == 0 && std::isdigit(static_cast<unsigned char>(id[4])) &&
        std::isdigit(static_cast<unsigned char>(id[5])))
        return std::stoi(id.substr(4));
    return -1;
}

// Apostrophes pass through unchanged, so the result fits between tags but not inside the
// single-quoted attributes that SvgBars writes.
std::string Escape(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// A row carries a number for the bar chart and, where the number alone will not do, a ready-made
// text for the tables.
struct Row {
    std::string label;
    long long value;
    std::string shown = {}; // printed instead of the value when set
    std::string Value() const { return shown.empty() ? std::to_string(value) : shown; }
};

void TextTable(std::ostream& out, const std::string& title, const std::vector<Row>& rows) {
    out << title << "\n";
    if (rows.empty()) out << "  (none)\n";
    // setw holds for the next output only, but left stays in force, so it is switched back to
    // right for whatever is written to the stream later.
    for (const Row& row : rows) out << "  " << std::left << std::setw(34) << row.label << std::right << row.Value() << "\n";
    out << "\n";
}

// A horizontal bar chart as inline SVG, bars scaled to the largest value.
void SvgBars(std::ostream& out, const std::vector<Row>& rows) {
    if (rows.empty()) return;
    // Starting at 1 keeps the division below from dividing by zero when all values are 0.
    long long top = 1;
    for (const Row& row : rows) top = std::max(top, row.value);
    const int rowHeight = 24, labelWidth = 210, barWidth = 380;
    // The extra 80 to the right of the bars leaves room for the number behind the longest one.
    out << "<svg xmlns='http://www.w3.org/2000/svg' width='" << labelWidth + barWidth + 80 << "' height='"
        << rowHeight * rows.size() + 8 << "' role='img'>";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int y = static_cast<int>(i) * rowHeight + 4;
        // With a largest value of 200, a value of 40 gives 380 * 40 / 200 = 76 pixels. A value of
        // 0 is still drawn one pixel wide.
        const int width = static_cast<int>(barWidth * static_cast<double>(rows[i].value) / static_cast<double>(top));
        out << "<text x='" << labelWidth - 8 << "' y='" << y + 16 << "' text-anchor='end' font-size='13'>"
            << Escape(rows[i].label) << "</text><rect x='" << labelWidth << "' y='" << y + 3 << "' width='"
            << std::max(width, 1) << "' height='" << rowHeight - 8 << "' rx='3' fill='#e8793a'/><text x='"
            << labelWidth + width + 6 << "' y='" << y + 16 << "' font-size='13'>" << rows[i].value << "</text>";
    }
    out << "</svg>\n";
}

// SvgBars prints the plain value and ignores a row's own text, so chart has to stay false for
// lists with such rows, as the overview has.
void HtmlTable(std::ostream& out, const std::string& title, const std::vector<Row>& rows, bool chart) {
    out << "<section><h2>" << Escape(title) << "</h2>";
    if (rows.empty()) {
        out << "<p class='none'>No events.</p></section>\n";
        return;
    }
    if (chart) SvgBars(out, rows);
    out << "<table>";
    for (const Row& row : rows) out << "<tr><td>" << Escape(row.label) << "</td><td class='n'>" << row.Value() << "</td></tr>";
    out << "</table></section>\n";
}

// The steps count distinct players, but the last row counts first_game events, so one player can
// add to it more than once. That row is added even at 0, so this table is not empty for an empty
// log.
std::vector<Row> TutorialRows(const AnalyticsReport& r) {
    std::vector<Row> rows;
    for (const auto& [step, who] : r.tutorialSteps) {
        std::ostringstream label;
        label << "step " << std::setw(2) << std::setfill('0') << step;
        rows.push_back({label.str(), static_cast<long long>(who.size())});
    }
    rows.push_back({"first game over", r.firstGames});
    return rows;
}

std::vector<Row> BeltRows(const AnalyticsReport& r) {
    std::vector<Row> rows;
    for (const auto& [level, who] : r.beltsReached) {
        // Completing "eclipse", exam 16, is stored as level 17, hence the name from 17 up; level
        // 16 itself comes from completing "belt15".
        const std::string name = level >= 17 ? "eclipse" : "level " + std::to_string(level);
        rows.push_back({name, static_cast<long long>(who.size())});
    }
    return rows;
}

// The member pointer picks which of the three counters to list, so one function serves shows,
// failures and rewards. Placements whose chosen counter is 0 are listed too.
std::vector<Row> AdvertRows(const AnalyticsReport& r, int AnalyticsReport::Adverts::*field) {
    std::vector<Row> rows;
    for (const auto& [placement, counts] : r.adverts) rows.push_back({placement, counts.*field});
    return rows;
}

std::vector<Row> CoinRows(const std::map<std::string, long long>& coins) {
    std::vector<Row> rows;
    for (const auto& [source, amount] : coins) rows.push_back({source, amount});
    return rows;
}

std::string Fixed2(double value) {
    std::ostringstream out;
    out << std::fixed << std::setprecision(2) << value;
    return out.str();
}

std::vector<Row> OverviewRows(const AnalyticsReport& r) {
    // One endless run and one belt exam over three sessions give 0.67. The cast comes before the
    // division to keep the fraction, and an empty log gives 0 without dividing.
    const double perSession = r.sessions.empty() ? 0.0 : static_cast<double>(r.endlessRuns + r.beltExams) / r.sessions.size();
    return {{"events", r.events},
            {"sessions", static_cast<long long>(r.sessions.size())},
            {"players", static_cast<long long>(r.players.size())},
            {"endless runs", r.endlessRuns},
            {"belt exams", r.beltExams},
            {"runs per session", 0, Fixed2(perSession)}};
}

} // namespace

bool AnalyticsReport::AddFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string line;
    // Empty lines are skipped but still counted, so the number in a problem message matches the
    // line in an editor.
    for (int number = 1; std::getline(in, line); ++number)
        if (!line.empty()) AddLine(line, path + ":" + std::to_string(number));
    return true;
}

void AnalyticsReport::AddLine(const std::string& line, const std::string& where) {
    // With the last argument false a syntax error gives a discarded value and no exception, so one
    // broken line does not end the run.
    const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
    if (event.is_discarded() || !event.is_object()) {
        ++badLines;
        // The list stops at 20 entries, but badLines goes on counting.
        if (problems.size() < 20) problems.push_back(where + ": not a JSON event");
        return;
    }
    ++events;
    const std::string session = Str(event, "session");
    const std::string user = Str(event, "user");
    // Events without a user are filed under their session, so the same person in two such sessions
    // counts as two players.
    const std::string who = user.empty() ? session : user;
    sessions.insert(session);
    players.insert(who);
    const std::string kind = Str(event, "kind");

    if (kind == "design") {
        const std::string id = Str(event, "id");
        // 13 is the length of "tutorial:step", and at least one digit must follow. At most six
        // digits are passed to stoi, so a long run of digits cannot overflow an int.
        if (id.rfind("tutorial:step", 0) == 0 && id.size() > 13 &&
            std::all_of(id.begin() + 13, id.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
            tutorialSteps[std::stoi(id.substr(13, 6))].insert(who);
        else if (id == "funnel:first_game")
            ++firstGames;
    } else if (kind == "progression" && event.contains("names") && event["names"].is_array() && !event["names"].empty()) {
        const auto& names = event["names"];
        // An entry that is not a string is read as empty and so matches none of the names below.
        const std::string first = names[0].is_string() ? names[0].get<std::string>() : "";
        const std::string second = names.size() > 1 && names[1].is_string() ? names[1].get<std::string>() : "";
        const std::string status = Str(event, "status");
        // Runs are counted when they start, so one that is abandoned without a result still
        // counts.
        if (status == "start") {
            ++runsPerSession[session];
            if (first == "endless") ++endlessRuns;
            if (first == "belt") ++beltExams;
        }
        const int level = BeltLevel(second);
        // Completing "belt07" puts the player in the set for level 8; doing it again changes
        // nothing, since it is a set. Failures, in contrast, count each attempt, under the exam's
        // own level.
        if (first == "belt" && level >= 0 && status == "complete") beltsReached[level + 1].insert(who);
        if (first == "belt" && level >= 0 && status == "fail") ++beltFails[level];
    } else if (kind == "advert") {
        // The entry is made before the action is looked at, so a placement appears in the tables
        // even if its action is none of the three counted.
        Adverts& counts = adverts[Str(event, "adType") + ":" + Str(event, "placement")];
        const std::string action = Str(event, "action");
        if (action == "show") ++counts.shown;
        else if (action == "failed_show") ++counts.failed;
        else if (action == "reward_received") ++counts.rewarded;
    } else if (kind == "resource" && Str(event, "currency") == "coins") {
        // Anything but "sink" counts as earned, including an event with no flow at all.
        auto& table = Str(event, "flow") == "sink" ? coinsSpent : coinsEarned;
        table[Str(event, "itemType") + ":" + Str(event, "itemId")] += Int(event, "amount");
    }
}

void AnalyticsReport::PrintText(std::ostream& out) const {
    TextTable(out, "Overview", OverviewRows(*this));
    TextTable(out, "Tutorial funnel (players reaching each step)", TutorialRows(*this));
    TextTable(out, "Belt funnel (players holding each belt level)", BeltRows(*this));
    TextTable(out, "Advert shows by placement", AdvertRows(*this, &Adverts::shown));
    TextTable(out, "Advert rewards by placement", AdvertRows(*this, &Adverts::rewarded));
    TextTable(out, "Advert failures by placement", AdvertRows(*this, &Adverts::failed));
    TextTable(out, "Coins earned by source", CoinRows(coinsEarned));
    TextTable(out, "Coins spent by sink", CoinRows(coinsSpent));
    if (badLines) {
        out << badLines << " line(s) skipped:\n";
        // Up to 20 problems are named, so the list can be shorter than the count above it.
        for (const auto& problem : problems) out << "  " << problem << "\n";
    }
}

// Styles and charts are written into the page itself, so it needs no other file. Player and
// session names do not appear in it, just their counts.
void AnalyticsReport::WriteHtml(std::ostream& out) const {
    out << "<!doctype html><html lang='en'><head><meta charset='utf-8'><title>Ronin Rush analytics</title><style>"
           "body{font-family:sans-serif;margin:2em auto;max-width:60em;color:#222;background:#fbfaf7}"
           "h1{font-weight:600}h2{font-size:1.1em;margin-top:1.8em;border-bottom:1px solid #ddd}"
           "table{border-collapse:collapse;margin-top:.5em}td{padding:.2em 1em .2em 0}td.n{text-align:right;"
           "font-variant-numeric:tabular-nums}.none{color:#888}</style></head><body><h1>Ronin Rush: analytics</h1>\n";
    HtmlTable(out, "Overview", OverviewRows(*this), false);
    HtmlTable(out, "Tutorial funnel: players reaching each step", TutorialRows(*this), true);
    HtmlTable(out, "Belt funnel: players holding each belt level", BeltRows(*this), true);
    HtmlTable(out, "Advert shows by placement", AdvertRows(*this, &Adverts::shown), true);
    HtmlTable(out, "Advert rewards by placement", AdvertRows(*this, &Adverts::rewarded), true);
    HtmlTable(out, "Advert failures by placement", AdvertRows(*this, &Adverts::failed), false);
    HtmlTable(out, "Coins earned by source", CoinRows(coinsEarned), true);
    HtmlTable(out, "Coins spent by sink", CoinRows(coinsSpent), true);
    // The page gives the number of skipped lines but not where they are; PrintText has those
    // places.
    if (badLines) out << "<p class='none'>" << badLines << " unreadable line(s) skipped.</p>";
    out << "</body></html>\n";
}

} // namespace rrtools
