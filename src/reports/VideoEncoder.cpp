/*
 * Opens the video module on first need and keeps the outcome, either the factory or the reason it
 * is missing, so the check for the user and the making of an encoder both answer from one attempt.
 */
#include "reports/VideoEncoder.h"

#include "app/Modules.h"

namespace mervanto {

namespace {

struct Module {
    MakeVideoEncoderFunction Make = nullptr;
    std::string Failure;
};

// Loaded once, where ModulePath finds it.
const Module& LoadModule() {
    // A failed load is kept too, so it is not tried again in this process.
    static const Module module = [] {
        Module m;
        const OpenedModule opened = OpenModule(kVideoModuleFile, kMakeVideoEncoderSymbol);
        m.Make = reinterpret_cast<MakeVideoEncoderFunction>(opened.Symbol);
        if (!opened.Loaded)
            m.Failure = std::string("Videos need the video module and FFmpeg's libraries (") +
                        MERVANTO_VIDEO_LIBRARIES + "), which could not be loaded: " + opened.LoadError;
        else if (!m.Make)
            m.Failure = "Videos need the video module of this build; " + opened.Path + " is another";
        return m;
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
    // The pointer owns the encoder, which keeps writing to out, so out must outlive it.
    std::unique_ptr<VideoEncoder> encoder(module.Make(kVideoEncoderVersion, out));
    if (!encoder) why = "Videos need the video module of this build; the one found is of another version";
    return encoder;
}

} // namespace mervanto
