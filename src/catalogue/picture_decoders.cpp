#include "catalogue/picture_decoders.h"

#include "platform/codecs/bmp_reader.h"
#include "platform/codecs/gif_decoder.h"
#include "platform/codecs/jpeg_decoder.h"
#include "platform/codecs/png_decoder.h"
#include "platform/stop_signal.h"

namespace pp {

namespace {

std::unique_ptr<PictureDecoder> MakeDecoder(PictureKind kind) {
  switch (kind) {
    case PictureKind::kJpeg:
      return std::make_unique<JpegDecoder>();
    case PictureKind::kGif:
      return std::make_unique<GifDecoder>();
    case PictureKind::kPng:
      return std::make_unique<PngDecoder>();
    case PictureKind::kBitmap:
      break;
  }
  return std::make_unique<BmpDecoder>();
}

}  // namespace

TPictureDecoders::TPictureDecoders(const DecodeLimits& limits) {
  for (int kind = 0; kind < kPictureKinds; ++kind) {
    decoders_[size_t(kind)] = MakeDecoder(PictureKind(kind));
    decoders_[size_t(kind)]->SetLimits(limits);
  }
}

void TPictureDecoders::Open(const std::string& path, PictureKind kind, PictureTarget& target,
                            BlockStore& blocks) {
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

}  // namespace pp
