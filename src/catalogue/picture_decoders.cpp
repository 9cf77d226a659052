/*
 * Keeps one decoder per picture kind and runs each file through the one its kind selects. Open
 * builds file_ and hands over to Opened, which points opened_ at the decoder; Estimate and the
 * file Decode then work on that pair, so neither may be called before a successful Open. That
 * Decode ends by clearing both, so another file needs another Open.
 */
#include "catalogue/picture_decoders.h"

#include <iterator>
#include <utility>

#include "platform/codecs/bmp_reader.h"
#include "platform/codecs/gif_decoder.h"
#include "platform/codecs/jpeg_decoder.h"
#include "platform/codecs/png_decoder.h"
#include "platform/stop_signal.h"

namespace pp {

namespace {

template <class Decoder>
std::unique_ptr<PictureDecoder> Make() {
  return std::make_unique<Decoder>();
}

// The decoder of each kind, in the order of the kinds' table.
constexpr std::pair<PictureKind, std::unique_ptr<PictureDecoder> (*)()> kMakers[] = {
    {PictureKind::kJpeg, Make<JpegDecoder>},
    {PictureKind::kGif, Make<GifDecoder>},
    {PictureKind::kPng, Make<PngDecoder>},
    {PictureKind::kBitmap, Make<BmpDecoder>},
};

// Sizes are compared first, so the loop can index both tables by i. The constructor and For rely
// on the match, as a kind's number is also the index of its decoder.
constexpr bool OneMakerForEachKind() {
  if (std::size(kMakers) != std::size(kPictureKindTable)) return false;
  for (size_t i = 0; i < std::size(kMakers); ++i)
    if (kMakers[i].first != kPictureKindTable[i].kind) return false;
  return true;
}
static_assert(OneMakerForEachKind(), "every kind of the table has its decoder, in its place");

}  // namespace

TPictureDecoders::TPictureDecoders(const DecodeLimits& limits) {
  for (int kind = 0; kind < kPictureKinds; ++kind) {
    decoders_[size_t(kind)] = kMakers[kind].second();
    decoders_[size_t(kind)]->SetLimits(limits);
  }
}

void TPictureDecoders::Open(const std::string& path, PictureKind kind, PictureTarget& target,
                            BlockStore& blocks) {
  // The old source goes before the new one is built, as both are given small_file_; if building
  // throws, nothing stays open.
  file_.reset();
  opened_ = nullptr;
  try {
    file_.emplace(path, &small_file_, blocks);
  } catch (...) {
    target.Bitmap().Clear();
    throw;
  }
  Opened(kind, target, blocks);
}

void TPictureDecoders::Open(FileHead&& head, PictureTarget& target, BlockStore& blocks) {
  file_.reset();
  opened_ = nullptr;
  // Taken before head is moved from below.
  const PictureKind kind = KindOf(head.Path());
  try {
    file_.emplace(std::move(head), &small_file_, blocks);
  } catch (...) {
    target.Bitmap().Clear();
    throw;
  }
  Opened(kind, target, blocks);
}

void TPictureDecoders::Opened(PictureKind kind, PictureTarget& target, BlockStore& blocks) {
  if (const StopSignal* stop = target.Stop()) file_->SetStop(*stop);
  opened_ = &For(kind);
  opened_->SetBlockStore(blocks);
}

WorkingMemory TPictureDecoders::Estimate() { return opened_->Estimate(*file_); }

void TPictureDecoders::Decode(PictureTarget& target) {
  struct LetGo {
    TPictureDecoders& self;
    ~LetGo() {
      self.file_.reset();
      self.opened_ = nullptr;
    }
  } let_go{*this};
  opened_->Decode(*file_, target);
}

void TPictureDecoders::Decode(ByteSource& source, PictureKind kind, PictureTarget& target) {
  PictureDecoder& decoder = For(kind);
  // An earlier Open may have left this decoder with another block store.
  decoder.SetBlockStore(SystemBlocks());
  decoder.Estimate(source);
  decoder.Decode(source, target);
}

}  // namespace pp
