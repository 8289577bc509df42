// Any bytes as the settings file: every start-up setting, the window places and Recent Files read
// from it through the program's own store. The number separator comes out as one of the two.
#include "app/RecentFiles.h"
#include "app/Settings.h"
#include "app/Workspace.h"
#include "model/Units.h"
#include "ui/QtSettingsStore.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

using namespace mervanto;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = "/tmp/mervanto-settings-fuzz-" + std::to_string(::getpid()) + ".ini";
    static Workspace* const ws = Workspace::Create().release();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    QtSettingsStore store(QString::fromStdString(path));
    LoadSettings(ws->Settings, ws->Match, store, "/tmp/");
    ReadMainWindowPlace(store);
    ReadRealViewPlace(store);
    ReadPlanViewPlace(store);
    ReadInstructionsPlace(store);
    WindowPlacesStored(store);
    LoadRecentFiles(ws->Recent, store);
    if (DecimalSeparator() != '.' && DecimalSeparator() != ',') {
        std::fprintf(stderr, "property broken: the separator is a point or a comma\n");
        std::abort();
    }
    return 0;
}
