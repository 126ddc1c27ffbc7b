#pragma once
// A test's own folder, and reading back what a test wrote: a file's bytes,
// a command's output, and counting a text's occurrences.

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

}  // namespace testutil
