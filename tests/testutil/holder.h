/*
 * Runs the shell as a child with its input and output on two pipes. The constructor sends the
 * opening statement and blocks until the shell echoes a marker, recording a test failure if that
 * does not come; release(), which the destructor also calls, ends the shell.
 */
#pragma once
// Another program holding a table file: the sqlite3 shell with a
// transaction begun ("BEGIN EXCLUSIVE" keeps readers out, "BEGIN IMMEDIATE"
// writers), until it is let go.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

extern char** environ;

namespace testutil {

class Holder {
 public:
  Holder(const std::string& path, const char* begin) {
    int in[2], out[2];
    // Close-on-exec keeps these ends out of other programs started meanwhile; a stray copy of
    // in[1] would keep the shell's input open and release() waiting.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) {
      ADD_FAILURE() << "no pipe";
      return;
    }
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, in[0], 0);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addclose(&fa, in[1]);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    std::string exe = "sqlite3", file = path;
    char* argv[] = {exe.data(), file.data(), nullptr};
    if (posix_spawnp(&pid_, "sqlite3", &fa, nullptr, argv, environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&fa);
    // With the parent's copy of out[1] gone, the read below meets the end if the shell exits
    // early.
    close(in[0]);
    close(out[1]);
    fd_ = in[1];
    reply_ = out[0];
    // The shell says so once the transaction has begun.
    send(std::string(begin) + ";\n.system echo held\n");
    std::string said;
    pollfd p{reply_, POLLIN, 0};
    char c = 0;
    // The 10 seconds apply to each byte, not the whole reply.
    while (pid_ > 0 && said != "held\n" && poll(&p, 1, 10000) > 0 && read(reply_, &c, 1) == 1)
      said += c;
    if (said != "held\n") ADD_FAILURE() << "the shell does not hold " << path;
  }
  ~Holder() { release(); }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;

  // Closing the input ends the shell, and waitpid returns only after its exit; fd_ at -1 makes a
  // second call do nothing.
  void release() {
    if (fd_ < 0) return;
    send("ROLLBACK;\n");
    close(fd_);
    fd_ = -1;
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
    close(reply_);
  }

 private:
  void send(const std::string& text) {
    if (write(fd_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
      ADD_FAILURE() << "the shell took no input";
  }

  pid_t pid_ = 0;
  int fd_ = -1;
  int reply_ = -1;
};

}  // namespace testutil
