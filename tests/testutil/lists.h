#pragma once
// Reading what a list control shows.

#include <cstddef>
#include <string>

#include "runtime/window.h"

namespace testutil {

// The texts of one column of a list's rows, joined by "," ("?" for a row
// without that column).
inline std::string listColumn(rt::Window& w, const char* list, std::size_t col) {
  std::string out;
  for (const rt::ListRow& r : w.listRows(w.control(list))) {
    if (!out.empty()) out += ",";
    out += col < r.size() ? r[col].text : "?";
  }
  return out;
}

}  // namespace testutil
