/*
 * Turns unfiltered PNG rows into bitmap rows, either 24-bit colour or packed palette indices. The
 * constructor settles everything once per picture: it fills the gamma table first, since the
 * palette and key set-up read it, picks one converter by colour type and depth, and begins the
 * target. WriteRow then runs that converter on each row the target wants, with the shared tables
 * for lookup. Converters place pixel i at x0 + i * dx, so whole rows and interlace passes go
 * through the same code.
 */
#include "platform/codecs/png_pixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace pp::png {
namespace {

// Over white, as the viewer shows it.
inline uint8_t Over(unsigned c, unsigned a) {
  // Adding 255 before the shift makes both ends exact without a division: a = 255 gives c and a =
  // 0 gives 255. Black at a = 128 gives 32640 >> 8 = 127.
  return uint8_t((c * a + (255 - a) * 255 + 255) >> 8);
}

template <int D>
inline unsigned Sample(const uint8_t* raw, uint32_t i) {
  if constexpr (D == 8) return raw[i];
  // The leftmost pixel sits in the high bits of a byte. For D = 2 and i = 5, bit is 10, so the
  // sample lies in byte 1 and is shifted down by 8 - 2 - 2 = 4.
  size_t bit = size_t(i) * D;
  return (raw[bit >> 3] >> (8 - D - (bit & 7))) & ((1u << D) - 1);
}

// Pixels that fall between steps of dx are left untouched, as other interlace passes fill them.
template <class Put>
inline void Emit24(uint8_t* dst, uint32_t x0, uint32_t dx, uint32_t count, Put put) {
  uint8_t* p = dst + size_t(x0) * 3;
  const size_t step = size_t(dx) * 3;
  for (uint32_t i = 0; i < count; ++i, p += step) put(i, p);
}

inline void Set3(uint8_t* p, uint8_t r, uint8_t g, uint8_t b) {
  p[0] = r;
  p[1] = g;
  p[2] = b;
}

// The gray table already holds scaling, gamma and the transparent key, so one lookup settles a
// pixel.
template <int D>
void GrayLow(const ShowTables& t, const uint8_t* raw, uint8_t* dst, uint32_t x0, uint32_t dx,
             uint32_t n) {
  Emit24(dst, x0, dx, n, [&](uint32_t i, uint8_t* p) {
    uint8_t c = t.gray[Sample<D>(raw, i)];
    Set3(p, c, c, c);
  });
}

void Gray16(const ShowTables& t, const uint8_t* raw, uint8_t* dst, uint32_t x0, uint32_t dx,
            uint32_t n) {
  Emit24(dst, x0, dx, n, [&](uint32_t i, uint8_t* p) {
    const uint8_t* s = raw + size_t(i) * 2;
    // The key is compared with all 16 bits, before the sample is cut to its high byte: 0x8000 and
    // 0x80FF show alike, yet only one of them can be the key.
    uint8_t c = ReadBe16(s) == t.key[0] ? 255 : t.gamma[s[0]];
    Set3(p, c, c, c);
  });
}

template <int Bytes>
void Truecolour(const ShowTables& t, const uint8_t* raw, uint8_t* dst, uint32_t x0, uint32_t dx,
                uint32_t n) {
  const bool keyed = t.key[0] >= 0;
  Emit24(dst, x0, dx, n, [&](uint32_t i, uint8_t* p) {
    const uint8_t* s = raw + size_t(i) * 3 * Bytes;
    if (keyed) {
      // The key is matched on raw samples at full depth, because gamma may map different samples
      // to one shown value.
      int r = Bytes == 2 ? ReadBe16(s) : s[0], g = Bytes == 2 ? ReadBe16(s + 2) : s[1],
          b = Bytes == 2 ? ReadBe16(s + 4) : s[2];
      if (r == t.key[0] && g == t.key[1] && b == t.key[2]) return Set3(p, 255, 255, 255);
    }
    // Samples are big-endian, so these offsets pick the high byte of each at 16 bits and the whole
    // sample at 8.
    Set3(p, t.gamma[s[0]], t.gamma[s[Bytes]], t.gamma[s[2 * Bytes]]);
  });
}

template <int Bytes>
void GrayAlpha(const ShowTables& t, const uint8_t* raw, uint8_t* dst, uint32_t x0, uint32_t dx,
               uint32_t n) {
  Emit24(dst, x0, dx, n, [&](uint32_t i, uint8_t* p) {
    const uint8_t* s = raw + size_t(i) * 2 * Bytes;
    // Gamma comes before compositing, so that it does not alter the white behind the pixel. At 16
    // bits, alpha is cut to its high byte too.
    uint8_t c = Over(t.gamma[s[0]], s[Bytes]);
    Set3(p, c, c, c);
  });
}

template <int Bytes>
void TruecolourAlpha(const ShowTables& t, const uint8_t* raw, uint8_t* dst, uint32_t x0,
                     uint32_t dx, uint32_t n) {
  Emit24(dst, x0, dx, n, [&](uint32_t i, uint8_t* p) {
    const uint8_t* s = raw + size_t(i) * 4 * Bytes;
    unsigned a = s[3 * Bytes];
    Set3(p, Over(t.gamma[s[0]], a), Over(t.gamma[s[Bytes]], a), Over(t.gamma[s[2 * Bytes]], a));
  });
}

template <int D>
void Palette24(const ShowTables& t, const uint8_t* raw, uint8_t* dst, uint32_t x0, uint32_t dx,
               uint32_t n) {
  Emit24(dst, x0, dx, n, [&](uint32_t i, uint8_t* p) {
    const Rgb& c = t.palette[Sample<D>(raw, i)];
    Set3(p, c.r, c.g, c.b);
  });
}

// Palette indices into a 1-, 4- or 8-bit bitmap row.
template <int D, int OutBpp>
void Indexed(const ShowTables&, const uint8_t* raw, uint8_t* dst, uint32_t x0, uint32_t dx,
             uint32_t n) {
  if constexpr (D == OutBpp) {
    // With equal depths and no gaps between pixels, the packed bytes are copied as they are.
    if (dx == 1 && x0 == 0) {
      // For n = 5 at 1 bit, no whole byte is copied and the mask 0xFF00 >> 5 keeps the top five
      // bits, 0xF8, of the last one.
      size_t bits = size_t(n) * D;
      std::memcpy(dst, raw, bits / 8);
      // Padding bits past the last pixel are undefined in the file; keep them zero.
      if (bits % 8) dst[bits / 8] = uint8_t(raw[bits / 8] & (0xFF00 >> (bits % 8)));
      return;
    }
  }
  for (uint32_t i = 0; i < n; ++i) {
    size_t bit = size_t(x0 + i * dx) * OutBpp;
    unsigned shift = 8 - OutBpp - (bit & 7);
    uint8_t& b = dst[bit >> 3];
    // Other pixels in this byte may come from earlier passes, so only this pixel's bits are
    // cleared and set. At OutBpp = 4, column 3 has bit = 12: byte 1, shift 0, the low half.
    b = uint8_t((b & ~(((1u << OutBpp) - 1) << shift)) | (Sample<D>(raw, i) << shift));
  }
}

void FillGamma(std::array<uint8_t, 256>& table, uint32_t gamma) {
  for (int v = 0; v < 256; ++v) table[v] = uint8_t(v);
  // Zero leaves the identity table and must not reach the division below.
  if (gamma == 0) return;
  // gamma counts in 100000ths: 45455 gives an exponent of almost 1 and changes nothing, while
  // 100000 gives about 0.4545 and lifts 128 to 186.
  const double exponent = 1.0 / (gamma / 100000.0 * 2.2);
  for (int v = 0; v < 256; ++v)
    table[v] = uint8_t(std::lround(255.0 * std::pow(v / 255.0, exponent)));
}

PixelWriter::Converter GrayConverter(int depth) {
  switch (depth) {
    case 1:
      return GrayLow<1>;
    case 2:
      return GrayLow<2>;
    case 4:
      return GrayLow<4>;
    case 8:
      return GrayLow<8>;
    default:
      return Gray16;
  }
}

// The output depth of each Indexed instance must equal what IndexedBpp returns for the same depth,
// since the bitmap is begun with the one and its rows are packed with the other.
PixelWriter::Converter PaletteConverter(int depth, bool indexed) {
  switch (depth) {
    case 1:
      return indexed ? Indexed<1, 1> : Palette24<1>;
    case 2:
      return indexed ? Indexed<2, 4> : Palette24<2>;
    case 4:
      return indexed ? Indexed<4, 4> : Palette24<4>;
    default:
      return indexed ? Indexed<8, 8> : Palette24<8>;
  }
}

int IndexedBpp(int depth) { return depth == 1 ? 1 : depth == 8 ? 8 : 4; }

}  // namespace

PixelWriter::PixelWriter(const Header& header, const Extras& extras, PictureTarget& target,
                         int64_t max_pixels)
    : header_(header), target_(target), max_pixels_(max_pixels) {
  FillGamma(tables_.gamma, extras.gamma);
  const bool wide = header.depth == 16;
  switch (header.colour_type) {
    case kPalette: {
      // SetUpPalette begins the target itself, because the bitmap's depth depends on the palette's
      // alphas; hence the early return.
      bool indexed = SetUpPalette(extras);
      convert_ = PaletteConverter(header.depth, indexed);
      return;
    }
    case kGray:
      convert_ = GrayConverter(header.depth);
      break;
    case kRgb:
      convert_ = wide ? Truecolour<2> : Truecolour<1>;
      break;
    case kGrayAlpha:
      convert_ = wide ? GrayAlpha<2> : GrayAlpha<1>;
      break;
    default:
      convert_ = wide ? TruecolourAlpha<2> : TruecolourAlpha<1>;
      break;
  }
  // SetUpKey marks the bitmap, so the target has to be begun first.
  Begin(24);
  SetUpKey(extras);
}

// Interlace passes write sub-byte pixels into rows that already hold bits,
// and the padding past a row's last pixel is never written: such rows start
// blank, zero.
void PixelWriter::Begin(int bpp) {
  target_.Begin(int(header_.width), int(header_.height), bpp, max_pixels_,
                bpp < 8 ? std::optional<uint8_t>(0) : std::nullopt);
}

bool PixelWriter::SetUpPalette(const Extras& extras) {
  const size_t entries = size_t(1) << header_.depth;
  // Colours that no index of this depth can reach are ignored, and so are alphas beyond the stored
  // colours.
  const size_t stored = std::min(extras.palette.size(), entries);
  const size_t alphas = extras.has_transparency ? std::min(extras.transparency.size(), stored) : 0;
  int transparent = -1, clear = 0, translucent = 0;
  tables_.palette.fill(Rgb{});
  for (size_t i = 0; i < stored; ++i) {
    const Rgb& c = extras.palette[i];
    unsigned a = i < alphas ? extras.transparency[i] : 255;
    if (a == 0) ++clear, transparent = int(i);
    if (a > 0 && a < 255) ++translucent;
    tables_.palette[i] = {Over(tables_.gamma[c.r], a), Over(tables_.gamma[c.g], a),
                          Over(tables_.gamma[c.b], a)};
  }
  // Indices are kept only when no entry is partly transparent and at most one is fully so, since a
  // single colour is marked below.
  const bool indexed = translucent == 0 && clear <= 1;
  Begin(indexed ? IndexedBpp(header_.depth) : 24);
  if (!indexed) return false;
  TBitmap& out = target_.Bitmap();
  out.Palette().assign(tables_.palette.begin(), tables_.palette.begin() + entries);
  if (transparent >= 0) {
    // The mark takes the entry's own colour after gamma; in the palette that entry is already
    // white, its alpha being 0.
    const Rgb& c = extras.palette[size_t(transparent)];
    out.SetTransparent({tables_.gamma[c.r], tables_.gamma[c.g], tables_.gamma[c.b]});
  }
  return true;
}

void PixelWriter::SetUpKey(const Extras& extras) {
  const int gray = header_.colour_type == kGray, rgb = header_.colour_type == kRgb;
  const size_t need = gray ? 2 : rgb ? 6 : 0;
  const unsigned top = (1u << header_.depth) - 1;
  // Spreads low depths over 0 to 255: at 2 bits top is 3 and scale is 85, so sample 2 becomes 170.
  const unsigned scale = header_.depth < 8 ? 255 / top : 1;
  for (unsigned v = 0; gray && v <= top && v < 256; ++v) tables_.gray[v] = tables_.gamma[v * scale];
  if (!extras.has_transparency || need == 0 || extras.transparency.size() != need) return;
  // Gathered locally and copied only after every channel has passed the range check, so a rejected
  // key leaves tables_.key at -1.
  int key[3] = {-1, -1, -1};
  uint8_t shown[3] = {};
  for (size_t c = 0; c < need / 2; ++c) {
    unsigned v = ReadBe16(extras.transparency.data() + 2 * c);
    // A value the samples can never take makes nothing transparent.
    if (v > top) return;
    key[c] = int(v);
    shown[c] = tables_.gamma[header_.depth == 16 ? v >> 8 : v * scale];
  }
  std::copy(key, key + 3, tables_.key);
  if (gray) {
    // GrayLow makes no key test, so the key's own entry turns white, after the loop above has
    // filled it. Gray16 compares each sample instead.
    if (header_.depth <= 8) tables_.gray[tables_.key[0]] = 255;
    target_.Bitmap().SetTransparent({shown[0], shown[0], shown[0]});
  } else {
    target_.Bitmap().SetTransparent({shown[0], shown[1], shown[2]});
  }
}

}  // namespace pp::png
