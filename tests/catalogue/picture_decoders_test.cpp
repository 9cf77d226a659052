// Files reach their decoder by the kind their name asks for, and a file that
// cannot be read leaves nothing of the picture before it.
#include "catalogue/picture_decoders.h"

#include <gtest/gtest.h>
#include <jerror.h>

#include <string>
#include <utility>
#include <vector>

#include "catalogue/loaders.h"
#include "corpus/picture_corpus.h"
#include "platform/codecs/gif_format.h"
#include "support/jpeg_messages.h"
#include "support/messages.h"
#include "support/test_support.h"

namespace pp {
namespace {

using test::MessageOf;

// A bitmap that holds an earlier picture, palette and mark included.
TBitmap Earlier() {
  TBitmap bitmap;
  bitmap.SetSize(3, 2, 8);
  bitmap.Palette().push_back({1, 2, 3});
  bitmap.SetTransparent({1, 2, 3});
  return bitmap;
}

TEST(PictureDecoders, EachFileGoesToTheDecoderItsNameAsksFor) {
  using namespace corpus;
  test::TempDir dir;
  struct Case {
    const char* name;
    Bytes bytes;
    std::string message;  // kNoError when it decodes to 40 x 30
  };
  const Case cases[] = {
      {"a.JPG", PhotoJpeg({.width = 40, .height = 30}), test::kNoError},
      {"a.jpeg", PhotoJpeg({.width = 40, .height = 30}), test::kNoError},
      {"a.Gif", PhotoGif({.width = 40, .height = 30}), test::kNoError},
      {"a.png", PhotoPng({.width = 40, .height = 30}), test::kNoError},
      {"a.bmp", PhotoBmp(40, 30, 1), test::kNoError},
      // Any other name is read as a bitmap file.
      {"a.dat", PhotoBmp(40, 30, 1), test::kNoError},
      {"png.gif", PhotoPng({.width = 40, .height = 30}), gif::Message(gif::Fault::kSignature)},
      {"text.jpg", {'n', 'o', 't', '\n'}, test::JpegError(JERR_NO_SOI)},
      {"empty.jpg", {}, test::JpegError(JERR_INPUT_EMPTY)},
  };
  TPictureDecoders decoders;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(dir / c.name, c.bytes);
    TBitmap bitmap = Earlier();
    PictureTarget whole(bitmap);
    EXPECT_EQ(MessageOf([&] { decoders.Decode(dir / c.name, whole); }), c.message);
    if (c.message == test::kNoError) {
      EXPECT_EQ(bitmap.Width(), 40);
      EXPECT_EQ(bitmap.Height(), 30);
    } else {
      EXPECT_TRUE(bitmap.Empty());
    }
  }
}

TEST(PictureDecoders, FilesThatCannotBeReadLeaveNoPicture) {
  test::TempDir dir;
  test::WriteBytes(dir / "empty.bmp", {});
  TPictureDecoders decoders;
  // An empty bitmap file is an empty picture, without a message.
  TBitmap bitmap = Earlier();
  PictureTarget whole(bitmap);
  ASSERT_EQ(MessageOf([&] { decoders.Decode(dir / "empty.bmp", whole); }), test::kNoError);
  EXPECT_TRUE(bitmap.Empty());
  EXPECT_TRUE(bitmap.Palette().empty());
  EXPECT_FALSE(bitmap.Transparent());
  for (const char* name : {"missing.bmp", "missing.gif", "missing.png", "missing.jpg"}) {
    SCOPED_TRACE(name);
    bitmap = Earlier();
    EXPECT_EQ(MessageOf([&] { decoders.Decode(dir / name, whole); }),
              test::CannotOpen(dir / name, "No such file or directory"));
    EXPECT_TRUE(bitmap.Empty());
    EXPECT_FALSE(bitmap.Transparent());
  }
}

// The preview's named decoders read with their own kind's decoder whatever
// the name says, through the set they are views of.
TEST(PictureDecoders, NamedDecodersReadTheirKindWhateverTheName) {
  using namespace corpus;
  test::TempDir dir;
  WriteFile(dir / "photo.dat", PhotoJpeg({.width = 40, .height = 30}));
  WriteFile(dir / "anim.dat", PhotoGif({.width = 20, .height = 10}));
  WriteFile(dir / "chart.jpg", PhotoPng({.width = 8, .height = 6}));
  TPictureDecoders decoders;
  TJPEGImage jpeg(decoders);
  TGIFImage gif(decoders);
  TPNGObject png(decoders);
  TBitmap bitmap = Earlier();
  LoadJpeg(dir / "photo.dat", jpeg, bitmap);
  EXPECT_EQ(std::pair(bitmap.Width(), bitmap.Height()), std::pair(40, 30));
  LoadGif(dir / "anim.dat", gif, bitmap);
  EXPECT_EQ(std::pair(bitmap.Width(), bitmap.Height()), std::pair(20, 10));
  LoadPng(dir / "chart.jpg", png, bitmap);
  EXPECT_EQ(std::pair(bitmap.Width(), bitmap.Height()), std::pair(8, 6));
  // A file of another kind gets the named decoder's message, not its own.
  EXPECT_EQ(MessageOf([&] { LoadGif(dir / "chart.jpg", gif, bitmap); }),
            gif::Message(gif::Fault::kSignature));
  EXPECT_TRUE(bitmap.Empty());
}

}  // namespace
}  // namespace pp
