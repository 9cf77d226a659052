#pragma once

#include <string>
#include <vector>

namespace pp::test {

// One thing nobody checked, lying in a picture folder, and the message the
// pass must end with ("" when it decodes: then `picture` is its "WxH").
struct HostileEntry {
  std::string name;
  std::string message;
  std::string picture;
};

// Makes each entry in folder (a FIFO, a directory, dangling and device
// links, empty files, pictures claiming huge sizes, a deflate bomb) and
// says what each must give. "gone.png" is made too, for the caller to
// remove between the scan and the decode.
std::vector<HostileEntry> MakeHostileEntries(const std::string& folder);

}  // namespace pp::test
