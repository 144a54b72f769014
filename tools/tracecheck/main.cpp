// vextral-tracecheck TRACE REPORT: the invariants of one run, from its trace and its report. Prints each
// violation as FILE:LINE: what (the report's without a line) and exits 1 when there is any, 2 when the
// input cannot be read.
#include <cstdio>
#include <fstream>
#include <string>

#include "tools/tracecheck/TraceCheck.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: vextral-tracecheck TRACE REPORT\n");
        return 2;
    }
    const std::string tracePath = argv[1], reportPath = argv[2];
    std::ifstream trace(tracePath), reportFile(reportPath);
    if (!trace) {
        std::fprintf(stderr, "vextral-tracecheck: cannot open %s\n", tracePath.c_str());
        return 2;
    }
    if (!reportFile) {
        std::fprintf(stderr, "vextral-tracecheck: cannot open %s\n", reportPath.c_str());
        return 2;
    }
    const nlohmann::json report = nlohmann::json::parse(reportFile, nullptr, false);
    if (report.is_discarded()) {
        std::fprintf(stderr, "vextral-tracecheck: %s: not JSON\n", reportPath.c_str());
        return 2;
    }
    try {
        const auto violations = tracecheck::check(trace, report);
        for (const auto& v : violations) {
            if (v.line) std::printf("%s:%zu: %s\n", tracePath.c_str(), v.line, v.what.c_str());
            else std::printf("%s: %s\n", reportPath.c_str(), v.what.c_str());
        }
        return violations.empty() ? 0 : 1;
    } catch (const tracecheck::BadInput& e) {
        if (e.line) std::fprintf(stderr, "vextral-tracecheck: %s:%zu: %s\n", tracePath.c_str(), e.line, e.what());
        else std::fprintf(stderr, "vextral-tracecheck: %s: %s\n", reportPath.c_str(), e.what());
        return 2;
    }
}
