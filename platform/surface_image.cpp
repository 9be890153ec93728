// BMP files in, PNG files out. The BMP header is checked here before the
// decoder sees the data: the file must hold every row it claims, so a short
// or hostile file gives an empty bitmap instead of a half-decoded one.
#include <sys/stat.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/surface.h"

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_NO_FAILURE_STRINGS
#define STBI_MAX_DIMENSIONS 8192
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace {

constexpr long MAX_BITMAP_FILE_BYTES = 32L * 1024 * 1024;
constexpr int MAX_BITMAP_DIMENSION = 8192;

DrawObject* EmptyBitmap() { return CreateBitmap(0, 0); }

uint32_t Read16(const unsigned char* p) { return (uint32_t)p[0] | ((uint32_t)p[1] << 8); }
uint32_t Read32(const unsigned char* p) { return Read16(p) | (Read16(p + 2) << 16); }

// True when the header describes a plain BMP the decoder supports, with
// sane dimensions, and the data holds all its rows (the last row's padding
// may be missing, as some writers leave it out).
bool PlausibleBmp(const unsigned char* data, size_t size, int* width, int* height) {
    if (size < 26 || data[0] != 'B' || data[1] != 'M') return false;
    uint32_t offset = Read32(data + 10), headerSize = Read32(data + 14);
    int64_t w, h;
    uint32_t planes, bitsPerPixel, compression = 0;
    if (headerSize == 12) {
        w = Read16(data + 18);  // this old header has unsigned sizes
        h = Read16(data + 20);
        planes = Read16(data + 22);
        bitsPerPixel = Read16(data + 24);
    } else if (headerSize == 40 || headerSize == 56 || headerSize == 108 || headerSize == 124) {
        if (size < 14 + 40) return false;
        w = (int32_t)Read32(data + 18);
        h = (int32_t)Read32(data + 22);
        planes = Read16(data + 26);
        bitsPerPixel = Read16(data + 28);
        compression = Read32(data + 30);
    } else {
        return false;
    }
    if (planes != 1 || (compression != 0 && compression != 3)) return false;
    if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 24 &&
        bitsPerPixel != 32)
        return false;
    if (h < 0) h = -h;  // negative height: rows stored from the top
    if (w <= 0 || h <= 0 || w > MAX_BITMAP_DIMENSION || h > MAX_BITMAP_DIMENSION) return false;
    if (offset < 14 + headerSize || offset > size) return false;
    int64_t rowBytes = (w * bitsPerPixel + 7) / 8;
    int64_t stride = (w * bitsPerPixel + 31) / 32 * 4;
    if ((int64_t)offset + stride * (h - 1) + rowBytes > (int64_t)size) return false;
    *width = (int)w;
    *height = (int)h;
    return true;
}

bool WriteAll(void* context, const void* data, int size) {
    FILE* file = (FILE*)context;
    return size <= 0 || std::fwrite(data, 1, (size_t)size, file) == (size_t)size;
}

struct PngWrite {
    FILE* file;
    bool ok;
};

void WriteChunk(void* context, void* data, int size) {
    PngWrite* write = (PngWrite*)context;
    if (write->ok && !WriteAll(write->file, data, size)) write->ok = false;
}

}  // namespace

DrawObject* LoadBitmapMemory(const unsigned char* data, int size) {
    int width = 0, height = 0;
    if (!data || size <= 0 || size > MAX_BITMAP_FILE_BYTES || !PlausibleBmp(data, (size_t)size, &width, &height))
        return EmptyBitmap();
    int decodedWidth = 0, decodedHeight = 0, channels = 0;
    stbi_uc* rgb = stbi_load_from_memory(data, size, &decodedWidth, &decodedHeight, &channels, 3);
    if (!rgb) return EmptyBitmap();
    if (decodedWidth != width || decodedHeight != height) {
        stbi_image_free(rgb);
        return EmptyBitmap();
    }
    DrawObject* bitmap = CreateBitmap(width, height);
    if (!bitmap->empty) {
        size_t count = (size_t)width * (size_t)height;
        for (size_t i = 0; i < count; ++i)
            bitmap->pixels[i] = MakeColour(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
    }
    stbi_image_free(rgb);
    return bitmap;
}

DrawObject* LoadBitmapFile(const char* path) {
    if (!path || !*path) return EmptyBitmap();
    // Only plain files: a pipe or a device in place of a bitmap would block
    // the paint for ever or never end.
    struct stat info;
    if (stat(path, &info) != 0 || !S_ISREG(info.st_mode)) return EmptyBitmap();
    FILE* file = std::fopen(path, "rb");
    if (!file) return EmptyBitmap();
    // Read in pieces up to the cap: the size a seek reports cannot be
    // trusted for every kind of file.
    std::vector<unsigned char> data;
    unsigned char chunk[65536];
    bool tooBig = false;
    while (true) {
        size_t got = std::fread(chunk, 1, sizeof chunk, file);
        if (got == 0) break;
        if (data.size() + got > (size_t)MAX_BITMAP_FILE_BYTES) {
            tooBig = true;
            break;
        }
        data.insert(data.end(), chunk, chunk + got);
    }
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (tooBig || failed || data.empty()) return EmptyBitmap();
    return LoadBitmapMemory(data.data(), (int)data.size());
}

bool SavePixelsPng(const Colour* pixels, int width, int height, const char* path) {
    if (!pixels || !path || !*path || width <= 0 || height <= 0 || width > 65535 || height > 65535) return false;
    std::vector<unsigned char> rgb((size_t)width * (size_t)height * 3);
    for (size_t i = 0, n = (size_t)width * (size_t)height; i < n; ++i) {
        rgb[3 * i] = (unsigned char)ColourRed(pixels[i]);
        rgb[3 * i + 1] = (unsigned char)ColourGreen(pixels[i]);
        rgb[3 * i + 2] = (unsigned char)ColourBlue(pixels[i]);
    }
    FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    PngWrite write = {file, true};
    bool encoded = stbi_write_png_to_func(WriteChunk, &write, width, height, 3, rgb.data(), width * 3) != 0;
    bool closed = std::fclose(file) == 0;
    if (!(encoded && write.ok && closed)) {
        std::remove(path);  // leave no half-written file behind
        return false;
    }
    return true;
}

bool SaveSurfacePng(const Surface* surface, const char* path) {
    if (!surface || !surface->bitmap) return false;
    const DrawObject* bitmap = surface->bitmap;
    if (bitmap->kind != ObjectBitmap || bitmap->empty) return false;
    return SavePixelsPng(bitmap->pixels, bitmap->width, bitmap->height, path);
}
