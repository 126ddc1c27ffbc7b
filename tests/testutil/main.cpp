// The main of every test executable: runs the tests, then ends the threads
// Qt's painting left in its pool before the leak check at exit runs. Idle
// pooled threads stay for half a minute; a check that stops and scans them
// can crash in the sanitizer runtime instead of reporting.

#include <gtest/gtest.h>

#include <QThreadPool>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

// Whether a thread of Qt's pools is still in the process.
bool pooledThreadLeft() {
  std::error_code ec;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    if (std::getline(comm, name) && name == "Thread (pooled)") return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const int failed = RUN_ALL_TESTS();
  QThreadPool::globalInstance()->waitForDone();
  for (int i = 0; i < 1000 && pooledThreadLeft(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return failed;
}
