// The main of every test executable: runs the tests, then ends the threads
// Qt's painting left in its pool before the leak check at exit runs. Idle
// pooled threads stay for half a minute; a check that stops and scans them
// can crash in the sanitizer runtime instead of reporting.
//
// A message box that nothing answers (no test driver runs, no responder of
// the test's own) fails the test that shows it and is answered as the
// driver answers a message it did not expect: with the window, a box on
// the screen would wait for a click that never comes.

#include <gtest/gtest.h>

#include <QThreadPool>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "runtime/message.h"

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

unsigned unexpectedMessage(const rt::MessageRequest& r) {
  ADD_FAILURE() << "unexpected message \"" << r.text << "\""
                << (r.caption.empty() ? std::string() : " (\"" + r.caption + "\")");
  const unsigned buttons = r.buttons ? r.buttons : rt::ButtonOk;
  for (unsigned b : {unsigned(rt::ButtonCancel), unsigned(rt::ButtonNo), r.defaultButton})
    if (buttons & b) return b;
  for (unsigned b = 1; b <= rt::ButtonHelp; b <<= 1)
    if (buttons & b) return b;
  return rt::ButtonOk;
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  rt::setMessageResponder(unexpectedMessage);
  const int failed = RUN_ALL_TESTS();
  rt::setMessageResponder({});
  QThreadPool::globalInstance()->waitForDone();
  for (int i = 0; i < 1000 && pooledThreadLeft(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return failed;
}
