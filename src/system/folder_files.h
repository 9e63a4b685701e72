#pragma once
// The regular files of a folder, for folders the program reads as a set of
// files of its own kind (the user's colour schemes). Links are followed;
// folders, FIFOs, devices and sockets are left out, so that reading each
// file found can neither wait for a writer nor read without end.

#include <optional>
#include <string>
#include <vector>

// The names of the regular files in `folder`, in no particular order, or
// nothing when the folder cannot be read; errno then says why (ENOENT for
// a folder that does not exist).
std::optional<std::vector<std::string>> regularFilesIn(const std::string& folder);
