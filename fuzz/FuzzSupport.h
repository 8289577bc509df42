// What the reader fuzz targets share: one workspace with the sample bays, built once, and a
// prompter that answers every dialog at once so each input runs the whole reader.
#pragma once

#include "app/FileCommands.h"
#include "app/Prompter.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

namespace mervanto::fuzz {

class AnsweringPrompter : public Prompter {
public:
    void Warning(const std::string&) override {}
    void Information(const std::string&) override {}
    void Error(const std::string&) override {}
    bool OkCancel(const std::string&) override { return true; }
    bool YesNo(const std::string&) override { return true; }
    bool ChooseFile(FileDialogRequest&) override { return false; }
    // Alternates between Cancel and a range with the props moved, so both ends are run.
    bool AssignRange(AssignRangeData& data) override {
        if (++calls_ % 2) return false;
        data.Choice = RangeAssignment{static_cast<int>(calls_ / 2 % data.Ranges->RangeCount), 25.5f, -100};
        return true;
    }
    bool PickStages(StagePickerList&) override { return true; }

private:
    unsigned calls_ = 0;
};

inline constexpr const char* kBays =
    "Bay 1,1000.00,2000.00,0.00,2000.00,1000.00,2000.00,200.00,90.00,200.00,90.00,200.00,90.00,1,0,0,0,0\n"
    "Bay 2 "
    "Narrow,600.00,2500.00,0.00,2500.00,600.00,2500.00,200.00,70.00,250.00,90.00,200.00,70.00,1,0,0,0,0\n"
    "Bay 3 Trapezoid,1200,2000,200,1800,800,2000,200,90,300,90,200,90,1,0,0,1,0\n";

struct Fixture {
    std::unique_ptr<Workspace> ws = Workspace::Create();
    AnsweringPrompter prompter;

    Fixture() {
        std::istringstream in(kBays);
        LoadRangeLibrary(ws->Ranges, in);
    }
    // The file commands' own context: "Assign Range" through the prompter above.
    ReadContext context() { return ReadContextOf(*ws, prompter); }
    static FileHeader header() { return {"1.5.3.2391", false, "Fuzz", "Club", "01/01/2027 00:00:00"}; }
};

inline Fixture& TheFixture() {
    static Fixture* f = new Fixture; // lives for the whole run
    return *f;
}

// A property the readers promise; a broken one is a finding like a crash.
inline void Require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
}

inline void ClearStage(Stage& st) {
    st = Stage{};
    for (int j = 0; j < kPropSlots; ++j) st.Props[j].Number = j + 1;
    st.InUse = 1;
}

} // namespace mervanto::fuzz
