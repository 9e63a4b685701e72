#include "screen/terminal/display.h"

#include <curses.h>
#include <term.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "screen/terminal/terminfo_string.h"

std::vector<std::string> fittedNotice(std::vector<std::string> notice, int terminalRows) {
    const auto shown = static_cast<std::size_t>(std::max(terminalRows, 1));
    if (notice.size() > shown) notice.erase(notice.begin(), notice.end() - static_cast<std::ptrdiff_t>(shown));
    return notice;
}

namespace {

std::string capabilityString(const char* capability) {
    const char* value = terminfoString(capability);
    return value != nullptr ? std::string(value) : std::string();
}

std::string withParameters(const char* capability, long first, long second = 0) {
    const char* value = terminfoString(capability);
    if (value == nullptr) return {};
    const char* applied = tparm(value, first, second, 0L, 0L, 0L, 0L, 0L, 0L, 0L);
    return applied == nullptr ? std::string() : std::string(applied);
}

// The colour strings: setaf/setab where the terminal has them, the older
// setf/setb (which number colours in VGA's order) otherwise.
std::string colorString(const char* ansi, const char* vga, int ansiIndex, int vgaIndex) {
    if (hasTerminfoString(ansi)) return withParameters(ansi, ansiIndex);
    return withParameters(vga, vgaIndex);
}

}  // namespace

TerminalCodes readTerminalCodes(ColorDepth depth) {
    TerminalCodes codes;
    codes.resetAttributes = capabilityString("sgr0");
    codes.bold = capabilityString("bold");
    codes.blink = capabilityString("blink");
    codes.brightIsBold = depth == ColorDepth::eight;
    const int textColors = depth == ColorDepth::eight ? 8 : 16;
    for (int vga = 0; vga < 16; ++vga) {
        const int shown = vga % textColors;
        const TerminalColor color = terminalColor(depth, shown, shown % 8);
        codes.textColor[vga] = colorString("setaf", "setf", color.foreground, shown);
        if (vga < 8) codes.backColor[vga] = colorString("setab", "setb", color.background, vga);
    }
    codes.clearScreen = capabilityString("clear");
    codes.hideCursor = capabilityString("civis");
    codes.showCursor = capabilityString("cnorm");
    codes.moveTo = [](int row, int column) { return withParameters("cup", row, column); };
    if (hasTerminfoString("cuf")) codes.moveRight = [](int distance) { return withParameters("cuf", distance); };
    codes.lastCellScrolls = tigetflag(const_cast<char*>("am")) > 0 && tigetflag(const_cast<char*>("xenl")) <= 0;
    codes.autoMarginOff = capabilityString("rmam");
    codes.autoMarginOn = capabilityString("smam");
    return codes;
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
    depth_ = terminalColorDepth();
    writer_ = std::make_unique<UpdateWriter>(readTerminalCodes(depth_));
    resize(height, width);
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
    if (!fits())
        return writeOut(writer_->notice(fittedNotice(noticeText_(rows_, columns_, noticeQuestion_), rows_), rows_, columns_));
    return writeOut(writer_->update(wanted_));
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
