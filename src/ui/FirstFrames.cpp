// The first-frame watch: an application-wide event filter that notes each window as it is shown
// and as it paints, and the frame swaps of its canvases: the widgets with a frameSwapped() signal
// (the views' GL canvas).
#include "ui/FirstFrames.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <time.h>
#include <unistd.h>

namespace mervanto {

namespace {

class FirstFrameWatch : public QObject {
public:
    bool armed = false;
    std::function<void()> instead;

    void check() {
        if (!armed) return;
        for (const auto& [window, state] : windows_)
            if (!state.painted || state.canvases > 0) return;
        if (instead) {
            armed = false;
            QTimer::singleShot(0, this, std::move(instead));
            return;
        }
        // The start-up bench times to here: what the exit then tears down is not start-up.
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        std::printf("first frames at %lld ns\n",
                    static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fflush(nullptr);
        ::_exit(0);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !widget->isWindow()) return false;
        if (event->type() == QEvent::Show && !windows_.count(widget)) {
            State& state = windows_[widget];
            for (QWidget* canvas : widget->findChildren<QWidget*>()) {
                if (canvas->metaObject()->indexOfSignal("frameSwapped()") < 0) continue;
                if (canvas->window() != widget) continue; // in a tool window of its own
                ++state.canvases;
                const auto swapped = [this, widget, canvas] {
                    if (!swapped_.insert(canvas).second) return;
                    --windows_[widget].canvases;
                    check();
                };
                // Through a zero timer: this file is built without moc for the start-up floor.
                auto* relay = new QTimer(canvas);
                relay->setSingleShot(true);
                relay->setInterval(0);
                connect(canvas, SIGNAL(frameSwapped()), relay, SLOT(start()));
                connect(relay, &QTimer::timeout, this, swapped);
            }
        } else if (event->type() == QEvent::Paint && windows_.count(widget)) {
            windows_[widget].painted = true;
            // Once the paint has been put on the screen.
            QTimer::singleShot(0, this, [this] { check(); });
        }
        return false;
    }

private:
    struct State {
        bool painted = false;
        int canvases = 0; // still to swap their first frame
    };
    std::map<QWidget*, State> windows_;
    std::set<QWidget*> swapped_;
};

FirstFrameWatch* g_watch = nullptr;

} // namespace

bool FirstFramesRequested() {
    return std::getenv("MERVANTO_EXIT_AFTER_FIRST_FRAMES") != nullptr;
}

void WatchFirstFrames() {
    if (!FirstFramesRequested() || g_watch) return;
    g_watch = new FirstFrameWatch;
    qApp->installEventFilter(g_watch);
}

void ExitAfterFirstFrames(std::function<void()> instead) {
    if (!g_watch) return;
    g_watch->armed = true;
    g_watch->instead = std::move(instead);
    QTimer::singleShot(0, g_watch, [] { g_watch->check(); });
}

} // namespace mervanto
