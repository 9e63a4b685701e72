#include "screen/terminal/color_state.h"

#include <string_view>

namespace {

// Where `piece` ends in an ECMA-48 attribute sequence (ESC [ parameters m),
// the index of its ESC; npos otherwise.
std::size_t trailingSgrStart(std::string_view piece) {
    const std::size_t start = piece.rfind("\x1b[");
    if (start == std::string_view::npos || piece.back() != 'm') return std::string_view::npos;
    for (std::size_t i = start + 2; i + 1 < piece.size(); ++i) {
        const char c = piece[i];
        if ((c < '0' || c > '9') && c != ';' && c != ':') return std::string_view::npos;
    }
    return start;
}

// Appends one attribute string, joining it to the attribute sequence just
// before it where both are plain ECMA-48 ones: "ESC[31m" and "ESC[44m" go
// as "ESC[31;44m". `open` is where that sequence starts in `out`.
void appendAttribute(std::string& out, std::string_view piece, std::size_t& open) {
    if (piece.empty()) return;
    const std::size_t sgr = trailingSgrStart(piece);
    if (sgr == 0 && open != std::string::npos) {
        const std::string_view parameters = piece.substr(2, piece.size() - 3);
        out.pop_back();
        if (out.size() == open + 2) out += '0';  // an empty list means 0
        out += ';';
        out += parameters.empty() ? std::string_view("0") : parameters;
        out += 'm';
        return;
    }
    out += piece;
    open = sgr == std::string_view::npos ? std::string::npos : out.size() - (piece.size() - sgr);
}

}  // namespace

TerminalColors ColorState::colorsOf(const Cell& cell) const {
    const bool blink = showsBlinking(*codes_, cell);
    if (codes_->brightIsBold) return {cell.foreground & 7, cell.background, cell.foreground >= 8, blink};
    return {cell.foreground, cell.background, false, blink};
}

TerminalColors ColorState::colorsFor(const Cell& cell, bool textShows) const {
    TerminalColors colors = colorsOf(cell);
    if (!textShows && showsBlank(*codes_, cell) && colors_.text >= 0) {
        colors.text = colors_.text;
        colors.bold = colors_.bold;
        colors.blink = colors_.blink;
    }
    return colors;
}

bool ColorState::serves(const Cell& cell, bool textShows) const {
    if (colors_.text < 0 || colorsFor(cell, textShows) != colors_) return false;
    const bool alternate = codes_->glyphs[cell.glyph].alternate;
    if (codes_->alternateOn.empty()) return !alternate;
    return alternate_ == static_cast<int>(alternate);
}

int ColorState::changesFor(int text, int back, bool blink) const {
    if (colors_.text < 0) return 2;
    const TerminalColors colors = colorsOf(
        Cell{'x', static_cast<std::uint8_t>(text < 0 ? 0 : text), static_cast<std::uint8_t>(back), blink});
    const bool sameText =
        text < 0 || (colors.text == colors_.text && colors.bold == colors_.bold && colors.blink == colors_.blink);
    return (colors.back == colors_.back ? 0 : 1) + (sameText ? 0 : 1);
}

int ColorState::shownForeground() const {
    return codes_->brightIsBold ? colors_.text + (colors_.bold ? 8 : 0) : colors_.text;
}

// Whether the attribute reset holds the switch out of the alternate set.
bool ColorState::resetLeavesAlternate() const {
    return !codes_->alternateOff.empty() && codes_->resetAttributes.find(codes_->alternateOff) != std::string::npos;
}

void ColorState::set(std::string& out, TerminalColors wanted) {
    if (colors_ == wanted) return;
    std::size_t open = std::string::npos;
    // Bold and blinking can only be switched off with everything else.
    if (colors_.text < 0 || (colors_.bold && !wanted.bold) || (colors_.blink && !wanted.blink)) {
        appendAttribute(out, codes_->resetAttributes, open);
        colors_ = TerminalColors{};
        // The reset usually leaves the alternate set too.
        const bool leavesAlternate = resetLeavesAlternate();
        if (alternate_ == 1 || !leavesAlternate) alternate_ = leavesAlternate ? 0 : -1;
    }
    if (wanted.bold && !colors_.bold) appendAttribute(out, codes_->bold, open);
    if (wanted.blink && !colors_.blink) appendAttribute(out, codes_->blink, open);
    if (wanted.text != colors_.text) appendAttribute(out, codes_->textColor[wanted.text], open);
    if (wanted.back != colors_.back) appendAttribute(out, codes_->backColor[wanted.back], open);
    colors_ = wanted;
}

void ColorState::setAlternate(std::string& out, bool on) {
    if (codes_->alternateOn.empty() || alternate_ == static_cast<int>(on)) return;
    out += on ? codes_->alternateOn : codes_->alternateOff;
    alternate_ = on;
}

void ColorState::release(std::string& out) {
    out += codes_->resetAttributes;
    colors_ = TerminalColors{};
    if (!codes_->alternateOn.empty() && alternate_ != 0 && !resetLeavesAlternate()) out += codes_->alternateOff;
    alternate_ = 0;
}

void ColorState::forget() {
    colors_ = TerminalColors{};
    alternate_ = -1;
}
