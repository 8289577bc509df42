// The autosave's recovery copy: written while the match holds unsaved work, gone once it holds
// none; copies a dead program left are offered once, and taking one gives its work back unsaved.
#include "app/Recovery.h"
#include "app/AppFixture.h"
#include "app/FileCommands.h"
#include "app/History.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace mervanto::test {
namespace {

namespace fs = std::filesystem;

class RecoveryTest : public AppTest {
protected:
    fs::path dir = fs::temp_directory_path() / ("recovery-" + std::to_string(::getpid()));
    std::string folder = (dir / "recovery").string() + "/";

    void SetUp() override {
        AppTest::SetUp();
        fs::create_directories(dir);
        add("Classic Target", 150, 400);
        Deselect(*ws);
        StartHistory(*ws);
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(RecoveryTest, TheCopyFollowsTheUnsavedWork) {
    Autosave autosave{OwnRecoveryPath(folder)};
    EXPECT_FALSE(AutosaveNow(*ws, autosave)) << "nothing to lose yet";
    EXPECT_FALSE(fs::exists(autosave.Path));
    {
        const CommandStep step(*ws);
        SetStageDetailText(*ws, StageDetailText::Instructions, "Start seated");
    }
    EXPECT_TRUE(AutosaveNow(*ws, autosave));
    EXPECT_TRUE(fs::exists(autosave.Path));
    EXPECT_FALSE(AutosaveNow(*ws, autosave)) << "nothing new since";
    // Saved: the copy goes.
    prompter.saveFiles.push_back((dir / "m.mvm").string());
    {
        const CommandStep step(*ws);
        SaveMatch(*ws, prompter);
    }
    EXPECT_FALSE(AutosaveNow(*ws, autosave));
    EXPECT_FALSE(fs::exists(autosave.Path));
}

TEST_F(RecoveryTest, ACopyLeftBehindIsOfferedOnceAndGivesTheWorkBack) {
    stage().StageName = "Edited";
    // A copy of a process that is no more, one of this running program, and a stray file.
    fs::create_directories(folder);
    const std::string left = folder + "match-999999999.mvm";
    ASSERT_TRUE(WriteRecoveryCopy(*ws, left));
    ASSERT_TRUE(WriteRecoveryCopy(*ws, OwnRecoveryPath(folder)));
    std::ofstream(folder + "notes.txt") << "x";
    EXPECT_EQ(LeftRecoveryCopies(folder), std::vector<std::string>{left});

    CloseMatch(*ws, prompter);
    prompter.messages.clear();
    prompter.answers = {true};
    EXPECT_TRUE(OfferRecoveryCopies(*ws, prompter, folder));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].kind, "yesNo");
    EXPECT_TRUE(prompter.messages[0].text.starts_with("Mervanto ended without saving"));
    EXPECT_EQ(stage().StageName, "Edited");
    EXPECT_EQ(stage().Props[0].X, 150);
    EXPECT_TRUE(ws->MatchPath.empty()) << "the match belongs to no file";
    EXPECT_FALSE(fs::exists(left));
    EXPECT_FALSE(OfferRecoveryCopies(*ws, prompter, folder)) << "offered once";

    // Declined, a copy goes all the same.
    ASSERT_TRUE(WriteRecoveryCopy(*ws, left));
    prompter.answers = {false};
    EXPECT_FALSE(OfferRecoveryCopies(*ws, prompter, folder));
    EXPECT_FALSE(fs::exists(left));
}

} // namespace
} // namespace mervanto::test
