// The seam to the tool's commands that draw or print (render, views, video, booklet, plan, pack,
// gltf, publish). They link cairo, FreeType, fontconfig, libpng, GL and EGL, which with their own
// dependencies cost every start of the tool more to map and relocate than a dump takes to read a
// full match; so they are the module mervanto-draw.so, opened with dlopen when one of them runs,
// and dump, resave, stock and check never load them.
#pragma once

#include "tool/ToolKit.h"

#include <string>

namespace mervanto::tool {

// Raised whenever Arguments, the statuses below or the export's signature change, so a module of
// another build is refused instead of called.
inline constexpr int kDrawModuleVersion = 1;

// The module's one export, by this name: runs the named command and gives its exit status, or one
// of the statuses below.
using RunDrawCommandFunction = int (*)(int version, const char* name, const Arguments& args,
                                       std::string& usageWhy);
inline constexpr const char* kRunDrawCommandSymbol = "MervantoRunDrawCommand";
inline constexpr const char* kDrawModuleFile = "mervanto-draw.so";
inline constexpr int kDrawUsageError = -1; // a usage error, said in usageWhy
inline constexpr int kDrawOtherBuild = -2; // the caller's version is not the module's
inline constexpr int kDrawNoCommand = -3;  // the module has no command of that name

// Runs a drawing command through the module, opened on the first call; a usage error comes back
// as UsageError, a module that cannot be loaded is said and refuses (exit 1, nothing written).
int RunDrawCommand(const std::string& name, const Arguments& args);

} // namespace mervanto::tool
