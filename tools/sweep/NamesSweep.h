#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "LookUp.h"
#include "NameTakeOut.h"
#include "RunVerdict.h"

namespace tools::sweep {

// The sweep: the names the script's play looks up, each taken out of its file in a copy
// of the application folder, and the program run on each copy, several at once; then the
// counts of what the runs said and every case that was not told.
class NamesSweep {
public:
    struct Options {
        std::filesystem::path application;
        std::filesystem::path program;
        std::filesystem::path touches;
        int frames = 0;
        int jobs = 1;
        int timeLimitSeconds = 0;
        // One name of each kind, the first the sweep can take out; any that is not told
        // fails the sweep.
        bool sample = false;
    };

    explicit NamesSweep(Options options);

    // Prints to `out`; answers the status the tool ends with: 0, or 1 when the sweep could
    // not run (or a sample's name was not told).
    int run(std::FILE* out);

private:
    struct Row {
        LookUp lookUp;
        std::vector<NameTakeOut::EditedFile> edits;
        Verdict verdict = Verdict::NotTakenOut;
        // What a case that was not told ended with.
        std::string detail;
    };
    struct Progress {
        std::string level;
        std::string completed;
    };

    std::vector<Row> sampleOf(std::vector<Row> rows) const;
    bool runBaseline(std::string& error);
    void runRow(Row& row, std::size_t index) const;
    void runAll(std::vector<Row>& rows) const;
    Progress progressIn(const std::filesystem::path& storage) const;
    std::vector<std::string> arguments(const std::filesystem::path& application,
                                       const std::filesystem::path& storage) const;

    Options options_;
    std::filesystem::path work_;
    Progress finished_;
};

}  // namespace tools::sweep
