#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "catalogue/picture_kinds.h"
#include "platform/byte_buffer.h"
#include "platform/codecs/picture_decoder.h"
#include "platform/files/files.h"
#include "platform/graphics/picture_target.h"
#include "platform/memory/blocks.h"

namespace pp {

// One decoder of each kind, reused from file to file: the one road from a
// picture file to a picture, for the preview, the tool, and each thread of
// a thumbnail pass. A file is read only as far as its decoder asks, and
// nothing of it is kept afterwards.
class TPictureDecoders {
 public:
  explicit TPictureDecoders(const DecodeLimits& limits = {});

  // Reads the file at path and decodes it into target with the decoder its
  // name asks for (KindOf). The target's stop signal, if any, stops the
  // reading too; a decode it stops throws Abandoned. A file that cannot be
  // opened leaves the target's bitmap empty, as a failed decode does.
  void Decode(const std::string& path, PictureTarget& target) {
    Decode(path, KindOf(path), target);
  }
  // The same with the decoder of kind, whatever the file's name says.
  void Decode(const std::string& path, PictureKind kind, PictureTarget& target) {
    Open(path, kind, target);
    Decode(target);
  }

  // The same in steps, for a caller that must know what the decode will
  // hold before it starts: Open, then Estimate, then Decode, which lets the
  // file go however it ends. Large buffers come from blocks.
  void Open(const std::string& path, PictureTarget& target, BlockStore& blocks = SystemBlocks()) {
    Open(path, KindOf(path), target, blocks);
  }
  void Open(const std::string& path, PictureKind kind, PictureTarget& target,
            BlockStore& blocks = SystemBlocks());
  // The same for a file opened ahead, with the decoder its name asks for: what
  // head read is not read again.
  void Open(FileHead&& head, PictureTarget& target, BlockStore& blocks = SystemBlocks());
  WorkingMemory Estimate();
  void Decode(PictureTarget& target);
  // The opened file's size.
  uint64_t FileSize() const { return file_->Size(); }
  // Gives back the memory of what was read of the opened file: the decode
  // reads it again.
  void GiveBackRead() { file_->GiveBack(); }

  // What decoding the file head opened will take, as far as its first bytes
  // tell (see PictureDecoder::Work): for ordering work, 0 when unknown.
  int64_t Work(const FileHead& head) {
    return For(KindOf(head.Path())).Work(head.Data(), head.Ready(), head.Size());
  }
  // Decodes bytes that come from elsewhere than a file opened here (a
  // test's reader that counts what a decoder asks of it) with the decoder
  // of kind: its working memory estimated first, then decoded, as a file's
  // is.
  void Decode(ByteSource& source, PictureKind kind, PictureTarget& target);

 private:
  PictureDecoder& For(PictureKind kind) { return *decoders_[size_t(kind)]; }

  std::array<std::unique_ptr<PictureDecoder>, kPictureKinds> decoders_;
  // Readies the decoder of kind for file_.
  void Opened(PictureKind kind, PictureTarget& target, BlockStore& blocks);

  std::optional<FileSource> file_;
  PictureDecoder* opened_ = nullptr;  // the decoder file_ asks for
  ByteBuffer small_file_;             // what a small file is read into
};

}  // namespace pp
