// Feeds files to LLVMFuzzerTestOneInput without the fuzzing engine: every
// file under the test-data folders that a .seeds file lists (one relative
// folder a line) and every file under the given folders.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fs = std::filesystem;

static int ReplayTree(const fs::path& root) {
  int count = 0;
  if (!fs::exists(root)) return 0;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    ++count;
  }
  return count;
}

int main(int argc, char** argv) {
  int count = 0;
  for (int i = 1; i < argc; ++i) {
    fs::path arg(argv[i]);
    if (arg.extension() == ".seeds") {
      std::ifstream list(arg);
      for (std::string line; std::getline(list, line);)
        if (!line.empty() && line[0] != '#') count += ReplayTree(fs::path(PP_TESTDATA) / line);
    } else {
      count += ReplayTree(arg);
    }
  }
  std::printf("replayed %d inputs\n", count);
  return count > 0 ? 0 : 1;
}
