#pragma once
// Writes all of a text to a descriptor, written again where a signal cut a
// write short, and says whether all of it went. Safe in a signal handler:
// it allocates nothing and calls only write(2).

#include <string_view>

bool writeAll(int fd, std::string_view bytes);
