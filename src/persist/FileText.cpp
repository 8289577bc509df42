// Opens without blocking and checks the kind on the open descriptor, so nothing can be swapped in
// between the check and the read.
#include "persist/FileText.h"

#include <cerrno>
#include <fcntl.h>
#include <istream>
#include <sys/stat.h>
#include <unistd.h>

namespace mervanto {

namespace {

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

FileTextEnd ReadFileText(const std::filesystem::path& path, std::string& text, std::size_t maxBytes,
                         bool cut) {
    text.clear();
    // O_NONBLOCK: opening a FIFO with no writer would otherwise wait for one.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.Get() < 0) return FileTextEnd::CannotOpen;
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) return FileTextEnd::CannotOpen;
    if (S_ISDIR(st.st_mode)) return FileTextEnd::CannotOpen;
    if (!S_ISREG(st.st_mode)) return FileTextEnd::NotRegular;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd.Get(), buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return FileTextEnd::CannotOpen;
        if (n == 0) return FileTextEnd::Read;
        const std::size_t room = maxBytes - text.size();
        if (static_cast<std::size_t>(n) > room) {
            if (!cut) return FileTextEnd::TooLarge;
            text.append(buf, room);
            return FileTextEnd::Read;
        }
        text.append(buf, static_cast<std::size_t>(n));
    }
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
