// The timed open: the real menu command through a prompter that answers the file dialog with the
// given file and the stage picker with OK, the clock started at that OK.
#include "ui/TimedOpen.h"

#include "app/FileCommands.h"
#include "ui/FirstFrames.h"
#include "ui/MainWindow.h"
#include "ui/QtPrompter.h"
#include "ui/views/PlanView.h"
#include "ui/views/RealView.h"

#include <QAction>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <utility>

namespace mervanto {

namespace {

using Clock = std::chrono::steady_clock;

const char* TimedOpenPath() {
    return std::getenv("MERVANTO_OPEN_AFTER_FIRST_FRAMES");
}

class TimedOpenPrompter final : public QtPrompter {
public:
    TimedOpenPrompter(QWidget* parent, std::string path) : QtPrompter(parent), path_(std::move(path)) {}

    // A box would wait for a user who is not there: the timing ends with what it said.
    void Warning(const std::string& text) override { stop(text); }
    void Error(const std::string& text) override { stop(text); }
    bool AssignRange(AssignRangeData&) override {
        stop("the match's range is not in the range library");
        return false;
    }

    bool ChooseFile(FileDialogRequest& request) override {
        request.ChosenPath = path_;
        return true;
    }
    // Every box comes ticked: OK at once.
    bool PickStages(StagePickerList&) override {
        ok = Clock::now();
        return true;
    }

    Clock::time_point ok;

private:
    [[noreturn]] static void stop(const std::string& text) {
        std::fprintf(stderr, "timed open: %s\n", text.c_str());
        std::fflush(nullptr);
        ::_exit(1);
    }

    std::string path_;
};

// After the command has returned, each view's next swap shows the opened match.
class OpenWatch {
public:
    OpenWatch(TMervanto& window, const char* path) : window_(window), prompter_(&window, path) {}

    void run() {
        GlViewWindow* views[] = {window_.realView(), window_.planView()};
        for (int k = 0; k < 2; ++k) {
            paintsBefore_[k] = views[k]->paintCount();
            QObject::connect(views[k]->canvas(), &GlCanvas::frameSwapped, &window_,
                             [this, k] { swapped(k); });
        }
        window_.usePrompter(prompter_);
        auto* open = window_.findChild<QAction*>(QStringLiteral("OpenMatchAction"));
        if (!open) {
            std::fprintf(stderr, "no Open Match command\n");
            ::_exit(1);
        }
        open->trigger();
        done_ = true;
    }

private:
    void swapped(int k) {
        if (!done_ || shown_[k]) return;
        shown_[k] = true;
        if (!shown_[0] || !shown_[1]) return;
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - prompter_.ok).count();
        std::printf("open to first frames: %.1f ms, 3D view painted %llu times, plan view %llu\n", ms,
                    static_cast<unsigned long long>(window_.realView()->paintCount() - paintsBefore_[0]),
                    static_cast<unsigned long long>(window_.planView()->paintCount() - paintsBefore_[1]));
        std::fflush(nullptr);
        ::_exit(0);
    }

    TMervanto& window_;
    TimedOpenPrompter prompter_;
    std::uint64_t paintsBefore_[2] = {0, 0};
    bool done_ = false, shown_[2] = {false, false};
};

} // namespace

bool TimedOpenRequested() {
    return FirstFramesRequested() && TimedOpenPath();
}

void TimeOpenAfterFirstFrames(TMervanto& window) {
    // Lives till the process ends at the views' frames.
    auto* watch = new OpenWatch(window, TimedOpenPath());
    ExitAfterFirstFrames([watch] { watch->run(); });
}

} // namespace mervanto
