#include "driver/help_view.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "driver/key_commands.h"
#include "driver/messages.h"
#include "screen/screen_layout.h"

namespace {

constexpr int HelpBackColor = 1;
constexpr int HelpBorderColor = 11;
constexpr int HelpTextColor = 15;
constexpr int HelpKeyColor = 14;

constexpr auto Inside = static_cast<std::size_t>(HelpRegion.width - 2);
constexpr std::size_t KeyNameWidth = 13;

static_assert([] {
    for (const KeyRow& row : KeyTable)
        if (row.names.size() >= KeyNameWidth || row.brief.empty() || 1 + KeyNameWidth + row.brief.size() > Inside)
            return false;
    return true;
}(), "each key's name and brief fit a row of the help");
// The box's two borders, a row for each key, the caption of the start-up
// notes and the notes, the longest on two rows.
static_assert(std::size(KeyTable) + 6 <= HelpRegion.rows, "the help holds every key and the start-up notes");

// `text` cut or padded with blanks to `width`.
std::string fitted(std::string_view text, std::size_t width) {
    std::string line(text.substr(0, width));
    line.resize(width, ' ');
    return line;
}

// `text` in lines of at most `width`, broken at blanks where it can be.
std::vector<std::string> wrapped(std::string_view text, std::size_t width) {
    std::vector<std::string> lines;
    while (text.size() > width) {
        std::size_t cut = text.rfind(' ', width);
        if (cut == std::string_view::npos || cut == 0) cut = width;
        lines.emplace_back(text.substr(0, cut));
        text.remove_prefix(cut);
        if (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    }
    lines.emplace_back(text);
    return lines;
}

// A border row: its corners, then `caption` two cells in, on a line.
std::string borderRow(char left, std::string_view caption, char right) {
    std::string row(1, left);
    row += "\xC4\xC4";
    row += caption;
    row.resize(Inside + 1, '\xC4');
    return row + right;
}

class HelpWriter {
public:
    explicit HelpWriter(TextScreen& screen) : screen_(screen) { screen_.setBackColor(HelpBackColor); }

    void border(char left, std::string_view caption, char right) {
        moveToRow();
        screen_.setTextColor(HelpBorderColor);
        screen_.writeText(borderRow(left, caption, right));
    }

    // A row inside the box: `key` in the key colour, then `text` in
    // `textColor`.
    void line(std::string_view key, std::string_view text, int textColor = HelpTextColor) {
        moveToRow();
        screen_.setTextColor(HelpBorderColor);
        screen_.writeText("\xB3");
        screen_.setTextColor(HelpKeyColor);
        const std::string keyPart = key.empty() ? std::string(" ") : " " + fitted(key, KeyNameWidth);
        screen_.writeText(keyPart);
        screen_.setTextColor(textColor);
        screen_.writeText(fitted(text, Inside - keyPart.size()));
        screen_.setTextColor(HelpBorderColor);
        screen_.writeText("\xB3");
    }

    int rowsLeft() const { return HelpRegion.row + HelpRegion.rows - row_; }

private:
    void moveToRow() { screen_.setPosition(row_++, HelpRegion.column); }

    TextScreen& screen_;
    int row_ = HelpRegion.row;
};

}  // namespace

void drawHelp(TextScreen& screen, const std::vector<std::string>& startUpNotes) {
    HelpWriter help(screen);
    help.border('\xDA', HelpTitle, '\xBF');
    for (const KeyRow& row : KeyTable) help.line(row.names, row.brief);
    help.line({}, HelpStartUpCaption, HelpKeyColor);
    for (const std::string& note : startUpNotes)
        for (const std::string& line : wrapped(note, Inside - 1))
            if (help.rowsLeft() > 1) help.line({}, line);
    while (help.rowsLeft() > 1) help.line({}, {});
    help.border('\xC0', HelpClosing, '\xD9');
}
