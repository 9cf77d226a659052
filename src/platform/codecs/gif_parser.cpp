#include "platform/codecs/gif_parser.h"

#include <algorithm>
#include <cstring>

#include "platform/codecs/gif_first_frame.h"

namespace pp::gif {
namespace {

constexpr uint8_t kHasColorTable = 0x80;
constexpr uint8_t kInterlaced = 0x40;
constexpr uint8_t kTableSizeBits = 0x07;

// Application extensions that carry the loop count.
constexpr const char* kLoopApplications[] = {"NETSCAPE2.0", "ANIMEXTS1.0"};

bool IsLoopApplication(const uint8_t* id) {
  for (const char* name : kLoopApplications)
    if (std::memcmp(id, name, Sizes::kApplicationBytes) == 0) return true;
  return false;
}

bool HasSignature(ByteSource& in, size_t at) {
  const uint8_t* signature = in.At(at, 3);
  return signature && std::memcmp(signature, "GIF", 3) == 0;
}

// Where an index beyond the colour table points: one added black entry, or
// the darkest entry when a full table leaves no room for it.
uint8_t BeyondTableIndex(const std::vector<Rgb>& table) {
  if (table.size() < Sizes::kMaxColors) return uint8_t(table.size());
  auto darkness = [](const Rgb& c) { return int(c.r) + c.g + c.b; };
  auto darkest = std::min_element(table.begin(), table.end(), [&](const Rgb& a, const Rgb& b) {
    return darkness(a) < darkness(b);
  });
  return uint8_t(darkest - table.begin());
}

}  // namespace

Parser::Parser(ByteSource& in, LzwDecoder& lzw, PictureTarget& target, const DecodeLimits& limits)
    : in_(in), lzw_(lzw), target_(target), limits_(limits) {}

void Parser::Parse() {
  ReadHeader();
  State state = State::kBlock;
  while (state != State::kDone) {
    switch (state) {
      case State::kBlock:
        state = ReadBlock();
        break;
      case State::kExtension:
        state = ReadExtension();
        break;
      case State::kImage:
        state = ReadImage();
        break;
      case State::kDone:
        break;
    }
  }
  if (has_frame_) return;
  if (global_.empty()) Fail(Fault::kNoColorTable);
  // A screen without any frame: white all over.
  target_.Begin(screen_width_, screen_height_, 24, limits_.max_pixels, 0xFF);
}

void Parser::ReadHeader() {
  if (!HasSignature(in_, 0)) {
    if (!HasSignature(in_, Sizes::kSignaturePrefix)) Fail(Fault::kSignature);
    pos_ = Sizes::kSignaturePrefix;
  }
  Take(Sizes::kHeaderBytes);
  const uint8_t* screen = Take(Sizes::kScreenBytes);
  screen_width_ = ReadLe16(screen);
  screen_height_ = ReadLe16(screen + 2);
  CheckPictureSize(screen_width_, screen_height_, limits_.max_pixels);
  global_ = ReadColorTable(screen[4]);
}

// Anything but an extension or an image, the trailer included, ends reading.
Parser::State Parser::ReadBlock() {
  in_.Drop(pos_);
  if (!in_.At(pos_, 1)) return State::kDone;
  switch (Byte()) {
    case kExtension:
      return State::kExtension;
    case kImage:
      return State::kImage;
    default:
      return State::kDone;
  }
}

Parser::State Parser::ReadExtension() {
  switch (Byte()) {
    case kApplication:
      ReadApplication();
      break;
    case kPlainText:
    case kGraphicControl:
    case kComment:
      SkipSubBlocks();
      break;
    default:
      Fail(Fault::kExtensionType);
  }
  return State::kBlock;
}

void Parser::ReadApplication() {
  if (Byte() != Sizes::kApplicationBytes) Fail(Fault::kApplicationSize);
  const uint8_t* id = Take(Sizes::kApplicationBytes);
  if (IsLoopApplication(id)) {
    uint8_t length = Byte();
    if (length < Sizes::kLoopBlockBytes) Fail(Fault::kLoopBlock);
    Take(length);
  }
  SkipSubBlocks();
}

Parser::State Parser::ReadImage() {
  uint8_t descriptor[Sizes::kDescriptorBytes];
  std::memcpy(descriptor, Take(sizeof descriptor), sizeof descriptor);
  std::vector<Rgb> local = ReadColorTable(descriptor[8]);
  const std::vector<Rgb>& table = local.empty() ? global_ : local;
  bool first = !has_frame_;
  if (first && table.empty()) Fail(Fault::kNoColorTable);
  has_frame_ = true;
  int min_code_size = in_.At(pos_, 1) ? Byte() : 0;
  if (min_code_size > Sizes::kMaxMinCodeSize) Fail(Fault::kCorruptData);
  SubBlocks data(in_, pos_);
  if (first) {
    ShowFirstFrame(descriptor, table, min_code_size, data);
  } else {
    uint64_t pixels = uint64_t(ReadLe16(descriptor + 4)) * ReadLe16(descriptor + 6);
    lzw_.Check(data, min_code_size, pixels);
  }
  const bool complete = data.Finish();
  pos_ = data.Position();
  return complete ? State::kBlock : State::kDone;
}

// Rows the frame does not reach are blank: white, or index 0 when the frame
// fills the screen.
void Parser::ShowFirstFrame(const uint8_t* descriptor, const std::vector<Rgb>& table,
                            int min_code_size, SubBlocks& data) {
  FrameGeometry g{screen_width_, screen_height_};
  const int frame_width = ReadLe16(descriptor + 4), frame_height = ReadLe16(descriptor + 6);
  g.whole_screen = frame_width == screen_width_ && frame_height == screen_height_;
  g.left = g.whole_screen ? 0 : std::min<int>(ReadLe16(descriptor), screen_width_);
  g.top = g.whole_screen ? 0 : std::min<int>(ReadLe16(descriptor + 2), screen_height_);
  g.width = std::min(frame_width, screen_width_ - g.left);
  g.height = std::min(frame_height, screen_height_ - g.top);
  target_.Begin(screen_width_, screen_height_, g.whole_screen ? 8 : 24, limits_.max_pixels,
                g.whole_screen ? 0 : 0xFF);
  if (g.whole_screen) target_.Bitmap().Palette() = table;

  LiteralMap map{int(table.size()), BeyondTableIndex(table)};
  // Black is added to the table only when an index beyond it is shown and
  // the table has room for it; a frame smaller than the screen is painted in
  // colours, where such an index shows black without it.
  const bool black_if_used = g.whole_screen && size_t(map.beyond_table) == table.size() &&
                             (1 << min_code_size) > int(table.size());
  FirstFrameRows rows(target_, g, table, black_if_used ? map.beyond_table : -1);
  FrameTarget frame{frame_width, frame_height, (descriptor[8] & kInterlaced) != 0,
                    g.width,     g.height,     &rows};
  lzw_.Decode(data, min_code_size, map, frame);
  rows.Finish();
  if (rows.SawBeyondTable()) target_.Bitmap().Palette().push_back(Rgb{0, 0, 0});
}

uint8_t Parser::Byte() { return *Take(1); }

const uint8_t* Parser::Take(size_t n) {
  const uint8_t* p = in_.At(pos_, n);
  if (!p) Fail(Fault::kCutOff);
  pos_ += n;
  return p;
}

std::vector<Rgb> Parser::ReadColorTable(uint8_t flags) {
  if (!(flags & kHasColorTable)) return {};
  size_t count = size_t(2) << (flags & kTableSizeBits);
  const uint8_t* bytes = Take(3 * count);
  std::vector<Rgb> table(count);
  for (size_t i = 0; i < count; ++i) table[i] = {bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]};
  return table;
}

// What is skipped is let go as it is passed, however long it runs.
void Parser::SkipSubBlocks() {
  while (uint8_t length = Byte()) {
    Take(length);
    in_.Drop(pos_);
  }
}

}  // namespace pp::gif
