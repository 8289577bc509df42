// The sample stages and match in data/ are what the writer writes for these stages. Run with
// MERVANTO_WRITE_SAMPLES=1 to write them again after a deliberate change.
#include "persist/FileFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace mervanto::test {
namespace {

namespace fs = std::filesystem;

// Builds three stages and a match in memory, turns them into file text and compares that byte for
// byte with the samples on disk; a second test reads the samples back and compares them with the
// built stages. Each entry here is one prop of a stage. buildSamples creates a stage, and place
// then adds its props and works out the camera and round count from them. All of it lives in the
// fixture's workspace, so both tests must call buildSamples before they write or compare anything.
struct Placed {
    const char* type;
    float x, z, r;
    std::vector<float> params; // the first ones; the rest keep the type's defaults
    float y = -1;              // -1: the type's default height
};

class SampleDataTest : public FileTest {
protected:
    // Every value is fixed, the date and time included, so the text is the same on each run and
    // can be compared with a stored file.
    FileHeader sampleHeader() {
        return {"1.5.3.2391", false, "Sam Sample", "Riverside Practical Club", "22/12/2026 09:00:00"};
    }

    // Needs a stage that already has its range, since the cameras are aimed by that range's size.
    // It overwrites the view, the round count and the manual flag, so a stage that wants other
    // values must set them after this call.
    void place(int slot, const std::vector<Placed>& props) {
        for (const Placed& p : props) {
            Prop& prop = addProp(slot, p.type, p.x, p.z);
            prop.R = p.r;
            if (p.y >= 0) prop.Y = p.y;
            // The values go to the parameters by position, so their meaning depends on the prop's
            // type. The list must not be longer than P.
            for (std::size_t k = 0; k < p.params.size(); ++k) prop.P[k] = p.params[k];
        }
        Stage& st = stage(slot);
        st.DesignersName = "Sam Sample";
        // Both cameras look at the middle of the bay; the walker stands just in front of it.
        const Range& range = ws->Ranges.Main[st.RangeIndex];
        st.View = DefaultViewPoint();
        // Downrange is negative z for the fly camera, while prop positions and WalkZ are positive.
        // A bay 1000 wide and 2000 long gives the target 500, 0, -1000.
        st.View.FlyTarget = {range.FrontWidth / 2, 0, -RangeLength(range) / 2};
        // The eye is worked out from the view, so this has to come after the target is set.
        RecomputeFlyEye(st.View);
        st.View.WalkX = range.FrontWidth / 2;
        st.View.WalkZ = 200;
        // Counted anew over all props in use: one round for scored steel, two for any other scored
        // prop, none for the rest. Four scored paper targets and two scored poppers give 4 * 2 + 2
        // = 10.
        st.RoundCount = 0;
        for (const Prop& p : st.Props)
            if (p.InUse && p.Scored) st.RoundCount += ws->Catalogue.Types[p.TypeIndex].Steel ? 1 : 2;
        st.RoundManual = 0;
    }

    // The stages must stay in slots 0 to 2, because both tests find them by these numbers. A
    // change to any text or number here changes the expected files, so the samples then have to be
    // written again.
    void buildSamples() {
        Stage& a = makeStage(0, "Box Drill", "Bay 1");
        a.Instructions = "Handgun loaded and holstered, hands relaxed at sides.\n"
                         "On the start signal engage T1 to T4 with two rounds each and both poppers, "
                         "from the two shooting boxes.";
        a.StartPosition = "Standing in the left shooting box, facing downrange.";
        a.CourseType = MediumCourse;
        a.ScoringType = Comstock;
        // Two boxes, the simple wall between their views: the stage passes every check.
        place(0, {{"Shooting Box", 200, 300, 0, {100}},
                  {"Fault Line", 200, 600, 90, {400}},
                  {"Fault Line", 800, 600, 90, {400}},
                  {"Classic Target", 250, 1500, 0, {}},
                  {"Classic Target", 400, 1550, 0, {}},
                  {"Classic No Shoot", 500, 1550, 0, {}},
                  {"Classic Target", 600, 1550, 0, {}},
                  {"Classic Target", 750, 1500, 0, {}},
                  {"Popper Full Size", 300, 1800, 0, {}},
                  {"Popper Full Size", 700, 1800, 0, {}},
                  {"Wall; Simple", 400, 1200, 0, {200, 180, 5}},
                  {"Wall; Two Ports", 50, 1000, 0, {250, 180, 5, 2, 40, 110, 25, 25, 180, 110, 25, 25}},
                  {"NRA Barricade", 850, 1000, 0, {}},
                  {"Shooting Box", 650, 300, 0, {100}}});

        Stage& b = makeStage(1, "Narrow Alley", "Bay 2 Narrow");
        b.Instructions = "Start position as described. Engage targets as they become visible.\n"
                         "Steel must fall to score.";
        b.StartPosition = "Seated on the chair, hands flat on the table.\nHandgun unloaded on the table.";
        b.CourseType = LongCourse;
        b.ScoringType = VirginiaCount;
        place(1, {{"Table", 300, 200, 0, {100, 60, 80}},
                  {"Chair", 300, 120, 0, {}},
                  {"Wall; One Port", 150, 700, 0, {300, 180, 5, 1, 120, 60, 20, 20}},
                  {"Wall; Doorway", 0, 1300, 0, {600, 200, 5, 250, 90, 190}},
                  {"Cooper Tunnel", 450, 900, 90, {80, 240, 80}},
                  {"Classic; One Hardcover", 100, 1600, 0, {3000, 15}},
                  {"Classic Target", 500, 1700, 10, {}},
                  {"Swinger", 300, 2000, 0, {4500}},
                  {"IPSC Plate", 200, 2300, 0, {20}},
                  {"IPSC Plate", 400, 2300, 0, {20}},
                  {"Barrel; 200 Litre", 520, 1100, 0, {}},
                  {"Hay Bale", 80, 1050, 90, {}}});

        Stage& c = makeStage(2, "Car Park", "Bay 3 Trapezoid");
        c.Instructions = "Loaded, holstered. Shooter seated in the car, hands on the wheel.";
        c.StartPosition = "Seated in the driver's seat.";
        c.CourseType = ShortShoot;
        c.ScoringType = FixedTime;
        // The shooting box stands at the same point as the car, 600, 400, where the shooter
        // starts.
        place(2, {{"Car; Sedan", 600, 400, 90, {}},
                  {"Metric Target", 350, 1200, 0, {}},
                  {"Metric No Shoot", 450, 1250, 0, {}},
                  {"Metric Target", 550, 1200, 0, {}},
                  {"Popper; Classic Mini", 800, 1500, 0, {}},
                  {"IPSC Plate; Square", 950, 1500, 0, {40, 60}},
                  {"Drum; 44Gal", 250, 800, 0, {}},
                  {"Tyres; Stack", 1000, 900, 0, {}},
                  {"Charge Line", 300, 1000, 0, {600}},
                  {"NRA Barricade with Port", 400, 650, 0, {}},
                  {"Wall; Portable", 650, 1050, 0, {185, 70, 190}},
                  {"Timber; Generic Sheet", 300, 1450, 0, {120, 240, 2, 0}},
                  {"Barrel; 200 Litre", 150, 1300, 0, {}},
                  {"Barrel; 200 Litre", 215, 1340, 0, {}},
                  {"Shooting Box", 600, 400, 0, {100}}});
        // Fails three checks: a count typed before the second metric target, shots into the delicate
        // back wall, and steel behind the portable wall.
        c.RoundManual = 1;
        // This and the two settings around it come after place, which would put the manual flag
        // back to 0, replace the typed count with the computed one and reset the view.
        c.RoundCount = 4;
        c.View.WalkMode = 0; // opens flying over the car park

        match().MatchName = "Winter League Round 1";
        match().MatchCompiler = "Sam Sample";
        match().MatchDate = "10 January 2027";
        match().MatchVenue = "Riverside Range";
        match().LocalRules = "Cold range: handguns are handled only at the safety table.\n"
                             "Eye and ear protection are mandatory for everyone in the bays.";
        match().Assumptions[0] = "All paper targets need two hits.";
        match().Assumptions[1] = "Steel is calibrated before the match.";
        match().Assumptions[2] = "Walls are hard cover and go to the ground.";
    }

    // Goes through the program's own stage writer, with the stage as it stands in the workspace at
    // the time of the call.
    std::string stageText(int slot) {
        std::ostringstream out;
        WriteStageFile(out, ws->HeaderText, sampleHeader(), stage(slot), ws->Ranges, ws->Catalogue);
        return out.str();
    }
    std::string matchText() {
        std::ostringstream out;
        FileHeader h = sampleHeader();
        WriteMatchFile(out, ws->HeaderText, h, match(), ws->Ranges, ws->Catalogue);
        return out.str();
    }
};

// A missing sample gives an empty string and so shows up as a failed comparison under its name.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST_F(SampleDataTest, SamplesAreWhatTheWriterWrites) {
    buildSamples();
    // All four texts are made before any file is opened, so writing the samples cannot affect what
    // they are compared with.
    const std::pair<const char*, std::string> files[] = {{"BoxDrill.mvs", stageText(0)},
                                                         {"NarrowAlley.mvs", stageText(1)},
                                                         {"CarPark.mvs", stageText(2)},
                                                         {"WinterLeague.mvm", matchText()}};
    const fs::path data = MERVANTO_DATA_DIR;
    // Only the presence of the variable counts: set to 0 or to nothing, it still causes the
    // samples to be written.
    const bool write = std::getenv("MERVANTO_WRITE_SAMPLES") != nullptr;
    for (const auto& [name, text] : files) {
        // The temporary stream closes at the end of this statement, so the comparison below reads
        // back what has really reached the disk.
        if (write) std::ofstream(data / name, std::ios::binary) << text;
        EXPECT_EQ(ReadAll(data / name), text) << name;
    }
}

TEST_F(SampleDataTest, SamplesReadBackWithoutAQuestion) {
    buildSamples();
    const fs::path data = MERVANTO_DATA_DIR;
    // The files are read into slots 10 to 12, which leaves the built stages in 0 to 2 untouched
    // for comparison; slot - 10 is the matching one.
    int slot = 10;
    for (const char* name : {"BoxDrill.mvs", "NarrowAlley.mvs", "CarPark.mvs"}) {
        EXPECT_EQ(readStage(ReadAll(data / name), slot), ReadEnd::Complete) << name;
        EXPECT_EQ(stage(slot).StageName, stage(slot - 10).StageName);
        EXPECT_EQ(stage(slot).Instructions, stage(slot - 10).Instructions);
        ++slot;
    }
    // Read last, because the loop above still needs the built stages in the low slots.
    EXPECT_EQ(readMatch(ReadAll(data / "WinterLeague.mvm")), ReadEnd::Complete);
    EXPECT_EQ(stage(2).StageName, "Car Park");
    // Covers all four reads: none of them may have put a message to the user.
    EXPECT_TRUE(prompter.messages.empty());
}

} // namespace
} // namespace mervanto::test
