#pragma once
// Waits for a child process to end, at most `limit`: its wait status, or
// -1 when it was still running then (it is then killed). The wait is for
// the child's end itself (a pidfd polled), not a loop over the clock.

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace testutil {

inline int waitChild(pid_t pid, std::chrono::milliseconds limit) {
  int status = 0;
  const int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  bool ended = true;
  if (fd >= 0) {
    pollfd p{fd, POLLIN, 0};
    int n;
    while ((n = poll(&p, 1, static_cast<int>(limit.count()))) < 0 && errno == EINTR) {
    }
    ended = n > 0;
    close(fd);
  }
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
  }
  if (waitpid(pid, &status, 0) != pid) return -1;
  return status;
}

}  // namespace testutil
