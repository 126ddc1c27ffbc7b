#pragma once
// Where the files that ship with the program (icons/, logo.jpg, the rows in
// *.tsv) are found, whatever the build folder and the working folder.

#include <string>
#include <vector>

namespace rt {

// The folders that may hold them, first to last: "data" beside the program
// or one or two folders up (a build in the source tree), the install
// prefix's share folder as seen from the program and as configured, the
// source tree the program was built from, and "data" in the working folder.
std::vector<std::string> dataFolders();

}  // namespace rt
