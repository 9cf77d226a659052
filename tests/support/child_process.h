#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace pp::test {

// What a program run as a child process did.
struct ChildRun {
  int exit_code = -1;  // -1 when it did not exit by itself
  long peak_kib = 0;   // its peak resident memory
  std::string out, err;
};

// Runs programs as children of a process forked while the test program was
// still small: a child's peak resident memory, as the kernel counts it,
// starts from what its parent had resident when it forked, so children of
// the test program itself would be charged for the test's own memory.
// Create one as a static object, before main.
class ChildLauncher {
 public:
  ChildLauncher();
  ~ChildLauncher();
  ChildLauncher(const ChildLauncher&) = delete;
  ChildLauncher& operator=(const ChildLauncher&) = delete;

  ChildRun Run(const std::vector<std::string>& argv);

 private:
  pid_t pid_ = -1;
  int to_ = -1, from_ = -1;
};

}  // namespace pp::test
