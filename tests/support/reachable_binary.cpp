/*
 * Copies a program into a fresh temporary folder open to every user, and keeps finished copies in
 * one static object that later calls reuse and whose destructor removes the folders at exit.
 */
#include "support/reachable_binary.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>
#include <vector>

namespace {

// Removes the folders of the copies when the test process ends.
struct CopyFolders {
    std::map<std::string, std::string> copies;  // program -> copy
    std::vector<std::string> folders;
    ~CopyFolders() {
        std::error_code ignored;
        for (const std::string& folder : folders) std::filesystem::remove_all(folder, ignored);
    }
};

CopyFolders& copyFolders() {
    static CopyFolders folders;
    return folders;
}

}  // namespace

std::string reachableCopyOf(const std::string& program) {
    CopyFolders& made = copyFolders();
    if (const auto found = made.copies.find(program); found != made.copies.end()) return found->second;

    std::string folder = (std::filesystem::temp_directory_path() / "palettemaster-bin-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) return {};
    // Recorded before the copy is tried, so a failure below still gets the folder removed.
    made.folders.push_back(folder);
    const std::string copy = folder + "/" + std::filesystem::path(program).filename().string();
    std::error_code error;
    std::filesystem::copy_file(program, copy, error);
    // mkdtemp makes the folder with mode 0700, which would shut other users out.
    if (error || ::chmod(folder.c_str(), 0755) != 0 || ::chmod(copy.c_str(), 0755) != 0) return {};
    // Failures are not stored, so the next call tries again.
    made.copies[program] = copy;
    return copy;
}
