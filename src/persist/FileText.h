// Reading a file whole for the readers and the open dialogs' preview: regular files only, so a FIFO
// or a device never blocks or streams without end, and no more than a bound.
#pragma once

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <string>

namespace mervanto {

enum class FileTextEnd {
    Read,
    Missing,    // no such file
    Folder,     // a folder
    CannotOpen, // no permission, or the read failed
    NotRegular, // a FIFO, a device, a socket
    TooLarge,   // longer than the bound, and not to be cut
};

// Reads the file into text. A file longer than maxBytes is TooLarge, told by its size before any
// of it is read, or with cut its first maxBytes. With CannotOpen, error (when given) holds the errno.
FileTextEnd ReadFileText(const std::filesystem::path& path, std::string& text, std::size_t maxBytes,
                         bool cut = false, int* error = nullptr);

// What is left of a stream, for the readers that take a stream but work on the text; empty when it
// has failed.
std::string RestOfStream(std::istream& in);

// Why a file could not be read, for a message: "it is a folder", "permission denied".
std::string FileTextProblem(FileTextEnd end, std::size_t maxBytes, int error);

inline constexpr std::size_t kMaxFileBytes = std::size_t{256} << 20; // far beyond 32 full stages
inline constexpr std::size_t kPreviewBytes = std::size_t{64} << 10;

} // namespace mervanto
