// Any bytes as a file named on the command line with no extension: its kind from the first line,
// and both open dialogs' previews of it. A file that is neither kind is Other and opens nothing.
#include "app/GivenFiles.h"
#include "persist/MatchFile.h"
#include "persist/StageFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace mervanto;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = "/tmp/mervanto-sniff-fuzz-" + std::to_string(::getpid());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const std::string text(reinterpret_cast<const char*>(data), size);
    const FileKind kind = FileKindOf(path);
    const bool stage = text.rfind("Mervanto Stage file", 0) == 0,
               match = text.rfind("Mervanto Match file", 0) == 0;
    if (kind != (stage ? FileKind::Stage : match ? FileKind::Match : FileKind::Other)) {
        std::fprintf(stderr, "property broken: the kind is the first line's\n");
        std::abort();
    }
    StagePreviewText(path);
    MatchPreviewText(path);
    return 0;
}
