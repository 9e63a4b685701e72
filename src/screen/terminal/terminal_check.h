#pragma once
// Whether the editor can run on the terminal it was started on, told
// without sending the terminal anything.

enum class TerminalProblem { none, notATerminal, unknownType, noColors };

// Standard input and output must be a terminal whose type terminfo knows,
// with cursor addressing and at least 8 colours in 64 pairs.
TerminalProblem checkTerminal();
