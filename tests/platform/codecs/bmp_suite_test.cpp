// The bitmap-file reader against the public bitmap suite: good files must
// give the reference pixels, bad files an error or a bounded picture, and
// what each questionable file gives is pinned down in the table below.
#include <gtest/gtest.h>
#include <png.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/codecs/bmp_reader.h"
#include "support/messages.h"
#include "support/test_support.h"
#include "support/whole_decode.h"

namespace pp {
namespace {

using test::kBmpNotValid;

// Decodes the files of the bitmap suite and compares the result with PNG reference pictures that
// libpng reads. ReferenceMap ties each bitmap to the pictures it may match, and MatchingReference
// does the pixel comparison for the tests. Files under g/ must decode and match. The other files
// go through Decode, which folds success or refusal into one Outcome that is held against its row
// in kCases. A final count ties the number of rows to the map, so the table has to grow with it.
const std::string kSuite = "bmp/bmpsuite/";

// A refused file surfaces here as an exception: Decode turns it into text through MessageOf, while
// the good-file test forbids it.
TBitmap ReadSuiteFile(const std::string& file) {
  return test::DecodeWhole<BmpDecoder>(test::ReadBytes(test::TestData(kSuite + file)));
}

// The two vectors run in parallel, one entry per pixel in row order, so pixel (x, y) is at y *
// width + x in both. A default Picture is 0x0 and stands for a reference that could not be read.
struct Picture {
  int width = 0, height = 0;
  std::vector<Rgb> pixels;
  std::vector<uint8_t> alpha;
};

// Reference pictures through libpng, used as an oracle in this test only.
Picture ReadReferencePng(const std::string& path) {
  // libpng's simplified API needs the structure zeroed and its version set before the first call.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    // ADD_FAILURE marks the test as failed without stopping it, so the remaining alternatives and
    // files are still compared.
    ADD_FAILURE() << path << ": " << image.message;
    return {};
  }
  // The format must be chosen after the header is read and before the size is computed, because
  // PNG_IMAGE_SIZE depends on it. RGBA takes 4 bytes per pixel, so a 2x2 picture needs 16 bytes,
  // whatever form the PNG itself is stored in.
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
  // No background is given, since RGBA output keeps alpha and nothing has to be blended. A row
  // stride of 0 means tightly packed rows from the top down, which the loop below relies on.
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    ADD_FAILURE() << path << ": " << image.message;
    return {};
  }
  Picture p{int(image.width), int(image.height), {}, {}};
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    p.pixels.push_back({rgba[i], rgba[i + 1], rgba[i + 2]});
    p.alpha.push_back(rgba[i + 3]);
  }
  return p;
}

// file -> reference alternatives, from the suite's own map.
std::map<std::string, std::vector<std::string>> ReferenceMap() {
  std::map<std::string, std::vector<std::string>> map;
  // If the map cannot be opened, the loop reads nothing and the result is empty; the count of 27
  // in the good-file test then fails.
  std::ifstream in(test::TestData(kSuite + "reference-map.tsv"));
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string file, header, refs;
    // Fields are separated by tabs, and the second is read only to get past it. A line that ends
    // early leaves refs empty, and so gives an empty list.
    std::getline(fields, file, '\t');
    std::getline(fields, header, '\t');
    std::getline(fields, refs, '\t');
    std::vector<std::string> alts;
    std::istringstream split(refs);
    // Alternatives are separated by '|', so "a.png|b.png" gives two and an entry without the .png
    // ending is dropped. The length test must come first: for a shorter entry, size() - 4 would
    // wrap round and substr would throw.
    for (std::string alt; std::getline(split, alt, '|');)
      if (alt.size() > 4 && alt.substr(alt.size() - 4) == ".png") alts.push_back(alt);
    // A file is stored even when it has no usable reference, because the table's coverage check
    // counts map entries.
    map[file] = alts;
  }
  return map;
}

// Index of the first reference whose opaque pixels the bitmap matches, or
// nothing. Alpha is not part of a bitmap, so translucent pixels are skipped.
std::optional<size_t> MatchingReference(const TBitmap& bitmap,
                                        const std::vector<std::string>& refs) {
  std::vector<Rgb> got = test::Pixels(bitmap);
  // Alternatives are tried in order and the first match wins. An empty list matches nothing, which
  // Decode reports as matches == false.
  for (size_t i = 0; i < refs.size(); ++i) {
    Picture ref = ReadReferencePng(test::TestData(kSuite + refs[i]));
    // Equal dimensions are required before any pixel is looked at; they also keep index p inside
    // the reference vectors below.
    if (ref.width != bitmap.Width() || ref.height != bitmap.Height()) continue;
    bool same = true;
    for (size_t p = 0; p < got.size() && same; ++p)
      same = ref.alpha[p] != 255 || ref.pixels[p] == got[p];
    if (same) return i;
  }
  return std::nullopt;
}

// The defaults matter to the table: a row written as {kBmpNotValid} has depth 0 and no match,
// exactly what Decode returns for a refused file.
struct Outcome {
  std::string error;  // empty: decodes
  int bpp = 0;
  bool matches = false;  // the pixels are one of the reference pictures
};

Outcome Decode(const std::string& file, const std::vector<std::string>& refs) {
  TBitmap bitmap;
  std::string message = test::MessageOf([&] { bitmap = ReadSuiteFile(file); });
  // Success is turned into an empty error string, so that table rows can write "" for a file that
  // decodes.
  if (message != test::kNoError) return {message, 0, false};
  return {"", bitmap.Bpp(), MatchingReference(bitmap, refs).has_value()};
}

TEST(BmpSuite, EveryGoodFileGivesItsReferencePixels) {
  auto map = ReferenceMap();
  int checked = 0;
  for (const auto& [file, refs] : map) {
    // Searching backwards from position 0 can only find the text at the very start, so this is a
    // prefix test.
    if (file.rfind("g/", 0) != 0) continue;
    ++checked;
    SCOPED_TRACE(file);
    // Without a reference the comparison below could not succeed. A failed ASSERT ends the whole
    // test, not just this file.
    ASSERT_FALSE(refs.empty());
    TBitmap bitmap;
    ASSERT_NO_THROW(bitmap = ReadSuiteFile(file));
    EXPECT_TRUE(MatchingReference(bitmap, refs).has_value());
  }
  // Pins the number of files checked, so an empty or shortened map cannot pass by comparing
  // nothing.
  EXPECT_EQ(checked, 27);
}

// Indexed files keep their depth and palette; the others become 24-bit.
TEST(BmpSuite, GoodFilesKeepTheirIndexedDepth) {
  const std::map<std::string, int> depth = {
      {"g/pal1.bmp", 1},   {"g/pal4.bmp", 4},      {"g/pal4rle.bmp", 4},
      {"g/pal8.bmp", 8},   {"g/pal8os2.bmp", 8},   {"g/pal8rle.bmp", 8},
      {"g/rgb16.bmp", 24}, {"g/rgb24pal.bmp", 24}, {"g/rgb32bf.bmp", 24}};
  for (const auto& [file, bpp] : depth) {
    TBitmap bitmap = ReadSuiteFile(file);
    EXPECT_EQ(bitmap.Bpp(), bpp) << file;
    if (bpp <= 8) {
      // An indexed bitmap carries a full palette for its depth: 2, 16 or 256 entries for 1, 4 or 8
      // bits.
      EXPECT_EQ(bitmap.Palette().size(), size_t(1) << bpp) << file;
    }
  }
}

// Rows are filled by position, so the order of the fields matters. The last one may be left out,
// and the map's references then apply.
struct SuiteCase {
  std::string file;
  Outcome expected;
  const char* why;
  // Compared with this reference instead of the map's, for the bad files
  // the suite gives none for.
  std::string reference = "";
};

// What this reader does with each questionable and bad file of the suite.
const SuiteCase kCases[] = {
    {"q/pal1huffmsb.bmp", {kBmpNotValid}, "OS/2 2.x 64-byte header and Huffman coding: not read"},
    {"q/pal1p1.bmp", {"", 1, true}, "one-entry palette, padded with black"},
    {"q/pal2.bmp", {kBmpNotValid}, "2 bits per pixel is not a Windows depth"},
    {"q/pal2color.bmp", {kBmpNotValid}, "2 bits per pixel is not a Windows depth"},
    {"q/pal4rlecut.bmp", {"", 4, true}, "missing pixels stay index 0"},
    {"q/pal4rletrns.bmp", {"", 4, true}, "skipped pixels stay index 0"},
    {"q/pal8offs.bmp",
     {"", 8, false},
     "pixels read right after the palette, so shifted by the gap"},
    {"q/pal8os2-hs.bmp", {"", 8, true}, "bogus header size fields in the file header ignored"},
    {"q/pal8os2-sz.bmp", {"", 8, true}, "bogus size fields ignored"},
    {"q/pal8os2sp.bmp", {"", 8, false}, "a 12-byte header implies 256 colours: pixels shifted"},
    {"q/pal8os2v2-16.bmp", {kBmpNotValid}, "16-byte OS/2 2.x header: not read"},
    {"q/pal8os2v2-40sz.bmp", {"", 8, true}, "40-byte OS/2 2.x header reads as a Windows one"},
    {"q/pal8os2v2-sz.bmp", {kBmpNotValid}, "64-byte OS/2 2.x header: not read"},
    {"q/pal8os2v2.bmp", {kBmpNotValid}, "64-byte OS/2 2.x header: not read"},
    {"q/pal8oversizepal.bmp", {"", 8, true}, "300-entry table: the first 256 are used"},
    {"q/pal8rlecut.bmp", {"", 8, true}, "missing pixels stay index 0"},
    {"q/pal8rletrns.bmp", {"", 8, true}, "skipped pixels stay index 0"},
    {"q/rgb16-231.bmp", {"", 24, true}, "odd masks scaled to 8 bits"},
    {"q/rgb16-3103.bmp", {"", 24, true}, "odd masks scaled to 8 bits"},
    {"q/rgb16faketrns.bmp", {"", 24, true}, "the unused bit is ignored"},
    {"q/rgb24jpeg.bmp", {kBmpNotValid}, "embedded JPEG: not read"},
    {"q/rgb24largepal.bmp", {"", 24, true}, "table of a direct-colour file skipped"},
    {"q/rgb24lprof.bmp", {"", 24, true}, "colour profile ignored"},
    {"q/rgb24png.bmp", {kBmpNotValid}, "embedded PNG: not read"},
    {"q/rgb24prof.bmp", {"", 24, true}, "colour profile ignored"},
    {"q/rgb24prof2.bmp", {"", 24, false}, "the profile that swaps red and green is not applied"},
    {"q/rgb24rle24.bmp", {kBmpNotValid}, "OS/2 2.x 24-bit run-length coding: not read"},
    {"q/rgb32-111110.bmp",
     {"", 24, false},
     "11-bit red rounds to one level above the reference in places"},
    {"q/rgb32-7187.bmp",
     {"", 24, false},
     "stored values scaled linearly; the reference is lighter"},
    {"q/rgb32-xbgr.bmp", {"", 24, true}, "masks in a version-5 header"},
    {"q/rgb32fakealpha.bmp", {"", 24, true}, "the spare byte is ignored"},
    {"q/rgb32h52.bmp", {"", 24, true}, "52-byte header with masks"},
    {"q/rgba16-1924.bmp", {"", 24, true}, "alpha dropped"},
    {"q/rgba16-4444.bmp", {"", 24, true}, "alpha dropped"},
    {"q/rgba16-5551.bmp", {"", 24, true}, "alpha dropped"},
    {"q/rgba32-1.bmp", {"", 24, true}, "alpha dropped"},
    {"q/rgba32-1010102.bmp", {"", 24, true}, "alpha dropped"},
    {"q/rgba32-2.bmp", {"", 24, true}, "alpha dropped"},
    {"q/rgba32-61754.bmp",
     {"", 24, false},
     "stored values scaled linearly; the reference is lighter"},
    {"q/rgba32-81284.bmp",
     {"", 24, false},
     "stored values scaled linearly; the reference is lighter"},
    {"q/rgba32abf.bmp", {"", 24, true}, "alpha bit-fields compression"},
    {"q/rgba32h56.bmp", {"", 24, true}, "56-byte header with masks"},
    {"q/rgba64.bmp", {kBmpNotValid}, "64 bits per pixel is not a Windows depth"},
    {"x/ba-bm.bmp", {kBmpNotValid}, "OS/2 bitmap array, not a bitmap file"},
    {"b/badbitcount.bmp", {kBmpNotValid}, "30000 bits per pixel"},
    {"b/badbitssize.bmp", {"", 1, true}, "image size field ignored", "html/pal1.png"},
    {"b/baddens1.bmp", {"", 1, true}, "resolution ignored", "html/pal1.png"},
    {"b/baddens2.bmp", {"", 1, true}, "resolution ignored", "html/pal1.png"},
    {"b/badfilesize.bmp", {"", 1, true}, "file size field ignored", "html/pal1.png"},
    {"b/badheadersize.bmp", {kBmpNotValid}, "66-byte header"},
    {"b/badpalettesize.bmp", {test::kBmpReadError}, "colour table beyond the end of the file"},
    {"b/badplanes.bmp", {kBmpNotValid}, "30000 planes"},
    {"b/badrle.bmp", {"", 8, false}, "runs past the edge are clipped"},
    {"b/badrle4.bmp", {"", 4, false}, "runs past the edge are clipped"},
    {"b/badrle4bis.bmp", {"", 4, false}, "runs past the edge are clipped"},
    {"b/badrle4ter.bmp", {"", 4, false}, "runs past the edge are clipped"},
    {"b/badrlebis.bmp", {"", 8, false}, "runs past the edge are clipped"},
    {"b/badrleter.bmp", {"", 8, false}, "runs past the edge are clipped"},
    {"b/badwidth.bmp", {kBmpNotValid}, "negative width"},
    {"b/pal8badindex.bmp", {"", 8, false}, "indexes past the table read black"},
    {"b/reallybig.bmp", {test::TooLarge(3000000, 2000000)}, "over the pixel cap"},
    {"b/rgb16-880.bmp", {"", 24, true}, "the tentative reference"},
    {"b/rletopdown.bmp", {kBmpNotValid}, "run-length coding is bottom-up only"},
    {"b/shortfile.bmp", {"", 1, false}, "missing rows stay zero"},
};

TEST(BmpSuite, QuestionableAndBadFilesGiveTheTabledOutcome) {
  auto map = ReferenceMap();
  for (const SuiteCase& c : kCases) {
    SCOPED_TRACE(c.file + ": " + c.why);
    // A row's own reference replaces the map's list. Indexing the map with a file it lacks inserts
    // an empty list, so such a file counts as not matching.
    Outcome got = Decode(c.file, c.reference.empty() ? map[c.file] : std::vector{c.reference});
    EXPECT_EQ(got.error, c.expected.error);
    EXPECT_EQ(got.bpp, c.expected.bpp);
    // A false value is pinned as firmly as a true one: if a decoder change makes such a file match
    // its reference, its row has to change too.
    EXPECT_EQ(got.matches, c.expected.matches);
  }
}

// Counts the map entries outside g/, so adding such a file to the map calls for a new row in
// kCases.
TEST(BmpSuite, TableCoversEveryQuestionableAndBadFile) {
  auto map = ReferenceMap();
  size_t listed = 0;
  for (const auto& [file, refs] : map)
    if (file.rfind("g/", 0) != 0) ++listed;
  EXPECT_EQ(std::size(kCases), listed);
}

}  // namespace
}  // namespace pp
