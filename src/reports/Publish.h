// A match published as a folder of static web pages for competitors: an index of the match and a
// page per stage with its briefing, plan to scale, overview picture and a 3D view to walk round
// (three.js, copied in at publish time). Every text from a file is escaped for HTML and for the
// pages' script data; the pages load only the folder's own files, from disk or from any web host.
#pragma once

#include "app/FileCommands.h"
#include "app/Prompter.h"
#include "app/Workspace.h"
#include "reports/PictureSource.h"

#include <string>
#include <string_view>
#include <vector>

namespace mervanto {

// Where Debian's libjs-three keeps three.js and its examples/js builds.
inline constexpr const char* kThreeJsDir = "/usr/share/javascript/three";
inline constexpr const char* kThreeJsCopyright = "/usr/share/doc/libjs-three/copyright";

// Text as HTML element content or attribute value: & < > " ' as references.
std::string HtmlText(std::string_view text);
// Text as a JavaScript string literal (with its quotes) that is also safe inside an HTML script
// element: quotes, backslashes, controls, < > & and the line separators as \u escapes.
std::string ScriptString(std::string_view text);

struct PublishOptions {
    bool Replace = false;               // an existing folder is replaced whole
    std::string ThreeDir = kThreeJsDir; // where three.js is read from
    std::string ThreeCopyright = kThreeJsCopyright;
};

struct PublishResult {
    bool Written = false;
    std::string Error;                 // why nothing was written
    std::vector<std::string> Pages;    // the stage pages, relative to the folder
    std::vector<std::string> Warnings; // what the pages go without (an overview not drawn)
};

// Every stage in use, written to outDir through a temporary folder beside it and renamed. An
// existing outDir is refused unless options.Replace. The current stage is put back afterwards.
PublishResult PublishMatch(Workspace& ws, PictureSource& pictures, const std::string& outDir,
                           const PublishOptions& options);

// File, "Publish Match...": the folder through the save dialog; an existing folder is replaced
// only when the user says so.
FileOutcome PublishMatchCommand(Workspace& ws, Prompter& prompter, PictureSource& pictures);

} // namespace mervanto
