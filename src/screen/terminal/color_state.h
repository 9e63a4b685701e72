#pragma once
// The colours, attributes and character set the terminal is in, as far as
// the writer knows, and the shortest bytes that change them: attribute
// strings that are plain ECMA-48 ones go joined in one sequence, and bold
// and blinking, which only a reset switches off, cost a reset and every
// colour again.

#include <string>

#include "screen/screen_image.h"
#include "screen/terminal/terminal_codes.h"

// What the terminal writes glyphs in: a text colour (0 to 7 with `bold`
// where bright text is bold), a background and blinking.
struct TerminalColors {
    int text = -1;  // -1: not known
    int back = -1;
    bool bold = false;
    bool blink = false;
    friend bool operator==(const TerminalColors&, const TerminalColors&) = default;
};

class ColorState {
public:
    explicit ColorState(const TerminalCodes& codes) : codes_(&codes) {}

    // The colours that show `cell` as it is.
    TerminalColors colorsOf(const Cell& cell) const;
    // The colours to write `cell` in: where its text colour does not show
    // (a blank away from a showing cursor), the text colour and blinking in
    // force are kept.
    TerminalColors colorsFor(const Cell& cell, bool textShows) const;
    // Whether `cell` can be written as it is wanted without a change of
    // colours or character set.
    bool serves(const Cell& cell, bool textShows) const;
    // How many of the colours in force cells of background `back` and text
    // colour `text` (-1: blanks) need changed: 0, 1 or 2.
    int changesFor(int text, int back, bool blink) const;
    // The VGA text colour glyphs are written in now.
    int shownForeground() const;
    bool blinking() const { return colors_.blink; }

    void set(std::string& out, TerminalColors wanted);
    void setAlternate(std::string& out, bool on);
    // Leaves the attributes normal and the standard character set.
    void release(std::string& out);
    // Nothing known.
    void forget();

private:
    bool resetLeavesAlternate() const;

    const TerminalCodes* codes_;
    TerminalColors colors_{};
    int alternate_ = -1;  // the alternate character set on (1), off (0), not known (-1)
};
