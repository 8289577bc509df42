// Pictures held against pictures known to be right: a few stages that between them have every
// family of props, a wall with ports and a vehicle, in both views, lit and unlit, drawn with no
// display as the booklets draw them. scripts/reference-pictures.sh writes them anew when a change
// to the drawing is meant; a failure says where the pictures differ and leaves the picture drawn
// beside the build for a look.
#include "app/FileCommands.h"
#include "render/Png.h"
#include "reports/OffscreenPictures.h"
#include "support/FakePrompter.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace mervanto {
namespace {

namespace fs = std::filesystem;

struct Reference {
    const char* Name; // the PNG's name in the reference folder
    const char* Stage;
    PictureKind Kind;
    bool Lit;
    bool Print;
};

// Box Drill: paper and steel targets, walls, lines and boxes; Narrow Alley: walls with a port and a
// doorway, the tunnel, a hard cover, a swinger and plates; Car Park: the vehicles' family; and the
// test stages with one of every wall and of every other prop.
constexpr Reference kReferences[] = {
    {"BoxDrill-3d-lit-print", "data/BoxDrill.mvs", PictureKind::RealView, true, true},
    {"BoxDrill-plan-print", "data/BoxDrill.mvs", PictureKind::PlanView, false, true},
    {"NarrowAlley-3d-unlit", "data/NarrowAlley.mvs", PictureKind::RealView, false, false},
    {"CarPark-3d-lit", "data/CarPark.mvs", PictureKind::RealView, true, false},
    {"CarPark-plan-print", "data/CarPark.mvs", PictureKind::PlanView, false, true},
    {"EveryWall-3d-lit", "tests/render/data/EveryWall.mvs", PictureKind::RealView, true, false},
    {"EveryWall-plan", "tests/render/data/EveryWall.mvs", PictureKind::PlanView, false, false},
    {"OtherProps-3d-unlit-print", "tests/render/data/OtherProps.mvs", PictureKind::RealView, false, true},
};

void PrintTo(const Reference& r, std::ostream* out) {
    *out << r.Name;
}

// A channel may be off by this much (rounding in the driver), and this share of the pixels may
// differ by more (a line's end landing on the next pixel) before the pictures count as different.
constexpr int kChannelSlack = 24;
constexpr double kPixelShare = 0.002;

const fs::path kSource = MERVANTO_SOURCE_DIR;
const fs::path kFolder = kSource / "tests/render/data/reference";

// Top-down RGB rows, as the PNG holds them.
struct Rgb {
    int Width = 0, Height = 0;
    std::vector<std::uint8_t> Pixels;
    const std::uint8_t* At(int x, int y) const { return Pixels.data() + (std::size_t(y) * Width + x) * 3; }
};

Rgb FromPicture(const Picture& p) {
    Rgb rgb{p.Width, p.Height, std::vector<std::uint8_t>(std::size_t(p.Width) * p.Height * 3)};
    for (int y = 0; y < p.Height; ++y) {
        const int row = p.Rows == RowOrder::TopDown ? y : p.Height - 1 - y;
        for (int x = 0; x < p.Width; ++x) {
            const std::uint8_t* s = p.Pixels.data() + (std::size_t(row) * p.Width + x) * 3;
            std::uint8_t* d = rgb.Pixels.data() + (std::size_t(y) * p.Width + x) * 3;
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
        }
    }
    return rgb;
}

bool ReadPng(const fs::path& file, Rgb& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    out.Width = int(image.width);
    out.Height = int(image.height);
    out.Pixels.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, out.Pixels.data(), 0, nullptr) != 0;
}

bool WriteRgb(const fs::path& file, const Rgb& rgb) {
    Picture p;
    p.Width = rgb.Width;
    p.Height = rgb.Height;
    p.Rows = RowOrder::TopDown;
    p.Pixels.resize(rgb.Pixels.size());
    for (std::size_t i = 0; i < rgb.Pixels.size(); i += 3) {
        p.Pixels[i] = rgb.Pixels[i + 2];
        p.Pixels[i + 1] = rgb.Pixels[i + 1];
        p.Pixels[i + 2] = rgb.Pixels[i];
    }
    std::ofstream out(file, std::ios::binary);
    return WritePng(out, p) && out.good();
}

class ReferencePictures : public ::testing::TestWithParam<Reference> {};

TEST_P(ReferencePictures, MatchTheStoredPicture) {
    const Reference& r = GetParam();
    std::unique_ptr<Workspace> ws = Workspace::Create();
    MemorySettingsStore store;
    ResetWorkspace(*ws, store, (kSource / "data").string() + "/");
    test::FakePrompter prompter;
    prompter.openFiles.push_back((kSource / r.Stage).string());
    ASSERT_EQ(OpenStage(*ws, prompter), FileOutcome::Done) << r.Stage;
    ws->Match.Current().View.Lighting = r.Lit ? 1 : 0;
    OffscreenPictures pictures(*ws);
    const PictureSize box = r.Kind == PictureKind::RealView ? PictureSize{360, 240} : PictureSize{200, 300};
    const Picture drawn =
        pictures.Framed(ws->Match.CurrentStage, r.Kind, {box.Width, box.Height}, r.Print, box);
    ASSERT_FALSE(drawn.Empty()) << pictures.Error();
    const Rgb actual = FromPicture(drawn);
    const fs::path stored = kFolder / (std::string(r.Name) + ".png");

    if (std::getenv("MERVANTO_WRITE_REFERENCES")) {
        fs::create_directories(kFolder);
        ASSERT_TRUE(WriteRgb(stored, actual)) << stored;
        std::cout << "wrote " << stored.string() << '\n';
        return;
    }
    const fs::path lookAt = fs::path(MERVANTO_BINARY_DIR) / "reference-actual";
    fs::create_directories(lookAt);
    const fs::path actualFile = lookAt / (std::string(r.Name) + ".png");
    Rgb expected;
    if (!ReadPng(stored, expected)) {
        WriteRgb(actualFile, actual);
        FAIL() << "no reference picture " << stored << "; the picture drawn is " << actualFile
               << " (scripts/reference-pictures.sh writes the references)";
    }
    ASSERT_EQ(actual.Width, expected.Width) << r.Name;
    ASSERT_EQ(actual.Height, expected.Height) << r.Name;

    // The differing pixels, where they lie, and a picture of them: red on a pale copy.
    Rgb marked = expected;
    int differ = 0, left = actual.Width, right = -1, top = actual.Height, bottom = -1;
    for (int y = 0; y < actual.Height; ++y)
        for (int x = 0; x < actual.Width; ++x) {
            const std::uint8_t *a = actual.At(x, y), *e = expected.At(x, y);
            std::uint8_t* m = marked.Pixels.data() + (std::size_t(y) * actual.Width + x) * 3;
            const bool off = std::abs(a[0] - e[0]) > kChannelSlack || std::abs(a[1] - e[1]) > kChannelSlack ||
                             std::abs(a[2] - e[2]) > kChannelSlack;
            for (int c = 0; c < 3; ++c) m[c] = std::uint8_t(off ? (c == 0 ? 255 : 0) : 191 + e[c] / 4);
            if (!off) continue;
            ++differ;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    const int allowed = int(kPixelShare * actual.Width * actual.Height);
    if (differ > allowed) {
        const fs::path diffFile = lookAt / (std::string(r.Name) + "-diff.png");
        WriteRgb(actualFile, actual);
        WriteRgb(diffFile, marked);
        ADD_FAILURE() << r.Name << ": " << differ << " of " << actual.Width * actual.Height
                      << " pixels differ (at most " << allowed << " may), in x " << left << " to " << right
                      << ", y " << top << " to " << bottom << " from the top left.\n  drawn: " << actualFile
                      << "\n  differences in red: " << diffFile << "\n  reference: " << stored
                      << "\n  a change that is meant: scripts/reference-pictures.sh";
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, ReferencePictures, ::testing::ValuesIn(kReferences), [](const auto& info) {
    std::string name = info.param.Name;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
});

} // namespace
} // namespace mervanto
