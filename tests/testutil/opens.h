#pragma once
// Catching the files and addresses the program hands to their program.

#include <string>
#include <vector>

#include "runtime/desktop.h"

namespace testutil {

// From now on what would be opened is added to `into` (and taken as
// opened); the hook it replaced, to be set again when the test ends.
inline pf::OpenHook catchOpens(std::vector<std::string>& into) {
  return pf::setOpenHook([&into](const std::string& what) {
    into.push_back(what);
    return true;
  });
}

}  // namespace testutil
