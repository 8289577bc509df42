/*
 * Carries a drawing command from the tool into the separately loaded module and its result back.
 * The module is opened on the first command, and the function pointer or the failure text is kept;
 * each call then passes the version, the name and the arguments. The three reserved statuses are
 * turned into a usage error or a failure message, and other statuses go back to the caller
 * unchanged.
 */
#include "tool/DrawModule.h"

#include "app/Modules.h"

namespace mervanto::tool {

namespace {

struct Module {
    RunDrawCommandFunction Run = nullptr;
    std::string Failure;
};

// Loaded once, where ModulePath finds it; it stays loaded for the process's life.
const Module& LoadModule() {
    static const Module module = [] {
        Module m;
        const OpenedModule opened = OpenModule(kDrawModuleFile, kRunDrawCommandSymbol);
        m.Run = reinterpret_cast<RunDrawCommandFunction>(opened.Symbol);
        if (!opened.Loaded)
            m.Failure = std::string("the drawing commands need the module ") + kDrawModuleFile +
                        " and its libraries (cairo, FreeType, fontconfig, libpng, OpenGL, EGL), which "
                        "could not be loaded: " +
                        opened.LoadError;
        else if (!m.Run)
            m.Failure = "the drawing commands need the module of this build; " + opened.Path + " is another";
        return m;
    }();
    return module;
}

} // namespace

int RunDrawCommand(const std::string& name, const Arguments& args) {
    const Module& module = LoadModule();
    if (!module.Run) return Failure(module.Failure);
    std::string usageWhy;
    const int status = module.Run(kDrawModuleVersion, name.c_str(), args, usageWhy);
    switch (status) {
    case kDrawUsageError:
        // BadUsage throws and never returns, so this case does not fall into the next one.
        BadUsage(usageWhy);
    case kDrawOtherBuild:
        return Failure(
            "the drawing commands need the module of this build; the one found is of another version");
    case kDrawNoCommand:
        return Failure("the drawing module has no command " + name + "; it is of another build");
    default:
        return status;
    }
}

} // namespace mervanto::tool
