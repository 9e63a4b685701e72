#pragma once
// Whether the editor can run on the terminal it was started on, told
// without sending the terminal anything.

enum class TerminalProblem { none, notATerminal, unknownType, noColors };

// Standard input and output must be a terminal whose type terminfo knows,
// with cursor addressing and at least 8 colours in 64 pairs.
TerminalProblem checkTerminal();

// The terminfo entry of the terminal type in TERM read for output to
// standard output, which need not be a terminal, and whether the editor
// could draw on such a terminal; only when it could is the entry left set
// up, until `tearDownTerminalType`.
TerminalProblem setUpTerminalType();
void tearDownTerminalType();
