// A workspace with the real catalogue and the three sample bays, and helpers that write a stage or
// match to text and read text back through the file readers, wired to a scripted prompter as the
// file commands wire them.
#pragma once

#include "app/FileCommands.h"
#include "app/Workspace.h"
#include "model/Units.h"
#include "persist/MatchFile.h"
#include "persist/StageFile.h"
#include "support/FakePrompter.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace mervanto::test {

inline constexpr const char* kSampleRanges =
    "Bay 1,1000.00,2000.00,0.00,2000.00,1000.00,2000.00,200.00,90.00,200.00,90.00,200.00,90.00,1,0,0,0,0\n"
    "Bay 2 "
    "Narrow,600.00,2500.00,0.00,2500.00,600.00,2500.00,200.00,70.00,250.00,90.00,200.00,70.00,1,0,0,0,0\n"
    "Bay 3 "
    "Trapezoid,1200.00,2000.00,200.00,1800.00,800.00,2000.00,200.00,90.00,300.00,90.00,200.00,90.00,1,0,0,"
    "1,0\n";

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

inline std::string Joined(const std::vector<std::string>& lines, const char* end = "\n") {
    std::string out;
    for (const auto& l : lines) out += l + end;
    return out;
}

class FileTest : public ::testing::Test {
protected:
    std::unique_ptr<Workspace> ws = Workspace::Create();
    FakePrompter prompter;
    DecimalSeparatorScope restore{'.'};

    FileTest() {
        std::istringstream in(kSampleRanges);
        LoadRangeLibrary(ws->Ranges, in);
    }

    Match& match() { return ws->Match; }
    Stage& stage(int slot = 0) { return ws->Match.Stages[slot]; }

    ReadResult lastRead; // what the last readStage or readMatch returned

    // The file commands' context: the missing range asked through the prompter.
    ReadContext context() { return ReadContextOf(*ws, prompter); }

    // The read's end, its message shown on the prompter as the file commands show it.
    ReadEnd finish(const ReadResult& result) {
        lastRead = result;
        ReportReadEnd(prompter, result);
        return result.End;
    }

    static FileHeader header() {
        return {"1.5.3.2391", false, "Ann Author", "Bay Club", "22/12/26 10:00:00"};
    }

    // A stage in use on the named library range, with a view that differs from the defaults.
    Stage& makeStage(int slot, const std::string& name, const std::string& range = "Bay 1") {
        Stage& st = stage(slot);
        st.InUse = 1;
        st.StageName = name;
        st.StageNumber = std::to_string(slot + 1);
        st.RangeName = range;
        st.RangeIndex = ws->Ranges.FindByName(range);
        st.Instructions = "Engage all targets";
        st.StartPosition = "Standing in box A";
        st.DesignersName = "Dee Signer";
        st.CourseType = ShortShoot;
        st.ScoringType = FixedTime;
        st.RoundCount = 12;
        st.RoundManual = 1;
        st.View.FlyAzimuth = 90.25f;
        st.View.WalkX = -12.5f;
        st.View.RulerOriginX = -40;
        st.View.RulerOriginY = 7;
        st.View.Lighting = 1;
        st.View.WalkMode = 0;
        st.View.RulerFromCursor = 1;
        st.View.SelectionActive = 1; // selected when saved: the file never says so
        return st;
    }

    // Places a prop of the named type in the first free slot.
    Prop& addProp(int slot, const std::string& type, float x, float z) {
        const int t = ws->Catalogue.FindByName(type);
        EXPECT_GE(t, 0) << type;
        const auto free = FindFreePropSlot(ws->Match, slot);
        InitPropFromType(ws->Match, slot, *free, ws->Catalogue.Types[t], t, x, z);
        Prop& p = stage(slot).Props[*free];
        p.Selected = 0;
        return p;
    }

    std::string writeStage(int slot = 0) {
        std::ostringstream out;
        WriteStageFile(out, ws->HeaderText, header(), stage(slot), ws->Ranges, ws->Catalogue);
        return out.str();
    }

    std::string writeMatch() {
        std::ostringstream out;
        WriteMatchFile(out, ws->HeaderText, header(), ws->Match, ws->Ranges, ws->Catalogue);
        return out.str();
    }

    // Reads into a slot cleared the way Open Stage clears it.
    ReadEnd readStage(const std::string& text, int slot = 5) {
        Stage& st = stage(slot);
        st = Stage{};
        for (int j = 0; j < kPropSlots; ++j) st.Props[j].Number = j + 1;
        st.InUse = 1;
        std::istringstream in(text);
        ReadContext ctx = context();
        return finish(ReadStageFile(in, ctx, slot));
    }

    // Reads a match with every scanned stage ticked unless ticks say otherwise.
    ReadEnd readMatch(const std::string& text, const std::vector<bool>& ticks = {}) {
        std::istringstream scan(text);
        StagePickerList picker = ScanStageNames(scan);
        for (std::size_t i = 0; i < ticks.size(); ++i) picker.Ticked[i] = ticks[i];
        for (Stage& st : ws->Match.Stages) {
            st = Stage{};
            for (int j = 0; j < kPropSlots; ++j) st.Props[j].Number = j + 1;
        }
        for (auto& a : ws->Match.Assumptions) a.clear();
        std::istringstream in(text);
        ReadContext ctx = context();
        return finish(ReadMatchFile(in, ctx, picker));
    }

    std::vector<Message> messagesOf(const std::string& kind) {
        std::vector<Message> out;
        for (const auto& m : prompter.messages)
            if (m.kind == kind) out.push_back(m);
        return out;
    }
};

} // namespace mervanto::test
