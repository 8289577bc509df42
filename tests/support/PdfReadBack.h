// Reading written PDFs back in tests: shell commands' output, the stroked segments of a page
// (through qpdf), and a temporary folder.
#pragma once

#include "reports/CairoPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace mervanto::test {

namespace fs = std::filesystem;

// Turns a finished PDF into straight stroked pieces in millimetres, so that tests can check drawn
// lines by position, length and width. PdfStrokes has qpdf, run through Output, write a plain-text
// copy, loads that with Read and follows the page's drawing operators; OfWidth and Longest then
// narrow the result. The shell must be able to find qpdf. The copy lands beside the PDF, so a PDF
// kept in a TempDir has its copy removed with it. Read takes the bytes unchanged, and a file that
// cannot be opened gives an empty string.
inline std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The standard output of a shell command; fails the test when it does not exit 0.
inline std::string Output(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return out;
    char buf[4096];
    // Appends just the n bytes each read delivered, so output longer than the buffer and output
    // holding zero bytes both arrive whole.
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
    EXPECT_EQ(::pclose(pipe), 0) << command;
    return out;
}

// A folder of its own for a test, removed with everything in it afterwards.
class TempDir {
public:
    // The process id keeps test programs running side by side apart, the counter keeps folders
    // within one process apart. The path is set before the constructor body creates the folder.
    fs::path path = fs::temp_directory_path() /
                    ("mervanto-test-" + std::to_string(::getpid()) + "-" + std::to_string(Next()));
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }

private:
    // Each folder its own, however many a test holds at once.
    static int Next() {
        static int n = 0;
        return ++n;
    }
};

// A stroked straight piece, millimetres with y up the page, and its line width.
struct Segment {
    double X1, Y1, X2, Y2, Width;
    // Differences under 0.001 mm count as none, which absorbs the rounding of the numbers in the
    // PDF. A slanted piece, or one of no length, is neither horizontal nor vertical.
    bool Horizontal() const { return std::abs(Y1 - Y2) < 1e-3 && std::abs(X1 - X2) > 1e-3; }
    bool Vertical() const { return std::abs(X1 - X2) < 1e-3 && std::abs(Y1 - Y2) > 1e-3; }
    double Length() const { return std::hypot(X2 - X1, Y2 - Y1); }
};

// The stroked segments of a page of a PDF: its content stream uncompressed by qpdf and read with
// the operators cairo writes (q Q cm w m l h re S s; texts skipped, other operators' operands dropped).
inline std::vector<Segment> PdfStrokes(const fs::path& pdf, int page = 1) {
    const fs::path qdf = pdf.string() + ".qdf";
    Output("qpdf --qdf --object-streams=disable '" + pdf.string() + "' '" + qdf.string() + "'");
    const std::string text = Read(qdf);
    // The newline belongs to the search text: without it, page 1 would also match the mark of page
    // 10.
    const std::size_t mark = text.find("%% Contents for page " + std::to_string(page) + "\n");
    // An empty result can thus mean that the PDF has no such page, as well as a page without
    // strokes.
    if (mark == std::string::npos) return {};
    // The 7 steps over "stream\n" itself, so the text starts at the first operator.
    const std::size_t start = text.find("stream\n", mark) + 7, end = text.find("endstream", start);
    std::istringstream in(text.substr(start, end - start));
    using Matrix = std::array<double, 6>;
    std::vector<std::pair<Matrix, double>> stack;
    Matrix ctm{1, 0, 0, 1, 0, 0};
    double width = 1;
    std::vector<double> operands;
    std::vector<std::vector<std::pair<double, double>>> subpaths;
    std::vector<bool> closed;
    // Points are converted as they are added to the path, with the matrix in force at that moment;
    // a later cm does not move them.
    const auto apply = [&](double x, double y) {
        return std::pair{(ctm[0] * x + ctm[2] * y + ctm[4]) / kPointsPerMm,
                         (ctm[1] * x + ctm[3] * y + ctm[5]) / kPointsPerMm};
    };
    std::vector<Segment> out;
    for (std::string token; in >> token;) {
        if (token == "BT") {
            while (in >> token && token != "ET") {
            }
            operands.clear();
            continue;
        }
        // Brackets go so that the numbers of an array, such as a dash pattern, read as plain
        // operands: "[3" becomes 3, and a lone "[" is skipped.
        token.erase(std::remove(token.begin(), token.end(), '['), token.end());
        token.erase(std::remove(token.begin(), token.end(), ']'), token.end());
        if (token.empty()) continue;
        char* stop = nullptr;
        const double v = std::strtod(token.c_str(), &stop);
        // Only a token that is a number to its last character is an operand; anything else falls
        // through as an operator.
        if (*stop == '\0') {
            operands.push_back(v);
            continue;
        }
        // Counts from the end, so arg(0) is the sixth operand from last; it may be called only
        // with six or more operands present.
        const auto arg = [&](std::size_t i) { return operands[operands.size() - 6 + i]; };
        if (token == "q") stack.push_back({ctm, width});
        if (token == "Q" && !stack.empty()) std::tie(ctm, width) = stack.back(), stack.pop_back();
        if (token == "cm" && operands.size() >= 6) {
            const Matrix m{arg(0), arg(1), arg(2), arg(3), arg(4), arg(5)};
            // The new matrix applies before the current one. With a current scale of 2, "1 0 0 1
            // 10 0 cm" shifts the origin by 10 * 2 = 20 points.
            ctm = {m[0] * ctm[0] + m[1] * ctm[2],          m[0] * ctm[1] + m[1] * ctm[3],
                   m[2] * ctm[0] + m[3] * ctm[2],          m[2] * ctm[1] + m[3] * ctm[3],
                   m[4] * ctm[0] + m[5] * ctm[2] + ctm[4], m[4] * ctm[1] + m[5] * ctm[3] + ctm[5]};
        }
        if (token == "w" && !operands.empty()) width = operands.back();
        if (token == "m" && operands.size() >= 2) {
            subpaths.push_back({apply(operands[operands.size() - 2], operands.back())});
            // closed holds one entry per subpath, so both lists must grow and be cleared together.
            closed.push_back(false);
        }
        if (token == "l" && operands.size() >= 2 && !subpaths.empty())
            subpaths.back().push_back(apply(operands[operands.size() - 2], operands.back()));
        if (token == "h" && !closed.empty()) closed.back() = true;
        if (token == "re" && operands.size() >= 4) {
            const double x = operands[operands.size() - 4], y = operands[operands.size() - 3];
            const double w = operands[operands.size() - 2], h = operands.back();
            subpaths.push_back({apply(x, y), apply(x + w, y), apply(x + w, y + h), apply(x, y + h)});
            closed.push_back(true);
        }
        if (token == "S" || token == "s") {
            // The root of the determinant is the mean scale of the matrix: a width of 1 under "2 0
            // 0 2 0 0 cm" strokes 2 points wide.
            const double scale = std::sqrt(std::abs(ctm[0] * ctm[3] - ctm[1] * ctm[2]));
            for (std::size_t k = 0; k < subpaths.size(); ++k) {
                auto pts = subpaths[k];
                // Repeating the first point adds the closing side, so the four corners of a
                // rectangle give four segments.
                if (closed[k] || token == "s") pts.push_back(pts.front());
                for (std::size_t i = 0; i + 1 < pts.size(); ++i)
                    out.push_back({pts[i].first, pts[i].second, pts[i + 1].first, pts[i + 1].second,
                                   width * scale / kPointsPerMm});
            }
        }
        // A painting operator ends the path. After f or n the path is dropped without segments, so
        // filled shapes and clip outlines do not show up as strokes.
        if (token == "S" || token == "s" || token == "f" || token == "f*" || token == "n" || token == "B" ||
            token == "b") {
            subpaths.clear();
            closed.clear();
        }
        operands.clear();
    }
    return out;
}

// Compares within 0.001 mm, since a width that went through points and a matrix seldom comes back
// exact. The order of the segments is kept.
inline std::vector<Segment> OfWidth(const std::vector<Segment>& all, double width) {
    std::vector<Segment> out;
    for (const Segment& s : all)
        if (std::abs(s.Width - width) < 1e-3) out.push_back(s);
    return out;
}

// Measures single segments and does not join them: pieces of 40 and 60 mm in one line give 60, not
// 100. The result is 0 when none runs in the asked direction.
inline double Longest(const std::vector<Segment>& segments, bool horizontal) {
    double longest = 0;
    for (const Segment& s : segments)
        if (horizontal ? s.Horizontal() : s.Vertical()) longest = std::max(longest, s.Length());
    return longest;
}

} // namespace mervanto::test
