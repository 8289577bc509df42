#include "reports/VideoEncoder.h"

#include "app/Modules.h"

#include <dlfcn.h>

namespace mervanto {

namespace {

struct Module {
    MakeVideoEncoderFunction Make = nullptr;
    std::string Failure;
};

// Loaded once, where ModulePath finds it.
const Module& LoadModule() {
    static const Module module = [] {
        Module m;
        const std::string path = ModulePath(kVideoModuleFile);
        void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = ::dlerror();
            m.Failure = std::string("Videos need the video module and FFmpeg's libraries (") +
                        MERVANTO_VIDEO_LIBRARIES + "), which could not be loaded: " + (why ? why : path);
            return m;
        }
        m.Make = reinterpret_cast<MakeVideoEncoderFunction>(::dlsym(handle, kMakeVideoEncoderSymbol));
        if (!m.Make) m.Failure = "Videos need the video module of this build; " + path + " is another";
        return m; // the module stays loaded for the process's life
    }();
    return module;
}

} // namespace

const std::string& VideoModuleFailure() {
    return LoadModule().Failure;
}

std::unique_ptr<VideoEncoder> MakeVideoEncoder(std::ostream& out, std::string& why) {
    const Module& module = LoadModule();
    if (!module.Make) {
        why = module.Failure;
        return nullptr;
    }
    std::unique_ptr<VideoEncoder> encoder(module.Make(kVideoEncoderVersion, out));
    if (!encoder) why = "Videos need the video module of this build; the one found is of another version";
    return encoder;
}

} // namespace mervanto
