// The Tools menu's report commands with a scripted prompter: the booklet dialog's check list on
// each showing, Make's save dialog, file, progress and restoring, and the stock take's showing.
#include "reports/ReportCommands.h"
#include "ReportsFixture.h"
#include "support/FakePrompter.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace mervanto::test {
namespace {

// Records the refreshes a command asks for, in order.
class RecordingViews : public Views {
public:
    // Grows for the whole test and is never cleared, so a comparison with the full list also
    // catches a refresh that is repeated or comes in the wrong order.
    std::vector<std::string> calls;
    void RepaintRealView() override { calls.push_back("real"); }
    void RepaintPlanView() override { calls.push_back("plan"); }
    void ShowBusy(bool busy) override { calls.push_back(busy ? "busy" : "idle"); }
};

// Makes each pictured stage current, as the view windows do.
class StageSwitchingPictures : public PictureSource {
public:
    // Keeps a reference only, so the workspace has to outlive this source.
    explicit StageSwitchingPictures(Workspace& ws) : ws_(ws) {}
    using PictureSource::Take;
    Picture Take(int stageSlot, PictureKind, const PictureRequest&) override {
        // Leaves the workspace changed on purpose: the tests expect the earlier stage to be
        // current again after a booklet.
        ws_.Match.CurrentStage = stageSlot;
        // With the flag cleared at each picture, a test that finds it true after a booklet knows
        // it was set again after the last picture.
        ws_.Ranges.LinesStale = false;
        return SmallPicture();
    }

private:
    Workspace& ws_;
};

// Reads in binary so the bytes are compared as written. A file that cannot be opened gives an
// empty string, in which every find returns npos.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ReportCommandsTest : public ReportsTest {
protected:
    FakePrompter prompter;
    RecordingViews views;
    // The base fixture builds ws before this class's members, so it can be dereferenced here.
    StageSwitchingPictures switching{*ws};
    // The process id and the test's name keep runs at the same time out of each other's files. The
    // fixture is built while its test is current, so the test info is available here.
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("mervanto-reports-" + std::to_string(::getpid()) + "-" +
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());

    // Slot 1 stays unused, so the dialog's second line stands for slot 2 and a mix-up of line and
    // slot numbers would show.
    void SetUp() override {
        std::filesystem::create_directories(folder);
        ws->Views = &views;
        ws->Settings.WorkingDirectory = folder.string() + "/";
        OpenStage(0, "Box Drill", "1", "Bay 1");
        OpenStage(2, "Car Park", "3", "Bay 3");
        match().CurrentStage = 2;
    }
    void TearDown() override {
        // The views object belongs to this class and is destroyed before the base's ws, so the
        // pointer is cleared while both still exist.
        ws->Views = nullptr;
        std::filesystem::remove_all(folder);
    }
};

TEST_F(ReportCommandsTest, EachShowingTicksEveryStageAndMakeWritesTheTickedOnesThenRestores) {
    const std::string path = (folder / "book.rtf").string();
    prompter.saveFiles.push_back(path);
    // One entry is one press of Make, with a tick for each dialog line: here Box Drill is off and
    // Car Park is on.
    prompter.bookletMakes.push_back({false, true});
    MakeRtfBook(*ws, prompter, switching, BookletKind::Profile);
    ASSERT_EQ(prompter.bookletsShown.size(), 1u);
    // Refers into the prompter's vector, which the second showing below may reallocate, so use it
    // only before that call.
    const BookletDialogData& shown = prompter.bookletsShown[0];
    EXPECT_EQ(shown.Lines, (std::vector<std::string>{"Box Drill, Stage 1", "Car Park, Stage 3"}));
    EXPECT_EQ(shown.Stages.Count, 2);
    EXPECT_TRUE(shown.Stages.Ticked[0] && shown.Stages.Ticked[1]);

    ASSERT_EQ(prompter.fileRequests.size(), 1u);
    const FileDialogRequest& request = prompter.fileRequests[0];
    EXPECT_TRUE(request.Save);
    EXPECT_EQ(request.Filter, "RTF files (*.rtf)|*.rtf|All Files (*.*)|*.*");
    EXPECT_EQ(request.DefaultExtension, "rtf");
    EXPECT_EQ(request.InitialFolder, ws->Settings.WorkingDirectory);
    EXPECT_TRUE(request.ConfirmOverwrite);

    const std::string rtf = ReadAll(path);
    EXPECT_EQ(rtf.find("Box Drill, 0 Rounds"), std::string::npos);
    EXPECT_NE(rtf.find("Car Park, 0 Rounds"), std::string::npos);
    EXPECT_EQ(match().CurrentStage, 2) << "the stage current before the booklet";
    EXPECT_TRUE(ws->Ranges.LinesStale);
    EXPECT_EQ(views.calls, (std::vector<std::string>{"busy", "real", "plan", "idle"}));
    // One ticked stage takes the bar from 0 to the maximum in one step; with two stages it also
    // stops at half.
    EXPECT_EQ(prompter.bookletProgress, (std::vector<std::vector<int>>{{0, 0, kBookletProgressMax}}));
    // The single message is the dialog's own showing, so a successful Make reports nothing
    // further.
    EXPECT_TRUE(prompter.messages.size() == 1 && prompter.messages[0].kind == "bookletDialog");

    // The next showing starts with every line ticked again.
    MakeRtfBook(*ws, prompter, switching, BookletKind::Construction);
    ASSERT_EQ(prompter.bookletsShown.size(), 2u);
    EXPECT_EQ(prompter.bookletsShown[1].Kind, BookletKind::Construction);
    EXPECT_TRUE(prompter.bookletsShown[1].Stages.Ticked[0] && prompter.bookletsShown[1].Stages.Ticked[1]);
}

TEST_F(ReportCommandsTest, MakeTwiceInOneShowingWritesTwoFilesWithProgressFromZero) {
    prompter.saveFiles = {(folder / "a.rtf").string(), (folder / "b.rtf").string()};
    prompter.bookletMakes = {{true, true}, {false, false}};
    MakeRtfBook(*ws, prompter, pictures, BookletKind::Construction);
    EXPECT_TRUE(std::filesystem::exists(folder / "a.rtf"));
    // No stage ticked: the master list alone, and the progress bar stays at its start.
    const std::string none = ReadAll(folder / "b.rtf");
    EXPECT_NE(none.find("Master Stock List"), std::string::npos);
    EXPECT_EQ(none.find("Stage Stock List"), std::string::npos);
    // Each inner list belongs to one Make, so the second starts at 0 again instead of carrying on
    // from the maximum.
    EXPECT_EQ(prompter.bookletProgress,
              (std::vector<std::vector<int>>{{0, 0, kBookletProgressMax / 2, kBookletProgressMax}, {0}}));
}

TEST_F(ReportCommandsTest, CancelledSaveDoesNothingAndAnUnwritableFileIsReported) {
    // The empty optional plays a cancelled save dialog; the second path lies in a folder that
    // SetUp does not create.
    prompter.saveFiles = {std::nullopt, (folder / "missing" / "book.rtf").string()};
    prompter.bookletMakes = {{true, true}, {true, true}};
    MakeRtfBook(*ws, prompter, switching, BookletKind::Profile);
    // Cancelling the first save leaves the booklet dialog open, so the second Make still asks for
    // a file.
    EXPECT_EQ(prompter.fileRequests.size(), 2u);
    // Not even the starting 0 is sent when no file was chosen.
    EXPECT_EQ(prompter.bookletProgress[0], std::vector<int>{}) << "cancelled";
    EXPECT_EQ(views.calls, (std::vector<std::string>{"busy", "real", "plan", "idle"})) << "the second only";
    EXPECT_EQ(prompter.messages.back(),
              (Message{"error", "Cannot create file: " + (folder / "missing" / "book.rtf").string() +
                                    " (the folder does not exist)"}));
    // A failed Make must not create the folder it was pointed at.
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
    EXPECT_EQ(match().CurrentStage, 2);
}

TEST_F(ReportCommandsTest, PictureChoicesReachTheBookletAndTheFallbackIsStored) {
    MemorySettingsStore store;
    prompter.saveFiles = {(folder / "a.rtf").string(), (folder / "b.rtf").string()};
    prompter.bookletMakes = {{true, true}, {true, true}};
    // Runs for each Make on the same dialog data, so the flag goes from false to true for a.rtf
    // and back to false for b.rtf.
    prompter.bookletChoices = [](BookletDialogData& data) {
        data.BitmapFallback = !data.BitmapFallback;
        data.Stages.Camera = PictureCamera::Saved;
    };
    MakeRtfBook(*ws, prompter, pictures, BookletKind::Construction, &store);
    EXPECT_FALSE(prompter.bookletsShown[0].BitmapFallback) << "off by default";
    const std::string first = ReadAll(folder / "a.rtf"), second = ReadAll(folder / "b.rtf");
    EXPECT_NE(first.find("\\nonshppict"), std::string::npos);
    EXPECT_EQ(second.find("\\nonshppict"), std::string::npos);
    EXPECT_FALSE(ws->Settings.BitmapFallback);
    EXPECT_FALSE(std::get<bool>(store.Values["BitmapFallback"])) << "the last choice is kept";
    // Two Makes of two stages with two pictures each, the plan before the 3D view: 2 x 2 x 2 = 8.
    ASSERT_EQ(pictures.requests.size(), 8u);
    EXPECT_EQ(pictures.requests[1].Camera, PictureCamera::Saved) << "the first stage's 3D picture";
    EXPECT_EQ(pictures.requests[0].Camera, PictureCamera::Overview) << "plans are always fitted";
    // Every page's footer says when the file was written.
    EXPECT_NE(first.find("{\\footer"), std::string::npos);
    // The match stops after two digits because the rest depends on when the test runs.
    EXPECT_NE(first.find(", written 20"), std::string::npos);
}

TEST_F(ReportCommandsTest, StockTakeIsCountedAfreshForEachShowing) {
    Place(0, "Drum; 44Gal");
    match().Stages[0].PropCount = 1;
    PropQuickReport(*ws, prompter);
    Place(2, "Drum; 44Gal");
    match().Stages[2].PropCount = 1;
    PropQuickReport(*ws, prompter);
    ASSERT_EQ(prompter.stockTakesShown.size(), 2u);
    // The cells are the prop's name, its count in slot 0, its count in slot 2 and the total. A
    // stage without the prop shows an empty cell, not 0, and unused slot 1 gets no column.
    EXPECT_EQ(prompter.stockTakesShown[0].Cells()[1],
              (std::vector<std::string>{"Drum; 44Gal", "1", "", "1"}));
    EXPECT_EQ(prompter.stockTakesShown[1].Cells()[1],
              (std::vector<std::string>{"Drum; 44Gal", "1", "1", "2"}));
}

} // namespace
} // namespace mervanto::test
