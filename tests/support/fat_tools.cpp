/*
 * Makes, checks and compares disk images by running command-line tools, each through shell, whose
 * zero result means success. A partitioned layout differs from a plain one only in where its file
 * system starts, so that offset is worked into each command. Image names are pasted in unquoted
 * and must be plain words.
 */
#include "support/fat_tools.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int shell(const std::string& command, std::string* output) {
    const std::string full = "PATH=\"$PATH:/usr/sbin:/sbin\" MTOOLS_SKIP_CHECK=1 MTOOLSRC=/dev/null " + command +
                             (output != nullptr ? " 2>&1" : " >/dev/null 2>&1");
    FILE* pipe = ::popen(full.c_str(), "r");
    if (pipe == nullptr) return -1;
    std::string text;
    char buffer[4096];
    // Reads to the end even when the caller wants no output, so a command cannot stall on a full
    // pipe.
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, got);
    const int status = ::pclose(pipe);
    if (output != nullptr) *output = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool haveFatTools() {
    return shell("command -v mkfs.fat && command -v fsck.fat && command -v mcopy && command -v mmd && "
                 "command -v mdel && command -v sfdisk") == 0;
}

std::string mtoolsImage(const FatLayout& layout, const std::string& image) {
    // 1M is FatPartitionStart in bytes, 2048 * 512; the two must change together.
    return layout.partitioned ? image + "@@1M" : image;
}

bool makeFatImage(const FatLayout& layout, const std::string& image) {
    const std::string size = std::to_string(layout.kibibytes);
    const std::string bits = std::to_string(layout.fatBits);
    if (!layout.partitioned) return shell("mkfs.fat -C -F " + bits + " " + image + " " + size) == 0;
    // Two sectors to a KiB: 4096 KiB gives 8192 sectors, and the file is 2048 sectors longer.
    const int sectors = layout.kibibytes * 2;
    const char* type = layout.fatBits == 12 ? "1" : layout.fatBits == 16 ? "6" : "c";
    // The order counts: the file needs its full length before sfdisk can place the partition, and
    // mkfs.fat then formats inside it.
    return shell("truncate -s " + std::to_string((FatPartitionStart + sectors) * 512) + " " + image) == 0 &&
           shell("printf 'label: dos\\nstart=" + std::to_string(FatPartitionStart) + ", size=" +
                 std::to_string(sectors) + ", type=" + type + "\\n' | sfdisk -q " + image) == 0 &&
           shell("mkfs.fat -F " + bits + " --offset " + std::to_string(FatPartitionStart) + " " + image + " " + size) == 0;
}

bool fsckClean(const FatLayout& layout, const std::string& image) {
    if (!layout.partitioned) return shell("fsck.fat -n " + image) == 0;
    const std::string volume = image + ".volume";
    // Copies everything from the partition start into a scratch file, which is removed whatever
    // the check says.
    const bool cut = shell("dd if=" + image + " of=" + volume + " bs=512 skip=" + std::to_string(FatPartitionStart) +
                           " status=none") == 0;
    const bool clean = cut && shell("fsck.fat -n " + volume) == 0;
    ::unlink(volume.c_str());
    return clean;
}

int differingBytes(const std::string& a, const std::string& b) {
    std::string listing;
    // cmp -l prints a line per differing byte, over the length both files share.
    shell("cmp -l " + a + " " + b + " | wc -l", &listing);
    return std::atoi(listing.c_str());
}
