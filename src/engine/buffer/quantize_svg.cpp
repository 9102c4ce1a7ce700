// The histogram of log2|x| as an SVG picture, the one every face shows: a
// fixed size with a viewBox, nothing outside the document (no scripts, no
// fonts but the generic family, no images), every text escaped.
//
// Counts are drawn on a logarithmic scale: a tensor's binades hold counts
// many decades apart, and the binades that matter most to a quantiser (the
// few values that flush or overflow at the ends) would vanish beside the
// bulk on a linear scale. One value still draws a bar one decade high.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "tavolix/buffer/quantize_report.hpp"
#include "tavolix/support/text.hpp"

namespace tavolix {
namespace {

// The picture's size in its own units; integer coordinates throughout.
constexpr int kWidth = 960, kHeight = 480;
constexpr int kLeft = 80, kRight = 24, kTop = 110, kBottom = 72;
constexpr int kPlotWidth = kWidth - kLeft - kRight, kPlotHeight = kHeight - kTop - kBottom;
// At most this many exponents are written under the axis.
constexpr int kMaxAxisLabels = 20;

struct Band {
    const char* label;
    const char* colour;
};
constexpr Band kFlushed{"flushed to zero", "#d0ebff"};
constexpr Band kSubnormal{"subnormal", "#fff3bf"};
constexpr Band kNormal{"normal", "#d3f9d8"};
constexpr Band kBeyond{"beyond the largest finite", "#ffc9c9"};
constexpr const char* kBarColour = "#364fc7";
constexpr const char* kInkColour = "#212529";

void AddEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
        }
    }
}

void AddNumber(std::string& out, std::int64_t n) { out += DecimalText(n); }

void AddRect(std::string& out, int x, int y, int w, int h, const char* fill) {
    out += "<rect x=\"";
    AddNumber(out, x);
    out += "\" y=\"";
    AddNumber(out, y);
    out += "\" width=\"";
    AddNumber(out, std::max(w, 0));
    out += "\" height=\"";
    AddNumber(out, std::max(h, 0));
    out += "\" fill=\"";
    out += fill;
    out += '"';
}

void AddText(std::string& out, int x, int y, const char* anchor, int size, std::string_view text) {
    out += "<text x=\"";
    AddNumber(out, x);
    out += "\" y=\"";
    AddNumber(out, y);
    out += "\" text-anchor=\"";
    out += anchor;
    out += "\" font-size=\"";
    AddNumber(out, size);
    out += "\">";
    AddEscaped(out, text);
    out += "</text>\n";
}

void AddLine(std::string& out, int x1, int y1, int x2, int y2) {
    out += "<line x1=\"";
    AddNumber(out, x1);
    out += "\" y1=\"";
    AddNumber(out, y1);
    out += "\" x2=\"";
    AddNumber(out, x2);
    out += "\" y2=\"";
    AddNumber(out, y2);
    out += "\" stroke=\"";
    out += kInkColour;
    out += "\" stroke-width=\"1\"/>\n";
}

// A step of 1, 2 or 5 times a power of ten that writes at most
// kMaxAxisLabels exponents over `span` binades.
int LabelStep(int span) {
    for (int scale = 1;; scale *= 10) {
        for (const int m : {1, 2, 5}) {
            if (span / (m * scale) < kMaxAxisLabels) return m * scale;
        }
    }
}

// Whether e is a multiple of step, for negatives too.
bool OnStep(int e, int step) { return ((e % step) + step) % step == 0; }

}  // namespace

std::string QuantizeHistogramSvg(const QuantizeReport& report) {
    const QuantizeHistogram& h = report.histogram;
    const int data_high = h.lowest_exponent + static_cast<int>(h.bins.size()) - 1;
    // Every binade of the data and a binade on each side of the target's
    // ranges, so that each band shows.
    const int low = std::min(h.bins.empty() ? h.flush_below : h.lowest_exponent, h.flush_below - 1);
    const int high = std::max(h.bins.empty() ? h.max_exponent : data_high, h.max_exponent + 1);
    const int span = high - low + 1;
    auto x_of = [&](int e) { return kLeft + static_cast<int>(static_cast<std::int64_t>(e - low) * kPlotWidth / span); };

    std::uint64_t most = 1;
    for (const std::uint64_t n : h.bins) most = std::max(most, n);
    // Decades on the count axis: a bar of count n is (log10 n + 1) decades
    // tall, so the tallest fits under floor(log10 most) + 2.
    const int decades = static_cast<int>(std::floor(std::log10(static_cast<double>(most)))) + 2;
    auto height_of = [&](std::uint64_t n) {
        const double d = std::log10(static_cast<double>(n)) + 1.0;
        return static_cast<int>(std::lround(d * kPlotHeight / decades));
    };

    std::string out;
    out.reserve(16384);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
    AddNumber(out, kWidth);
    out += "\" height=\"";
    AddNumber(out, kHeight);
    out += "\" viewBox=\"0 0 ";
    AddNumber(out, kWidth);
    out += ' ';
    AddNumber(out, kHeight);
    out += "\" font-family=\"sans-serif\" fill=\"";
    out += kInkColour;
    out += "\">\n";

    std::string title = "log2|x| of ";
    title += DecimalText(static_cast<std::int64_t>(report.count));
    title += ' ';
    title += report.source.name;
    title += " values against ";
    title += report.target.name;
    title += " (";
    title += RoundingName(report.policy.rounding);
    title += ", overflow: ";
    title += OverflowName(report.policy.overflow);
    title += ')';
    out += "<title>";
    AddEscaped(out, title);
    out += "</title>\n";
    AddRect(out, 0, 0, kWidth, kHeight, "#ffffff");
    out += "/>\n";
    AddText(out, kLeft, 28, "start", 18, title);

    // The target's ranges as bands behind the bars.
    const int bottom = kTop + kPlotHeight;
    auto band = [&](int from, int to, const Band& b) {  // binades [from, to)
        from = std::max(from, low);
        to = std::min(to, high + 1);
        if (from >= to) return;
        AddRect(out, x_of(from), kTop, x_of(to) - x_of(from), kPlotHeight, b.colour);
        out += "><title>";
        AddEscaped(out, b.label);
        out += "</title></rect>\n";
    };
    if (h.target_has_subnormals) {
        band(low, h.flush_below, kFlushed);
        band(h.flush_below, h.normal_from, kSubnormal);
    }
    band(h.target_has_subnormals ? h.normal_from : low, h.max_exponent + 1, kNormal);
    band(h.max_exponent + 1, high + 1, kBeyond);
    // The powers of two where the bands meet, over the plot.
    // (on two rows, as the subnormals' band may be narrow).
    auto edge = [&](int e, int row) {
        if (e < low || e > high + 1) return;
        const int y = kTop - 6 - row * 14;
        AddLine(out, x_of(e), y + 2, x_of(e), kTop);
        AddText(out, x_of(e), y - 2, "middle", 12, "2^" + DecimalText(e));
    };
    if (h.target_has_subnormals) {
        edge(h.flush_below, 0);
        edge(h.normal_from, 1);
    }
    edge(h.max_exponent + 1, 0);

    // The legend, in one row above the plot.
    int legend_x = kLeft;
    for (const Band* b : {&kFlushed, &kSubnormal, &kNormal, &kBeyond}) {
        if (!h.target_has_subnormals && (b == &kFlushed || b == &kSubnormal)) continue;
        AddRect(out, legend_x, 50, 14, 14, b->colour);
        out += " stroke=\"#868e96\"/>\n";
        AddText(out, legend_x + 20, 62, "start", 13, b->label);
        legend_x += 20 + static_cast<int>(std::string_view(b->label).size()) * 7 + 24;
    }

    // The bars.
    for (std::size_t k = 0; k < h.bins.size(); ++k) {
        const std::uint64_t n = h.bins[k];
        if (n == 0) continue;
        const int e = h.lowest_exponent + static_cast<int>(k);
        const int x0 = x_of(e), x1 = x_of(e + 1);
        const int gap = x1 - x0 >= 4 ? 1 : 0;
        const int bar = height_of(n);
        AddRect(out, x0 + gap, bottom - bar, x1 - x0 - 2 * gap, bar, kBarColour);
        out += "><title>";
        std::string tip = "floor(log2|x|) = " + DecimalText(e) + ": " + DecimalText(static_cast<std::int64_t>(n));
        AddEscaped(out, tip);
        out += "</title></rect>\n";
    }

    // Axes: exponents below, decades of the count at the left.
    AddLine(out, kLeft, bottom, kLeft + kPlotWidth, bottom);
    AddLine(out, kLeft, kTop, kLeft, bottom);
    const int step = LabelStep(span);
    for (int e = low; e <= high; ++e) {
        if (!OnStep(e, step)) continue;
        const int x = (x_of(e) + x_of(e + 1)) / 2;
        AddLine(out, x, bottom, x, bottom + 5);
        AddText(out, x, bottom + 20, "middle", 12, DecimalText(e));
    }
    AddText(out, kLeft + kPlotWidth / 2, kHeight - 20, "middle", 13, "floor(log2 |x|): the binade of each value");
    for (int d = 0; d <= decades; ++d) {
        const int y = bottom - d * kPlotHeight / decades;
        AddLine(out, kLeft - 5, y, kLeft, y);
        if (d == 0) continue;  // the baseline: no count
        // 1, 10, 100, 1000, then powers of ten as 10^4, 10^5, ...
        std::string tick = d <= 4 ? std::string(static_cast<std::size_t>(d), '0') : "10^" + DecimalText(d - 1);
        if (d <= 4) tick[0] = '1';
        AddText(out, kLeft - 8, y + 4, "end", 12, tick);
    }
    out += "<text x=\"20\" y=\"";
    AddNumber(out, kTop + kPlotHeight / 2);
    out += "\" text-anchor=\"middle\" font-size=\"13\" transform=\"rotate(-90 20 ";
    AddNumber(out, kTop + kPlotHeight / 2);
    out += ")\">values (log scale)</text>\n";

    // What has no binade.
    std::string apart = "zeros " + DecimalText(static_cast<std::int64_t>(h.zeros)) + "   NaN " +
                        DecimalText(static_cast<std::int64_t>(h.nans)) + "   infinities " +
                        DecimalText(static_cast<std::int64_t>(h.infinities));
    AddText(out, kWidth - kRight, 62, "end", 13, apart);
    out += "</svg>\n";
    return out;
}

}  // namespace tavolix
