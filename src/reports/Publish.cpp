// The folder is written into a temporary sibling and renamed into place, so a reader sees the old
// pages or the new ones, never half of either. The pages carry no inline script or style: their
// Content-Security-Policy lets them load only the folder's own files.
#include "reports/Publish.h"

#include "model/Kit.h"
#include "render/Png.h"
#include "reports/Briefing.h"
#include "reports/MatchDate.h"
#include "reports/PlanExport.h"
#include "reports/StageGltf.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

namespace mervanto {

namespace {

namespace fs = std::filesystem;

#include "reports/PublishViewer.inc"

// default-src 'none' also covers a script's own requests, so a page could not fetch its model;
// WriteStages hands it over inside a script file instead. base-uri and form-action do not fall
// back to default-src and have to be named.
constexpr const char* kPolicy = "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; "
                                "base-uri 'none'; form-action 'none'";

constexpr int kOverviewWidth = 1200, kOverviewHeight = 800;

// Turns each three bytes into four digits of six bits, padding the last group with "=": "Man"
// gives "TWFu", "Ma" gives "TWE=" and "M" gives "TQ==". Empty input gives an empty string.
std::string Base64(const std::string& bytes) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // The test adds to i rather than subtracting from size(), which is unsigned and would wrap
    // round for input shorter than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        // The casts keep a byte above 127 from being sign-extended where char is signed, which
        // would fill the upper bits of n.
        const unsigned n =
            (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8 | (unsigned char)bytes[i + 2];
        out += {kDigits[n >> 18], kDigits[(n >> 12) & 63], kDigits[(n >> 6) & 63], kDigits[n & 63]};
    }
    // One byte is left over: its 8 bits fill the first digit and two bits of the second. For "M"
    // (0x4D) the digits are 19 and 16, "T" and "Q".
    if (i + 1 == bytes.size()) {
        const unsigned n = (unsigned char)bytes[i] << 16;
        out += {kDigits[n >> 18], kDigits[(n >> 12) & 63], '=', '='};
    } else if (i + 2 == bytes.size()) {
        const unsigned n = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8;
        out += {kDigits[n >> 18], kDigits[(n >> 12) & 63], kDigits[(n >> 6) & 63], '='};
    }
    return out;
}

// Opens the page up to and including the body tag; IndexPage and StagePage close it. The title is
// escaped here, so it must come in as plain text or it would be escaped twice. The policy stands
// before the links, because a policy in a meta element governs only what follows it.
std::string PageHead(const std::string& title) {
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta http-equiv=\"Content-Security-Policy\" content=\"" +
           std::string(kPolicy) +
           "\">\n<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "<meta name=\"referrer\" content=\"no-referrer\">\n<title>" +
           HtmlText(title) +
           "</title>\n<link rel=\"stylesheet\" href=\"style.css\">\n<link rel=\"icon\" "
           "href=\"icon.svg\">\n</head>\n<body>\n";
}

// Only the text is escaped. The class goes into the attribute as it is, so it has to be a fixed
// name and not text from a match.
std::string Paragraph(const std::string& cls, const std::string& text) {
    return "<p class=\"" + cls + "\">" + HtmlText(text) + "</p>\n";
}

// A date that IsoMatchDate gives no result for is shown as it was entered rather than dropped.
std::string MatchDateText(const Match& m) {
    const std::string iso = IsoMatchDate(m.MatchDate);
    return iso.empty() ? m.MatchDate : iso;
}

// Slot indexes Match.Stages, while Base counts only the stages in use: with slots 0 and 3 in use
// the files are stage-1 and stage-2. Neither depends on StageNumber, which is free text and
// appears only as a label.
struct PublishedStage {
    int Slot = 0;
    std::string Base; // "stage-3": the page and its files' names
};

// The heading is plain text. Its users escape it for where it goes, with HtmlText in the page and
// ScriptString in the stage's data.
std::string StageHeading(const Stage& st) {
    std::string heading = "Stage " + st.StageNumber;
    if (!st.StageName.empty()) heading += ": " + st.StageName;
    return heading;
}

// Builds the whole page as one string, with a row for each published stage linking to the page
// that WriteStages writes under the same Base.
std::string IndexPage(const Workspace& ws, const std::vector<PublishedStage>& stages) {
    const Match& m = ws.Match;
    const std::string name = m.MatchName.empty() ? std::string("Match") : m.MatchName;
    std::ostringstream o;
    o << PageHead(name) << "<header>\n<h1 id=\"match-name\">" << HtmlText(name) << "</h1>\n";
    std::string facts;
    if (!m.MatchVenue.empty()) facts += m.MatchVenue;
    // The comma goes in only when a venue stands before the date, so a match with a date alone
    // does not begin with one.
    if (!m.MatchDate.empty()) facts += (facts.empty() ? "" : ", ") + MatchDateText(m);
    if (!facts.empty()) o << Paragraph("facts", facts);
    o << "</header>\n<main>\n<h2>Stages</h2>\n<table>\n<thead><tr><th>Stage</th><th>Name</th><th>Course</th>"
         "<th>Scoring</th><th class=\"rounds\">Rounds</th></tr></thead>\n<tbody>\n";
    long total = 0;
    for (const PublishedStage& p : stages) {
        const Stage& st = m.Stages[p.Slot];
        // A course type outside the name table leaves the cell empty instead of reading past the
        // table; the scoring type below is held to its own table likewise.
        const std::string course =
            st.CourseType >= 0 && st.CourseType < kCourseTypes ? kCourseTypeNames[st.CourseType] : "";
        const std::string scoring =
            st.ScoringType >= 0 && st.ScoringType < kScoringTypes ? kScoringTypeNames[st.ScoringType] : "";
        // A stage without a name is linked as "Stage " and its number, so that the link has words
        // to click on.
        o << "<tr><td>" << HtmlText(st.StageNumber) << "</td><td><a href=\"" << p.Base << ".html\">"
          << HtmlText(st.StageName.empty() ? "Stage " + st.StageNumber : st.StageName) << "</a></td><td>"
          << HtmlText(course) << "</td><td>" << HtmlText(scoring) << "</td><td class=\"rounds\">"
          << st.RoundCount << "</td></tr>\n";
        total += st.RoundCount;
    }
    o << "</tbody>\n<tfoot><tr><th colspan=\"4\">Total rounds</th><th class=\"rounds\">" << total
      << "</th></tr></tfoot>\n</table>\n";
    if (!m.LocalRules.empty()) o << "<h2>Local Rules</h2>\n" << Paragraph("text", m.LocalRules);
    // The items are gathered before the heading is written, so a list holding only blank entries
    // leaves no heading over an empty list.
    std::string assumptions;
    for (const std::string& a : m.Assumptions)
        if (!TrimBlanks(a).empty()) assumptions += "<li>" + HtmlText(a) + "</li>\n";
    if (!assumptions.empty())
        o << "<h2>Assumptions</h2>\n<p>Unless the stage says otherwise:</p>\n<ul>\n"
          << assumptions << "</ul>\n";
    if (!m.MatchCompiler.empty()) o << Paragraph("compiler", "Compiled by " + m.MatchCompiler);
    o << "</main>\n</body>\n</html>\n";
    return o.str();
}

// hasPlan and hasOverview say whether those picture files were written, so that the page never
// shows an image the folder lacks. The stage list is passed along for the links to the other
// stages.
std::string StagePage(const Workspace& ws, const std::vector<PublishedStage>& stages, const PublishedStage& p,
                      bool hasPlan, bool hasOverview) {
    const Match& m = ws.Match;
    const Stage& st = m.Stages[p.Slot];
    const StageBriefing brief = BriefingOf(st, ws.Catalogue);
    const std::string heading = StageHeading(st);
    std::ostringstream o;
    o << PageHead(heading + (m.MatchName.empty() ? "" : " - " + m.MatchName))
      << "<header>\n<p><a href=\"index.html\">"
      << HtmlText(m.MatchName.empty() ? std::string("Match") : m.MatchName)
      << "</a></p>\n<h1 id=\"stage-name\">" << HtmlText(heading) << "</h1>\n<nav class=\"stages\">";
    for (const PublishedStage& other : stages)
        if (other.Slot != p.Slot)
            o << "<a href=\"" << other.Base << ".html\">Stage " << HtmlText(m.Stages[other.Slot].StageNumber)
              << "</a>";
    o << "</nav>\n</header>\n<main>\n<h2>Briefing</h2>\n"
      << Paragraph("title", brief.Title) << Paragraph("summary", brief.Summary);
    if (!brief.Designer.empty()) o << Paragraph("designer", "Designed by " + brief.Designer);
    // An id may occur only once in a page. The exact heading "Stage Instructions" gets one id and
    // every other heading gets the second, so a further kind of section would need an id of its
    // own.
    for (const BriefingSection& s : brief.Sections)
        o << "<h3>" << HtmlText(s.Heading) << "</h3>\n"
          << "<p class=\"text\" id=\""
          << (s.Heading == "Stage Instructions" ? "instructions" : "start-position") << "\">"
          << HtmlText(s.Text) << "</p>\n";
    // The status text is in the page itself, so it is what a reader sees when scripts do not run.
    o << "<h2>3D View</h2>\n<div id=\"view\"><div id=\"view-tip\" hidden></div></div>\n"
         "<div id=\"view-buttons\"></div>\n<p id=\"view-status\">The 3D view needs JavaScript and "
         "WebGL.</p>\n";
    if (hasOverview)
        o << "<h2>Overview</h2>\n<figure><img src=\"" << p.Base
          << ".png\" alt=\"The stage from behind the front edge\"></figure>\n";
    if (hasPlan)
        o << "<h2>Plan</h2>\n<figure><img src=\"" << p.Base
          << "-plan.svg\" alt=\"The stage's plan to scale with target numbers\"></figure>\n";
    // Plain script elements run in the order they stand. The loader and the controls extend the
    // THREE global, so three.min.js comes first; viewer.js comes last, when the libraries, the
    // stage's data and the elements above are all there.
    o << "</main>\n"
         "<script src=\"three/three.min.js\"></script>\n"
         "<script src=\"three/GLTFLoader.js\"></script>\n"
         "<script src=\"three/OrbitControls.js\"></script>\n"
         "<script src=\""
      << p.Base << ".js\"></script>\n<script src=\"viewer.js\"></script>\n</body>\n</html>\n";
    return o.str();
}

// A file of the folder, or why it could not be written.
std::string WriteOut(const fs::path& path, const std::string& bytes) {
    // Returns an empty string on success, as the other helpers here do. A failed open needs no
    // test of its own, because the stream stays failed through the write and the close.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so an error such as a full disk may show only now; the stream is
    // tested after this and not before.
    out.close();
    if (!out) return "cannot write " + path.string();
    return {};
}

// The error_code form makes a missing library file a message for the user instead of an exception.
std::string CopyIn(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) return "cannot copy " + from.string() + ": " + ec.message() + " (is libjs-three installed?)";
    return {};
}

// A fresh folder beside target, named after it.
std::string MakeTemporaryBeside(const fs::path& target, const std::string& what) {
    // A bare name such as "pages" has no parent path and means the working directory. The new
    // folder has to be beside the target, since a rename cannot cross file systems. For "pages" it
    // is called ".pages.publishing-" and six characters chosen by mkdtemp.
    const fs::path parent = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::string pattern = (parent / ("." + target.filename().string() + "." + what + "-XXXXXX")).string();
    // mkdtemp writes the chosen name over the X's in place, so pattern holds the real path from
    // here on. An empty result means failure, and the callers take the reason from errno.
    if (!mkdtemp(pattern.data())) return {};
    // mkdtemp keeps the folder to its owner; the pages are for a web host to serve.
    const mode_t mask = umask(0);
    // The mask can be read only by setting it, so it is put back at once.
    umask(mask);
    // The folder gets the mode an ordinary mkdir would give it: a mask of 022 makes it 0755.
    chmod(pattern.c_str(), 0777 & ~mask);
    return pattern;
}

// Each stage's files into dir; the current stage is moved as the pictures need.
std::string WriteStages(Workspace& ws, PictureSource& pictures, const fs::path& dir,
                        const std::vector<PublishedStage>& stages, PublishResult& result) {
    // The first failure ends the loop and is returned as text. The files written so far are left
    // for PublishMatch to remove, and the current stage is left where it is for WriteFolder to put
    // back.
    for (const PublishedStage& p : stages) {
        std::ostringstream glb;
        if (!WriteStageGltf(glb, ws, p.Slot))
            return "cannot build the 3D model of stage " + ws.Match.Stages[p.Slot].StageNumber;
        std::string bytes = glb.str();
        if (std::string e = WriteOut(dir / (p.Base + ".glb"), bytes); !e.empty()) return e;
        // The model travels as a string in a script because a script element also works for a page
        // opened from disk, where browsers commonly refuse to fetch files. The Base64 digits
        // include no quote or backslash, so only the title needs ScriptString.
        const std::string data =
            "window.MervantoStage = {\"title\": " + ScriptString(StageHeading(ws.Match.Stages[p.Slot])) +
            ", \"glb\": \"" + Base64(bytes) + "\"};\n";
        if (std::string e = WriteOut(dir / (p.Base + ".js"), data); !e.empty()) return e;

        // PlanOfStage and PlanTitleOf are given no slot, so the stage has to be made current
        // before they are called.
        ws.Match.CurrentStage = p.Slot;
        // Lines worked out for the stage that was current before must not be taken for this one's.
        ws.Ranges.LinesStale = true;
        const StagePlan plan = PlanOfStage(ws);
        const PlanChoice choice = SheetForPlan(plan.Bounds, 0, PaperKind::A3, PlanTurn::Fit);
        std::ostringstream svg;
        // A plan that cannot be drawn costs the page only its Plan section; one that is drawn but
        // cannot be written to disk ends the publishing.
        const bool hasPlan =
            WritePlan(svg, PlanFormat::Svg, plan, choice.Sheet, PlanTitleOf(ws, std::time(nullptr)));
        if (hasPlan)
            if (std::string e = WriteOut(dir / (p.Base + "-plan.svg"), svg.str()); !e.empty()) return e;

        const Picture picture =
            pictures.Take(p.Slot, PictureKind::RealView,
                          PictureRequest{kOverviewWidth, kOverviewHeight, PictureCamera::Overview});
        // The page stands without its picture, as the pack's briefing does; the caller is told.
        std::ostringstream png;
        // The empty test comes first, so WritePng is not handed a picture without pixels.
        const bool hasOverview = !picture.Empty() && WritePng(png, picture);
        if (hasOverview) {
            if (std::string e = WriteOut(dir / (p.Base + ".png"), png.str()); !e.empty()) return e;
        } else {
            result.Warnings.push_back("stage " + ws.Match.Stages[p.Slot].StageNumber +
                                      ": the overview picture could not be drawn");
        }
        // The page is written after its pictures because its text depends on which of them there
        // are.
        if (std::string e =
                WriteOut(dir / (p.Base + ".html"), StagePage(ws, stages, p, hasPlan, hasOverview));
            !e.empty())
            return e;
        result.Pages.push_back(p.Base + ".html");
    }
    return {};
}

std::string WriteFolder(Workspace& ws, PictureSource& pictures, const fs::path& dir,
                        const PublishOptions& options, PublishResult& result) {
    std::vector<PublishedStage> stages;
    // size() is read before the new entry goes in, so the first stage in use is stage-1 whatever
    // its slot.
    for (int s = 0; s < kStageSlots; ++s)
        if (ws.Match.Stages[s].InUse) stages.push_back({s, "stage-" + std::to_string(stages.size() + 1)});
    if (stages.empty()) return "the match has no stage";
    std::error_code ec;
    // Makes one level only: dir itself must exist already, as the temporary folder does.
    fs::create_directory(dir / "three", ec);
    if (ec) return "cannot make " + (dir / "three").string() + ": " + ec.message();
    const fs::path three = options.ThreeDir;
    // Each source is paired with its name in the folder. The examples' subfolders are flattened
    // into three/, and the names must match the script elements in StagePage.
    for (const auto& [from, to] :
         {std::pair{three / "three.min.js", "three.min.js"},
          std::pair{three / "examples/js/loaders/GLTFLoader.js", "GLTFLoader.js"},
          std::pair{three / "examples/js/controls/OrbitControls.js", "OrbitControls.js"},
          std::pair{fs::path(options.ThreeCopyright), "LICENSE"}})
        if (std::string e = CopyIn(from, dir / "three" / to); !e.empty()) return e;
    // These three names are written into the pages by PageHead and StagePage and must change
    // together with them.
    if (std::string e = WriteOut(dir / "style.css", kStyleSheet); !e.empty()) return e;
    if (std::string e = WriteOut(dir / "viewer.js", kViewerScript); !e.empty()) return e;
    if (std::string e = WriteOut(dir / "icon.svg", kIcon); !e.empty()) return e;
    const int current = ws.Match.CurrentStage;
    std::string error = WriteStages(ws, pictures, dir, stages, result);
    // Done before the error is looked at, so a failed run puts the user's stage back as well.
    PutBackCurrentStage(ws, current);
    if (!error.empty()) return error;
    return WriteOut(dir / "index.html", IndexPage(ws, stages));
}

} // namespace

// Works in a single pass over the input, so the "&" of a reference just added is not escaped
// again. Bytes of UTF-8 characters pass through unchanged.
std::string HtmlText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        case '\r':
            break; // line breaks are the "\n" of each
        default:
            out += c;
        }
    }
    return out;
}

std::string ScriptString(std::string_view text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // U+2028 and U+2029 end a line in older script parsers.
        if (c == 0xE2 && i + 2 < text.size() && (unsigned char)text[i + 1] == 0x80 &&
            ((unsigned char)text[i + 2] == 0xA8 || (unsigned char)text[i + 2] == 0xA9)) {
            out += (unsigned char)text[i + 2] == 0xA8 ? "\\u2028" : "\\u2029";
            // Together with the loop's own step this passes all three bytes of the separator.
            i += 2;
            continue;
        }
        if (c < 0x20 || c == '"' || c == '\\' || c == '<' || c == '>' || c == '&' || c == '\'' || c == 0x7F) {
            // The escape takes six characters and the terminating null, as c is at most 0x7F here.
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// Nothing at outDir is touched until the whole folder has been written beside it. Each failure
// sets Error and leaves Written false.
PublishResult PublishMatch(Workspace& ws, PictureSource& pictures, const std::string& outDir,
                           const PublishOptions& options) {
    PublishResult result;
    const fs::path target = fs::path(outDir).lexically_normal();
    // The last name is needed for the temporary folder and the renames. A path ending in a slash,
    // such as "out/", has an empty one after normalising and is refused too.
    if (target.filename().empty() || target.filename() == "." || target.filename() == "..") {
        result.Error = outDir + " names no folder";
        return result;
    }
    std::error_code ec;
    // symlink_status does not follow a link, so a link to a folder counts as existing but not as a
    // folder, and is refused below even with Replace.
    const fs::file_status existing = fs::symlink_status(target, ec);
    const bool exists = fs::exists(existing);
    if (exists && !options.Replace) {
        result.Error = outDir + " exists (--replace replaces it whole)";
        return result;
    }
    if (exists && !fs::is_directory(existing)) {
        result.Error = outDir + " exists and is not a folder";
        return result;
    }
    const std::string temporary = MakeTemporaryBeside(target, "publishing");
    if (temporary.empty()) {
        result.Error = "cannot make a folder beside " + outDir + ": " + std::strerror(errno);
        return result;
    }
    std::string error = WriteFolder(ws, pictures, temporary, options, result);
    if (error.empty() && !exists && std::rename(temporary.c_str(), target.c_str()) != 0)
        error = "cannot rename the pages to " + outDir + ": " + std::strerror(errno);
    if (error.empty() && exists) {
        // The old folder moves aside onto an empty one, the new one into its place, the old goes.
        const std::string old = MakeTemporaryBeside(target, "replaced");
        // rename may put a folder over an empty one, which is why the folder just made can hold
        // the name for the old pages.
        if (old.empty() || std::rename(target.c_str(), old.c_str()) != 0) {
            // The message is built before the clean-up below, which could change errno.
            error = "cannot move the old " + outDir + " aside: " + std::strerror(errno);
            if (!old.empty()) fs::remove(old, ec);
        } else if (std::rename(temporary.c_str(), target.c_str()) != 0) {
            error = "cannot rename the pages to " + outDir + ": " + std::strerror(errno);
            // The new pages did not get into place, so the old ones go back under their own name.
            std::rename(old.c_str(), target.c_str());
        } else {
            // By now the new pages are in place, so failing to delete the old ones does not count
            // as a failed publishing.
            fs::remove_all(old, ec);
        }
    }
    if (!error.empty()) {
        // Reached from every failure after the temporary folder was made. Pages is emptied because
        // the files it lists go with the folder.
        fs::remove_all(temporary, ec);
        result.Pages.clear();
        result.Error = error;
        return result;
    }
    result.Written = true;
    return result;
}

FileOutcome PublishMatchCommand(Workspace& ws, Prompter& prompter, PictureSource& pictures) {
    if (!ws.Match.StageReady) {
        prompter.Warning("No Stage / Range loaded");
        return FileOutcome::Cancelled;
    }
    FileDialogRequest request;
    request.Save = true;
    request.Title = "Publish Match";
    request.Filter = "Folders (*)|*";
    request.InitialFolder = ws.Settings.WorkingDirectory;
    std::string name = ws.Match.MatchName.empty() ? std::string("Match") : ws.Match.MatchName;
    // A slash in the match name would be read as a folder separator: "A/B" is proposed as "A-B web
    // pages".
    std::replace(name.begin(), name.end(), '/', '-');
    request.ProposedName = name + " web pages";
    request.ConfirmOverwrite = false; // a folder is asked about below
    if (!prompter.ChooseFile(request)) return FileOutcome::Cancelled;
    const std::string& path = request.ChosenPath;
    PublishOptions options;
    std::error_code ec;
    // The same link-aware test as in PublishMatch, made here so the user is asked before any work
    // starts. Replace is set only after a yes, so PublishMatch still refuses a folder that appears
    // between this test and its own.
    if (fs::exists(fs::symlink_status(path, ec))) {
        if (!fs::is_directory(fs::symlink_status(path, ec))) {
            prompter.Warning(path + " exists and is not a folder.");
            return FileOutcome::Failed;
        }
        if (!prompter.YesNo(path + " exists. Replace the whole folder with the published pages?"))
            return FileOutcome::Cancelled;
        options.Replace = true;
    }
    const PublishResult result = PublishMatch(ws, pictures, path, options);
    if (!result.Written) {
        prompter.Warning("The match was not published: " + result.Error);
        return FileOutcome::Failed;
    }
    std::string text = "The match was published in " + path + ". Open index.html in a web browser.";
    // The full stop is added here, so the warnings are stored without one.
    for (const std::string& w : result.Warnings) text += "\n" + w + ".";
    prompter.Information(text);
    return FileOutcome::Done;
}

} // namespace mervanto
