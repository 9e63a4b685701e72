#include "screen/contrast_readout.h"

#include <cmath>
#include <cstdio>

#include "screen/contrast.h"

namespace {

constexpr std::string_view ContrastWord = "Contrast ";
constexpr std::string_view LowWord = "low";
constexpr std::string_view UnreadableWord = "unreadable";
constexpr std::string_view BlinkingWord = "blinking";

}  // namespace

std::string contrastRatioText(double ratio) {
    double tenths = std::round(ratio * 10) / 10;
    // Rounded to the nearest tenth, but never up onto a warning's bound, so
    // that the figure and the word agree: 2.95 shows as "2.9:1 low".
    for (const double bound : {UnreadableContrast, LowContrast})
        if (ratio < bound && tenths >= bound) tenths = bound - 0.1;
    char text[16];
    std::snprintf(text, sizeof text, "%.1f:1", tenths);
    return text;
}

std::string_view contrastWarning(double ratio) {
    if (ratio < UnreadableContrast) return UnreadableWord;
    if (ratio < LowContrast) return LowWord;
    return {};
}

std::string contrastFigures(double ratio) {
    std::string figures = contrastRatioText(ratio);
    const std::string_view warning = contrastWarning(ratio);
    if (!warning.empty()) {
        figures += ' ';
        figures += warning;
    }
    return figures;
}

ContrastReadout contrastReadout(int textColor, int backColor, bool blink) {
    const double ratio = contrastRatio(shownTextColor(textColor), shownBackColor(backColor));
    std::string figures = contrastFigures(ratio);
    const std::string_view warning = contrastWarning(ratio);
    const std::size_t warningAt = warning.empty() ? std::string::npos : figures.size() - warning.size();
    if (blink) {
        figures += ' ';
        figures += BlinkingWord;
    }
    ContrastReadout readout;
    const bool withWord = ContrastWord.size() + figures.size() <= static_cast<std::size_t>(ContrastWidth);
    readout.text = withWord ? std::string(ContrastWord) + figures : figures;
    if (warning == UnreadableWord) readout.unreadableAt = warningAt + (withWord ? ContrastWord.size() : 0);
    readout.text.resize(ContrastWidth, ' ');
    return readout;
}

void drawContrastReadout(TextScreen& screen, const AreaColors& colors, int area) {
    const ContrastReadout readout = contrastReadout(colors[area].foreground, colors[area].background, colors[area].blink);
    const std::string_view text = readout.text;
    screen.setPosition(ContrastRow, ContrastColumn);
    screen.setBackColor(ContrastBackColor);
    screen.setTextColor(ContrastTextColor);
    if (readout.unreadableAt == std::string::npos) {
        screen.writeText(text);
        return;
    }
    screen.writeText(text.substr(0, readout.unreadableAt));
    screen.setTextColor(UnreadableTextColor);
    screen.writeText(text.substr(readout.unreadableAt, UnreadableWord.size()));
    screen.setTextColor(ContrastTextColor);
    screen.writeText(text.substr(readout.unreadableAt + UnreadableWord.size()));
}
