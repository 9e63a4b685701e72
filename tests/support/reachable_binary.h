#pragma once
// A copy of a program in a folder that every user can enter, for tests that
// run it as an unprivileged user: the build folder may sit inside a home
// folder that only its owner can enter.

#include <string>

// The path of the copy, made once per test process and removed at its end;
// empty when no copy could be made (the caller then skips).
std::string reachableCopyOf(const std::string& program);
