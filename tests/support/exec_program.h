#pragma once
// Turns a forked child into `binary` run with `arguments`; the child ends
// with status 127 where it cannot be started.

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

[[noreturn]] inline void execProgram(const char* binary, const std::vector<std::string>& arguments) {
    std::vector<char*> argv{const_cast<char*>(binary)};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(binary, argv.data());
    std::_Exit(127);
}
