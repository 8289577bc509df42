// The match pack's pages. The document is drawn twice: once onto a PDF that is thrown away, to learn
// how many pages each part takes (so every footer can say "page N of M"), then for real. Both
// passes run the same layout code; only the 3D pictures are left out of the first.
#include "reports/MatchPack.h"

#include "app/Prompter.h"
#include "app/StageChecks.h"
#include "model/Kit.h"
#include "model/Units.h"
#include "persist/AtomicFile.h"
#include "reports/MatchDate.h"
#include "reports/PlanExport.h"
#include "reports/SettingOut.h"
#include "reports/ShooterViews.h"
#include "reports/StockCount.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <streambuf>

namespace mervanto {

namespace {

constexpr double kMargin = 12;        // mm round every page
constexpr double kFooterRoom = 14;    // from the paper's foot to the last line of content
constexpr double kFooterSize = 2.6;   // one em of the footer
constexpr double kBodySize = 3.2;     // running text
constexpr double kSmallestText = 2.2; // long texts shrink no further, then are cut
constexpr double kLead = 1.3;         // line height in ems
constexpr double kCellPad = 1.0;      // mm inside table cells
constexpr double kPictureDpi = 240;   // asked of the picture source
constexpr double kLeastPictureDpi = 200;
constexpr double kMmPerInch = 25.4;
constexpr double kShooterAspect = 4.0 / 3; // the briefing's view from the start
// A build sheet's plan: the offered plan scales, then smaller ones for the longest bays.
constexpr int kSheetScales[] = {50, 100, 200, 250, 500, 1000, 2000};
// The briefing's small plan.
constexpr int kSmallPlanScales[] = {100, 200, 250, 300, 400, 500, 750, 1000, 2000};
// More props than this, or dimension texts that would overlap, and the build sheet shows a grid.
constexpr int kMostDimensioned = 12;
constexpr double kDimensionSize = 2.2;
constexpr double kFigureRoom = 10; // mm beside a build sheet's plan for the dimension figures

// A stream that keeps nothing: the counting pass's PDF goes there.
class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c == traits_type::eof() ? 0 : c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

PaperSize Upright(PaperKind paper) {
    const PaperDimensions d = DimensionsOf(paper);
    return {d.WidthMm, d.HeightMm};
}
PaperSize Turned(PaperKind paper) {
    const PaperDimensions d = DimensionsOf(paper);
    return {d.HeightMm, d.WidthMm};
}

template <std::size_t N> const char* NameOf(const std::array<const char*, N>& names, std::int32_t i) {
    return i >= 0 && std::size_t(i) < N ? names[std::size_t(i)] : "";
}

// "Stage 3" as printed; a stage with no number is named by its place in the pack.
std::string StageHeading(const Stage& st, int place) {
    const std::string number =
        TrimBlanks(st.StageNumber).empty() ? std::to_string(place + 1) : st.StageNumber;
    return "Stage " + number + (st.StageName.empty() ? "" : "  " + st.StageName);
}

std::string StageNumberText(const Stage& st, int place) {
    return TrimBlanks(st.StageNumber).empty() ? std::to_string(place + 1) : st.StageNumber;
}

// The lines of text as typed: LF, CR LF and CR all end a line.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.emplace_back();
        } else {
            lines.back().push_back(text[i]);
        }
    }
    return lines;
}

// The text without the blank lines and blanks at its end.
std::string WithoutTrailingLines(const std::string& text) {
    std::size_t end = text.size();
    while (end > 0 &&
           (text[end - 1] == '\n' || text[end - 1] == '\r' || text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    return text.substr(0, end);
}

// Whether a character starts at byte i (or the text ends there).
bool CharacterStart(const std::string& s, std::size_t i) {
    return i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80;
}

// ---- Pages and their footers. ----

struct Footer {
    std::string Match, Date, Written;
};

class Pager {
public:
    Pager(PageDocument& doc, Footer footer, int total)
        : doc_(doc), footer_(std::move(footer)), total_(total) {}

    cairo_t* Cr() const { return doc_.Context(); }
    int Pages() const { return pages_; }

    // Starts a page of the size; the document's first page is the first one started.
    void Start(PaperSize size) {
        if (pages_ > 0) {
            Foot();
            doc_.NextPage(size.Width, size.Height);
        }
        size_ = size;
        ++pages_;
    }
    void Finish() {
        if (pages_ > 0) Foot();
    }

private:
    void Foot() {
        cairo_t* cr = Cr();
        cairo_save(cr);
        cairo_set_source_rgb(cr, 0.25, 0.25, 0.25);
        const double y = size_.Height - kMargin + 4;
        StrokeLine(cr, kMargin, y - 4, size_.Width - kMargin, y - 4, 0.2);
        UseFont(cr, kFooterSize);
        const std::string page =
            "page " + std::to_string(pages_) + " of " + (total_ > 0 ? std::to_string(total_) : "?");
        const double pageWidth = TextWidth(cr, page);
        ShowText(cr, size_.Width - kMargin - pageWidth, y, page);
        std::string left = footer_.Match;
        if (!footer_.Date.empty()) left += (left.empty() ? "" : "  \xc2\xb7  ") + footer_.Date;
        left += (left.empty() ? "" : "  \xc2\xb7  ") + std::string("written ") + footer_.Written;
        ShowText(cr, kMargin, y, FitText(cr, left, size_.Width - 2 * kMargin - pageWidth - 6));
        cairo_restore(cr);
    }

    PageDocument& doc_;
    Footer footer_;
    int total_ = 0;
    PaperSize size_;
    int pages_ = 0;
};

// Content running down pages of one size: a new page when the next piece does not fit, headed
// with Heading and "(continued)".
struct Flow {
    Pager& Pages;
    PaperSize Size;
    std::string Heading;
    double Y = 0;

    double Left() const { return kMargin; }
    double Right() const { return Size.Width - kMargin; }
    double Width() const { return Right() - Left(); }
    double Top() const { return kMargin; }
    double Bottom() const { return Size.Height - kFooterRoom; }
    cairo_t* Cr() const { return Pages.Cr(); }

    // The flow's first page, which its own heading opens.
    void Begin() {
        Pages.Start(Size);
        Y = Top();
    }
    void NewPage() {
        Begin();
        if (Heading.empty()) return;
        UseFont(Cr(), 3.6, true);
        ShowText(Cr(), Left(), Y + 3.6, FitText(Cr(), Heading + " (continued)", Width()));
        Y += 8;
    }
    // Room for h mm more, on this page or a new one.
    void Need(double h) {
        if (Y + h > Bottom() + 1e-9) NewPage();
    }
};

void Heading(Flow& f, const std::string& text, double size = 4.2) {
    f.Need(size * 2.2 + 6);
    UseFont(f.Cr(), size, true);
    ShowText(f.Cr(), f.Left(), f.Y + size, FitText(f.Cr(), text, f.Width()));
    f.Y += size * 1.7;
}

// Wrapped text down the flow, a page at a time.
void Paragraph(Flow& f, std::string_view text, double size = kBodySize) {
    UseFont(f.Cr(), size);
    for (const std::string& line : WrapText(f.Cr(), text, f.Width())) {
        f.Need(size * kLead);
        UseFont(f.Cr(), size);
        ShowText(f.Cr(), f.Left(), f.Y + size, line);
        f.Y += size * kLead;
    }
}

// ---- Tables. ----

struct Column {
    std::string Head;
    double Width = 0; // mm; the last column of a table takes what is left when 0
    bool Right = false;
};

// The rows down the flow under a grey head row, which every page of the table repeats. Cells wrap
// within their column and keep their line breaks; a row higher than a page is cut at its foot.
void Table(Flow& f, std::vector<Column> cols, const std::vector<std::vector<std::string>>& rows,
           double size = 2.8, const std::vector<bool>& boldRows = {}) {
    double used = 0;
    for (const Column& c : cols) used += c.Width;
    for (Column& c : cols)
        if (c.Width <= 0) c.Width = std::max(10.0, f.Width() - used);
    cairo_t* cr = f.Cr();
    const double lead = size * kLead;
    const auto cellLines = [&](const std::string& text, const Column& c) {
        return WrapText(cr, text, c.Width - 2 * kCellPad);
    };
    const auto drawRow = [&](const std::vector<std::vector<std::string>>& lines, bool head, bool bold,
                             double height) {
        cr = f.Cr();
        double x = f.Left();
        if (head) {
            cairo_save(cr);
            double total = 0;
            for (const Column& c : cols) total += c.Width;
            cairo_rectangle(cr, x, f.Y, total, height);
            cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
            cairo_fill(cr);
            cairo_restore(cr);
        }
        const int fit = std::max(1, int((f.Bottom() - f.Y - kCellPad) / lead));
        for (std::size_t k = 0; k < cols.size(); ++k) {
            UseFont(cr, size, head || bold);
            const std::vector<std::string>& cell = lines[k];
            for (std::size_t i = 0; i < cell.size() && int(i) < fit; ++i) {
                const double w = TextWidth(cr, cell[i]);
                const double tx = cols[k].Right ? x + cols[k].Width - kCellPad - w : x + kCellPad;
                ShowText(cr, tx, f.Y + kCellPad + size * 0.8 + i * lead, cell[i]);
            }
            cairo_rectangle(cr, x, f.Y, cols[k].Width, height);
            cairo_set_line_width(cr, 0.15);
            cairo_stroke(cr);
            x += cols[k].Width;
        }
        f.Y += height;
    };
    const auto measure = [&](const std::vector<std::string>& cells, bool bold,
                             std::vector<std::vector<std::string>>& lines) {
        UseFont(cr, size, bold);
        lines.clear();
        std::size_t most = 1;
        for (std::size_t k = 0; k < cols.size(); ++k) {
            lines.push_back(cellLines(k < cells.size() ? cells[k] : std::string(), cols[k]));
            most = std::max(most, lines.back().size());
        }
        return most * lead + 2 * kCellPad - (lead - size) * 0.5;
    };
    std::vector<std::string> heads;
    for (const Column& c : cols) heads.push_back(c.Head);
    std::vector<std::vector<std::string>> headLines, lines;
    const auto head = [&] {
        cr = f.Cr();
        const double h = measure(heads, true, headLines);
        drawRow(headLines, true, true, h);
    };
    cr = f.Cr();
    f.Need(measure(heads, true, headLines) + lead * 2 + 2 * kCellPad);
    head();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        cr = f.Cr();
        const bool bold = r < boldRows.size() && boldRows[r];
        double h = measure(rows[r], bold, lines);
        if (f.Y + h > f.Bottom() + 1e-9) {
            f.NewPage();
            head();
            cr = f.Cr();
            h = std::min(measure(rows[r], bold, lines), f.Bottom() - f.Y);
        }
        drawRow(lines, false, bold, h);
    }
    f.Y += 4;
}

// ---- Pictures. ----

// The picture as cairo's image, top row first.
cairo_surface_t* ImageOf(const Picture& picture) {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, picture.Width, picture.Height);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) return image;
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    const int bpp = picture.BytesPerPixel();
    for (int row = 0; row < picture.Height; ++row) {
        const int from = picture.Rows == RowOrder::BottomUp ? picture.Height - 1 - row : row;
        const std::uint8_t* src = picture.Pixels.data() + std::size_t(from) * picture.Width * bpp;
        auto* dst = reinterpret_cast<std::uint32_t*>(data + std::size_t(row) * stride);
        for (int x = 0; x < picture.Width; ++x, src += bpp) {
            const std::uint32_t r = picture.Format == PixelFormat::Bgr24 ? src[2] : src[0];
            const std::uint32_t g = src[1];
            const std::uint32_t b = picture.Format == PixelFormat::Bgr24 ? src[0] : src[2];
            dst[x] = (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(image);
    return image;
}

// The picture centred in box, as large as fits but never below kLeastPictureDpi.
void DrawPicture(cairo_t* cr, const Picture& picture, const PageRect& box) {
    if (picture.Empty()) return;
    const double most = kMmPerInch / kLeastPictureDpi; // mm per pixel at the least resolution
    const double k = std::min({box.Width() / picture.Width, box.Height() / picture.Height, most});
    const double w = picture.Width * k, h = picture.Height * k;
    cairo_surface_t* image = ImageOf(picture);
    cairo_save(cr);
    cairo_translate(cr, box.X0 + (box.Width() - w) / 2, box.Y0 + (box.Height() - h) / 2);
    cairo_scale(cr, k, k);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(image);
}

// ---- Plans. ----

// The largest of the scales at which the plan fits area, else the smallest scale.
int ScaleThatFits(const PlanExtent& bounds, const PageRect& area, const int* scales, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (PlanFits(bounds, area, scales[i])) return scales[i];
    return scales[count - 1];
}

std::string ScaleText(int scale) {
    return "1:" + std::to_string(scale);
}

// The plan of stage slot s, made current for it.
StagePlan PlanOf(Workspace& ws, int s) {
    ws.Match.CurrentStage = s;
    ws.Ranges.LinesStale = true;
    return PlanOfStage(ws);
}

// A prop's name on the build sheet's plan and in its table.
std::string PropLabel(const Prop& p) {
    return p.Scored && p.On > 0 ? p.ObjectShortName + std::to_string(p.On) : "#" + std::to_string(p.Number);
}

// ---- The parts. ----

struct PackContext {
    Workspace& Ws;
    const MatchPackOptions& Options;
    PictureSource* Pictures; // none in the counting pass
    const std::vector<StagePlan>& Plans;
    const std::vector<int>& Slots;
};

void Cover(Pager& pager, const PackContext& c) {
    const Match& m = c.Ws.Match;
    Flow f{pager, Upright(c.Options.Paper), c.Ws.Match.MatchName.empty() ? "Match" : c.Ws.Match.MatchName};
    f.Begin();
    cairo_t* cr = f.Cr();
    // The title shrinks to the page's width rather than run off it.
    double size = 9;
    UseFont(cr, size, true);
    const std::string title = m.MatchName.empty() ? std::string("Match") : m.MatchName;
    while (size > 5 && TextWidth(cr, title) > f.Width()) UseFont(cr, size -= 0.5, true);
    const std::string shown = FitText(cr, title, f.Width());
    ShowText(cr, f.Left() + (f.Width() - TextWidth(cr, shown)) / 2, f.Y + size, shown);
    f.Y += size * 1.8;
    const struct {
        const char* Caption;
        std::string Value;
    } facts[] = {{"Venue", m.MatchVenue},
                 {"Date", IsoMatchDate(m.MatchDate)},
                 {"Compiler", m.MatchCompiler},
                 {"Club", c.Ws.Settings.AuthorsClub}};
    for (const auto& fact : facts) {
        if (TrimBlanks(fact.Value).empty()) continue;
        Paragraph(f, std::string(fact.Caption) + ": " + fact.Value, 3.8);
    }
    f.Y += 4;
    Heading(f, "Stages");
    std::vector<std::vector<std::string>> rows;
    long total = 0;
    for (std::size_t i = 0; i < c.Slots.size(); ++i) {
        const Stage& st = m.Stages[c.Slots[i]];
        rows.push_back({StageNumberText(st, int(i)), st.StageName, NameOf(kCourseTypeNames, st.CourseType),
                        NameOf(kScoringTypeNames, st.ScoringType), std::to_string(st.RoundCount)});
        total += st.RoundCount;
    }
    rows.push_back({"", "Total", "", "", std::to_string(total)});
    std::vector<bool> bold(rows.size(), false);
    bold.back() = true;
    Table(f, {{"Stage", 16}, {"Name", 0}, {"Course", 32}, {"Scoring", 30}, {"Minimum rounds", 30, true}},
          rows, 3, bold);
    if (!TrimBlanks(m.LocalRules).empty()) {
        Heading(f, "Local rules");
        Paragraph(f, m.LocalRules);
        f.Y += 3;
    }
    std::vector<std::string> assumptions;
    for (const std::string& a : m.Assumptions)
        if (!TrimBlanks(a).empty()) assumptions.push_back(a);
    if (!assumptions.empty()) {
        Heading(f, "Assumptions");
        Paragraph(f, "Unless otherwise stated in the stage briefing the following applies:");
        for (const std::string& a : assumptions) Paragraph(f, "\xe2\x80\xa2 " + std::string(TrimBlanks(a)));
    }
}

// A block of the briefing's texts: a bold caption over wrapped lines.
struct TextBlock {
    std::string Caption;
    std::vector<std::string> Paragraphs;
    bool Boxed = false;
};

constexpr const char* kCutNote = "[cut here: the rest does not fit on the stage's one page]";

// The blocks in the rectangle at the largest size down to kSmallestText that shows them whole;
// at the smallest, what does not fit is cut with kCutNote said in its place.
void DrawBlocks(cairo_t* cr, const std::vector<TextBlock>& blocks, const PageRect& room) {
    struct Laid {
        double Size = 0;
        std::vector<std::vector<std::string>> Lines; // per block
        double Height = 0;
    };
    const auto layOut = [&](double size) {
        Laid l;
        l.Size = size;
        for (const TextBlock& b : blocks) {
            UseFont(cr, size);
            std::vector<std::string> lines;
            const double inset = b.Boxed ? 2 * 2.0 : 0;
            for (const std::string& p : b.Paragraphs) {
                const auto wrapped = WrapText(cr, p, room.Width() - inset);
                lines.insert(lines.end(), wrapped.begin(), wrapped.end());
            }
            l.Height += size * 1.2 * kLead + lines.size() * size * kLead + size + (b.Boxed ? 4 : 0);
            l.Lines.push_back(std::move(lines));
        }
        return l;
    };
    Laid l;
    for (double size = kBodySize + 0.4; size >= kSmallestText - 1e-9; size -= 0.2) {
        l = layOut(size);
        if (l.Height <= room.Height()) break;
    }
    const double size = l.Size, lead = size * kLead;
    double y = room.Y0;
    bool cut = false;
    for (std::size_t k = 0; k < blocks.size() && !cut; ++k) {
        const TextBlock& b = blocks[k];
        const double inset = b.Boxed ? 2.0 : 0;
        const double top = y;
        if (y + size * 1.2 * kLead + lead > room.Y1) break;
        y += b.Boxed ? 2 : 0;
        UseFont(cr, size * 1.2, true);
        ShowText(cr, room.X0 + inset, y + size * 1.2, b.Caption);
        y += size * 1.2 * kLead;
        UseFont(cr, size);
        const std::vector<std::string>& lines = l.Lines[k];
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (y + 2 * lead > room.Y1 - (b.Boxed ? 2 : 0) && i + 1 < lines.size()) {
                ShowText(cr, room.X0 + inset, y + size, FitText(cr, kCutNote, room.Width() - 2 * inset));
                y += lead;
                cut = true;
                break;
            }
            ShowText(cr, room.X0 + inset, y + size, lines[i]);
            y += lead;
        }
        if (b.Boxed) {
            y += 2;
            StrokeBox(cr, {room.X0, top, room.X1, y}, 0.35);
        }
        y += size;
    }
}

void Briefing(Pager& pager, const PackContext& c, std::size_t place) {
    const Workspace& ws = c.Ws;
    const int s = c.Slots[place];
    const Stage& st = ws.Match.Stages[s];
    const PaperSize paper = Upright(c.Options.Paper);
    pager.Start(paper);
    cairo_t* cr = pager.Cr();
    const double x0 = kMargin, x1 = paper.Width - kMargin, width = x1 - x0;
    const double top = kMargin, bottom = paper.Height - kFooterRoom, height = bottom - top;

    double size = 6.5;
    const std::string title = StageHeading(st, int(place));
    UseFont(cr, size, true);
    while (size > 4 && TextWidth(cr, title) > width) UseFont(cr, size -= 0.25, true);
    ShowText(cr, x0, top + size, FitText(cr, title, width));
    UseFont(cr, kFooterSize);
    const std::string kind = "Stage briefing";
    ShowText(cr, x1 - TextWidth(cr, kind), top + 2, kind);
    double y = top + size * 1.6;

    // The overview picture across the page; beside it, when the stage has a shooting box, what the
    // shooter sees from the first.
    const std::vector<ShooterView> views = PlanShooterViews(ws, s, kShooterAspect);
    const double pictureHeight =
        views.empty() ? height * 0.36 : std::min(height * 0.36, (width - 4) / 2 / kShooterAspect);
    const PageRect pictureBox{x0, y, views.empty() ? x1 : x0 + (width - 4) / 2, y + pictureHeight};
    const PageRect shooterBox{pictureBox.X1 + 4, y, x1, y + pictureHeight};
    const auto pixels = [](double mm) { return int(mm / kMmPerInch * kPictureDpi); };
    if (c.Pictures) {
        PictureRequest request{pixels(pictureBox.Width()), pixels(pictureBox.Height()), c.Options.Camera};
        DrawPicture(cr, c.Pictures->Take(s, PictureKind::RealView, request), pictureBox);
        if (!views.empty()) {
            const ShooterView& first = views.front();
            request = {pixels(shooterBox.Width()), pixels(shooterBox.Height()), PictureCamera::Given,
                       first.View, first.FovY};
            Picture seen = c.Pictures->Take(s, PictureKind::RealView, request);
            if (!seen.Empty()) WriteCaption(seen, "From the start, " + first.Caption);
            DrawPicture(cr, seen, shooterBox);
        }
    }
    y = pictureBox.Y1 + 4;

    // The facts on the left, the small plan on the right.
    const double split = x0 + width * 0.56;
    const PageRect planBox{split + 3, y, x1, y + height * 0.3};
    const BriefingCounts counts = CountTargets(st, ws.Catalogue);
    std::string targets = std::to_string(counts.Paper) + " paper, " + std::to_string(counts.Steel) +
                          " steel, " + std::to_string(counts.NoShoots) +
                          (counts.NoShoots == 1 ? " no-shoot" : " no-shoots");
    const struct {
        const char* Caption;
        std::string Value;
    } facts[] = {{"Course", NameOf(kCourseTypeNames, st.CourseType)},
                 {"Scoring", NameOf(kScoringTypeNames, st.ScoringType)},
                 {"Minimum rounds", std::to_string(st.RoundCount)},
                 {"Maximum points", std::to_string(counts.MaximumPoints)},
                 {"Targets", targets},
                 {"Range", st.RangeName},
                 {"Designer", st.DesignersName}};
    const double factSize = 3.4, captionWidth = 30;
    double fy = y;
    for (const auto& fact : facts) {
        UseFont(cr, factSize * 0.85);
        ShowText(cr, x0, fy + factSize, fact.Caption);
        UseFont(cr, factSize, true);
        const auto lines = WrapText(cr, fact.Value, split - x0 - captionWidth);
        for (std::size_t i = 0; i < lines.size() && i < 2; ++i)
            ShowText(cr, x0 + captionWidth, fy + factSize + i * factSize * kLead,
                     i == 1 && lines.size() > 2 ? FitText(cr, lines[i] + " ...", split - x0 - captionWidth)
                                                : lines[i]);
        fy += factSize * kLead * std::min<std::size_t>(2, std::max<std::size_t>(1, lines.size())) + 1.2;
    }

    // The small plan, to scale, with its target numbers.
    const StagePlan& plan = c.Plans[place];
    const PageRect planArea{planBox.X0, planBox.Y0, planBox.X1, planBox.Y1 - 5};
    // A small plan keeps less room round it than a sheet's: the box itself is the margin.
    const double inset = kPlanPadding - 2;
    const PageRect fitArea{planArea.X0 - inset, planArea.Y0 - inset, planArea.X1 + inset,
                           planArea.Y1 + inset};
    const int scale = ScaleThatFits(plan.Bounds, fitArea, kSmallPlanScales, std::size(kSmallPlanScales));
    cairo_save(cr);
    cairo_rectangle(cr, planArea.X0, planArea.Y0, planArea.Width(), planArea.Height());
    cairo_clip(cr);
    DrawPlan(cr, plan, PlacePlan(plan.Bounds, fitArea, scale));
    cairo_restore(cr);
    StrokeBox(cr, planArea, 0.2);
    UseFont(cr, 2.4);
    ShowText(cr, planBox.X0, planBox.Y1 - 1, "Plan " + ScaleText(scale) + ", downrange up the page");

    // The written texts below, shrunk to the room left or cut in a stated way.
    std::vector<TextBlock> blocks;
    if (!TrimBlanks(st.StartPosition).empty())
        blocks.push_back({"Start position", {WithoutTrailingLines(st.StartPosition)}});
    blocks.push_back({"Procedure",
                      {TrimBlanks(st.Instructions).empty() ? std::string("As briefed.")
                                                           : WithoutTrailingLines(st.Instructions)}});
    if (c.Options.Checks) {
        TextBlock box{"Stage checks", {}, true};
        for (const StageFinding& finding : CheckStage(ws, s, ws.Settings.Rules))
            box.Paragraphs.push_back(finding.Text);
        if (box.Paragraphs.empty()) box.Paragraphs.push_back("No findings.");
        blocks.push_back(box);
    }
    DrawBlocks(cr, blocks, {x0, std::max(fy, planBox.Y1) + 4, x1, bottom});
}

// The figures of ordinate dimensions along one edge: each distinct length once, at its place
// along the edge (mm), nearest first.
struct EdgeFigure {
    double At = 0;
    std::string Text;
};
std::vector<EdgeFigure> EdgeFigures(std::vector<std::pair<double, std::string>> places) {
    std::sort(places.begin(), places.end());
    std::vector<EdgeFigure> out;
    for (const auto& [at, text] : places)
        if (out.empty() || out.back().Text != text) out.push_back({at, text});
    return out;
}
// Figures closer than a text's height would print over each other.
bool Crowded(const std::vector<EdgeFigure>& figures) {
    for (std::size_t i = 1; i < figures.size(); ++i)
        if (std::abs(figures[i].At - figures[i - 1].At) < kDimensionSize * 1.15) return true;
    return false;
}

// Ordinate dimensions from the bay's front-left corner: from each prop's reference point a line to
// the front edge and one to the left edge, the distances written where they meet the edges. Where
// the figures would crowd, a measured grid over the bay instead.
void Dimensions(cairo_t* cr, const Workspace& ws, const Stage& st, const StagePlan& plan,
                const PlanPlacement& at, const PageRect& area) {
    const bool imperial = ws.Settings.Imperial;
    std::vector<const Prop*> props;
    for (int j = 0; j < st.PropScanEnd(); ++j)
        if (st.Props[j].InUse) props.push_back(&st.Props[j]);

    const PagePoint corner = at.ToPage(0, 0);
    std::vector<std::pair<double, std::string>> across, down;
    for (const Prop* p : props) {
        const PagePoint c = at.ToPage(p->X, p->Z);
        across.push_back({c.X, ReportLength(p->X, imperial)});
        down.push_back({corner.Y - c.Y, ReportLength(p->Z, imperial)});
    }
    const std::vector<EdgeFigure> acrossFigures = EdgeFigures(across), downFigures = EdgeFigures(down);
    const bool crowded =
        int(props.size()) > kMostDimensioned || Crowded(acrossFigures) || Crowded(downFigures);

    cairo_save(cr);
    cairo_rectangle(cr, area.X0, area.Y0, area.Width(), area.Height());
    cairo_clip(cr);
    const double blue[] = {0.05, 0.3, 0.7};
    UseFont(cr, kDimensionSize);
    // The front edge's figures go below its "Front edge" mark, the left edge's to its left.
    const double frontFigures = corner.Y + 4.2;
    if (crowded && plan.HasFront) {
        // A grid of round lengths over the bay, its figures along the front and the left edges.
        const double unit = imperial ? kCmPerFoot : 100;
        double step = unit;
        for (const double k : {1.0, 2.0, 5.0, 10.0, 20.0})
            if ((step = k * unit) * at.MmPerUnit >= 6) break;
        const double maxY = std::max(plan.Bounds.MaxY, 0.0), maxX = plan.FrontWidth;
        cairo_set_source_rgba(cr, blue[0], blue[1], blue[2], 0.35);
        for (double x = 0; x <= maxX + 1e-6; x += step) {
            const PagePoint a = at.ToPage(x, 0), b = at.ToPage(x, maxY);
            StrokeLine(cr, a.X, a.Y, b.X, b.Y, 0.12);
        }
        for (double y = 0; y <= maxY + 1e-6; y += step) {
            const PagePoint a = at.ToPage(0, y), b = at.ToPage(maxX, y);
            StrokeLine(cr, a.X, a.Y, b.X, b.Y, 0.12);
        }
        cairo_set_source_rgb(cr, blue[0], blue[1], blue[2]);
        for (double x = step; x <= maxX + 1e-6; x += step) {
            const PagePoint a = at.ToPage(x, 0);
            const std::string t = ReportLength(float(x), imperial);
            ShowText(cr, a.X - TextWidth(cr, t) / 2, frontFigures + kDimensionSize, t);
        }
        for (double y = step; y <= maxY + 1e-6; y += step) {
            const PagePoint a = at.ToPage(0, y);
            const std::string t = ReportLength(float(y), imperial);
            ShowText(cr, a.X - TextWidth(cr, t) - 1, a.Y + kDimensionSize / 3, t);
        }
    } else {
        const double dashes[] = {1.2, 0.6};
        cairo_set_source_rgb(cr, blue[0], blue[1], blue[2]);
        cairo_set_dash(cr, dashes, 2, 0);
        for (const Prop* p : props) {
            const PagePoint c = at.ToPage(p->X, p->Z);
            // Broken round the front edge's mark, which the line would strike through.
            StrokeLine(cr, c.X, c.Y, c.X, corner.Y, 0.12);
            StrokeLine(cr, c.X, corner.Y + 3.4, c.X, frontFigures - 0.5, 0.12);
            StrokeLine(cr, c.X, c.Y, corner.X - 0.8, c.Y, 0.12);
        }
        cairo_set_dash(cr, nullptr, 0, 0);
        // Across: read upwards, ending at the front edge's figure row; downrange: left of the edge.
        for (const EdgeFigure& f : acrossFigures) {
            cairo_save(cr);
            cairo_translate(cr, f.At + kDimensionSize * 0.35, frontFigures + TextWidth(cr, f.Text));
            cairo_rotate(cr, -3.14159265358979 / 2);
            ShowText(cr, 0, 0, f.Text);
            cairo_restore(cr);
        }
        for (const EdgeFigure& f : downFigures)
            ShowText(cr, corner.X - 1.2 - TextWidth(cr, f.Text), corner.Y - f.At + kDimensionSize * 0.35,
                     f.Text);
    }

    // Every prop's reference point, and its number where the plan has none.
    std::vector<PageRect> taken;
    for (const PlanLabel& l : PlacePlanLabels(cr, plan, at)) taken.push_back(l.Box);
    UseFont(cr, kDimensionSize, true);
    for (const Prop* p : props) {
        const PagePoint c = at.ToPage(p->X, p->Z);
        cairo_set_source_rgb(cr, 0.75, 0.1, 0.1);
        cairo_arc(cr, c.X, c.Y, 0.55, 0, 2 * 3.14159265358979);
        cairo_fill(cr);
        if (p->Scored && p->On > 0) continue; // the plan numbers its targets
        const std::string label = PropLabel(*p);
        const double w = TextWidth(cr, label), h = kDimensionSize;
        PageRect best{c.X + 1, c.Y - 1 - h, c.X + 1 + w, c.Y - 1};
        for (const auto& [dx, dy] : {std::pair{1.0, -1.0 - h},
                                     {-1.0 - w, -1.0 - h},
                                     {1.0, 1.0},
                                     {-1.0 - w, 1.0},
                                     {2.5, -2.5 - h},
                                     {-2.5 - w, 2.5},
                                     {4.0, -h / 2},
                                     {-4.0 - w, -h / 2}}) {
            const PageRect r{c.X + dx, c.Y + dy, c.X + dx + w, c.Y + dy + h};
            if (std::none_of(taken.begin(), taken.end(),
                             [&](const PageRect& t) { return r.Overlaps(t, 0.3); })) {
                best = r;
                break;
            }
        }
        taken.push_back(best);
        cairo_rectangle(cr, best.X0 - 0.2, best.Y0, best.Width() + 0.4, best.Height() + 0.2);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.75, 0.1, 0.1);
        ShowText(cr, best.X0, best.Y1 - 0.25 * h, label);
    }
    cairo_restore(cr);
}

// The rows of a stock table: each type with its size lines, and its quantity or one per stage.
std::vector<std::vector<std::string>> StockRows(const Workspace& ws, const StageSet& stages,
                                                const std::vector<int>& columns) {
    auto counters = std::make_unique<StockCounters>();
    CountStock(*counters, ws.Match, ws.Catalogue, stages);
    std::vector<std::vector<std::string>> rows;
    for (const int t : ListStockTypes(*counters, ws.Catalogue)) {
        std::string name = ws.Catalogue.Types[t].Name;
        for (const auto& [text, count] :
             CollectSizeLines(ws.Match, ws.Catalogue, t, stages, ws.Settings.Imperial))
            name += "\n   " + std::to_string(count) + " of " + text;
        std::vector<std::string> row{name};
        for (const int s : columns) row.push_back(std::to_string(counters->Counts[t][s]));
        row.push_back(std::to_string(counters->Totals[t]));
        rows.push_back(std::move(row));
    }
    return rows;
}

void BuildSheet(Pager& pager, const PackContext& c, std::size_t place) {
    const Workspace& ws = c.Ws;
    const int s = c.Slots[place];
    const Stage& st = ws.Match.Stages[s];
    const StagePlan& plan = c.Plans[place];
    const std::string title = StageHeading(st, int(place));

    // The turn that gives the larger scale; upright when both give the same, so the table follows.
    // The plan's own room: the dimension figures take a strip left of it and one below it.
    const auto areaOf = [](PaperSize p) {
        return PageRect{kMargin + kFigureRoom, kMargin + 18, p.Width - kMargin,
                        p.Height - kFooterRoom - kFigureRoom};
    };
    const PaperSize upright = Upright(c.Options.Paper), turned = Turned(c.Options.Paper);
    const int uprightScale =
        ScaleThatFits(plan.Bounds, areaOf(upright), kSheetScales, std::size(kSheetScales));
    const int turnedScale = ScaleThatFits(plan.Bounds, areaOf(turned), kSheetScales, std::size(kSheetScales));
    const bool portrait = uprightScale <= turnedScale;
    const PaperSize paper = portrait ? upright : turned;
    const int scale = portrait ? uprightScale : turnedScale;

    pager.Start(paper);
    cairo_t* cr = pager.Cr();
    const double x0 = kMargin, x1 = paper.Width - kMargin;
    double size = 5.5;
    UseFont(cr, size, true);
    const std::string heading = "Build sheet: " + title;
    while (size > 3.6 && TextWidth(cr, heading) > x1 - x0 - 30) UseFont(cr, size -= 0.25, true);
    ShowText(cr, x0, kMargin + size, FitText(cr, heading, x1 - x0 - 30));
    UseFont(cr, 3.2);
    const std::string scaleText =
        "Scale " + ScaleText(scale) + " on " + PaperName(c.Options.Paper) + ", printed at actual size";
    ShowText(cr, x0, kMargin + 12, scaleText);
    const ScaleBar bar = ScaleBarOf(scale, ws.Settings.Imperial);
    DrawScaleBar(cr, bar, x0 + TextWidth(cr, scaleText) + 8, kMargin + 12.5);
    DrawDownrangeArrow(cr, x1 - 20, kMargin + 17, 15);

    // The plan at the top of the area; what room is left below takes the tables.
    PageRect room = areaOf(paper);
    const double needed = plan.Bounds.Height() * 10.0 / scale + 2 * kPlanPadding;
    if (portrait && needed < room.Height()) room.Y1 = room.Y0 + needed;
    const PlanPlacement at = PlacePlan(plan.Bounds, room, scale);
    const PageRect area{room.X0 - kFigureRoom, room.Y0, room.X1, room.Y1 + kFigureRoom};
    cairo_save(cr);
    cairo_rectangle(cr, area.X0, area.Y0, area.Width(), area.Height());
    cairo_clip(cr);
    DrawPlan(cr, plan, at);
    cairo_restore(cr);
    Dimensions(cr, ws, st, plan, at, area);

    Flow f{pager, upright, "Build sheet: " + title};
    if (portrait) {
        f.Y = area.Y1 + 4;
    } else {
        f.NewPage();
    }
    const SettingOutTable table = BuildSettingOut(st, ws.Catalogue, ws.Settings.Imperial);
    f.Need(30); // a heading stays with its table
    Heading(f, "Setting out");
    Paragraph(f, table.Datum, 2.8);
    f.Y += 1.5;
    std::vector<Column> cols;
    const double widths[] = {12, 34, 17, 17, 14, 14};
    for (std::size_t k = 0; k < table.Heads.size(); ++k)
        cols.push_back({table.Heads[k], k + 1 < table.Heads.size() && k < std::size(widths) ? widths[k] : 0});
    Table(f, cols, table.Rows, 2.5);

    f.Need(24);
    Heading(f, "Stock list");
    StageSet only;
    only.set(s);
    Table(f, {{"Prop", 0}, {"Quantity", 22, true}}, StockRows(ws, only, {}), 2.8);
}

void MasterStockList(Pager& pager, const PackContext& c) {
    const Workspace& ws = c.Ws;
    Flow f{pager, Turned(c.Options.Paper), "Master stock list"};
    f.Begin();
    Heading(f, "Master stock list", 5);
    Paragraph(
        f,
        "Props to bring for the stages of this pack: the count for each stage and the total. Construction "
        "items are not counted.",
        2.8);
    f.Y += 2;
    StageSet stages;
    for (const int s : c.Slots) stages.set(s);
    std::vector<Column> cols{{"Prop", 0}};
    const double stageWidth =
        std::clamp((f.Width() - 75 - 16) / std::max<double>(1, double(c.Slots.size())), 6.0, 16.0);
    for (std::size_t i = 0; i < c.Slots.size(); ++i)
        cols.push_back({StageNumberText(ws.Match.Stages[c.Slots[i]], int(i)), stageWidth, true});
    cols.push_back({"Total", 16, true});
    // The first column takes what the stage columns leave.
    double used = 0;
    for (std::size_t k = 1; k < cols.size(); ++k) used += cols[k].Width;
    cols[0].Width = std::max(40.0, f.Width() - used);
    const double size = c.Slots.size() > 20 ? 2.3 : 2.8;
    std::vector<std::vector<std::string>> rows = StockRows(ws, stages, c.Slots);
    // Each stage's total under its column, and the match's.
    std::vector<std::string> totals{"Props in all"};
    for (std::size_t k = 1; k < cols.size(); ++k) {
        long sum = 0;
        for (const auto& row : rows) sum += row[k].empty() ? 0 : std::stol(row[k]);
        totals.push_back(std::to_string(sum));
    }
    for (auto& row : rows)
        for (std::size_t k = 1; k + 1 < row.size(); ++k)
            if (row[k] == "0") row[k].clear(); // an empty cell reads faster than a column of noughts
    rows.push_back(totals);
    std::vector<bool> bold(rows.size(), false);
    bold.back() = true;
    Table(f, cols, rows, size, bold);
    UseFont(f.Cr(), 2.6);
    Paragraph(f, "Columns are the stages by their numbers as printed.", 2.6);
}

// The whole document onto doc; the number of pages it took.
int DrawPack(PageDocument& doc, const PackContext& c, const Footer& footer, int total,
             const std::function<void(std::size_t)>& stageDone) {
    Pager pager(doc, footer, total);
    Cover(pager, c);
    for (std::size_t i = 0; i < c.Slots.size(); ++i) {
        Briefing(pager, c, i);
        BuildSheet(pager, c, i);
        if (stageDone) stageDone(i);
    }
    MasterStockList(pager, c);
    pager.Finish();
    return pager.Pages();
}

} // namespace

BriefingCounts CountTargets(const Stage& stage, const PropCatalogue& catalogue) {
    BriefingCounts c;
    for (int j = 0; j < stage.PropScanEnd(); ++j) {
        const Prop& p = stage.Props[j];
        if (!p.InUse || p.TypeIndex < 0 || p.TypeIndex >= catalogue.Count) continue;
        const PropType& type = catalogue.Types[p.TypeIndex];
        if (p.Scored) {
            ++(type.Steel ? c.Steel : c.Paper);
        } else if (type.Name.find("No Shoot") != std::string::npos) {
            ++c.NoShoots;
        }
    }
    c.MaximumPoints = 5 * (2 * c.Paper + c.Steel);
    return c;
}

std::vector<std::string> WrapText(cairo_t* cr, std::string_view text, double width) {
    std::vector<std::string> out;
    for (const std::string& raw : SplitLines(text)) {
        const std::string line = PageUtf8(raw);
        std::string current;
        std::size_t i = 0;
        if (line.empty()) out.emplace_back();
        while (i < line.size()) {
            // The next word and the blanks before it.
            std::size_t end = i;
            while (end < line.size() && line[end] == ' ') ++end;
            while (end < line.size() && line[end] != ' ') ++end;
            const std::string piece = line.substr(i, end - i);
            if (TextWidth(cr, current + piece) <= width || current.empty()) {
                std::string word = current.empty() ? std::string(TrimBlanks(piece)) : piece;
                if (current.empty() && TextWidth(cr, word) > width) {
                    // A word wider than the line: cut between characters.
                    std::size_t from = 0;
                    while (from < word.size()) {
                        std::size_t keep = from;
                        for (std::size_t k = from + 1; k <= word.size(); ++k) {
                            if (!CharacterStart(word, k)) continue;
                            if (TextWidth(cr, word.substr(from, k - from)) > width && keep > from) break;
                            keep = k;
                        }
                        if (keep >= word.size()) {
                            current = word.substr(from);
                            break;
                        }
                        out.push_back(word.substr(from, keep - from));
                        from = keep;
                    }
                } else {
                    current += word;
                }
            } else {
                out.push_back(current);
                current = TrimBlanks(piece);
            }
            i = end;
        }
        if (!line.empty()) out.push_back(current);
    }
    return out;
}

bool WriteMatchPack(std::ostream& out, Workspace& ws, const MatchPackOptions& options,
                    PictureSource& pictures, const MatchPackProgress& progress) {
    std::vector<int> slots = options.Slots;
    if (slots.empty())
        for (int s = 0; s < kStageSlots; ++s)
            if (ws.Match.Stages[s].InUse) slots.push_back(s);
    const int steps = 2 * int(slots.size());
    int step = 0;
    const auto advance = [&] {
        if (progress) progress(step, steps);
        ++step;
    };
    std::vector<StagePlan> plans;
    plans.reserve(slots.size());
    for (const int s : slots) plans.push_back(PlanOf(ws, s));

    const std::time_t now = options.Written ? options.Written : std::time(nullptr);
    const Footer footer{ws.Match.MatchName, IsoMatchDate(ws.Match.MatchDate), IsoDay(now)};
    const PaperSize first = Upright(options.Paper);
    const std::string title = ws.Match.MatchName.empty() ? std::string("Match pack") : ws.Match.MatchName;

    int total = 0;
    {
        NullBuffer none;
        std::ostream discard(&none);
        PageDocument counting(discard, PageFormat::Pdf, first.Width, first.Height, title);
        const PackContext c{ws, options, nullptr, plans, slots};
        total = DrawPack(counting, c, footer, 0, [&](std::size_t) { advance(); });
        counting.Finish();
    }
    PageDocument doc(out, PageFormat::Pdf, first.Width, first.Height, title);
    const PackContext c{ws, options, &pictures, plans, slots};
    const int drawn = DrawPack(doc, c, footer, total, [&](std::size_t) { advance(); });
    if (progress) progress(steps, steps);
    return doc.Finish() && drawn == total;
}

constexpr const char* kPackProgress = "Writing the match pack";

FileOutcome ExportMatchPack(Workspace& ws, Prompter& prompter, PictureSource& pictures) {
    bool any = false;
    for (const Stage& st : ws.Match.Stages) any = any || st.InUse;
    if (!any) {
        prompter.Warning("No Stage / Range loaded");
        return FileOutcome::Cancelled;
    }
    FileDialogRequest request;
    request.Save = true;
    request.Title = "Export Match Pack";
    request.Filter = "PDF Files (*.pdf)|*.pdf|All Files (*.*)|*.*";
    request.DefaultExtension = "pdf";
    request.InitialFolder = ws.Settings.WorkingDirectory;
    std::string name = ws.Match.MatchName;
    std::replace(name.begin(), name.end(), '/', '-');
    request.ProposedName = (name.empty() ? std::string("Match") : name) + " pack.pdf";
    request.ConfirmOverwrite = true;
    if (!prompter.ChooseFile(request)) return FileOutcome::Cancelled;

    MatchPackOptions options;
    options.Paper = PaperInUse(ws.Settings);
    const int current = ws.Match.CurrentStage;
    ws.Views->ShowBusy(true);
    const auto progress = [&](int done, int count) {
        prompter.Progress("Writing the match pack", done, count);
    };
    const WriteResult written = WriteFileSafely(request.ChosenPath, [&](std::ostream& out) {
        if (!WriteMatchPack(out, ws, options, pictures, progress)) out.setstate(std::ios::failbit);
    });
    prompter.Progress(kPackProgress, 1, 1); // closed, however the write ended
    PutBackCurrentStage(ws, current);
    ws.Views->ShowBusy(false);
    if (written != WriteOutcome::Written) {
        prompter.Warning(SaveFailureText(request.ChosenPath, written));
        return FileOutcome::Failed;
    }
    return FileOutcome::Done;
}

} // namespace mervanto
