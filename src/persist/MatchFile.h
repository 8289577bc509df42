// The match file (".mvm"): a header with the match fields and the checksum, the assumption lines,
// and the stage block of every stage in use.
#pragma once

#include "persist/StageFile.h"

#include <array>
#include <cstdint>

namespace mervanto {

inline constexpr const char* kTooManyStages = "Serious Error, Too many stages (>32)";

// The whole file; numbers use '.', the process separator is left as it was.
void WriteMatchFile(std::ostream& out, std::string& headerText, const FileHeader& header, const Match& match,
                    const RangeLibrary& ranges, const PropCatalogue& catalogue);

// The stage names of a match file with their tick boxes: what the Open Match picker shows and
// edits, and what ReadMatchFile reads by.
struct StagePickerList {
    std::array<std::string, kStageSlots> Names{};
    std::array<std::uint8_t, kStageSlots> Ticked{};
    std::int32_t Count = 0;
};

// The picker list: the names of the first 32 "Stage:" lines, all ticked. The stream form reads the
// rest of the stream.
StagePickerList ScanStageNames(std::string_view text);
StagePickerList ScanStageNames(std::istream& in);

// Reads the ticked stages into slots 0, 1, 2, ... of a match the caller has cleared for it, calling
// MissingRange at the end of every block whose range the library does not hold. The separator is
// '.' while it reads and as before afterwards, on every path. The stream form reads the rest of the
// stream.
ReadResult ReadMatchFile(std::string_view text, ReadContext& ctx, const StagePickerList& picker);
ReadResult ReadMatchFile(std::istream& in, ReadContext& ctx, const StagePickerList& picker);

// The open dialog's preview: the stage preview and the "Stages: " list.
std::string MatchPreviewText(const std::filesystem::path& path);

} // namespace mervanto
