// A picture file's width and height read from its header, so that a picture too large to decode
// is refused before a single pixel of it is allocated; what cannot be measured is not decoded.
#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/platform_internal.h"

namespace plat::detail {

namespace {

// Reads the header bytes from a file, seeking as the format asks; every read past the end fails.
class header_file {
public:
    explicit header_file(const std::string& native) : f_(std::fopen(native.c_str(), "rb")) {}
    ~header_file() {
        if (f_) std::fclose(f_);
    }
    header_file(const header_file&) = delete;
    header_file& operator=(const header_file&) = delete;
    bool is_open() const { return f_ != nullptr; }
    // Up to n bytes from the start; how many there were.
    size_t read_start(void* out, size_t n) {
        return fseeko(f_, 0, SEEK_SET) == 0 ? std::fread(out, 1, n, f_) : 0;
    }
    bool read_at(uint64_t offset, void* out, size_t n) {
        if (offset > static_cast<uint64_t>(INT64_MAX)) return false;
        return fseeko(f_, static_cast<off_t>(offset), SEEK_SET) == 0 && std::fread(out, 1, n, f_) == n;
    }

private:
    FILE* f_;
};

uint32_t be16(const uint8_t* p) { return static_cast<uint32_t>(p[0]) << 8 | p[1]; }
uint32_t le16(const uint8_t* p) { return static_cast<uint32_t>(p[1]) << 8 | p[0]; }
uint32_t be32(const uint8_t* p) { return be16(p) << 16 | be16(p + 2); }
uint32_t le32(const uint8_t* p) { return le16(p + 2) << 16 | le16(p); }
uint64_t le64(const uint8_t* p) { return static_cast<uint64_t>(le32(p + 4)) << 32 | le32(p); }
uint64_t be64(const uint8_t* p) { return static_cast<uint64_t>(be32(p)) << 32 | be32(p + 4); }

bool jpeg_size(header_file& f, picture_extent& size) {
    // Segments from the start of the image on, up to the first frame header (SOF0..SOF15 but
    // DHT, JPG and DAC, which share the range).
    uint64_t at = 2;
    for (int segments = 0; segments < 100000; ++segments) {
        uint8_t marker[2];
        if (!f.read_at(at, marker, 2) || marker[0] != 0xFF) return false;
        at += 2;
        if (marker[1] == 0xFF) {  // fill byte
            --at;
            continue;
        }
        if (marker[1] == 0x01 || (marker[1] >= 0xD0 && marker[1] <= 0xD8)) continue;  // no length
        if (marker[1] == 0xD9) return false;  // the end, without a frame
        uint8_t head[7];
        if (!f.read_at(at, head, 7)) return false;
        const uint8_t m = marker[1];
        if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
            size = {be16(head + 5), be16(head + 3)};
            return true;
        }
        const uint32_t length = be16(head);
        if (length < 2) return false;
        at += length;
    }
    return false;
}

bool tiff_size(header_file& f, const uint8_t* head, picture_extent& size) {
    const bool little = head[0] == 'I';
    auto u16 = [little](const uint8_t* p) { return little ? le16(p) : be16(p); };
    auto u32 = [little](const uint8_t* p) { return little ? le32(p) : be32(p); };
    auto u64 = [little](const uint8_t* p) { return little ? le64(p) : be64(p); };
    const bool big = u16(head + 2) == 43;  // BigTIFF: 64-bit offsets and counts
    uint64_t ifd = big ? u64(head + 8) : u32(head + 4);
    uint8_t count_bytes[8];
    if (!f.read_at(ifd, count_bytes, big ? 8 : 2)) return false;
    const uint64_t entries = big ? u64(count_bytes) : u16(count_bytes);
    const size_t entry_size = big ? 20 : 12;
    bool have_w = false, have_h = false;
    for (uint64_t k = 0; k < entries && k < 4096 && !(have_w && have_h); ++k) {
        uint8_t e[20];
        if (!f.read_at(ifd + (big ? 8 : 2) + k * entry_size, e, entry_size)) return false;
        const uint32_t tag = u16(e), type = u16(e + 2);
        const uint8_t* value = e + (big ? 12 : 8);
        uint64_t v = 0;
        if (type == 3) v = u16(value);                // SHORT
        else if (type == 4) v = u32(value);           // LONG
        else if (type == 16 && big) v = u64(value);   // LONG8
        else continue;
        if (tag == 256) size.w = v, have_w = true;
        else if (tag == 257) size.h = v, have_h = true;
    }
    return have_w && have_h;
}

bool gif_size(header_file& f, const uint8_t* head, picture_extent& size) {
    size = {le16(head + 6), le16(head + 8)};
    // The first image may be larger than the logical screen, and the decoder makes it whole.
    uint64_t at = 13;
    if (head[10] & 0x80) at += 3u << ((head[10] & 7) + 1);
    for (int blocks = 0; blocks < 100000; ++blocks) {
        uint8_t b[10];
        if (!f.read_at(at, b, 1)) return true;
        if (b[0] == 0x2C) {
            if (!f.read_at(at, b, 10)) return true;
            size = {std::max<uint64_t>(size.w, le16(b + 5)), std::max<uint64_t>(size.h, le16(b + 7))};
            return true;
        }
        if (b[0] != 0x21) return true;
        at += 2;  // introducer and label, then sub-blocks up to an empty one
        for (;;) {
            if (!f.read_at(at, b, 1)) return true;
            at += 1 + b[0];
            if (b[0] == 0) break;
        }
    }
    return true;
}

bool webp_size(const uint8_t* head, picture_extent& size) {
    const uint8_t* chunk = head + 12;
    const uint8_t* data = head + 20;
    if (std::memcmp(chunk, "VP8X", 4) == 0) {
        size = {1 + (le32(data + 4) & 0xFFFFFF), 1 + (le32(data + 7) & 0xFFFFFF)};
        return true;
    }
    if (std::memcmp(chunk, "VP8L", 4) == 0 && data[0] == 0x2F) {
        const uint32_t bits = le32(data + 1);
        size = {1 + (bits & 0x3FFF), 1 + (bits >> 14 & 0x3FFF)};
        return true;
    }
    if (std::memcmp(chunk, "VP8 ", 4) == 0) {
        size = {le16(data + 6) & 0x3FFF, le16(data + 8) & 0x3FFF};
        return true;
    }
    return false;
}

// Two decimal numbers, the width and the height, after spaces, line ends and "#" comments to the
// line end.
bool decimal_pair(const uint8_t* head, size_t n, picture_extent& size) {
    size_t at = 0;
    uint64_t numbers[2] = {};
    for (uint64_t& number : numbers) {
        for (;;) {
            while (at < n && (head[at] == ' ' || head[at] == '\t' || head[at] == '\r' || head[at] == '\n')) ++at;
            if (at < n && head[at] == '#') {
                while (at < n && head[at] != '\n' && head[at] != '\r') ++at;
                continue;
            }
            break;
        }
        if (at >= n || head[at] < '0' || head[at] > '9') return false;
        while (at < n && head[at] >= '0' && head[at] <= '9' && number < (uint64_t{1} << 40))
            number = number * 10 + (head[at++] - '0');
    }
    size = {numbers[0], numbers[1]};
    return true;
}

// "P1".."P6", then width and height.
bool pnm_size(const uint8_t* head, size_t n, picture_extent& size) { return decimal_pair(head + 2, n - 2, size); }

// The first string of an XPM file: "width height colours characters-per-pixel ...".
bool xpm_size(header_file& f, picture_extent& size) {
    char text[4096];
    const size_t n = f.read_start(text, sizeof text);
    const char* quote = static_cast<const char*>(std::memchr(text, '"', n));
    if (!quote) return false;
    const size_t at = static_cast<size_t>(quote - text) + 1;
    return decimal_pair(reinterpret_cast<const uint8_t*>(text) + at, n - at, size);
}

// XV thumbnails: "P7 332", comment lines, then "width height maximum".
bool xv_size(header_file& f, picture_extent& size) {
    char text[4096];
    const size_t n = f.read_start(text, sizeof text);
    size_t at = 6;
    while (at < n) {
        while (at < n && (text[at] == '\r' || text[at] == '\n')) ++at;
        if (at >= n || text[at] != '#') break;
        while (at < n && text[at] != '\n' && text[at] != '\r') ++at;
    }
    return at < n && decimal_pair(reinterpret_cast<const uint8_t*>(text) + at, n - at, size);
}

// IFF: "FORM", its size, "ILBM" or "PBM ", then chunks; the bitmap header "BMHD" starts with the
// width and height.
bool lbm_size(header_file& f, picture_extent& size) {
    uint64_t at = 12;
    for (int chunks = 0; chunks < 1000; ++chunks) {
        uint8_t chunk[12];
        if (!f.read_at(at, chunk, sizeof chunk)) return false;
        if (std::memcmp(chunk, "BMHD", 4) == 0) {
            size = {be16(chunk + 8), be16(chunk + 10)};
            return true;
        }
        at += 8 + ((be32(chunk + 4) + 1) & ~uint64_t{1});  // chunks are padded to even sizes
    }
    return false;
}

bool has_extension(const std::string& path, const char* extension) {
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos) return false;
    std::string ext = path.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return ext == extension;
}

}  // namespace

bool picture_header_size(const std::string& native, picture_extent& size) {
    header_file f(native);
    if (!f.is_open()) return false;
    uint8_t head[64] = {};
    const size_t n = f.read_start(head, sizeof head);
    auto starts = [&](const char* magic, size_t length) {
        return n >= length && std::memcmp(head, magic, length) == 0;
    };
    if (starts("\x89PNG\r\n\x1A\n", 8)) {
        if (n < 24) return false;
        size = {be32(head + 16), be32(head + 20)};
        return true;
    }
    if (starts("\xFF\xD8", 2)) return jpeg_size(f, size);
    if (n >= 16 && (starts("II*\0", 4) || starts("MM\0*", 4) || starts("II+\0", 4) || starts("MM\0+", 4)))
        return tiff_size(f, head, size);
    if (starts("BM", 2) && n >= 26) {
        if (le32(head + 14) == 12) {  // the old OS/2 header: 16-bit sizes
            size = {le16(head + 18), le16(head + 20)};
        } else {
            // Signed sizes; a negative height is a picture stored top row first.
            const int64_t w = static_cast<int32_t>(le32(head + 18)), h = static_cast<int32_t>(le32(head + 22));
            size = {static_cast<uint64_t>(w < 0 ? -w : w), static_cast<uint64_t>(h < 0 ? -h : h)};
        }
        return true;
    }
    if ((starts("GIF87a", 6) || starts("GIF89a", 6)) && n >= 13) return gif_size(f, head, size);
    if (starts("qoif", 4) && n >= 12) {
        size = {be32(head + 4), be32(head + 8)};
        return true;
    }
    if (starts("RIFF", 4) && n >= 30 && std::memcmp(head + 8, "WEBP", 4) == 0) return webp_size(head, size);
    if (starts("P7 332", 6)) return xv_size(f, size);
    if (n >= 3 && head[0] == 'P' && head[1] >= '1' && head[1] <= '6') return pnm_size(head, n, size);
    if (starts("gimp xcf", 8) && n >= 22) {  // a 14-byte signature with the version, then the canvas
        size = {be32(head + 14), be32(head + 18)};
        return true;
    }
    if (starts("FORM", 4) && n >= 12 && (std::memcmp(head + 8, "ILBM", 4) == 0 || std::memcmp(head + 8, "PBM ", 4) == 0))
        return lbm_size(f, size);
    if (starts("/* XPM */", 9)) return xpm_size(f, size);
    if (n >= 12 && head[0] == 0x0A && head[2] == 1) {  // PCX: the inclusive corners of the picture
        const uint32_t x0 = le16(head + 4), y0 = le16(head + 6), x1 = le16(head + 8), y1 = le16(head + 10);
        size = {x1 >= x0 ? x1 - x0 + 1 : 0, y1 >= y0 ? y1 - y0 + 1 : 0};
        return true;
    }
    if (n >= 18 && has_extension(native, "tga")) {  // TGA has no magic: the decoder goes by the name
        size = {le16(head + 12), le16(head + 14)};
        return true;
    }
    return false;
}

}  // namespace plat::detail
