#pragma once
// A Python read-back checker run once for many cases (tests/check_batch.py):
// starting Python and importing its parsers costs more than checking a file,
// so a suite writes the files of all its cases first and hands the checker
// one list. Each case still gets a report and an exit status of its own.

#include "tests/TestFiles.h"
#include "tests/schedule/ChildProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

struct CheckerReport
{
    int exitCode = -1;   // the case's status; -1: the checker wrote no report
    std::string output;  // what the check printed
};

// Runs `script` once over `cases` (each case's arguments to the checker);
// the list and the reports go into `folder`. One report per case, in order.
inline std::vector<CheckerReport> RunCheckerBatch(const std::string& script,
                                                  const std::vector<std::vector<std::string>>& cases,
                                                  const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> reportPaths;
    std::string list;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        reportPaths.push_back(folder / ("report-" + std::to_string(i) + ".txt"));
        nlohmann::json line = nlohmann::json::array({reportPaths.back().string()});
        for (const std::string& arg : cases[i])
            line.push_back(arg);
        list += line.dump() + "\n";
    }
    const std::filesystem::path listPath = folder / "cases.jsonl";
    WriteFileBytes(listPath, list);
    const ChildRun run = RunChild("/usr/bin/python3", {script, "--batch", listPath.string()});

    std::vector<CheckerReport> reports(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        std::string text = ReadFileBytes(reportPaths[i]);
        const std::size_t last = text.rfind("exit ");
        if (last == std::string::npos || (last > 0 && text[last - 1] != '\n')) {
            reports[i].output = "the checker wrote no report (it ended with status " + std::to_string(run.exitCode)
                                + "):\n" + run.output;
            continue;
        }
        reports[i].exitCode = std::stoi(text.substr(last + 5));
        reports[i].output = text.substr(0, last);
    }
    return reports;
}

// The printed value parameters of the running suite's tests that will run
// (a filter may pick a few), so that a suite's shared set-up prepares only
// those cases. Call it from SetUpTestSuite.
inline std::set<std::string> CasesToRun()
{
    std::set<std::string> names;
    const ::testing::TestSuite* suite = ::testing::UnitTest::GetInstance()->current_test_suite();
    for (int i = 0; suite && i < suite->total_test_count(); ++i) {
        const ::testing::TestInfo* test = suite->GetTestInfo(i);
        if (test->should_run() && test->value_param())
            names.insert(test->value_param());
    }
    return names;
}

// The shared set-up of a suite whose cases one checker run reads back, for
// the cases the run will test: `prepare(c, folder, check)` writes case c's
// files into `folder` and returns its result, filling `check` with the
// checker's arguments, or leaving it empty when the files could not be made
// (the result says why). Each checked result's `report` is its case's report.
template <class Cases, class Result, class Prepare>
void PrepareAndCheckCases(const std::string& script, const std::filesystem::path& folder, const Cases& cases,
                          std::map<std::string, Result>& results, Prepare prepare)
{
    const std::set<std::string> toRun = CasesToRun();
    std::vector<std::string> checked;
    std::vector<std::vector<std::string>> checks;
    for (const auto& c : cases) {
        if (!toRun.count(c.name))
            continue;
        std::vector<std::string> check;
        results[c.name] = prepare(c, folder / c.name, check);
        if (!check.empty()) {
            checked.push_back(c.name);
            checks.push_back(std::move(check));
        }
    }
    const std::vector<CheckerReport> reports = RunCheckerBatch(script, checks, folder);
    for (std::size_t i = 0; i < checked.size(); ++i)
        results[checked[i]].report = reports[i];
}
