/*
 * Builds a whole PNG in memory, from packed RGB rows through zlib to three chunks, and passes it
 * to save_whole_file in one piece.
 */
#include "platform/png.h"

#include <zlib.h>

#include <vector>

#include "platform/disk_file.h"

namespace platform {

namespace {

void put_u32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

void put_chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    put_u32(out, uint32_t(data.size()));
    // Marked after the length is written, since the CRC covers the type and the data but not the
    // length.
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0, out.data() + start, uInt(out.size() - start));
    put_u32(out, uint32_t(crc));
}

}  // namespace

bool write_png(const std::string& path, const uint32_t* pixels, int w, int h) {
    std::vector<uint8_t> raw;
    raw.reserve(size_t(h) * (1 + 3 * size_t(w)));
    for (int y = 0; y < h; ++y) {
        // Each row starts with a filter byte, 0 for none; a row of 2 pixels is therefore 1 + 6 = 7
        // bytes.
        raw.push_back(0);
        for (int x = 0; x < w; ++x) {
            uint32_t p = pixels[size_t(y) * w + x];
            raw.push_back(uint8_t(p >> 16));
            raw.push_back(uint8_t(p >> 8));
            raw.push_back(uint8_t(p));
        }
    }
    uLongf packed_size = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(packed_size);
    if (compress2(packed.data(), &packed_size, raw.data(), uLong(raw.size()), 6) != Z_OK) return false;
    // compressBound gave an upper limit; compress2 has since put the real size in packed_size.
    packed.resize(packed_size);

    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    put_u32(header, uint32_t(w));
    put_u32(header, uint32_t(h));
    // 8 bits a sample, colour type 2 (RGB), then the standard compression and filter methods and
    // no interlace.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    put_chunk(file, "IHDR", header);
    put_chunk(file, "IDAT", packed);
    put_chunk(file, "IEND", {});

    return save_whole_file(path, file.data(), file.size());
}

}  // namespace platform
