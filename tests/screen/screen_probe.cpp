// Test probe: paints every code page 437 byte and every colour pair through
// the text screen on the real terminal, then reads keys for ever, appending
// each one's PC keyboard values to the log file named by its argument and
// showing the last ones on row 22. Ends only by a signal or Ctrl-C, by that signal, with the
// terminal given back.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "screen/probe_pattern.h"
#include "screen/terminal/terminal.h"
#include "screen/terminal/terminal_check.h"
#include "screen/text_screen.h"
#include "support/pc_key_values.h"
#include "system/process_signals.h"

int main(int argc, char** argv) {
    if (argc < 2 || checkTerminal() != TerminalProblem::none) return 2;
    const std::string log = argv[1];
    Terminal terminal([](int, int, std::string_view) { return std::vector<std::string>{"The terminal is too small"}; });
    TextScreen screen(terminal);
    if (!screen.open()) return 3;
    paintProbePattern(screen);
    std::string shown;
    for (;;) {
        const InputEvent event = screen.readEvent();
        if (event.kind == InputKind::endRequest) {
            screen.close();
            dieBySignal(event.signal);
        }
        if (event.kind != InputKind::key) continue;
        std::string lines;
        for (const int value : pcKeyValues(event.press)) {
            lines += std::to_string(value) + "\n";
            shown += " " + std::to_string(value);
        }
        const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd >= 0) {
            if (::write(fd, lines.data(), lines.size()) < 0) return 4;
            ::close(fd);
        }
        if (shown.size() > 60) shown.erase(0, shown.size() - 60);
        screen.setTextColor(7);
        screen.setBackColor(0);
        screen.setPosition(22, 1);
        screen.writeText(("keys:" + shown + std::string(80, ' ')).substr(0, 79));
    }
}
