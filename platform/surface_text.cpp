// Antialiased text in the font built into the program, laid out on one line
// or wrapped at blanks. Glyphs are rasterised once per size and kept, since
// the same few texts are drawn on every paint.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/surface.h"

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

// The font file linked into the program. FontReady parses face 0 of it once, and stb_truetype
// reads glyph data from these bytes on every later call, so they must stay in place for the
// program's whole run.
extern const unsigned char EmbeddedFontData[];
extern const size_t EmbeddedFontDataSize;

namespace {

// Reads well on the 240-pixel-wide screen, close to the hand-held's system font.
constexpr int DEFAULT_FONT_PIXEL_HEIGHT = 13;
// PixelHeight holds every surface request to this. That bounds the size of a glyph's coverage
// bitmap and the number of distinct heights the caches can hold.
constexpr int MAX_FONT_PIXEL_HEIGHT = 200;
// Once the glyph cache holds this many entries, GlyphFor empties it completely instead of dropping
// single entries.
constexpr size_t MAX_CACHED_GLYPHS = 4096;

// One rasterised glyph at one pixel height and one quarter-pixel shift. Index 0 is the font's
// missing glyph. A glyph with no ink, such as a space, has a zero box and empty coverage but still
// has an advance.
struct Glyph {
    int index;  // in the font
    float advance;  // pixels
    // The y axis grows downwards, so y0 is negative for ink above the baseline. x0 can be negative
    // too.
    int x0, y0, width, height;  // coverage box relative to the pen on the baseline
    // Holds width times height bytes, row after row, already remapped through CoverageCurve.
    std::vector<unsigned char> coverage;
};

// Kept per pixel height by Metrics. If the font failed to load, scale is 1 and ascent and
// lineHeight both equal the height, so wrapped layout still moves down line by line.
struct SizeMetrics {
    float scale;
    int ascent;  // baseline below the line's top
    int lineHeight;
};

struct FontState {
    // tried keeps a failed parse from being repeated on every call; ready holds the result of the
    // one attempt.
    bool tried, ready;
    stbtt_fontinfo info;
    // GlyphFor's key puts the height in the upper 32 bits, the codepoint shifted left by 2 in the
    // middle and the subpixel step in the low two bits. Codepoints stop at 0x10FFFF, so the
    // shifted value stays below bit 27 and the fields never overlap.
    std::unordered_map<uint64_t, Glyph> glyphs;  // (height, codepoint)
    // The left glyph index sits in the upper 32 bits and the right one in the lower. Values are
    // kept in font units so that one entry serves every height.
    std::unordered_map<uint64_t, int> kerning;  // (glyph, glyph) in font units
    std::unordered_map<int, SizeMetrics> sizes;
    // DrawTextInRect, MeasureTextWidth and MeasureWrappedText share this buffer. Decode clears it
    // first, so its contents are only good until the next of those calls.
    std::vector<uint32_t> codepoints;  // scratch, reused between calls
};

// A namespace-scope object is zero-initialised before its constructor runs, so tried and ready
// start out false.
FontState font;

bool FontReady() {
    if (!font.tried) {
        font.tried = true;
        int offset = stbtt_GetFontOffsetForIndex(EmbeddedFontData, 0);
        // A negative offset means face 0 was not found in the data.
        font.ready = offset >= 0 && EmbeddedFontDataSize > 0 && stbtt_InitFont(&font.info, EmbeddedFontData, offset);
    }
    return font.ready;
}

// A null surface, or a height of zero or less, gives the default of 13. A request of 250 is held
// to 200.
int PixelHeight(const Surface* surface) {
    int height = surface ? surface->fontPixelHeight : 0;
    if (height <= 0) return DEFAULT_FONT_PIXEL_HEIGHT;
    return std::min(height, MAX_FONT_PIXEL_HEIGHT);
}

// Returns a reference into the sizes map. Inserting into an unordered_map keeps existing
// references valid, and this map is never cleared, so callers may hold the reference across
// GlyphFor calls. The scale maps ascent minus descent onto the height, so lineHeight comes out as
// the height plus the scaled line gap, rounded and at least 1.
const SizeMetrics& Metrics(int height) {
    auto found = font.sizes.find(height);
    if (found != font.sizes.end()) return found->second;
    SizeMetrics m = {1.0f, height, height};
    if (FontReady()) {
        int ascent, descent, lineGap;
        stbtt_GetFontVMetrics(&font.info, &ascent, &descent, &lineGap);
        m.scale = stbtt_ScaleForPixelHeight(&font.info, (float)height);
        m.ascent = (int)std::lround(ascent * m.scale);
        m.lineHeight = std::max(1, (int)std::lround((ascent - descent + lineGap) * m.scale));
    }
    return font.sizes.emplace(height, m).first->second;
}

// Unhinted outlines at this size spread a stem over two pixels at half
// strength; lifting the partial coverage makes small text read as crisp as
// a hinted system font without thickening its edges much.
const unsigned char* CoverageCurve() {
    static unsigned char curve[256];
    static bool made = false;
    if (!made) {
        // Built on the first call only. Coverage 0 and 255 map to themselves. Half coverage, 128,
        // becomes round(255 × 0.502^0.6), which is about 169.
        for (int i = 0; i < 256; ++i) curve[i] = (unsigned char)std::lround(255.0 * std::pow(i / 255.0, 0.6));
        made = true;
    }
    return curve;
}

// Glyphs are placed at quarter pixels, so the spacing stays even although
// the advances are fractional.
constexpr int SUBPIXEL_STEPS = 4;

// subpixel must be 0 to 3. The returned reference stays valid only until a later call misses the
// cache while it is full, because that clears every entry. The callers here use each glyph before
// their next GlyphFor call.
const Glyph& GlyphFor(uint32_t codepoint, int height, int subpixel = 0) {
    uint64_t key = ((uint64_t)height << 32) | ((uint64_t)codepoint << 2) | (uint64_t)subpixel;
    auto found = font.glyphs.find(key);
    if (found != font.glyphs.end()) return found->second;
    // The entry for this key is built fresh below in either case, so emptying the cache only costs
    // re-rasterising the other glyphs later.
    if (font.glyphs.size() >= MAX_CACHED_GLYPHS) font.glyphs.clear();
    // If the font is not ready, the glyph stays all zero: no advance and no ink.
    Glyph glyph = {0, 0.0f, 0, 0, 0, 0, {}};
    if (FontReady()) {
        float scale = Metrics(height).scale;
        glyph.index = stbtt_FindGlyphIndex(&font.info, (int)codepoint);
        int advance, bearing;
        stbtt_GetGlyphHMetrics(&font.info, glyph.index, &advance, &bearing);
        glyph.advance = advance * scale;
        int x0, y0, x1, y1;
        // A shift of 0, 0.25, 0.5 or 0.75 pixels to the right. One codepoint can therefore have up
        // to four cache entries per height.
        float shift = (float)subpixel / SUBPIXEL_STEPS;
        stbtt_GetGlyphBitmapBoxSubpixel(&font.info, glyph.index, scale, scale, shift, 0.0f, &x0, &y0, &x1, &y1);
        // A glyph with no ink keeps a zero box and empty coverage. DrawLineOfText skips its
        // drawing but still adds its advance.
        if (x1 > x0 && y1 > y0) {
            glyph.x0 = x0;
            glyph.y0 = y0;
            glyph.width = x1 - x0;
            glyph.height = y1 - y0;
            glyph.coverage.assign((size_t)glyph.width * glyph.height, 0);
            stbtt_MakeGlyphBitmapSubpixel(&font.info, glyph.coverage.data(), glyph.width, glyph.height, glyph.width,
                                          scale, scale, shift, 0.0f, glyph.index);
            const unsigned char* curve = CoverageCurve();
            for (unsigned char& c : glyph.coverage) c = curve[c];
        }
    }
    return font.glyphs.emplace(key, std::move(glyph)).first->second;
}

// By glyph index, not by cache entry: the glyph cache may be emptied
// between two characters of a line.
float Kerning(int left, int right, float scale) {
    // An index of -1 marks the start of a line and 0 is the missing glyph; neither gets kerning.
    if (!FontReady() || left <= 0 || right <= 0) return 0.0f;
    uint64_t key = ((uint64_t)(uint32_t)left << 32) | (uint32_t)right;
    auto found = font.kerning.find(key);
    int units;
    if (found != font.kerning.end()) {
        units = found->second;
    } else {
        units = stbtt_GetGlyphKernAdvance(&font.info, left, right);
        font.kerning.emplace(key, units);
    }
    return units * scale;
}

// UTF-8 to codepoints; a malformed sequence becomes U+FFFD and decoding
// goes on with the next byte.
void Decode(const char* text, std::vector<uint32_t>* out) {
    out->clear();
    if (!text) return;
    const unsigned char* p = (const unsigned char*)text;
    while (*p) {
        uint32_t c = *p;
        int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        if (extra < 0) {
            out->push_back(0xFFFD);
            ++p;
            continue;
        }
        // The lead byte keeps 5, 4 or 3 payload bits for 1, 2 or 3 extra bytes. For example, C3 A9
        // gives 0x03, then (0x03 << 6) | 0x29 = 0xE9, which is é.
        uint32_t value = extra == 0 ? c : c & (0x3F >> extra);
        int k = 1;
        for (; k <= extra; ++k) {
            // The string's closing NUL is not a continuation byte, so a sequence cut short at the
            // end stops here and nothing past the string is read.
            if ((p[k] & 0xC0) != 0x80) break;
            value = (value << 6) | (p[k] & 0x3F);
        }
        static const uint32_t smallest[4] = {0, 0x80, 0x800, 0x10000};
        // Rejects sequences cut short, overlong forms (C0 80 decodes to 0, which is below 0x80),
        // values above U+10FFFF and UTF-16 surrogates.
        if (k <= extra || value < smallest[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            out->push_back(0xFFFD);
            // Only the lead byte is consumed. A valid byte that follows is decoded on its own, and
            // each stray continuation byte becomes its own U+FFFD.
            ++p;
            continue;
        }
        out->push_back(value);
        p += extra + 1;
    }
}

bool IsBlank(uint32_t c) { return c == ' ' || c == '\t'; }
// Tab and newline both count as control characters. They take no width, and the break loop skips
// them before it checks for a blank.
bool IsControl(uint32_t c) { return c < 32 || c == 0x7F; }

// The advance of codepoints [begin, end) on one line; control characters take no room.
float LineAdvance(const uint32_t* begin, const uint32_t* end, int height) {
    // Starting previous at -1 means no kerning before the first glyph. Skipped control characters
    // leave previous unchanged, so kerning spans across them.
    float scale = Metrics(height).scale, x = 0.0f;
    int previous = -1;
    for (const uint32_t* p = begin; p != end; ++p) {
        if (IsControl(*p)) continue;
        const Glyph& glyph = GlyphFor(*p, height);
        x += Kerning(previous, glyph.index, scale) + glyph.advance;
        previous = glyph.index;
    }
    return x;
}

// Whole pixels of an advance, kept far inside int for absurdly long texts.
int Pixels(float advance) { return (int)std::floor(std::min(advance, 1e9f) + 0.5f); }

// A half-open range of indices into the decoded codepoints, with trailing blanks left out.
struct Line {
    size_t begin, end;
};

// Greedy breaking: at blanks where possible, inside a word only when the
// word alone is wider than the line; '\n' always ends a line.
void BreakLines(const std::vector<uint32_t>& text, int maxWidth, int height, std::vector<Line>* lines) {
    // Empty text still gives one empty line. Text ending in '\n' gives an empty last line.
    lines->clear();
    size_t i = 0, n = text.size();
    float scale = Metrics(height).scale;
    while (true) {
        size_t paragraphEnd = i;
        while (paragraphEnd < n && text[paragraphEnd] != '\n') ++paragraphEnd;
        size_t start = i;
        // first forces one line even for an empty paragraph, so blank lines keep their height.
        bool first = true;
        while (first || start < paragraphEnd) {
            first = false;
            size_t j = start, lastBlank = SIZE_MAX;
            float x = 0.0f;
            int previous = -1;
            for (; j < paragraphEnd; ++j) {
                uint32_t c = text[j];
                if (IsControl(c)) continue;
                if (IsBlank(c)) lastBlank = j;
                const Glyph& glyph = GlyphFor(c, height);
                float next = x + Kerning(previous, glyph.index, scale) + glyph.advance;
                // The test j > start keeps at least one codepoint on every line, so the loop
                // always advances. Blanks never cause a break; they may overhang the edge. With
                // maxWidth 20 and 6-pixel glyphs, "ab cd" breaks at 'c' (24 > 20) and returns to
                // the blank at index 2.
                if (Pixels(next) > maxWidth && j > start && !IsBlank(c)) break;
                x = next;
                previous = glyph.index;
            }
            size_t lineEnd = j, nextStart = j;
            // A blank at the very start of the line is no break point. Without a usable blank, the
            // word is cut where it overflowed.
            if (j < paragraphEnd && lastBlank != SIZE_MAX && lastBlank > start) {
                lineEnd = lastBlank;
                nextStart = lastBlank;
            }
            while (lineEnd > start && IsBlank(text[lineEnd - 1])) --lineEnd;  // trailing blanks take no room
            lines->push_back(Line{start, lineEnd});
            while (nextStart < paragraphEnd && IsBlank(text[nextStart])) ++nextStart;
            start = nextStart;
        }
        if (paragraphEnd >= n) break;
        i = paragraphEnd + 1;
    }
}

// Treats the low, middle and high bytes as three channels and drops the top byte. The + 127 rounds
// the division: alpha 128 over 0 gives (255 × 128 + 127) / 255 = 128.
inline Colour Blend(Colour under, Colour over, unsigned alpha) {
    unsigned inverse = 255 - alpha;
    unsigned r = ((over & 255) * alpha + (under & 255) * inverse + 127) / 255;
    unsigned g = (((over >> 8) & 255) * alpha + ((under >> 8) & 255) * inverse + 127) / 255;
    unsigned b = (((over >> 16) & 255) * alpha + ((under >> 16) & 255) * inverse + 127) / 255;
    return r | (g << 8) | (b << 16);
}

// left and baseline are surface pixels in int64, so alignment with a very wide text cannot
// overflow. area is already clipped to both the surface and the caller's rectangle.
void DrawLineOfText(Surface* surface, const PixelRect& area, const uint32_t* begin, const uint32_t* end, int64_t left,
                    int64_t baseline, int height) {
    Colour* pixels = surface->bitmap->pixels;
    int stride = surface->bitmap->width;
    // The top byte is cleared, so fully covered pixels get the same value Blend would produce.
    Colour colour = surface->textColour & 0xFFFFFF;
    float scale = Metrics(height).scale, x = 0.0f;
    int previous = -1;
    for (const uint32_t* p = begin; p != end; ++p) {
        if (IsControl(*p)) continue;
        // Only the glyph index is needed for kerning, and it does not depend on the shift.
        x += Kerning(previous, GlyphFor(*p, height).index, scale);
        if (x > 1e9f) break;  // far past any bitmap
        int whole = (int)std::floor(x);
        // Allows for ink that begins up to height pixels left of the pen. Past that point, every
        // later glyph lies right of the area as well.
        if (left + whole - height > area.right) break;  // the rest lies right of what is drawn
        // The pen is split into whole pixels plus a quarter step. 10.6 gives 10 with step 2 (0.5).
        // 10.9 rounds to step 4, which carries over to 11 with step 0.
        int subpixel = (int)std::lround((x - whole) * SUBPIXEL_STEPS);
        if (subpixel == SUBPIXEL_STEPS) {
            ++whole;
            subpixel = 0;
        }
        const Glyph& glyph = GlyphFor(*p, height, subpixel);
        previous = glyph.index;
        int64_t gx = left + whole + glyph.x0, gy = baseline + glyph.y0;
        x += glyph.advance;
        if (glyph.coverage.empty()) continue;
        // Clips the glyph box to the area. A glyph wholly outside gives an empty range and draws
        // nothing.
        int64_t cx0 = std::max<int64_t>(gx, area.left), cx1 = std::min<int64_t>(gx + glyph.width, area.right);
        int64_t cy0 = std::max<int64_t>(gy, area.top), cy1 = std::min<int64_t>(gy + glyph.height, area.bottom);
        for (int64_t y = cy0; y < cy1; ++y) {
            const unsigned char* cover = glyph.coverage.data() + (y - gy) * glyph.width + (cx0 - gx);
            Colour* row = pixels + y * stride + cx0;
            for (int64_t k = 0; k < cx1 - cx0; ++k) {
                unsigned alpha = cover[k];
                // Full coverage writes the colour directly and zero coverage leaves the pixel
                // alone. Text is always blended over what is already there.
                if (alpha == 255) row[k] = colour;
                else if (alpha) row[k] = Blend(row[k], colour, alpha);
            }
        }
    }
}

int64_t AlignedX(const PixelRect& rect, int width, int flags) {
    // TextCentre wins over TextRight. The shift rounds down, so text wider than the rectangle
    // starts left of it: a rectangle from 0 to 100 with text 121 wide gives a left edge of -11.
    if (flags & TextCentre) return rect.left + (((int64_t)rect.right - rect.left - width) >> 1);
    if (flags & TextRight) return (int64_t)rect.right - width;
    return rect.left;
}

int64_t AlignedY(const PixelRect& rect, int64_t height, int flags) {
    // TextMiddle wins over TextBottom, with the same downward rounding as AlignedX.
    if (flags & TextMiddle) return rect.top + (((int64_t)rect.bottom - rect.top - height) >> 1);
    if (flags & TextBottom) return (int64_t)rect.bottom - height;
    return rect.top;
}

}  // namespace

void DrawTextInRect(Surface* surface, const char* text, const PixelRect& rect, int flags) {
    if (!surface || !text || !*text) return;
    PixelRect area = SurfaceDrawArea(surface);
    area.left = std::max(area.left, rect.left);
    area.top = std::max(area.top, rect.top);
    area.right = std::min(area.right, rect.right);
    area.bottom = std::min(area.bottom, rect.bottom);
    // An empty intersection means nothing can be drawn, so decoding and layout are skipped.
    if (area.right <= area.left || area.bottom <= area.top) return;

    int height = PixelHeight(surface);
    const SizeMetrics& metrics = Metrics(height);
    std::vector<uint32_t>& codepoints = font.codepoints;
    Decode(text, &codepoints);
    const uint32_t* base = codepoints.data();
    // Without TextWrap the whole text is one line. A '\n' is a control character, so it neither
    // breaks the line nor takes room.
    if (!(flags & TextWrap)) {
        int width = Pixels(LineAdvance(base, base + codepoints.size(), height));
        int64_t x = AlignedX(rect, width, flags), top = AlignedY(rect, metrics.lineHeight, flags);
        DrawLineOfText(surface, area, base, base + codepoints.size(), x, top + metrics.ascent, height);
        return;
    }
    // Kept between calls so the capacity of its storage is reused.
    static std::vector<Line> lines;
    // Lines break at the full rectangle width, not the clipped area, so clipping never changes the
    // layout.
    BreakLines(codepoints, rect.right - rect.left, height, &lines);
    // The whole block of lines is aligned as one unit.
    int64_t top = AlignedY(rect, (int64_t)lines.size() * metrics.lineHeight, flags);
    for (const Line& line : lines) {
        int64_t lineTop = top;
        top += metrics.lineHeight;
        // Lines wholly above the area are skipped, and the loop ends at the first line that starts
        // below it.
        if (lineTop + metrics.lineHeight <= area.top) continue;
        if (lineTop >= area.bottom) break;
        int width = Pixels(LineAdvance(base + line.begin, base + line.end, height));
        int64_t x = AlignedX(rect, width, flags);
        DrawLineOfText(surface, area, base + line.begin, base + line.end, x, lineTop + metrics.ascent, height);
    }
}

int MeasureTextWidth(const Surface* surface, const char* text) {
    // Measures as one unwrapped line at the surface's height. A null surface gives the default
    // height.
    if (!text) return 0;
    std::vector<uint32_t>& codepoints = font.codepoints;
    Decode(text, &codepoints);
    return Pixels(LineAdvance(codepoints.data(), codepoints.data() + codepoints.size(), PixelHeight(surface)));
}

int TextLineHeight(const Surface* surface) { return Metrics(PixelHeight(surface)).lineHeight; }

void MeasureWrappedText(const Surface* surface, const char* text, int maxWidth, int* width, int* height) {
    int widest = 0, total = 0;
    // Null or empty text reports 0 by 0, although BreakLines would have produced one line for it.
    if (text && *text) {
        int pixelHeight = PixelHeight(surface);
        std::vector<uint32_t>& codepoints = font.codepoints;
        Decode(text, &codepoints);
        std::vector<Line> lines;
        BreakLines(codepoints, maxWidth, pixelHeight, &lines);
        const uint32_t* base = codepoints.data();
        for (const Line& line : lines)
            widest = std::max(widest, Pixels(LineAdvance(base + line.begin, base + line.end, pixelHeight)));
        // The product is formed in int64 and held to INT32_MAX before the cast.
        total = (int)std::min<int64_t>((int64_t)lines.size() * Metrics(pixelHeight).lineHeight, INT32_MAX);
    }
    if (width) *width = widest;
    if (height) *height = total;
}
