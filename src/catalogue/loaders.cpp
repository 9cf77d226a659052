/*
 * Chooses a decoder by the file's name and has it fill a bitmap or a target. With a memory gate, a
 * decode first estimates its need, waits to be let in, and gives the same number of bytes back
 * however it ends.
 */
#include "catalogue/loaders.h"

#include <optional>

#include "catalogue/image_file_list.h"
#include "platform/files/files.h"
#include "platform/stop_signal.h"

namespace pp {

void LoadJpeg(const std::string& path, TJPEGImage& decoder, TBitmap& bitmap) {
  decoder.LoadFromFile(path);
  decoder.AssignTo(bitmap);
}

void LoadGif(const std::string& path, TGIFImage& decoder, TBitmap& bitmap) {
  decoder.LoadFromFile(path);
  decoder.AssignTo(bitmap);
}

void LoadPng(const std::string& path, TPNGObject& decoder, TBitmap& bitmap) {
  decoder.LoadFromFile(path);
  decoder.AssignTo(bitmap);
}

PictureKind KindOf(const std::string& name) {
  if (IsJpegFile(name)) return PictureKind::kJpeg;
  if (IsGifFile(name)) return PictureKind::kGif;
  if (IsPngFile(name)) return PictureKind::kPng;
  // Any other name counts as a bitmap, so each name gets a decoder.
  return PictureKind::kBitmap;
}

void DecodeByKind(const std::string& path, TJPEGImage& jpeg, TGIFImage& gif, TPNGObject& png,
                  TBitmap& bitmap) {
  switch (KindOf(path)) {
    case PictureKind::kJpeg:
      return LoadJpeg(path, jpeg, bitmap);
    case PictureKind::kGif:
      return LoadGif(path, gif, bitmap);
    case PictureKind::kPng:
      return LoadPng(path, png, bitmap);
    case PictureKind::kBitmap:
      return LoadBitmapFile(path, bitmap);
  }
}

TPictureDecoders::TPictureDecoders(const DecodeLimits& limits) {
  for (PictureKind kind :
       {PictureKind::kJpeg, PictureKind::kGif, PictureKind::kPng, PictureKind::kBitmap})
    For(kind).SetLimits(limits);
}

PictureDecoder& TPictureDecoders::For(PictureKind kind) {
  switch (kind) {
    case PictureKind::kJpeg:
      return jpeg_;
    case PictureKind::kGif:
      return gif_;
    case PictureKind::kPng:
      return png_;
    case PictureKind::kBitmap:
      break;
  }
  return bmp_;
}

void TPictureDecoders::Decode(const std::string& path, PictureTarget& target, MemoryGate* gate) {
  // A gate is also the store the file's blocks come from.
  BlockStore& blocks = gate ? static_cast<BlockStore&>(*gate) : SystemBlocks();
  std::optional<FileSource> in;
  try {
    in.emplace(path, &small_file_, blocks);
  } catch (...) {
    // No decoder has run yet to deal with the bitmap, so a file that cannot be opened clears it
    // here.
    target.Bitmap().Clear();
    throw;
  }
  if (const StopSignal* stop = target.Stop()) in->SetStop(*stop);
  // Set on each call, since the decoder outlives it and would otherwise keep the store of an
  // earlier one.
  jpeg_.SetBlockStore(blocks);
  PictureDecoder& decoder = For(KindOf(path));
  if (!gate) return decoder.Decode(*in, target);
  const WorkingMemory need = decoder.Estimate(*in);
  // Refused only when the gate is closed; nothing was counted, so nothing is given back.
  if (!gate->Enter(need)) throw Abandoned();
  try {
    decoder.Decode(*in, target);
  } catch (...) {
    // Without this, a failed picture's bytes would stay counted and keep later ones waiting.
    gate->Leave(need.working_bytes);
    throw;
  }
  gate->Leave(need.working_bytes);
}

}  // namespace pp
