/*
 * Judges the terminal by its terminfo entry, which terminfo keeps in the global `cur_term`: an
 * entry that fails is freed at once, so callers of `setUpTerminalType` free it only after `none`,
 * as `checkTerminal` does.
 */
#include "screen/terminal/terminal_check.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>

#include "screen/terminal/terminfo_string.h"

TerminalProblem setUpTerminalType() {
    const char* type = std::getenv("TERM");
    if (type == nullptr || *type == '\0') return TerminalProblem::unknownType;
    int error = 0;
    // With `&error` given, setupterm returns its failure; with a null pointer it would print a
    // message and exit.
    if (setupterm(type, STDOUT_FILENO, &error) != OK) return TerminalProblem::unknownType;
    const bool addressable = hasTerminfoString("cup");
    const int colors = tigetnum(const_cast<char*>("colors"));
    const int pairs = tigetnum(const_cast<char*>("pairs"));
    const bool colorSettable = hasTerminfoString("setaf") || hasTerminfoString("setf");
    TerminalProblem problem = TerminalProblem::none;
    // tigetnum gives a negative number for a missing capability, which fails these limits too.
    if (!addressable) problem = TerminalProblem::unknownType;
    else if (colors < 8 || pairs < 64 || !colorSettable) problem = TerminalProblem::noColors;
    if (problem != TerminalProblem::none) tearDownTerminalType();
    return problem;
}

void tearDownTerminalType() {
    del_curterm(cur_term);
    cur_term = nullptr;
}

TerminalProblem checkTerminal() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return TerminalProblem::notATerminal;
    const TerminalProblem problem = setUpTerminalType();
    if (problem == TerminalProblem::none) tearDownTerminalType();
    return problem;
}
