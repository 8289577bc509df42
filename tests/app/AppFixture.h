// A workspace with the real catalogue, a two-range library and one stage open, as a user has it
// after New Stage; the prompter is scripted.
#pragma once

#include "app/EditCommands.h"
#include "app/StageCommands.h"
#include "app/Workspace.h"
#include "model/Units.h"
#include "support/FakePrompter.h"

#include <gtest/gtest.h>

#include <memory>

namespace mervanto::test {

class AppTest : public ::testing::Test {
protected:
    std::unique_ptr<Workspace> ws = Workspace::Create();
    FakePrompter prompter;
    DecimalSeparatorScope point{'.'};

    void SetUp() override {
        AddRange("Bay 1");
        AddRange("Bay 2");
        prompter.rangeChoices.push_back({"Stage A", "1", "Bay 1"});
        NewStage(*ws, prompter);
        prompter.messages.clear();
    }

    void AddRange(const std::string& name) {
        Range& r = ws->Ranges.Main[ws->Ranges.RangeCount++];
        r.InUse = 1;
        r.Name = name;
        r.FrontWidth = 1000;
        r.BackWidth = 1000;
        r.BackLeftY = r.BackRightY = 2000;
    }

    Stage& stage() { return ws->Match.Current(); }
    Prop& selected() { return stage().Props[stage().SelectedProp]; }
    bool hasSelection() { return stage().View.SelectionActive == 1; }

    // Adds a prop of the named type at (x, z) and leaves it selected.
    Prop& add(const std::string& type, float x = 100, float z = 200) {
        ws->Match.CursorX = x;
        ws->Match.CursorZ = z;
        QuickAdd(*ws, prompter, type);
        EXPECT_TRUE(hasSelection()) << type;
        return selected();
    }

    // As a pick does: the one prop selected, the others not.
    void ShowSelectionOf(int slot) {
        for (Prop& p : stage().Props) p.Selected = 0;
        stage().SelectedProp = slot;
        stage().Props[slot].Selected = 1;
        stage().View.SelectionActive = 1;
        ShowSelection(*ws);
    }

    void fillStage() {
        for (int i = 0; i < kPropSlots; ++i) add("Fault Line");
    }

    std::vector<Message> warnings(const std::string& text) { return {{"warning", text}}; }
};

} // namespace mervanto::test
