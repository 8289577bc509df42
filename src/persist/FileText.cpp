// Opens without blocking and checks the kind on the open descriptor, so nothing can be swapped in
// between the check and the read.
#include "persist/FileText.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <istream>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace mervanto {

namespace {

constexpr std::size_t kChunk = 65536;

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

} // namespace

FileTextEnd ReadFileText(const std::filesystem::path& path, std::string& text, std::size_t maxBytes, bool cut,
                         int* error) {
    text.clear();
    const auto cannotOpen = [error] {
        if (error) *error = errno;
        return FileTextEnd::CannotOpen;
    };
    // O_NONBLOCK: opening a FIFO with no writer would otherwise wait for one.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.Get() < 0) return errno == ENOENT || errno == ENOTDIR ? FileTextEnd::Missing : cannotOpen();
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) return cannotOpen();
    if (S_ISDIR(st.st_mode)) return FileTextEnd::Folder;
    if (!S_ISREG(st.st_mode)) return FileTextEnd::NotRegular;
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes && !cut) return FileTextEnd::TooLarge;
    // Straight into the text, sized from the file's length: one read for a file as long as it says,
    // and on to the end (or one byte past the bound) for one that has grown since.
    const std::size_t limit = std::min(maxBytes, std::numeric_limits<std::size_t>::max() - 1) + 1;
    std::size_t size = 0;
    text.resize(
        std::min(static_cast<std::size_t>(std::min<std::uintmax_t>(st.st_size, limit - 1)) + 1, limit));
    for (;;) {
        if (size == text.size()) {
            if (size >= limit) break;
            text.resize(std::min(limit, size + std::max(size, kChunk)));
        }
        const ssize_t n = ::read(fd.Get(), text.data() + size, text.size() - size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const FileTextEnd end = cannotOpen();
            text.clear();
            return end;
        }
        if (n == 0) break;
        size += static_cast<std::size_t>(n);
    }
    if (size > maxBytes) {
        if (!cut) {
            text.clear();
            return FileTextEnd::TooLarge;
        }
        size = maxBytes;
    }
    text.resize(size);
    return FileTextEnd::Read;
}

std::string FileTextProblem(FileTextEnd end, std::size_t maxBytes, int error) {
    switch (end) {
    case FileTextEnd::Read:
        return {};
    case FileTextEnd::Missing:
        return "there is no such file";
    case FileTextEnd::Folder:
        return "it is a folder";
    case FileTextEnd::CannotOpen:
        return error == EACCES || error == EPERM ? "permission denied" : std::strerror(error);
    case FileTextEnd::NotRegular:
        return "it is not a regular file";
    case FileTextEnd::TooLarge:
        return "it is larger than " + std::to_string(maxBytes >> 20) + " MB";
    }
    return {};
}

std::string RestOfStream(std::istream& in) {
    std::string text;
    std::streambuf* buf = in.rdbuf();
    if (!buf || in.fail()) return text;
    char chunk[65536];
    for (std::streamsize n; (n = buf->sgetn(chunk, sizeof chunk)) > 0;)
        text.append(chunk, static_cast<std::size_t>(n));
    in.setstate(std::ios::eofbit);
    return text;
}

} // namespace mervanto
