#pragma once
// A window test killed at every file point of what it does next. In a test
// driver's step, fork() starts a child process that goes on with the steps
// that follow and is killed before its first write, sync, truncation or
// deletion of a file; then another killed before its second, and so on,
// until one reaches end() unkilled. After each killed child the parent
// looks at the folder it left, then puts the folder back as it was at the
// fork, and the parent itself goes on with the steps.
//
//   crash::install(0);
//   rt::closeIdleFiles();  // connections opened from now on are counted
//   crash::KillLoop loop(dir_);
//   d.wait("updateOT")
//       .check([&](rt::Window&) { loop.fork([&](long n) { ...what n left... }); })
//       .press("?InsertManoObra") ... .press("?OK")
//       .wait("updateOT")
//       .check([&](rt::Window&) { loop.end(); });
//   bool ok = d.run(...);
//   loop.end(ok ? 0 : 1);  // a child whose steps failed ends here

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThreadPool>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

#include "testutil/child.h"
#include "testutil/crashvfs.h"

namespace crash {

class KillLoop {
 public:
  explicit KillLoop(std::string folder) : folder_(std::move(folder)) {}

  // In the parent, once the last child ran to its end: the points it
  // passed; and the children that ended otherwise than killed or at end().
  long points() const { return points_; }
  int failures() const { return failures_; }

  void fork(const std::function<void(long n)>& after) {
    keep();
    for (long n = 1; n < 2000; ++n) {
      // A child has no thread but the one that forks: the pools' threads
      // end first, so that a child starts its own.
      for (QThreadPool* pool : QCoreApplication::instance()->findChildren<QThreadPool*>())
        pool->waitForDone();
      QThreadPool::globalInstance()->waitForDone();
      std::fflush(nullptr);
      const pid_t pid = ::fork();
      if (pid == 0) {
        child_ = true;
        left = n;
        trace.clear();
        return;
      }
      const int status = testutil::waitChild(pid, std::chrono::seconds(60));
      const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
      if (killed) after(n);
      restore();
      if (killed) continue;
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ++failures_;
        ADD_FAILURE() << "the child killed at point " << n << " ended with status " << status;
      }
      points_ = n - 1;
      return;
    }
  }

  // In a child: its end, unkilled.
  void end(int status = 0) {
    if (child_) _exit(status);
  }

 private:
  void keep() {
    files_.clear();
    for (const auto& e : std::filesystem::directory_iterator(folder_)) {
      if (!e.is_regular_file()) continue;
      std::ifstream in(e.path(), std::ios::binary);
      files_[e.path().string()].assign(std::istreambuf_iterator<char>(in), {});
    }
  }

  // The same files (the parent's connections keep theirs open), with their
  // bytes at the fork; whatever the child added goes.
  void restore() {
    for (const auto& e : std::filesystem::directory_iterator(folder_))
      if (e.is_regular_file() && !files_.count(e.path().string()))
        std::filesystem::remove(e.path());
    for (const auto& [path, bytes] : files_) {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
  }

  std::string folder_;
  std::map<std::string, std::string> files_;
  bool child_ = false;
  long points_ = 0;
  int failures_ = 0;
};

}  // namespace crash
