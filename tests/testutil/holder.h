#pragma once
// Another program holding a table file: the sqlite3 shell with a
// transaction begun ("BEGIN EXCLUSIVE" keeps readers out, "BEGIN IMMEDIATE"
// writers), until it is let go.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

extern char** environ;

namespace testutil {

class Holder {
 public:
  Holder(const std::string& path, const char* begin) : marker_(path + ".held") {
    int in[2];
    if (pipe(in) != 0) {
      ADD_FAILURE() << "no pipe";
      return;
    }
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, in[0], 0);
    posix_spawn_file_actions_addclose(&fa, in[1]);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    std::string exe = "sqlite3", file = path;
    char* argv[] = {exe.data(), file.data(), nullptr};
    if (posix_spawnp(&pid_, "sqlite3", &fa, nullptr, argv, environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&fa);
    close(in[0]);
    fd_ = in[1];
    // The marker is made once the transaction has begun.
    send(std::string(begin) + ";\n.system touch '" + marker_ + "'\n");
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (pid_ > 0 && !std::filesystem::exists(marker_) &&
           std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!std::filesystem::exists(marker_)) ADD_FAILURE() << "the shell does not hold " << path;
  }
  ~Holder() { release(); }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;

  void release() {
    if (fd_ < 0) return;
    send("ROLLBACK;\n");
    close(fd_);
    fd_ = -1;
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
    std::filesystem::remove(marker_);
  }

 private:
  void send(const std::string& text) {
    if (write(fd_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
      ADD_FAILURE() << "the shell took no input";
  }

  std::string marker_;
  pid_t pid_ = 0;
  int fd_ = -1;
};

}  // namespace testutil
