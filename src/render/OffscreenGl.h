// A desktop-GL compatibility context with no display: Mesa through EGL on its surfaceless platform,
// drawing into a framebuffer object, for pictures in the command-line tool and the tests.
#pragma once

#include "render/Bitmap.h"

#include <memory>
#include <string>

namespace mervanto {

class OffscreenGl {
public:
    // A context of its own with a colour and 24-bit depth framebuffer of width x height, current on
    // return; null with the reason in error when EGL or the driver cannot give one (also while a
    // window's GLX context is current on this thread).
    static std::unique_ptr<OffscreenGl> Create(int width, int height, std::string& error);
    ~OffscreenGl();
    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;

    // Makes this context and its framebuffer current, resized to width x height when it differs.
    bool MakeCurrent(int width, int height);
    // Leaves the thread with no current context, so a window's context can be made current again.
    void DoneCurrent();
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The framebuffer as bottom-up BGR rows, once every drawing command has finished.
    Picture ReadPicture() const;

private:
    struct Handles;
    explicit OffscreenGl(std::unique_ptr<Handles> handles);
    bool Allocate(int width, int height);

    std::unique_ptr<Handles> h_;
    int width_ = 0, height_ = 0;
};

} // namespace mervanto
