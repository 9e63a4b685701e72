// Test probe: paints every code page 437 byte and every colour pair through
// the text screen on the real terminal, then reads keys for ever, appending
// each value to the log file named by its argument and showing the last
// ones on row 22. Ends only by a signal or Ctrl-C.
//
// Rows 1 to 4: bytes 0 to 255, 64 a row, light grey on black.
// Rows 6 to 13: background 0 to 7; columns 1 to 16 foreground 0 to 15, "X".

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "screen/terminal/terminal.h"
#include "screen/text_screen.h"

int main(int argc, char** argv) {
    if (argc < 2 || Terminal::check() != TerminalProblem::none) return 2;
    const std::string log = argv[1];
    Terminal terminal;
    TextScreen screen(terminal);
    if (!screen.open()) return 3;
    screen.showCursor(false);
    screen.clearScreen();
    for (int byte = 0; byte < 256; ++byte) {
        if (byte == '\n') {  // a line feed moves instead of painting: place it by hand
            screen.setPosition(1 + byte / 64, 1 + byte % 64 + 1);
            continue;
        }
        screen.setPosition(1 + byte / 64, 1 + byte % 64);
        const char text = static_cast<char>(byte);
        screen.writeText(std::string_view(&text, 1));
    }
    for (int background = 0; background < 8; ++background)
        for (int foreground = 0; foreground < 16; ++foreground) {
            screen.setPosition(6 + background, 1 + foreground);
            screen.setTextColor(foreground);
            screen.setBackColor(background);
            screen.writeText("X");
        }
    std::string shown;
    for (;;) {
        const int value = screen.readKey();
        const std::string line = std::to_string(value) + "\n";
        const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd >= 0) {
            if (::write(fd, line.data(), line.size()) < 0) return 4;
            ::close(fd);
        }
        shown = (shown + " " + std::to_string(value));
        if (shown.size() > 60) shown.erase(0, shown.size() - 60);
        screen.setTextColor(7);
        screen.setBackColor(0);
        screen.setPosition(22, 1);
        screen.writeText(("keys:" + shown + std::string(80, ' ')).substr(0, 79));
    }
}
