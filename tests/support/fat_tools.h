#pragma once
// The field's own tools for FAT images, for the tests that check the image
// code against them: mkfs.fat and fsck.fat (dosfstools), sfdisk (fdisk) and
// mtools. Tests skip where they are not installed.

#include <string>

// Runs a shell command in the current folder, the tools' folders on the
// path and mtools told not to mind a geometry that is no real floppy's;
// gives its exit status, and its output (both streams) where asked.
int shell(const std::string& command, std::string* output = nullptr);

bool haveFatTools();

#define SKIP_WITHOUT_FAT_TOOLS()                                                        \
    do {                                                                                \
        if (!haveFatTools()) GTEST_SKIP() << "dosfstools, mtools or fdisk not installed"; \
    } while (0)

struct FatLayout {
    const char* name;
    int fatBits;
    int kibibytes;     // of the file system
    bool partitioned;  // behind an MBR, its partition starting at 1 MiB
};

constexpr FatLayout FatLayouts[] = {
    {"FAT12 floppy", 12, 1440, false},       {"FAT16 superfloppy", 16, 16384, false},
    {"FAT32 superfloppy", 32, 40960, false}, {"FAT12 partition", 12, 4096, true},
    {"FAT16 partition", 16, 16384, true},    {"FAT32 partition", 32, 40960, true},
};

constexpr int FatPartitionStart = 2048;

// The mtools image argument for `image`: the file, and where its file
// system starts.
std::string mtoolsImage(const FatLayout& layout, const std::string& image = "disk.img");
// Makes `image` with an empty file system of the layout; false on failure.
bool makeFatImage(const FatLayout& layout, const std::string& image = "disk.img");
// fsck.fat over the file system alone, repairing nothing.
bool fsckClean(const FatLayout& layout, const std::string& image = "disk.img");
// How many bytes two files differ in, as cmp counts them.
int differingBytes(const std::string& a, const std::string& b);
