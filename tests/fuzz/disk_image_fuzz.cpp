// libFuzzer entry: the image reader over any bytes must neither crash nor
// write outside the file it found.

#include <cstdlib>

#include "support/image_reader_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!runImageReader(data, size)) std::abort();
    return 0;
}
