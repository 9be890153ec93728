// Any bytes handed to the BMP loader must give a bitmap (maybe empty) and
// never read outside the buffer.
#include <cstddef>
#include <cstdint>

#include "platform/surface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int length = size > 0x7FFFFFFF ? 0x7FFFFFFF : (int)size;
    DrawObject* bitmap = LoadBitmapMemory(data, length);
    if (!bitmap) __builtin_trap();
    if (!bitmap->empty) {
        // Touch every pixel so a short allocation shows up.
        uint32_t sum = 0;
        for (int i = 0; i < bitmap->width * bitmap->height; ++i) sum += bitmap->pixels[i];
        if (sum == 0xDEADBEEF && bitmap->width < 0) __builtin_trap();
    } else if (bitmap->width != 0 || bitmap->height != 0 || bitmap->pixels) {
        __builtin_trap();
    }
    DeleteObject(bitmap);
    return 0;
}
