#pragma once
// A test's own folder, and reading back what a test wrote: a file's bytes,
// a command's output, and counting a text's occurrences; a named pipe that
// tells whether the program waited on it.

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

namespace testutil {

// A new, empty folder under the temporary folder ($TMPDIR, else /tmp), named
// after `prefix`; "" when it cannot be made.
inline std::string newFolder(const std::string& prefix) {
  std::string path = (std::filesystem::temp_directory_path() / (prefix + "_XXXXXX")).string();
  return mkdtemp(path.data()) ? path : std::string();
}

// The standard output of a shell command ("" when it cannot start).
inline std::string command(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

inline std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline int occurrences(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A named pipe at `path`. A reader that waits on it longer than `ms` is let
// go (a writer opens and closes it, so that the reader meets its end) and
// waited() says so: the test fails where the program would hang.
class Fifo {
 public:
  explicit Fifo(std::string path, int ms = 1500) : path_(std::move(path)) {
    made_ = ::mkfifo(path_.c_str(), 0600) == 0;
    if (made_) watch_ = std::thread([this, ms] { watch(ms); });
  }
  ~Fifo() {
    {
      std::lock_guard<std::mutex> l(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    if (watch_.joinable()) watch_.join();
    ::unlink(path_.c_str());
  }
  Fifo(const Fifo&) = delete;
  Fifo& operator=(const Fifo&) = delete;

  bool made() const { return made_; }
  bool waited() const { return waited_; }
  const std::string& path() const { return path_; }

 private:
  void watch(int ms) {
    std::unique_lock<std::mutex> l(mutex_);
    if (wake_.wait_for(l, std::chrono::milliseconds(ms), [this] { return stop_; })) return;
    // Opening for writing without blocking works only while a reader has it.
    while (!wake_.wait_for(l, std::chrono::milliseconds(20), [this] { return stop_; })) {
      int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0) continue;
      waited_ = true;
      ::close(fd);
    }
  }

  std::string path_;
  bool made_ = false;
  std::atomic<bool> waited_{false};
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread watch_;
};

}  // namespace testutil
