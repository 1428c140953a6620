// analytics_report FILE... [--html OUT]: the numbers a game's makers ask for, from analytics logs.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "analytics/AnalyticsReport.h"

int main(int argc, char** argv) {
    std::vector<std::string> files;
    std::string html;
    for (int i = 1; i < argc; ++i) {
        // An --html with nothing after it does not match here and falls through to the usage
        // message with exit code 2. If it is given twice, the last name wins.
        if (std::strcmp(argv[i], "--html") == 0 && i + 1 < argc) {
            html = argv[++i];
        } else if (std::strcmp(argv[i], "--help") == 0 || argv[i][0] == '-') {
            std::fprintf(stderr, "usage: analytics_report FILE... [--html OUT]\n");
            return std::strcmp(argv[i], "--help") == 0 ? 0 : 2;
        } else {
            files.push_back(argv[i]);
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "usage: analytics_report FILE... [--html OUT]\n");
        return 2;
    }
    rrtools::AnalyticsReport report;
    for (const auto& file : files) {
        // One unreadable file ends the run before anything is printed, so totals that lack a log
        // are not mistaken for the full ones.
        if (!report.AddFile(file)) {
            std::fprintf(stderr, "analytics_report: cannot read %s\n", file.c_str());
            return 1;
        }
    }
    report.PrintText(std::cout);
    if (!html.empty()) {
        std::ofstream out(html, std::ios::trunc);
        report.WriteHtml(out);
        // A stream that failed to open ignores the writes and stays failed, so this one test
        // covers opening as well as writing.
        if (!out) {
            std::fprintf(stderr, "analytics_report: cannot write %s\n", html.c_str());
            return 1;
        }
        std::printf("wrote %s\n", html.c_str());
    }
    return 0;
}
