// Opening a named file: its kind from its name or first line, then the File menu's own open with
// the path in place of the dialog's answer.
#include "app/GivenFiles.h"

#include "persist/FileText.h"

#include <cctype>
#include <filesystem>

namespace mervanto {

namespace {

namespace fs = std::filesystem;

// The name is lowered before the comparison, so extension must be passed in lower case with its
// dot: "Final.MVS" gives ".mvs" and matches.
bool HasExtension(const std::string& path, const char* extension) {
    std::string ext = fs::path(path).extension().string();
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext == extension;
}

// The first line as far as its kind shows: a few bytes only, so a huge file with no line break (or
// a FIFO, or a device) costs nothing to refuse.
std::string FirstLine(const std::string& path) {
    constexpr std::size_t kSniffBytes = 64;
    std::string head;
    if (ReadFileText(path, head, kSniffBytes, true) != FileTextEnd::Read) return {};
    return head.substr(0, head.find('\n'));
}

} // namespace

FileKind FileKindOf(const std::string& path) {
    if (HasExtension(path, ".mvs")) return FileKind::Stage;
    if (HasExtension(path, ".mvm")) return FileKind::Match;
    const std::string first = FirstLine(path);
    if (first.starts_with("Mervanto Stage file")) return FileKind::Stage;
    if (first.starts_with("Mervanto Match file")) return FileKind::Match;
    return FileKind::Other;
}

FileOutcome OpenGivenFile(Workspace& ws, Prompter& prompter, const std::string& path) {
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    // Without an absolute form, the path is used as it was given.
    const std::string full = error ? path : absolute.lexically_normal().string();
    switch (FileKindOf(full)) {
    case FileKind::Stage:
        return OpenStage(ws, prompter, full);
    case FileKind::Match:
        return OpenMatch(ws, prompter, full);
    case FileKind::Other:
        break;
    }
    // Reached only for a file of neither kind, before either open has run.
    prompter.Warning("File [" + full + "] is not a Mervanto stage or match file");
    return FileOutcome::Failed;
}

FileOutcome OpenRecentFile(Workspace& ws, Prompter& prompter, int index) {
    // A stale index is ignored without a message.
    if (index < 0 || index >= int(ws.Recent.Paths.size())) return FileOutcome::Cancelled;
    // A copy, because the entry leaves the list below while the warning still needs its text.
    const std::string path = ws.Recent.Paths[index];
    std::error_code error;
    if (!fs::exists(path, error)) {
        DropRecentFile(ws.Recent, path);
        prompter.Warning("File [" + path + "] is gone, it is taken off Recent Files");
        return FileOutcome::Failed;
    }
    return OpenGivenFile(ws, prompter, path);
}

std::string MainWindowTitle(const Match& match) {
    // The mark goes first: the narrow window's title bar cuts the middle of a long title.
    const std::string mark = match.Changed ? "*" : "";
    // An unnamed match with unsaved changes shows "*Mervanto".
    if (match.MatchName.empty()) return mark + "Mervanto";
    return mark + match.MatchName + " - Mervanto";
}

} // namespace mervanto
