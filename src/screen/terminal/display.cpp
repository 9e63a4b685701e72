#include "screen/terminal/display.h"

#include <curses.h>
#include <langinfo.h>
#include <term.h>

#include <algorithm>
#include <climits>
#include <clocale>
#include <cstring>
#include <cwchar>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/terminal/glyph_forms.h"
#include "screen/terminal/terminfo_string.h"

std::vector<std::string> fittedNotice(std::vector<std::string> notice, int terminalRows) {
    const auto shown = static_cast<std::size_t>(std::max(terminalRows, 1));
    if (notice.size() > shown) notice.erase(notice.begin(), notice.end() - static_cast<std::ptrdiff_t>(shown));
    return notice;
}

namespace {

std::string withParameters(const char* capability, long first, long second = 0) {
    const char* value = terminfoString(capability);
    if (value == nullptr) return {};
    const char* applied = tparm(value, first, second, 0L, 0L, 0L, 0L, 0L, 0L, 0L);
    return applied == nullptr ? std::string() : paddedBytes(applied);
}

// The colour strings: setaf/setab where the terminal has them, the older
// setf/setb (which number colours in VGA's order) otherwise.
std::string colorString(const char* ansi, const char* vga, int ansiIndex, int vgaIndex) {
    if (hasTerminfoString(ansi)) return withParameters(ansi, ansiIndex);
    return withParameters(vga, vgaIndex);
}

// A capability's strings for every count below `limit`, made by `make`.
template <typename Make>
CountedCodes countedCodes(int limit, Make make) {
    CountedCodes codes(static_cast<std::size_t>(limit));
    for (int count = 0; count < limit; ++count) codes[static_cast<std::size_t>(count)] = make(count);
    return codes;
}

// The number setf and setb take for ANSI entry `ansi` (0 to 15), which they
// number in VGA's order; `vga` where the entry is none of those.
int vgaOrder(int ansi, int vga) { return ansi >= 0 && ansi < 16 ? VgaToAnsiIndex[ansi] : vga; }

// A relative move for every distance below `limit`: the counted string, or
// the one-step string as often as needed where that is shorter (a backspace
// or two).
CountedCodes relativeMoves(const char* counted, const char* single, int limit) {
    const bool hasCounted = hasTerminfoString(counted), hasSingle = single != nullptr && hasTerminfoString(single);
    if (!hasCounted && !hasSingle) return {};
    const std::string step = hasSingle ? capabilityBytes(single) : std::string();
    return countedCodes(limit, [&](int distance) {
        if (distance == 0) return std::string();
        const std::string byCount = hasCounted ? withParameters(counted, distance) : std::string();
        if (!hasSingle) return byCount;
        if (!byCount.empty() && byCount.size() <= step.size() * static_cast<std::size_t>(distance)) return byCount;
        std::string steps;
        for (int i = 0; i < distance; ++i) steps += step;
        return steps;
    });
}

// The terminal's repeat of one byte for every count below `limit`, where
// its string takes the glyph as one byte in one place.
std::vector<std::optional<RepeatCode>> repeatCodes(int limit) {
    if (!hasTerminfoString("rep")) return {};
    std::vector<std::optional<RepeatCode>> codes(static_cast<std::size_t>(limit));
    for (int count = 2; count < limit; ++count) {
        constexpr char Placeholder = '\x7f';
        const std::string applied = withParameters("rep", Placeholder, count);
        const std::size_t at = applied.find(Placeholder);
        if (at == std::string::npos || applied.find(Placeholder, at + 1) != std::string::npos) continue;
        codes[static_cast<std::size_t>(count)] = RepeatCode{applied.substr(0, at), applied.substr(at + 1)};
    }
    return codes;
}

// The cursor address of every cell of the screen, row by row.
std::vector<std::string> cellAddresses() {
    std::vector<std::string> addresses;
    addresses.reserve(ScreenRows * ScreenColumns);
    for (int row = 0; row < ScreenRows; ++row)
        for (int column = 0; column < ScreenColumns; ++column) addresses.push_back(withParameters("cup", row, column));
    return addresses;
}

bool hasFlag(const char* capability) { return tigetflag(const_cast<char*>(capability)) > 0; }

// The single byte of the locale's character set for `character`, if it has
// one that shows (no control character).
std::optional<char> localeByte(char32_t character) {
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    if (std::wcrtomb(bytes, static_cast<wchar_t>(character), &state) != 1) return std::nullopt;
    const auto byte = static_cast<unsigned char>(bytes[0]);
    if (byte < 0x20 || (byte >= 0x7F && byte < 0xA0)) return std::nullopt;
    return bytes[0];
}

// The glyphs in the character set of the locale the environment names: in
// UTF-8 as they are; in any other through the terminal's alternate set,
// the locale's own characters and ASCII stand-ins.
void readGlyphForms(TerminalCodes& codes) {
    std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return;
    AlternateCharacters alternate{};
    const char* acsc = terminfoString("acsc");
    if (acsc != nullptr && hasTerminfoString("smacs") && hasTerminfoString("rmacs")) {
        alternate = alternateCharacters(acsc);
        codes.alternateOn = capabilityBytes("smacs");
        codes.alternateOff = capabilityBytes("rmacs");
        codes.alternateSetUp = capabilityBytes("enacs");
    }
    codes.glyphs = singleByteGlyphForms(alternate, localeByte);
}

}  // namespace

void setColorCodes(TerminalCodes& codes, ColorDepth depth, const Palette& palette) {
    codes.brightIsBold = depth == ColorDepth::eight;
    const int textColors = depth == ColorDepth::eight ? 8 : 16;
    for (int vga = 0; vga < 16; ++vga) {
        const int shown = vga % textColors;
        const TerminalColor color = terminalColor(depth, shown, shown % 8, palette);
        codes.textColor[vga] = colorString("setaf", "setf", color.foreground, vgaOrder(color.foreground, shown));
        if (vga < 8)
            codes.backColor[vga] = colorString("setab", "setb", color.background, vgaOrder(color.background, vga));
    }
}

TerminalCodes readTerminalCodes(ColorDepth depth, const Palette& palette) {
    TerminalCodes codes;
    codes.resetAttributes = capabilityBytes("sgr0");
    codes.bold = capabilityBytes("bold");
    codes.blink = capabilityBytes("blink");
    setColorCodes(codes, depth, palette);
    codes.clearScreen = capabilityBytes("clear");
    codes.erasesInColor = hasFlag("bce");
    codes.eraseToLineEnd = capabilityBytes("el");
    if (hasTerminfoString("ech"))
        codes.eraseCells = countedCodes(ScreenColumns + 1, [](int count) {
            return count == 0 ? std::string() : withParameters("ech", count);
        });
    codes.repeat = repeatCodes(ScreenColumns + 1);
    codes.hideCursor = capabilityBytes("civis");
    codes.showCursor = capabilityBytes("cnorm");
    codes.cellAddress = cellAddresses();
    codes.moveRight = relativeMoves("cuf", "cuf1", ScreenColumns + 1);
    codes.moveLeft = relativeMoves("cub", "cub1", ScreenColumns + 1);
    codes.moveUp = relativeMoves("cuu", "cuu1", ScreenRows + 1);
    // One row down is often a line feed, which the terminal driver may turn
    // into a new line; only the counted form keeps the column.
    codes.moveDown = relativeMoves("cud", nullptr, ScreenRows + 1);
    if (hasTerminfoString("hpa"))
        codes.moveToColumn = countedCodes(ScreenColumns, [](int column) { return withParameters("hpa", column); });
    codes.carriageReturn = capabilityBytes("cr");
    codes.lineFeed = capabilityBytes("cud1");
    codes.autoWrap = hasFlag("am");
    codes.wrapDeferred = hasFlag("xenl");
    codes.autoMarginOff = capabilityBytes("rmam");
    codes.autoMarginOn = capabilityBytes("smam");
    readGlyphForms(codes);
    return codes;
}

std::vector<std::string> lineStarts(int rows) {
    std::vector<std::string> starts;
    for (int row = 0; row < rows; ++row) starts.push_back(withParameters("cup", row, 0));
    return starts;
}

ColorDepth terminalColorDepth() {
    const int colors = tigetnum(const_cast<char*>("colors"));
    const int pairs = tigetnum(const_cast<char*>("pairs"));
    const bool directColor = tigetflag(const_cast<char*>("RGB")) > 0 && colors >= 0x1000000;
    return directColor && pairs >= 128   ? ColorDepth::direct
           : colors >= 256 && pairs >= 128 ? ColorDepth::twoHundredFiftySix
           : colors >= 16 && pairs >= 128  ? ColorDepth::sixteen
                                           : ColorDepth::eight;
}

void Display::start(TerminalOutput& output, int height, int width) {
    output_ = &output;
    const ColorDepth depth = terminalColorDepth();
    codes_ = readTerminalCodes(depth);
    // The colour strings of every view, worked out while terminfo is set up.
    for (std::size_t kind = 0; kind < VisionKinds.size(); ++kind) {
        TerminalCodes seen;
        setColorCodes(seen, depth, seenPalette(VisionKinds[kind].vision));
        visionColors_[kind] = {seen.textColor, seen.backColor};
    }
    vision_ = Vision::normal;
    writer_ = std::make_unique<UpdateWriter>(codes_);
    resize(height, width);
}

// A new writer with the colour strings of the view: it knows nothing of the
// terminal, so the next frame paints every cell in the view's colours.
void Display::showVision(Vision vision) {
    vision_ = vision;
    for (std::size_t kind = 0; kind < VisionKinds.size(); ++kind) {
        if (VisionKinds[kind].vision != vision) continue;
        codes_.textColor = visionColors_[kind].text;
        codes_.backColor = visionColors_[kind].back;
    }
    writer_ = std::make_unique<UpdateWriter>(codes_);
}

void Display::resize(int height, int width) {
    rows_ = height;
    columns_ = width;
}

bool Display::fits() const { return rows_ >= ScreenRows && columns_ >= ScreenColumns; }

// One frame, one write: the terminal sees the whole change at once. A
// frame cut short leaves the terminal showing something unknown, so the
// next one is written whole. A failed write means the terminal is gone;
// reading keys finds that out.
bool Display::writeOut(const std::string& bytes) {
    if (output_->write(bytes) == OutputWrite::done) return true;
    writer_->forget();
    return false;
}

bool Display::present(const ScreenImage& screen) {
    wanted_ = screen;
    if (!writer_) return true;
    if (screen.vision != vision_) showVision(screen.vision);
    if (!fits()) {
        // The notice covers the whole terminal, as high as it is now.
        if (noticeLineStarts_.size() != static_cast<std::size_t>(std::max(rows_, 0)))
            noticeLineStarts_ = lineStarts(rows_);
        return writeOut(writer_->notice(fittedNotice(noticeText_(rows_, columns_, noticeQuestion_), rows_),
                                        noticeLineStarts_, columns_));
    }
    return writeOut(writer_->update(wanted_, columns_));
}

void Display::setNoticeQuestion(std::string_view question) { noticeQuestion_ = question; }

bool Display::repaint() {
    if (!writer_) return true;
    writer_->forget();
    return present(wanted_);
}

void Display::release() {
    if (!writer_) return;
    writeOut(writer_->release());
    writer_->forget();
}
