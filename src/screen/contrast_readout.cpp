/*
 * Measures a pair's contrast, for normal vision and for the dichromacy that sees it lowest, and
 * words the result to fit one row. contrastReadout tries the forms in turn, then records where the
 * word "unreadable" stands so that the drawing code can colour it without parsing the text.
 * Figures and warnings both come from the unrounded ratio, through the same bounds.
 */
#include "screen/contrast_readout.h"

#include <cmath>
#include <cstdio>

#include "screen/contrast.h"

namespace {

constexpr std::string_view ContrastWord = "Contrast ";
constexpr std::string_view LowWord = "low";
constexpr std::string_view UnreadableWord = "unreadable";
constexpr std::string_view BlinkingWord = "blinking";

// What one way of saying the readout keeps, from the fullest to the
// briefest; the first that fits is used.
struct ReadoutForm {
    bool contrastWord;
    bool longName;
    bool normalWarning;
    bool blinking;
    std::string_view seenSeparator;
};
// The order is one of preference, and a later form can bring something back: the fifth restores
// the normal figure's warning that the fourth dropped, and gives up "blinking" for it.
constexpr ReadoutForm ReadoutForms[] = {
    {true, true, true, true, ", "},   {false, true, true, true, ", "},   {false, false, true, true, ", "},
    {false, false, false, true, ", "}, {false, false, true, false, ", "}, {false, false, false, false, ", "},
    {false, false, false, false, " "},
};

std::string withWord(std::string text, std::string_view word) {
    if (word.empty()) return text;
    text += ' ';
    text += word;
    return text;
}

std::string readoutText(const ReadoutForm& form, double ratio, const std::optional<SeenContrast>& seen, bool blink) {
    std::string text = form.contrastWord ? std::string(ContrastWord) : std::string();
    text += contrastRatioText(ratio);
    // A form without the normal warning still shows it when no dichromacy follows, since it is
    // then the only warning in the text.
    if (form.normalWarning || !seen) text = withWord(std::move(text), contrastWarning(ratio));
    if (seen) {
        const VisionKind& kind = visionKind(seen->vision);
        text += form.seenSeparator;
        text += form.longName ? kind.name : kind.shortName;
        text += ' ';
        text += contrastFigures(seen->ratio);
    }
    if (blink && form.blinking) text = withWord(std::move(text), BlinkingWord);
    return text;
}

}  // namespace

std::string contrastRatioText(double ratio) {
    double tenths = std::round(ratio * 10) / 10;
    // Rounded to the nearest tenth, but never up onto a bound, so that the
    // figure and the word agree ("2.9:1 low" for 2.95) and a pair below
    // 4.5:1 never reads as 4.5:1.
    for (const double bound : {UnreadableContrast, LowContrast, NamedSeenContrast})
        if (ratio < bound && tenths >= bound) tenths = bound - 0.1;
    char text[16];
    std::snprintf(text, sizeof text, "%.1f:1", tenths);
    return text;
}

std::string_view contrastWarning(double ratio) {
    // The lower bound is tested first because a ratio below 1.5 is also below 3.
    if (ratio < UnreadableContrast) return UnreadableWord;
    if (ratio < LowContrast) return LowWord;
    return {};
}

std::string contrastFigures(double ratio) { return withWord(contrastRatioText(ratio), contrastWarning(ratio)); }

SeenContrast lowestSeenContrast(int text, int back) {
    SeenContrast lowest{Dichromacies.front(), contrastRatio(text, back, Dichromacies.front())};
    for (const Vision vision : Dichromacies) {
        const double ratio = contrastRatio(text, back, vision);
        // The strict comparison keeps the earlier dichromacy on a tie.
        if (ratio < lowest.ratio) lowest = {vision, ratio};
    }
    return lowest;
}

std::optional<SeenContrast> namedSeenContrast(int text, int back) {
    const SeenContrast lowest = lowestSeenContrast(text, back);
    const double normal = contrastRatio(text, back);
    // Only a figure lower than the normal one, as both are shown, tells
    // anything; the same colours on each other are as unreadable to all.
    const bool lower = lowest.ratio < normal && contrastRatioText(lowest.ratio) != contrastRatioText(normal);
    // With 5.7 for normal vision, 4.6 is named for its drop of 1.1, though it is above 4.5. With
    // 5.0, 4.7 is not named, while 4.4 is, being below 4.5.
    if (lower && (lowest.ratio < NamedSeenContrast || normal - lowest.ratio >= NamedSeenContrastDrop)) return lowest;
    return std::nullopt;
}

ContrastReadout contrastReadout(int textColor, int backColor, bool blink) {
    // The given colours are first mapped to those shown, so both ratios describe what is on the
    // screen.
    const int text = shownTextColor(textColor), back = shownBackColor(backColor);
    const double ratio = contrastRatio(text, back);
    const std::optional<SeenContrast> seen = namedSeenContrast(text, back);
    ContrastReadout readout;
    // If no form fits, the last one stays in the text and is cut by the resize below.
    for (const ReadoutForm& form : ReadoutForms) {
        readout.text = readoutText(form, ratio, seen, blink);
        if (readout.text.size() <= static_cast<std::size_t>(ContrastReadoutRegion.width)) break;
    }
    readout.text.resize(ContrastReadoutRegion.width, ' ');
    // The search runs after the resize, so an "unreadable" cut short at the edge is not listed and
    // each listed offset has the whole word behind it.
    for (std::size_t at = readout.text.find(UnreadableWord); at != std::string::npos;
         at = readout.text.find(UnreadableWord, at + UnreadableWord.size()))
        readout.unreadableAt.push_back(at);
    return readout;
}

void drawContrastReadout(TextScreen& screen, const AreaColors& colors, int area) {
    const ContrastReadout readout = contrastReadout(colors[area].foreground, colors[area].background, colors[area].blink);
    // This view points into the readout's string, which must stay alive and unchanged while it is
    // used.
    const std::string_view text = readout.text;
    screen.setPosition(ContrastReadoutRegion.row, ContrastReadoutRegion.column);
    screen.setBackColor(ContrastBackColor);
    std::size_t written = 0;
    // `written` marks the end of what is already on the screen: for a word at 15, characters 0 to
    // 14 go out in the normal colour, 15 to 24 in yellow, and the rest after the loop.
    for (const std::size_t at : readout.unreadableAt) {
        screen.setTextColor(ContrastTextColor);
        screen.writeText(text.substr(written, at - written));
        screen.setTextColor(UnreadableTextColor);
        screen.writeText(text.substr(at, UnreadableWord.size()));
        written = at + UnreadableWord.size();
    }
    screen.setTextColor(ContrastTextColor);
    screen.writeText(text.substr(written));
}
