// The surfaceless EGL display, one compatibility context per OffscreenGl made current with no
// surface, and a framebuffer object with colour and depth renderbuffers to draw into.
#include "render/OffscreenGl.h"

#include "render/OpenGlBackend.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <type_traits>

namespace mervanto {

namespace {

// The framebuffer object calls are past GL 1.1, so they come from the driver by name.
struct FramebufferCalls {
    PFNGLGENFRAMEBUFFERSPROC GenFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
    PFNGLGENRENDERBUFFERSPROC GenRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC BindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus = nullptr;

    // Stops at the first entry point the driver does not return, leaving the later ones null, so
    // the table may be used only after true.
    bool Load() {
        // Taking the pointer by reference lets the cast pick up each member's own function type.
        auto get = [](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(eglGetProcAddress(name));
            return fn != nullptr;
        };
        return get(GenFramebuffers, "glGenFramebuffers") && get(DeleteFramebuffers, "glDeleteFramebuffers") &&
               get(BindFramebuffer, "glBindFramebuffer") && get(GenRenderbuffers, "glGenRenderbuffers") &&
               get(DeleteRenderbuffers, "glDeleteRenderbuffers") &&
               get(BindRenderbuffer, "glBindRenderbuffer") &&
               get(RenderbufferStorage, "glRenderbufferStorage") &&
               get(FramebufferRenderbuffer, "glFramebufferRenderbuffer") &&
               get(CheckFramebufferStatus, "glCheckFramebufferStatus");
    }
};

// One display for the process, initialised on first use and kept until exit.
EGLDisplay SurfacelessDisplay(std::string& error) {
    // The outcome of the first attempt is kept either way: a failed start is not tried again, and
    // later calls report the same failure text.
    static EGLDisplay display = EGL_NO_DISPLAY;
    static std::string failure;
    static bool tried = false;
    if (!tried) {
        tried = true;
        auto getDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        EGLDisplay d = getDisplay ? getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                                  : EGL_NO_DISPLAY;
        EGLint major = 0, minor = 0;
        if (d == EGL_NO_DISPLAY)
            failure = "EGL has no surfaceless platform (Mesa's libEGL is needed)";
        else if (!eglInitialize(d, &major, &minor))
            failure = "EGL cannot initialise the surfaceless display";
        else
            display = d;
    }
    // After a successful start failure is empty, so this also clears whatever the caller's string
    // held.
    error = failure;
    return display;
}

} // namespace

// What one OffscreenGl holds: its context and GL objects are its own to release, while Display is
// the process-wide one.
struct OffscreenGl::Handles {
    EGLDisplay Display = EGL_NO_DISPLAY;
    EGLContext Context = EGL_NO_CONTEXT;
    FramebufferCalls Fbo;
    GLuint Framebuffer = 0;
    GLuint Renderbuffers[2] = {};
};

std::unique_ptr<OffscreenGl> OffscreenGl::Create(int width, int height, std::string& error) {
    auto h = std::make_unique<Handles>();
    h->Display = SurfacelessDisplay(error);
    if (h->Display == EGL_NO_DISPLAY) return nullptr;
    // Selects which API eglCreateContext makes contexts for. EGL's default is OpenGL ES, so this
    // has to come first.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        error = "EGL offers no desktop OpenGL";
        return nullptr;
    }
    // The drawing is GL 1.1 with display lists and selection mode: a compatibility profile.
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                 2,
                                 EGL_CONTEXT_MINOR_VERSION,
                                 1,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                                 EGL_NONE};
    // No config is named because no EGL surface has to match the context; the colour and depth
    // formats come from the renderbuffers instead.
    h->Context = eglCreateContext(h->Display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (h->Context == EGL_NO_CONTEXT) {
        error = "EGL cannot create a compatibility-profile OpenGL context";
        return nullptr;
    }
    // The order matters: the entry points are loaded only once the context is current. No
    // OffscreenGl owns the context yet, so this branch destroys it itself.
    if (!eglMakeCurrent(h->Display, EGL_NO_SURFACE, EGL_NO_SURFACE, h->Context) || !h->Fbo.Load()) {
        eglDestroyContext(h->Display, h->Context);
        error = "the OpenGL context cannot draw without a surface";
        return nullptr;
    }
    // From here the object's destructor does the cleaning up, including when Allocate fails below.
    // The constructor already makes GL calls, so it relies on the context made current above.
    std::unique_ptr<OffscreenGl> gl(new OffscreenGl(std::move(h)));
    if (!gl->Allocate(width, height)) {
        error = "the OpenGL driver cannot make a framebuffer of that size";
        return nullptr;
    }
    return gl;
}

OffscreenGl::OffscreenGl(std::unique_ptr<Handles> handles) : h_(std::move(handles)) {
    // These calls only reserve names; Allocate gives the renderbuffers their storage and attaches
    // them.
    h_->Fbo.GenFramebuffers(1, &h_->Framebuffer);
    h_->Fbo.GenRenderbuffers(2, h_->Renderbuffers);
}

OffscreenGl::~OffscreenGl() {
    // GL deletes objects in whichever context is current, and that may be another one by now, so
    // this object's own context is made current first. If that fails the deletions are skipped
    // rather than applied to a foreign context.
    if (eglMakeCurrent(h_->Display, EGL_NO_SURFACE, EGL_NO_SURFACE, h_->Context)) {
        h_->Fbo.DeleteFramebuffers(1, &h_->Framebuffer);
        h_->Fbo.DeleteRenderbuffers(2, h_->Renderbuffers);
        // EGL puts off destroying a context while it is current, so it is released before
        // eglDestroyContext.
        eglMakeCurrent(h_->Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    // The display is not terminated here, since other OffscreenGl objects share it.
    eglDestroyContext(h_->Display, h_->Context);
}

// Needs the context current. It serves both first use and resizing: the names stay the same, and
// RenderbufferStorage replaces the old storage, so an earlier picture is lost. On success the
// framebuffer is left bound, ready for drawing.
bool OffscreenGl::Allocate(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    const FramebufferCalls& f = h_->Fbo;
    f.BindRenderbuffer(GL_RENDERBUFFER, h_->Renderbuffers[0]);
    f.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    f.BindRenderbuffer(GL_RENDERBUFFER, h_->Renderbuffers[1]);
    f.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    f.BindFramebuffer(GL_FRAMEBUFFER, h_->Framebuffer);
    f.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, h_->Renderbuffers[0]);
    f.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, h_->Renderbuffers[1]);
    if (f.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
    width_ = width;
    height_ = height;
    return true;
}

// Call before drawing or reading. An unchanged size only rebinds the framebuffer and keeps its
// contents; after 640 x 480, asking for 800 x 600 goes through Allocate and starts with undefined
// pixels.
bool OffscreenGl::MakeCurrent(int width, int height) {
    if (!eglMakeCurrent(h_->Display, EGL_NO_SURFACE, EGL_NO_SURFACE, h_->Context)) return false;
    if (width == width_ && height == height_) {
        h_->Fbo.BindFramebuffer(GL_FRAMEBUFFER, h_->Framebuffer);
        return true;
    }
    return Allocate(width, height);
}

// Leaves the calling thread with no current context, so MakeCurrent has to come before further GL
// calls on this object.
void OffscreenGl::DoneCurrent() {
    eglMakeCurrent(h_->Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

// Takes the size from the last successful Allocate rather than from the caller, and needs this
// context still current.
Picture OffscreenGl::ReadPicture() const {
    return ReadFramebuffer(width_, height_);
}

} // namespace mervanto
