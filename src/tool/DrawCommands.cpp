// The module mervanto-draw.so: the tool's commands that draw or print, the one part of the tool
// linking cairo, FreeType, fontconfig, libpng, GL and EGL (tool/DrawModule.h).
#include "tool/DrawModule.h"

#include "persist/AtomicFile.h"
#include "render/Png.h"
#include "reports/Booklets.h"
#include "reports/FlyThroughVideo.h"
#include "reports/MatchPack.h"
#include "reports/OffscreenPictures.h"
#include "reports/Paper.h"
#include "reports/PlanExport.h"
#include "reports/Publish.h"
#include "reports/ShooterViews.h"
#include "reports/StageGltf.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mervanto::tool {
namespace {

// The --stage given, else the first stage in use; nullopt when the files hold none.
std::optional<int> ChosenStage(const Workspace& ws, std::optional<int> stage) {
    // Counts down and overwrites, so the lowest slot in use is left: with slots 2 and 5 in use it
    // takes 5, then 2. A stage that was given comes back untested, so callers still ask
    // StageInUse.
    if (!stage)
        for (int s = kStageSlots - 1; s >= 0; --s)
            if (StageInUse(ws, s)) stage = s;
    return stage;
}

// One picture of one stage as a PNG, drawn offscreen with no display.
int RenderCommand(const Arguments& a) {
    // BadUsage throws and MervantoRunDrawCommand catches it. The tests of the arguments stand
    // before CheckReadable and Session, so a mistyped option costs no reading and leaves nothing
    // behind.
    if (a.Operands.size() != 2) BadUsage("render takes FILE and OUT.png");
    const std::string &in = a.Operands[0], &out = a.Operands[1];
    RequireInputFiles({in});
    if (!EndsWith(out, ".png")) BadUsage("the picture is written as PNG: '" + out + "' does not end in .png");
    const std::string view = a.Value("--view", "3d");
    if (view != "3d" && view != "plan") BadUsage("--view takes 3d or plan, not '" + view + "'");
    const PictureKind kind = view == "3d" ? PictureKind::RealView : PictureKind::PlanView;
    const std::string camera = a.Value("--camera", "overview");
    if (camera != "overview" && camera != "saved")
        BadUsage("--camera takes overview or saved, not '" + camera + "'");
    // The default depends on the kind of picture, so --view has to be settled first.
    PictureSize size = DefaultPictureSize(kind);
    if (a.Has("--size")) {
        const std::string text = a.Value("--size");
        const auto x = text.find('x');
        // Without an x, find gives npos: the first part is then the whole text and the second is
        // empty, which ParseCount refuses. "800x600" gives 800 and 600; "800x600x2" fails on its
        // second part, "600x2".
        const auto w = ParseCount(text.substr(0, x)),
                   h = ParseCount(x == std::string::npos ? "" : text.substr(x + 1));
        // The empty results are tested first, since *w and *h may be read only when they hold a
        // number.
        if (!w || !h || *w < 1 || *h < 1 || *w > 8192 || *h > 8192)
            BadUsage("--size takes WxH, each from 1 to 8192, as 800x600, not '" + text + "'");
        size = {*w, *h};
    }
    std::optional<int> stage;
    if (a.Has("--stage")) stage = StageSlotOf("--stage", a.Value("--stage"));
    // Goes on only because kExitDone is 0; any other status has already been explained to the user
    // by CheckReadable.
    if (const int status = CheckReadable({in})) return status;
    Session session(a.InstallDir);
    if (!OpenAll(session, {in}, out)) return kExitRefused;
    Workspace& ws = *session.Ws;
    // Which stages are in use is known only after the files are read. With none, value_or(0) makes
    // the message "no stage 1: the files hold 0 stages".
    stage = ChosenStage(ws, stage);
    if (!stage || !StageInUse(ws, *stage)) return NoStage(ws, stage.value_or(0));
    OffscreenPictures pictures(ws);
    // The booklets' framing: the plan fitted to the stage, the 3D view from the overview camera or
    // the saved one; the saved camera's picture is the view at exactly the size given.
    const PictureRequest request{size.Width, size.Height,
                                 camera == "saved" ? PictureCamera::Saved : PictureCamera::Overview};
    const Picture picture = pictures.Framed(*stage, kind, request, a.Has("--print"), size);
    // An empty picture is the sign of a failed drawing; the reason is kept in pictures.
    if (picture.Empty()) return NothingWritten(out, "cannot draw: " + pictures.Error());
    bool encoded = false;
    const WriteResult written =
        WriteFileSafely(out, [&](std::ostream& o) { encoded = WritePng(o, picture); });
    if (written != WriteOutcome::Written) return NothingWritten(out, WriteFailure(out, written));
    if (!encoded) return NothingWritten(out, "the picture could not be encoded");
    return kExitDone;
}

// --size WxH, each from 1 to 8192; the fallback when not given.
PictureSize SizeOption(const Arguments& a, PictureSize fallback) {
    if (!a.Has("--size")) return fallback;
    const std::string text = a.Value("--size");
    const auto x = text.find('x');
    // Both numbers come from ParseCount, which lets 0 through and takes up to six digits, so the
    // range is tested here: "0x600" and "9000x600" are refused.
    const auto w = ParseCount(text.substr(0, x)),
               h = ParseCount(x == std::string::npos ? "" : text.substr(x + 1));
    if (!w || !h || *w < 1 || *h < 1 || *w > 8192 || *h > 8192)
        BadUsage("--size takes WxH, each from 1 to 8192, as 800x600, not '" + text + "'");
    return {*w, *h};
}

// What the shooter sees from each shooting position of one stage, one PNG each in OUTDIR.
int ViewsCommand(const Arguments& a) {
    if (a.Operands.size() != 2) BadUsage("views takes FILE and OUTDIR");
    const std::string &in = a.Operands[0], &outDir = a.Operands[1];
    RequireInputFiles({in});
    const PictureSize size = SizeOption(a, {960, 540});
    std::optional<int> stage;
    if (a.Has("--stage")) stage = StageSlotOf("--stage", a.Value("--stage"));
    if (const int status = CheckReadable({in})) return status;
    std::error_code error;
    // The overloads with an error code do not throw on a file system failure. Its value is not
    // read; the test for a folder below decides, and it also catches a plain file that already has
    // this name.
    if (!std::filesystem::exists(outDir, error)) std::filesystem::create_directories(outDir, error);
    if (!std::filesystem::is_directory(outDir, error)) return NothingWritten(outDir, "not a folder");
    Session session(a.InstallDir);
    if (!OpenAll(session, {in}, outDir)) return kExitRefused;
    Workspace& ws = *session.Ws;
    stage = ChosenStage(ws, stage);
    if (!stage || !StageInUse(ws, *stage)) return NoStage(ws, stage.value_or(0));
    OffscreenPictures pictures(ws);
    const std::vector<ShooterPicture> views =
        TakeShooterViews(ws, pictures, *stage, size.Width, size.Height, a.Has("--print"));
    if (views.empty()) return Failure("stage " + std::to_string(*stage + 1) + " has no shooting box");
    Json listed = Json::array();
    for (const ShooterPicture& v : views) {
        // Stage and group are shown from 1. Stage slot 2, position 4 gives stage3-position4.png;
        // when that position has several groups, group 0 gives stage3-position4-1.png and group 1
        // stage3-position4-2.png.
        std::string name =
            "stage" + std::to_string(*stage + 1) + "-position" + std::to_string(v.View.Position);
        if (v.View.Groups > 1) name += "-" + std::to_string(v.View.Group + 1);
        const std::string out = (std::filesystem::path(outDir) / (name + ".png")).string();
        // The first view that cannot be drawn ends the command; pictures already written for
        // earlier views stay in the folder.
        if (v.Image.Empty()) return NothingWritten(out, "cannot draw: " + pictures.Error());
        bool encoded = false;
        const WriteResult written =
            WriteFileSafely(out, [&](std::ostream& o) { encoded = WritePng(o, v.Image); });
        if (written != WriteOutcome::Written) return NothingWritten(out, WriteFailure(out, written));
        if (!encoded) return NothingWritten(out, "the picture could not be encoded");
        Json targets = Json::array();
        // Targets are indexes into this stage's Props; the list shows their labels instead.
        for (const int t : v.View.Targets) targets.push_back(TargetLabel(ws.Match.Stages[*stage].Props[t]));
        // The field of view is rounded to a tenth: 52.347 becomes 523.47, then 523, then 52.3.
        listed.push_back({{"file", out},
                          {"position", v.View.Position},
                          {"targets", targets},
                          {"fov", std::round(v.View.FovY * 10) / 10}});
    }
    // Printed only once all views are on disk, so a list on standard output means the whole set
    // was written.
    Print(Json{{"stage", *stage + 1}, {"views", listed}});
    return kExitDone;
}

// The stage's fly-through as an MP4 or WebM video, with a progress line every tenth of the way.
int VideoCommand(const Arguments& a) {
    if (a.Operands.size() != 2) BadUsage("video takes FILE and OUT.mp4 or OUT.webm");
    const std::string &in = a.Operands[0], &out = a.Operands[1];
    RequireInputFiles({in});
    if (!VideoFormatOf(out))
        BadUsage("videos are written as MP4 or WebM: '" + out + "' ends in neither .mp4 nor .webm");
    const PictureSize size = SizeOption(a, {1280, 720});
    // The codecs need even sides. The default 1280x720 passes, so only a given --size can fail
    // here and the message can quote it.
    if (size.Width % 2 || size.Height % 2 || size.Width < 16 || size.Height < 16)
        BadUsage("--size takes an even width and height of 16 or more for a video, not '" +
                 a.Value("--size") + "'");
    VideoOptions options;
    options.Width = size.Width;
    options.Height = size.Height;
    if (a.Has("--fps")) {
        const auto fps = ParseCount(a.Value("--fps"));
        if (!fps || *fps < 1 || *fps > 120) BadUsage("--fps takes 1 to 120, not '" + a.Value("--fps") + "'");
        options.Fps = *fps;
    }
    if (a.Has("--seconds")) {
        const auto seconds = ParseCount(a.Value("--seconds"));
        if (!seconds || *seconds < 1 || *seconds > 600)
            BadUsage("--seconds takes 1 to 600, not '" + a.Value("--seconds") + "'");
        options.Seconds = *seconds;
    }
    std::optional<int> stage;
    if (a.Has("--stage")) stage = StageSlotOf("--stage", a.Value("--stage"));
    if (const int status = CheckReadable({in})) return status;
    Session session(a.InstallDir);
    if (!OpenAll(session, {in}, out)) return kExitRefused;
    Workspace& ws = *session.Ws;
    stage = ChosenStage(ws, stage);
    if (!stage || !StageInUse(ws, *stage)) return NoStage(ws, stage.value_or(0));
    OffscreenPictures pictures(ws);
    int said = -1;
    const VideoResult result =
        WriteFlyThroughVideo(ws, pictures, *stage, options, out, [&](int done, int total) {
            // Whole-number division: with 300 frames, 29 gives 0 and 30 gives 1, so a line appears
            // when the tenth changes and not for each frame. total must not be 0.
            const int tenth = done * 10 / total;
            if (tenth != said) {
                said = tenth;
                Say(out + ": frame " + std::to_string(done) + " of " + std::to_string(total));
            }
            return true;
        });
    if (!result.Written) return NothingWritten(out, result.Error);
    return kExitDone;
}

// Writes out safely through offscreen pictures, the current stage put back after; a picture that
// could not be drawn fails the command.
int WriteWithPictures(Workspace& ws, const std::string& out,
                      const std::function<bool(std::ostream&, PictureSource&)>& write) {
    OffscreenPictures pictures(ws);
    // Taken before the write, because the writer may move the current stage while it goes through
    // the stages.
    const int current = ws.Match.CurrentStage;
    const WriteResult written = WriteFileSafely(out, [&](std::ostream& o) {
        // A failed stream is how WriteFileSafely learns that the writer gave up, so no incomplete
        // file is kept.
        if (!write(o, pictures)) o.setstate(std::ios::failbit);
    });
    PutBackCurrentStage(ws, current);
    // Asked before the write's own outcome, so that a failed picture is named as the cause.
    // Failure is used because the booklet callback reports true even then, and the file may have
    // been written.
    if (!pictures.Error().empty()) return Failure("cannot draw: " + pictures.Error());
    if (written != WriteOutcome::Written) return NothingWritten(out, WriteFailure(out, written));
    return kExitDone;
}

// A booklet of the files' stages (all, or the listed ones) with offscreen pictures.
int BookletCommand(const Arguments& a) {
    if (a.Operands.empty() || (a.Operands[0] != "profile" && a.Operands[0] != "construction"))
        BadUsage("booklet takes profile or construction first");
    const bool profile = a.Operands[0] == "profile";
    // The kind, at least one file and the output: "profile a.mvs b.mvs out.rtf" reads a.mvs and
    // b.mvs.
    if (a.Operands.size() < 3) BadUsage("booklet takes FILE... and OUT.rtf");
    const std::string& out = a.Operands.back();
    const std::vector<std::string> files(a.Operands.begin() + 1, a.Operands.end() - 1);
    RequireInputFiles(files);
    if (!EndsWith(out, ".rtf")) BadUsage("booklets are written as RTF: '" + out + "' does not end in .rtf");
    std::optional<PaperKind> paper;
    // The assignment in the condition stores the parsed paper; without --paper it stays empty and
    // the settings in the workspace hold.
    if (a.Has("--paper") && !(paper = ParsePaperName(a.Value("--paper"))))
        BadUsage("--paper takes a4, a3 or letter, not '" + a.Value("--paper") + "'");
    const std::string camera = a.Value("--camera", "overview");
    if (camera != "overview" && camera != "saved")
        BadUsage("--camera takes overview or saved, not '" + camera + "'");
    std::vector<int> listed;
    // StageSlotsOf never returns an empty list, so an empty listed means that --stages was not
    // given and no choice is made.
    if (a.Has("--stages")) listed = StageSlotsOf("--stages", a.Value("--stages"));
    if (const int status = CheckReadable(files)) return status;
    Session session(a.InstallDir);
    if (!OpenAll(session, files, out)) return kExitRefused;
    Workspace& ws = *session.Ws;
    // The booklet writers take no paper of their own; the choice reaches them through the
    // workspace settings.
    if (paper) ws.Settings.Paper = PaperName(*paper);
    ws.Settings.BitmapFallback = a.Has("--bitmap-fallback");
    BookletStageList stages = BookletStages(ws.Match);
    stages.Camera = camera == "saved" ? PictureCamera::Saved : PictureCamera::Overview;
    stages.WrittenOn = WrittenNow();
    if (!listed.empty()) {
        // All listed stages are tested before a tick is changed, so one missing stage refuses the
        // whole booklet.
        for (const int slot : listed)
            if (!StageInUse(ws, slot)) return NoStage(ws, slot);
        // Ticked[i] belongs to Slots[i]. The order of Slots stands, so --stages 3,1 gives the same
        // booklet as 1,3. Without a list the ticks stay as BookletStages set them.
        for (int i = 0; i < stages.Count; ++i)
            stages.Ticked[i] = std::find(listed.begin(), listed.end(), stages.Slots[i]) != listed.end();
    }
    return WriteWithPictures(ws, out, [&](std::ostream& o, PictureSource& pictures) {
        profile ? WriteProfileBooklet(o, ws, stages, pictures)
                : WriteConstructionBooklet(o, ws, stages, pictures);
        // True in either case: a failure of these writers shows only through the stream or
        // pictures.Error().
        return true;
    });
}

// The plan of stage K (the first stage read when none is given) as a PDF or SVG sheet; prints the
// messages of the read and the sheet written. By default the scale and the turn are those that show
// the whole stage; a scale that would cut it is refused (nothing written, the scales that fit named)
// unless --allow-cut.
int PlanCommand(const Arguments& a) {
    if (a.Operands.size() != 2) BadUsage("plan takes FILE and OUT.pdf or OUT.svg");
    const std::string &in = a.Operands[0], &out = a.Operands[1];
    RequireInputFiles({in});
    if (!EndsWith(out, ".pdf") && !EndsWith(out, ".svg"))
        BadUsage("plans are written as PDF or SVG: '" + out + "' ends in neither .pdf nor .svg");
    if (a.Has("--portrait") && a.Has("--landscape"))
        BadUsage("--portrait and --landscape exclude each other");
    const PlanTurn turn = a.Has("--portrait")    ? PlanTurn::Portrait
                          : a.Has("--landscape") ? PlanTurn::Landscape
                                                 : PlanTurn::Fit;
    std::optional<int> stage;
    if (a.Has("--stage")) stage = StageSlotOf("--stage", a.Value("--stage"));
    int scale = 0; // the largest that shows the whole stage
    if (a.Has("--scale") && a.Value("--scale") != "fit") {
        const std::optional<int> n = ParseCount(a.Value("--scale"));
        if (!n || *n < 1 || *n > 10000)
            BadUsage("--scale takes fit or 1 to 10000 (1:N), not '" + a.Value("--scale") + "'");
        scale = *n;
    }
    std::optional<PaperKind> paper;
    if (a.Has("--paper")) {
        paper = ParsePaperName(a.Value("--paper"));
        if (!paper) BadUsage("--paper takes a4, a3 or letter, not '" + a.Value("--paper") + "'");
    }
    if (const int status = CheckReadable({in})) return status;
    Session session(a.InstallDir);
    // Open is used and not OpenAll, because here the messages go into the printed JSON and a file
    // not read whole still gets that JSON.
    bool complete = session.Open(in);
    Workspace& ws = *session.Ws;
    int slot = -1;
    // Stops at the first match: the given stage if it is in use, else -1 remains; without --stage,
    // the lowest slot in use.
    for (int s = 0; s < kStageSlots && slot < 0; ++s)
        if (ws.Match.Stages[s].InUse && (!stage || s == *stage)) slot = s;
    if (slot < 0) return NoStage(ws, stage.value_or(0));
    // These values stand in the output when no sheet is written: "plan" is null and "fitting" is
    // empty unless the scales were found.
    Json plan = nullptr;
    Json fitting = Json::array();
    if (!complete) {
        NothingWritten(out, in + " was not read whole");
    } else {
        // PlanOfStage and PlanTitleOf are given only the workspace, so the current stage must be
        // set before them; Current() below reads it too.
        ws.Match.CurrentStage = slot;
        const StagePlan stagePlan = PlanOfStage(ws);
        const PlanChoice choice =
            SheetForPlan(stagePlan.Bounds, scale, paper ? *paper : PaperInUse(ws.Settings), turn);
        // Filled before the refusal below, so the output names the scales that fit even when
        // nothing is written.
        for (const int s : choice.Fitting) fitting.push_back(s);
        // A plan that fits passes with or without --allow-cut; one that does not is written only
        // with it, and "fits" then says false.
        if (!choice.Fits && !a.Has("--allow-cut")) {
            const std::string text = PlanCutText(choice, scale, turn);
            session.Prompter.Error(text);
            NothingWritten(out, text + " (--allow-cut writes it cut)");
            complete = false;
        } else {
            const PlanFormat format = PlanFormatOf(out, PlanFormat::Pdf);
            const PlanTitle title = PlanTitleOf(ws, std::time(nullptr));
            // A drawing cairo could not finish fails the stream, so nothing is written.
            const WriteResult written = WriteFileSafely(out, [&](std::ostream& o) {
                if (!WritePlan(o, format, stagePlan, choice.Sheet, title)) o.setstate(std::ios::failbit);
            });
            if (written == WriteOutcome::Written) {
                // The sides are rounded to hundredths of their unit: 297.006 becomes 29700.6, then
                // 29701, then 297.01.
                const PaperSize size = PaperSizeOf(choice.Sheet);
                plan = {{"StageName", ws.Match.Current().StageName},
                        {"scale", choice.Sheet.Scale},
                        {"paper", PaperName(choice.Sheet.Paper)},
                        {"portrait", choice.Sheet.Portrait},
                        {"width", std::round(size.Width * 100) / 100},
                        {"height", std::round(size.Height * 100) / 100},
                        {"fits", choice.Fits}};
            } else {
                session.Prompter.Warning(SaveFailureText(out, written));
                NothingWritten(out, WriteFailure(out, written));
                complete = false;
            }
        }
    }
    // Printed after a refusal too; the exit status and a null plan tell it from a success.
    Print(Json{{"messages", session.Prompter.Messages}, {"plan", plan}, {"fitting", fitting}});
    return complete ? kExitDone : kExitRefused;
}

// The match pack of the files' stages (all, or the listed ones, in the match's order) as one PDF,
// its 3D pictures drawn offscreen.
int PackCommand(const Arguments& a) {
    if (a.Operands.size() < 2) BadUsage("pack takes FILE... and OUT.pdf");
    const std::string& out = a.Operands.back();
    const std::vector<std::string> files(a.Operands.begin(), a.Operands.end() - 1);
    RequireInputFiles(files);
    if (!EndsWith(out, ".pdf"))
        BadUsage("the match pack is written as PDF: '" + out + "' does not end in .pdf");
    std::vector<int> listed;
    if (a.Has("--stages")) listed = StageSlotsOf("--stages", a.Value("--stages"));
    std::optional<PaperKind> paper;
    if (a.Has("--paper")) {
        paper = ParsePaperName(a.Value("--paper"));
        if (!paper) BadUsage("--paper takes a4, a3 or letter, not '" + a.Value("--paper") + "'");
    }
    const std::string camera = a.Value("--camera", "overview");
    if (camera != "overview" && camera != "saved")
        BadUsage("--camera takes overview or saved, not '" + camera + "'");
    if (const int status = CheckReadable(files)) return status;
    Session session(a.InstallDir);
    if (!OpenAll(session, files, out)) return kExitRefused;
    Workspace& ws = *session.Ws;
    MatchPackOptions options;
    // Refuses a listed stage that is not in use instead of leaving it out of the pack.
    for (const int slot : listed)
        if (!StageInUse(ws, slot)) return NoStage(ws, slot);
    // Walking the slots gives the match's order and drops repeats: --stages 4,2,2 yields slots 1
    // and 3.
    for (int s = 0; s < kStageSlots; ++s)
        if (StageInUse(ws, s) &&
            (listed.empty() || std::find(listed.begin(), listed.end(), s) != listed.end()))
            options.Slots.push_back(s);
    if (options.Slots.empty()) return NoStage(ws, 0);
    options.Paper = paper ? *paper : PaperInUse(ws.Settings);
    options.Camera = camera == "saved" ? PictureCamera::Saved : PictureCamera::Overview;
    options.Checks = a.Has("--checks");
    return WriteWithPictures(ws, out, [&](std::ostream& o, PictureSource& pictures) {
        // The result is passed on, so false makes WriteWithPictures fail the stream and refuse.
        return WriteMatchPack(o, ws, options, pictures);
    });
}

// One stage's 3D drawing as a binary glTF (metres, Y up, a named node per prop).
int GltfCommand(const Arguments& a) {
    if (a.Operands.size() != 2) BadUsage("gltf takes FILE and OUT.glb");
    const std::string &in = a.Operands[0], &out = a.Operands[1];
    RequireInputFiles({in});
    if (!EndsWith(out, ".glb"))
        BadUsage("the model is written as binary glTF: '" + out + "' does not end in .glb");
    std::optional<int> stage;
    if (a.Has("--stage")) stage = StageSlotOf("--stage", a.Value("--stage"));
    if (const int status = CheckReadable({in})) return status;
    Session session(a.InstallDir);
    if (!OpenAll(session, {in}, out)) return kExitRefused;
    Workspace& ws = *session.Ws;
    stage = ChosenStage(ws, stage);
    if (!stage || !StageInUse(ws, *stage)) return NoStage(ws, stage.value_or(0));
    const WriteResult written = WriteFileSafely(out, [&](std::ostream& o) {
        // The drawing goes out as a model, so no OffscreenPictures is made; a false result fails
        // the stream.
        if (!WriteStageGltf(o, ws, *stage)) o.setstate(std::ios::failbit);
    });
    if (written != WriteOutcome::Written) return NothingWritten(out, WriteFailure(out, written));
    return kExitDone;
}

// The files' match as a folder of web pages for competitors; prints the stage pages written.
int PublishCommand(const Arguments& a) {
    if (a.Operands.size() < 2) BadUsage("publish takes FILE... and OUTDIR");
    const std::string& out = a.Operands.back();
    const std::vector<std::string> files(a.Operands.begin(), a.Operands.end() - 1);
    RequireInputFiles(files);
    // Catches a forgotten folder: in "publish a.mvm b.mvm" the last file would else be taken for
    // OUTDIR.
    if (KindOf(out) != Kind::Other)
        BadUsage("'" + out + "' is a stage or match file: the last operand is the folder to write");
    if (const int status = CheckReadable(files)) return status;
    Session session(a.InstallDir);
    if (!OpenAll(session, files, out)) return kExitRefused;
    Workspace& ws = *session.Ws;
    OffscreenPictures pictures(ws);
    PublishOptions options;
    options.Replace = a.Has("--replace");
    const PublishResult result = PublishMatch(ws, pictures, out, options);
    if (!result.Written) return NothingWritten(out, result.Error);
    for (const std::string& w : result.Warnings) Say(out + ": " + w);
    Print(Json{{"folder", out}, {"index", "index.html"}, {"stages", result.Pages}});
    return kExitDone;
}

// A command's name on the command line and the function that runs it, which returns an exit status
// or throws UsageError.
struct DrawCommand {
    const char* Name;
    int (*Run)(const Arguments&);
};
// A new command needs a row here; a name without one ends in kDrawNoCommand.
constexpr DrawCommand kDrawCommands[] = {
    {"render", RenderCommand}, {"views", ViewsCommand}, {"video", VideoCommand}, {"booklet", BookletCommand},
    {"plan", PlanCommand},     {"pack", PackCommand},   {"gltf", GltfCommand},   {"publish", PublishCommand},
};

} // namespace
} // namespace mervanto::tool

// C linkage keeps the name unmangled and the visibility exports it, so the loader can find it
// under kRunDrawCommandSymbol; the two names must stay equal. Its parameters must match
// RunDrawCommandFunction, since the caller casts the symbol to that type.
extern "C" __attribute__((visibility("default"))) int
MervantoRunDrawCommand(int version, const char* name, const mervanto::tool::Arguments& args,
                       std::string& usageWhy) {
    using namespace mervanto::tool;
    // Before anything else, as args of another build may be laid out differently and must not be
    // read.
    if (version != kDrawModuleVersion) return kDrawOtherBuild;
    // The safe saves here are this module's own: its handler removes their temporaries.
    mervanto::RemoveTemporaryOnSignals();
    for (const DrawCommand& c : kDrawCommands) {
        // string_view compares the characters; comparing the two pointers would not find the name.
        if (std::string_view(c.Name) != name) continue;
        try {
            return c.Run(args);
        } catch (const UsageError& e) {
            // The exception ends here and travels as a status with its text; RunDrawCommand throws
            // it anew on the tool's side.
            usageWhy = e.Why;
            return kDrawUsageError;
        }
    }
    return kDrawNoCommand;
}
