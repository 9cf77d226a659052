/*
 * Runs commands through a helper process that the constructor forks, which reads requests from one
 * pipe and writes fixed-size answers to another. Run creates two temporary files, sends their
 * names and the command, waits for the answer, then reads the files back. The pipes carry one
 * request and one answer at a time, so calls to Run on one launcher must not overlap.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace pp::test {

namespace {

struct Answer {
  int exit_code;
  long peak_kib;
};

// Reads NUL-separated words up to an empty one: the files for standard
// output and error, then the command.
bool ReadRequest(int in, std::vector<std::string>& words) {
  words.assign(1, "");
  char c;
  while (read(in, &c, 1) == 1) {
    if (c != '\0') {
      words.back() += c;
    } else if (!words.back().empty()) {
      words.emplace_back();
    } else {
      // The NUL that closed the last word opened this empty one; a second NUL drops it, so a
      // request of o, e and ls leaves three words.
      words.pop_back();
      return true;
    }
  }
  return false;
}

Answer RunOne(const std::vector<std::string>& words) {
  pid_t pid = fork();
  if (pid == 0) {
    int out = open(words[0].c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = open(words[1].c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || err < 0) _exit(126);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char*> args;
    for (size_t i = 2; i < words.size(); ++i) args.push_back(const_cast<char*>(words[i].c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached only when execvp fails; _exit skips the exit handlers and stream buffers copied from
    // the parent.
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) < 0) return {-1, 0};
  // A child ended by a signal gives -1 but keeps its peak.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss};
}

void Serve(int in, int out) {
  std::vector<std::string> words;
  while (ReadRequest(in, words)) {
    Answer answer = words.size() > 2 ? RunOne(words) : Answer{-1, 0};
    if (write(out, &answer, sizeof answer) != ssize_t(sizeof answer)) return;
  }
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

ChildLauncher::ChildLauncher() {
  int to[2], from[2];
  if (pipe(to) != 0 || pipe(from) != 0) std::abort();
  pid_ = fork();
  if (pid_ == 0) {
    // A write end left open here would keep the helper's read from ever seeing the end of the
    // pipe.
    close(to[1]);
    close(from[0]);
    Serve(to[0], from[1]);
    _exit(0);
  }
  close(to[0]);
  close(from[1]);
  to_ = to[1];
  from_ = from[0];
}

ChildLauncher::~ChildLauncher() {
  // The closed pipe ends the helper's loop; waiting before closing it would block forever.
  close(to_);
  close(from_);
  waitpid(pid_, nullptr, 0);
}

ChildRun ChildLauncher::Run(const std::vector<std::string>& argv) {
  char out_path[] = "/tmp/photopick-child-XXXXXX", err_path[] = "/tmp/photopick-child-XXXXXX";
  int out_fd = mkstemp(out_path), err_fd = mkstemp(err_path);
  close(out_fd);
  close(err_fd);
  std::string request = std::string(out_path) + '\0' + err_path + '\0';
  for (const std::string& a : argv) request += a + '\0';
  // An empty word ends the request, so no argument may be empty.
  request += '\0';
  ChildRun run;
  Answer answer{-1, 0};
  if (write(to_, request.data(), request.size()) == ssize_t(request.size()) &&
      read(from_, &answer, sizeof answer) == ssize_t(sizeof answer)) {
    run.exit_code = answer.exit_code;
    run.peak_kib = answer.peak_kib;
  }
  run.out = Slurp(out_path);
  run.err = Slurp(err_path);
  unlink(out_path);
  unlink(err_path);
  return run;
}

}  // namespace pp::test
