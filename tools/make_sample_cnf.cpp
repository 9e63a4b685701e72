// Writes a sample 123.CNF for trying the editor without the spreadsheet at
// hand: 512 bytes, the colour block at the areas' default colours, every
// other byte from a fixed pseudo-random sequence. Refuses to overwrite.
//
//   make_sample_cnf [FOLDER]

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "config/builtin_schemes.h"
#include "config/config_image.h"
#include "system/write_all.h"

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : ".";
    const std::string path = folder + "/123.CNF";

    std::array<std::uint8_t, 512> bytes{};
    std::uint32_t state = 0x123CF;
    for (std::uint8_t& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<std::uint8_t>(state >> 16);
    }
    placeColors(bytes, DefaultScheme.colors);

    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) {
        std::perror(path.c_str());
        return 1;
    }
    const bool written = writeAll(fd, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (::close(fd) != 0 || !written) {
        std::perror(path.c_str());
        return 1;
    }
    std::printf("wrote %s\n", path.c_str());
    return 0;
}
