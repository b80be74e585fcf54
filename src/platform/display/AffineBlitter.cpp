#include "platform/display/AffineBlitter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::display {
namespace {

using Filter = AffineBlitter::Filter;
using Source = AffineBlitter::Source;

constexpr std::int64_t kOne = 1 << 16;  // 1.0 in 16.16

// ---------------------------------------------------------------------------------------
// Where along a row the samples fall inside a rectangle of source positions.

struct Span {
    int begin = 0;
    int end = 0;
    bool empty() const { return end <= begin; }
};

// The k in [0, n) with lo <= p + s*k <= hi. The bounds are estimated in doubles (off by
// less than one) and then settled with the exact test, so a row costs no division.
Span solve(std::int64_t p, std::int64_t s, double inverseS, std::int64_t lo, std::int64_t hi, int n) {
    if (s == 0) return lo <= p && p <= hi ? Span{0, n} : Span{0, 0};
    double first = static_cast<double>(lo - p) * inverseS;
    double last = static_cast<double>(hi - p) * inverseS;
    if (s < 0) std::swap(first, last);
    // One step of slack each way keeps the estimate a superset of the true interval.
    const double limit = static_cast<double>(n);
    Span span{static_cast<int>(std::clamp(std::ceil(first) - 1, 0.0, limit)),
              static_cast<int>(std::clamp(std::floor(last) + 2, 0.0, limit))};
    auto inside = [&](int k) {
        const std::int64_t v = p + s * k;
        return lo <= v && v <= hi;
    };
    while (span.begin < span.end && !inside(span.begin)) ++span.begin;
    while (span.end > span.begin && !inside(span.end - 1)) --span.end;
    return span;
}

// A row of samples: position (x + sx*k, y + sy*k) for the k-th target pixel.
struct Line {
    std::int64_t x = 0, y = 0, sx, sy;
    double inverseSx, inverseSy;

    Line(std::int64_t stepX, std::int64_t stepY)
        : sx(stepX),
          sy(stepY),
          inverseSx(stepX != 0 ? 1.0 / static_cast<double>(stepX) : 0.0),
          inverseSy(stepY != 0 ? 1.0 / static_cast<double>(stepY) : 0.0) {}

    Span within(std::int64_t xLow, std::int64_t xHigh, std::int64_t yLow, std::int64_t yHigh, int n) const {
        const Span a = solve(x, sx, inverseSx, xLow, xHigh, n);
        if (a.empty()) return {};
        const Span b = solve(y, sy, inverseSy, yLow, yHigh, n);
        return {std::max(a.begin, b.begin), std::min(a.end, b.end)};
    }
};

// ---------------------------------------------------------------------------------------
// Samples and runs of target pixels.

inline int whole(std::int64_t fixed) { return static_cast<int>(fixed >> 16); }
inline std::uint32_t weight(std::int64_t fixed) { return static_cast<std::uint32_t>(fixed >> 9) & 0x7F; }

inline const std::uint32_t* rowOf(const Source& source, int y) {
    return source.pixels + static_cast<std::ptrdiff_t>(y) * source.strideWords;
}

// The four neighbours of a bilinear sample, any of them outside the source counting as
// transparent, as top-left, top-right, bottom-left, bottom-right.
inline void gather(const Source& source, int x, int y, std::uint32_t opaque, std::uint32_t (&quad)[4]) {
    auto at = [&](int px, int py) -> std::uint32_t {
        if (px < 0 || py < 0 || px >= source.width || py >= source.height) return 0;
        return rowOf(source, py)[px] | opaque;
    };
    quad[0] = at(x, y);
    quad[1] = at(x + 1, y);
    quad[2] = at(x, y + 1);
    quad[3] = at(x + 1, y + 1);
}

// Runs of target pixels. Positions are in 16.16 fixed point, already less half a pixel
// for bilinear samples and less the smallest step for nearest ones.
struct Run {
    std::uint32_t* out;
    int count;
    std::int64_t x, y, stepX, stepY;
};

#if defined(__SSE2__)

// a*b/255 rounded, per 16-bit lane holding a byte.
inline __m128i multiply16(__m128i a, __m128i b) {
    const __m128i t = _mm_adds_epu16(_mm_mullo_epi16(a, b), _mm_set1_epi16(0x80));
    return _mm_mulhi_epu16(t, _mm_set1_epi16(0x101));
}

// Two pixels of four 16-bit lanes each: the source, times the alpha when there is one,
// over the target pixels at `out`.
template <bool kAlpha>
inline void blend2(std::uint32_t* out, __m128i source, __m128i alpha) {
    if constexpr (kAlpha) source = multiply16(source, alpha);
    const __m128i target =
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(out)), _mm_setzero_si128());
    const __m128i sourceAlpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(source, 0xFF), 0xFF);
    const __m128i keep = _mm_xor_si128(sourceAlpha, _mm_set1_epi16(0xFF));
    const __m128i result = _mm_adds_epu16(source, multiply16(target, keep));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(result, result));
}

// The same for one pixel, in the low half of `source`.
template <bool kAlpha>
inline void blend1(std::uint32_t* out, __m128i source, __m128i alpha) {
    if constexpr (kAlpha) source = multiply16(source, alpha);
    const __m128i target = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(*out)), _mm_setzero_si128());
    const __m128i sourceAlpha = _mm_shufflelo_epi16(source, 0xFF);
    const __m128i keep = _mm_xor_si128(sourceAlpha, _mm_set1_epi16(0xFF));
    const __m128i result = _mm_adds_epu16(source, multiply16(target, keep));
    *out = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(result, result)));
}

// One bilinear sample as four 32-bit channels, from two neighbours at `top` and two at
// `bottom`. `down` holds the vertical weight in every 16-bit lane, `across` the
// horizontal weights as (128 - dx, dx) in every pair of lanes.
template <bool kOpaque>
inline __m128i interpolate(const std::uint32_t* top, const std::uint32_t* bottom, __m128i down, __m128i across) {
    const __m128i zero = _mm_setzero_si128();
    __m128i t = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(top));
    __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bottom));
    if constexpr (kOpaque) {
        const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        t = _mm_or_si128(t, alpha);
        b = _mm_or_si128(b, alpha);
    }
    t = _mm_unpacklo_epi8(t, zero);
    b = _mm_unpacklo_epi8(b, zero);
    // Down the columns, t*(128-dy) + b*dy as t*128 + (b-t)*dy: at most 255*128, so it
    // fits the 16-bit lanes.
    __m128i v = _mm_add_epi16(_mm_slli_epi16(t, 7), _mm_mullo_epi16(_mm_sub_epi16(b, t), down));
    // Across: each left channel beside its right one, then one multiply-add.
    v = _mm_unpacklo_epi16(v, _mm_srli_si128(v, 8));
    return _mm_srli_epi32(_mm_madd_epi16(v, across), 14);
}

inline __m128i downWeight(std::int64_t y) { return _mm_set1_epi16(static_cast<short>(weight(y))); }
inline __m128i acrossWeights(std::int64_t x) {
    const auto dx = static_cast<int>(weight(x));
    return _mm_set1_epi32(dx << 16 | (128 - dx));
}

template <bool kAlpha>
void edgeRun(const Source& source, const Run& run, std::uint32_t alpha, std::uint32_t opaque) {
    const __m128i alpha16 = _mm_set1_epi16(static_cast<short>(alpha));
    std::int64_t x = run.x;
    std::int64_t y = run.y;
    for (int i = 0; i < run.count; ++i, x += run.stepX, y += run.stepY) {
        std::uint32_t quad[4];
        gather(source, whole(x), whole(y), opaque, quad);
        const __m128i p = interpolate<false>(quad, quad + 2, downWeight(y), acrossWeights(x));
        blend1<kAlpha>(run.out + i, _mm_packs_epi32(p, p), alpha16);
    }
}

// Four positions at a time in 32-bit lanes, which hold any position inside the source;
// each pixel's offset in the source comes from one multiply-add of its (x, y) with
// (1, stride), which the 16-bit lanes allow for sides and strides below 32768.
struct Quad {
    __m128i x, y, stepX, stepY;
    Quad(const Run& run)
        : x(_mm_setr_epi32(static_cast<int>(run.x), static_cast<int>(run.x + run.stepX),
                           static_cast<int>(run.x + 2 * run.stepX), static_cast<int>(run.x + 3 * run.stepX))),
          y(_mm_setr_epi32(static_cast<int>(run.y), static_cast<int>(run.y + run.stepY),
                           static_cast<int>(run.y + 2 * run.stepY), static_cast<int>(run.y + 3 * run.stepY))),
          stepX(_mm_set1_epi32(static_cast<int>(4 * run.stepX))),
          stepY(_mm_set1_epi32(static_cast<int>(4 * run.stepY))) {}

    void offsets(int stride, std::int32_t (&out)[4]) const {
        const __m128i pairs = _mm_or_si128(_mm_slli_epi32(_mm_srai_epi32(y, 16), 16), _mm_srai_epi32(x, 16));
        const __m128i offsets = _mm_madd_epi16(pairs, _mm_set1_epi32(stride << 16 | 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), offsets);
    }
    void advance() {
        x = _mm_add_epi32(x, stepX);
        y = _mm_add_epi32(y, stepY);
    }
};

inline bool fitsQuad(const Source& source) { return source.strideWords <= 32767 && source.height <= 32767; }

// Every sample's four neighbours inside the source.
template <bool kAlpha, bool kOpaque>
void bilinearRun(const Source& source, Run run, std::uint32_t alpha) {
    const __m128i alpha16 = _mm_set1_epi16(static_cast<short>(alpha));
    const int stride = source.strideWords;
    int i = 0;
    if (run.count >= 4 && fitsQuad(source)) {
        Quad quad(run);
        const __m128i mask = _mm_set1_epi32(0x7F);
        const __m128i full = _mm_set1_epi32(128);
        for (; i + 4 <= run.count; i += 4, quad.advance()) {
            std::int32_t at[4];
            quad.offsets(stride, at);
            const __m128i dx = _mm_and_si128(_mm_srli_epi32(quad.x, 9), mask);
            const __m128i dy = _mm_and_si128(_mm_srli_epi32(quad.y, 9), mask);
            const __m128i across = _mm_or_si128(_mm_slli_epi32(dx, 16), _mm_sub_epi32(full, dx));
            __m128i down = _mm_packs_epi32(dy, dy);
            down = _mm_unpacklo_epi16(down, down);
            auto sample = [&](int k, __m128i downK, __m128i acrossK) {
                const std::uint32_t* top = source.pixels + at[k];
                return interpolate<kOpaque>(top, top + stride, downK, acrossK);
            };
            const __m128i p0 = sample(0, _mm_shuffle_epi32(down, 0x00), _mm_shuffle_epi32(across, 0x00));
            const __m128i p1 = sample(1, _mm_shuffle_epi32(down, 0x55), _mm_shuffle_epi32(across, 0x55));
            const __m128i p2 = sample(2, _mm_shuffle_epi32(down, 0xAA), _mm_shuffle_epi32(across, 0xAA));
            const __m128i p3 = sample(3, _mm_shuffle_epi32(down, 0xFF), _mm_shuffle_epi32(across, 0xFF));
            blend2<kAlpha>(run.out + i, _mm_packs_epi32(p0, p1), alpha16);
            blend2<kAlpha>(run.out + i + 2, _mm_packs_epi32(p2, p3), alpha16);
        }
    }
    std::int64_t x = run.x + i * run.stepX;
    std::int64_t y = run.y + i * run.stepY;
    for (; i < run.count; ++i, x += run.stepX, y += run.stepY) {
        const std::uint32_t* top = rowOf(source, whole(y)) + whole(x);
        const __m128i p = interpolate<kOpaque>(top, top + stride, downWeight(y), acrossWeights(x));
        blend1<kAlpha>(run.out + i, _mm_packs_epi32(p, p), alpha16);
    }
}

template <bool kAlpha, bool kOpaque>
void nearestRun(const Source& source, Run run, std::uint32_t alpha) {
    const __m128i alpha16 = _mm_set1_epi16(static_cast<short>(alpha));
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaque = _mm_set1_epi32(kOpaque ? static_cast<int>(0xFF000000u) : 0);
    const int stride = source.strideWords;
    int i = 0;
    if (run.count >= 4 && fitsQuad(source)) {
        Quad quad(run);
        for (; i + 4 <= run.count; i += 4, quad.advance()) {
            std::int32_t at[4];
            quad.offsets(stride, at);
            const __m128i pixels = _mm_or_si128(
                _mm_setr_epi32(static_cast<int>(source.pixels[at[0]]), static_cast<int>(source.pixels[at[1]]),
                               static_cast<int>(source.pixels[at[2]]), static_cast<int>(source.pixels[at[3]])),
                opaque);
            blend2<kAlpha>(run.out + i, _mm_unpacklo_epi8(pixels, zero), alpha16);
            blend2<kAlpha>(run.out + i + 2, _mm_unpackhi_epi8(pixels, zero), alpha16);
        }
    }
    std::int64_t x = run.x + i * run.stepX;
    std::int64_t y = run.y + i * run.stepY;
    for (; i < run.count; ++i, x += run.stepX, y += run.stepY) {
        const __m128i pixel =
            _mm_or_si128(_mm_cvtsi32_si128(static_cast<int>(rowOf(source, whole(y))[whole(x)])), opaque);
        blend1<kAlpha>(run.out + i, _mm_unpacklo_epi8(pixel, zero), alpha16);
    }
}

#else

// One pixel at a time, for targets without SSE2: the same integer steps as the vector
// loops above, and as pixman's.

// a*b/255 rounded, for bytes.
inline std::uint32_t multiply(std::uint32_t a, std::uint32_t b) {
    const std::uint32_t t = a * b + 0x80;
    return (t * 0x101) >> 16;
}

inline std::uint32_t channel(std::uint32_t pixel, int shift) { return (pixel >> shift) & 0xFF; }

inline std::uint32_t withAlpha(std::uint32_t pixel, std::uint32_t alpha) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) out |= multiply(channel(pixel, shift), alpha) << shift;
    return out;
}

inline std::uint32_t overPixel(std::uint32_t source, std::uint32_t target) {
    const std::uint32_t keep = 255 - (source >> 24);
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        out |= std::min<std::uint32_t>(255, channel(source, shift) + multiply(channel(target, shift), keep)) << shift;
    }
    return out;
}

// 7-bit weights: dx and dy in [0, 128).
inline std::uint32_t interpolate(std::uint32_t tl, std::uint32_t tr, std::uint32_t bl, std::uint32_t br,
                                 std::uint32_t dx, std::uint32_t dy) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t left = channel(tl, shift) * (128 - dy) + channel(bl, shift) * dy;
        const std::uint32_t right = channel(tr, shift) * (128 - dy) + channel(br, shift) * dy;
        out |= ((left * (128 - dx) + right * dx) >> 14) << shift;
    }
    return out;
}

inline void blend(std::uint32_t& target, std::uint32_t sample, std::uint32_t alpha) {
    if (alpha < 255) sample = withAlpha(sample, alpha);
    target = overPixel(sample, target);
}

template <bool kAlpha>
void edgeRun(const Source& source, const Run& run, std::uint32_t alpha, std::uint32_t opaque) {
    std::int64_t x = run.x;
    std::int64_t y = run.y;
    for (int i = 0; i < run.count; ++i, x += run.stepX, y += run.stepY) {
        std::uint32_t q[4];
        gather(source, whole(x), whole(y), opaque, q);
        blend(run.out[i], interpolate(q[0], q[1], q[2], q[3], weight(x), weight(y)), alpha);
    }
}

template <bool kAlpha, bool kOpaque>
void bilinearRun(const Source& source, Run run, std::uint32_t alpha) {
    const std::uint32_t opaque = kOpaque ? 0xFF000000u : 0u;
    std::int64_t x = run.x;
    std::int64_t y = run.y;
    for (int i = 0; i < run.count; ++i, x += run.stepX, y += run.stepY) {
        const std::uint32_t* top = rowOf(source, whole(y)) + whole(x);
        const std::uint32_t* bottom = top + source.strideWords;
        blend(
            run.out[i],
            interpolate(top[0] | opaque, top[1] | opaque, bottom[0] | opaque, bottom[1] | opaque, weight(x), weight(y)),
            alpha);
    }
}

template <bool kAlpha, bool kOpaque>
void nearestRun(const Source& source, Run run, std::uint32_t alpha) {
    const std::uint32_t opaque = kOpaque ? 0xFF000000u : 0u;
    std::int64_t x = run.x;
    std::int64_t y = run.y;
    for (int i = 0; i < run.count; ++i, x += run.stepX, y += run.stepY) {
        blend(run.out[i], rowOf(source, whole(y))[whole(x)] | opaque, alpha);
    }
}

#endif

template <bool kAlpha, bool kOpaque>
void drawRows(const Source& source, const AffineBlitter::Target& target, const AffineBlitter::Transform& transform,
              int x0, int y0, int x1, int y1, std::uint32_t alpha, Filter filter) {
    const std::uint32_t opaque = kOpaque ? 0xFF000000u : 0u;
    const std::int64_t width = std::int64_t{source.width} * kOne;
    const std::int64_t height = std::int64_t{source.height} * kOne;
    // pixman rounds the half-pixel offset of the sample point, once, as here.
    const std::int64_t halfX = (32768 * (std::int64_t{transform.a} + transform.c) + 32768) >> 16;
    const std::int64_t halfY = (32768 * (std::int64_t{transform.b} + transform.d) + 32768) >> 16;
    const std::int64_t back = filter == Filter::Bilinear ? kOne / 2 : 1;
    const int n = x1 - x0;
    const std::int64_t u = x0 - transform.originX;
    Line line(transform.a, transform.b);

    for (int y = y0; y < y1; ++y) {
        const std::int64_t v = y - transform.originY;
        line.x = transform.a * u + transform.c * v + transform.tx + halfX - back;
        line.y = transform.b * u + transform.d * v + transform.ty + halfY - back;
        std::uint32_t* out = target.pixels + static_cast<std::ptrdiff_t>(y) * target.strideWords + x0;
        auto run = [&](int from, int to) {
            return Run{out + from, to - from, line.x + line.sx * from, line.y + line.sy * from, line.sx, line.sy};
        };

        if (filter == Filter::Nearest) {
            const Span span = line.within(0, width - 1, 0, height - 1, n);
            if (!span.empty()) nearestRun<kAlpha, kOpaque>(source, run(span.begin, span.end), alpha);
            continue;
        }
        // Samples with a neighbour inside the source show; of those, the ones with all
        // four inside take the fast loop.
        const Span outer = line.within(-kOne, width - 1, -kOne, height - 1, n);
        if (outer.empty()) continue;
        Span inner = line.within(0, width - kOne - 1, 0, height - kOne - 1, n);
        if (inner.empty()) inner = {outer.end, outer.end};
        if (outer.begin < inner.begin) edgeRun<kAlpha>(source, run(outer.begin, inner.begin), alpha, opaque);
        if (!inner.empty()) bilinearRun<kAlpha, kOpaque>(source, run(inner.begin, inner.end), alpha);
        if (inner.end < outer.end) edgeRun<kAlpha>(source, run(inner.end, outer.end), alpha, opaque);
    }
}

}  // namespace

void AffineBlitter::over(const Source& source, const Target& target, const Transform& transform, int x0, int y0, int x1,
                         int y1, std::uint8_t alpha, Filter filter) {
    if (x1 <= x0 || y1 <= y0 || alpha == 0 || source.width <= 0 || source.height <= 0) return;
    if (alpha == 255) {
        if (source.opaque) {
            drawRows<false, true>(source, target, transform, x0, y0, x1, y1, alpha, filter);
        } else {
            drawRows<false, false>(source, target, transform, x0, y0, x1, y1, alpha, filter);
        }
    } else if (source.opaque) {
        drawRows<true, true>(source, target, transform, x0, y0, x1, y1, alpha, filter);
    } else {
        drawRows<true, false>(source, target, transform, x0, y0, x1, y1, alpha, filter);
    }
}

}  // namespace platform::display
