#pragma once
// What the benchmarks share: the application object for their windows, the
// running thread's CPU clock, and the codes of their generated records.

#include <stdlib.h>
#include <time.h>

#include <QApplication>
#include <clocale>
#include <cstdio>
#include <string>

namespace benchutil {

// The one QApplication, on the offscreen platform unless one is chosen.
inline QApplication& app() {
  static int argc = 1;
  static char name[] = "vz_bench";
  static char* argv[] = {name, nullptr};
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QApplication* a = new QApplication(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  return *a;
}

// The running thread's CPU time, in seconds.
inline double cpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// prefix followed by n in three digits at least ("U001").
inline std::string code(const char* prefix, int n) {
  char b[16];
  std::snprintf(b, sizeof b, "%s%03d", prefix, n);
  return b;
}

}  // namespace benchutil
