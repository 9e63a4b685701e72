#pragma once
// Why a disk image cannot be used, or why a path in it leads nowhere. The
// reader gives one of these in its outcome; the driver words it.

#include <cstdint>

enum class ImageFault : std::uint8_t {
    none,
    unreadable,  // a read of the image failed (the system's reason beside it)
    unwritable,  // a write failed
    tooSmall,    // shorter than one sector: no disk at all

    // Container formats, which are not the disk's sectors as they lie.
    qcowImage,
    vhdDynamicImage,  // a dynamic or differencing VHD
    vhdxImage,
    vmdkImage,
    vdiImage,

    // What the disk holds.
    gptDisk,
    ntfsVolume,
    exfatVolume,
    unknownLayout,        // neither a FAT file system nor a partition table
    noFatPartition,       // a partition table without a FAT partition
    noSuchPartition,      // `value` is the partition asked for
    partitionNotFat,      // `value` is the partition's type byte
    partitionPastEnd,     // the partition goes on past the end of the image
    badExtendedChain,     // the logical partitions' links loop or leave the disk

    // A FAT boot sector whose values make no sense; `value` holds the value.
    noBootSignature,
    badSectorSize,
    badClusterSize,
    noReservedSectors,
    badFatCount,
    badMediaByte,
    noFatSize,
    fatTooSmall,          // the FATs cannot hold an entry for every cluster
    badSectorCount,       // no room for the FATs, root folder and data
    badRootEntryCount,
    badRootCluster,
    volumeCutShort,       // the image or partition ends before the file system

    // The file system's contents.
    clusterOutOfRange,    // a chain leads to a cluster the disk does not have
    freeClusterInChain,
    badClusterInChain,    // a cluster marked bad
    chainLoop,
    chainShorterThanSize, // the file's size goes on past its clusters
    directoryLoop,
    crossLinked,          // the file's clusters hold its own directory entry
    directoryTooLarge,

    // The path looked for.
    notFound,
    notAFile,       // the path leads to a folder
    notAFolder,     // a step of the path before its end is a file
    badPath,        // empty, or leads above the root

    changedSinceLoad,  // the file's directory entry or chain is not as it was loaded
    pastEndOfFile,     // a read or write beyond the file's size
};

struct ImageProblem {
    ImageFault fault = ImageFault::none;
    std::uint64_t value = 0;  // the value at fault, where there is one
    int reason = 0;           // the system's error number, for a failed read or write

    bool ok() const { return fault == ImageFault::none; }
};

inline ImageProblem imageProblem(ImageFault fault, std::uint64_t value = 0) { return {fault, value, 0}; }
