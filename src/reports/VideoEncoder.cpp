#include "reports/VideoEncoder.h"

#include <dlfcn.h>
#include <filesystem>
#include <system_error>

namespace mervanto {

namespace {

struct Module {
    MakeVideoEncoderFunction Make = nullptr;
    std::string Failure;
};

// An installed program finds the module in <prefix>/<libdir>/mervanto beside its bin/; one in the
// build tree finds it by name through its run path, which points at the module's folder.
const Module& LoadModule() {
    static const Module module = [] {
        Module m;
        std::error_code error;
        const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
        std::string path = kVideoModuleFile;
        if (!error) {
            const std::filesystem::path installed =
                exe.parent_path().parent_path() / MERVANTO_VIDEO_MODULE_DIR / kVideoModuleFile;
            if (std::filesystem::exists(installed, error)) path = installed.string();
        }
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
