// What a leaderboard server answers, to each of the three requests.
#include "FuzzSupport.h"
#include "wire/LeaderboardRecords.h"

// Gives the same bytes to three parsers, each in its own try block, so a RecordError from one
// still lets the next run. An exception of another type escapes and ends the run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rrfuzz::Quiet();
    const std::string_view body = rrfuzz::Text(data, size);
    try {
        const auto page = wire::ParseRankingInfo(body);
        if (page.playerData.size() > wire::MaxRows) __builtin_trap();
    } catch (const wire::RecordError&) {
    }
    try {
        (void)wire::ParsePostResults(body);
    } catch (const wire::RecordError&) {
    }
    try {
        (void)wire::ParseNightSentinelData(body);
    } catch (const wire::RecordError&) {
    }
    return 0;
}
