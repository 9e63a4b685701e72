#pragma once
// The bytes of a disk image, read and written at offsets. The image reader
// sees nothing else of the image, so it runs the same on an image file, on
// bytes in memory (tests, the fuzz test) and on a faulty file system.

#include <cstdint>
#include <span>
#include <vector>

#include "system/file_system.h"

class ImageBytes {
public:
    virtual ~ImageBytes() = default;
    virtual std::uint64_t size() const = 0;
    // Reads or writes all of the bytes at `offset`; false when that could
    // not be done in full, also for bytes past the end.
    virtual bool read(std::uint64_t offset, std::span<std::uint8_t> into) = 0;
    virtual bool write(std::uint64_t offset, std::span<const std::uint8_t> from) = 0;
    // The system's error number behind the last failed read or write, or 0.
    virtual int failureReason() const { return 0; }
};

// An image held in memory; writes change the bytes held.
class MemoryImageBytes final : public ImageBytes {
public:
    explicit MemoryImageBytes(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    std::uint64_t size() const override { return bytes_.size(); }
    bool read(std::uint64_t offset, std::span<std::uint8_t> into) override;
    bool write(std::uint64_t offset, std::span<const std::uint8_t> from) override;
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    bool holds(std::uint64_t offset, std::size_t count) const;
    std::vector<std::uint8_t> bytes_;
};

// An image file open on `fd`, of the size it had when this was made; the
// descriptor stays the caller's.
class FileImageBytes final : public ImageBytes {
public:
    FileImageBytes(FileSystem& files, int fd, std::uint64_t size) : files_(files), fd_(fd), size_(size) {}
    std::uint64_t size() const override { return size_; }
    bool read(std::uint64_t offset, std::span<std::uint8_t> into) override;
    bool write(std::uint64_t offset, std::span<const std::uint8_t> from) override;
    int failureReason() const override { return failureReason_; }

private:
    bool holds(std::uint64_t offset, std::size_t count) const;
    FileSystem& files_;
    int fd_;
    std::uint64_t size_;
    int failureReason_ = 0;
};
