#pragma once
// Pieces the shell's windows share.

#include <string>

#include "classlib/procframe.h"
#include "runtime/window.h"

namespace shell {

// OK and cancel restyled as every window of the frame shows them: 60 x 12,
// at the window's width minus 128 and minus 64, icon, text and tip. With
// ownTexts they take the size and icon only, keeping what the window
// declares.
void DressOkCancel(rt::Window& w, int ok, int cancel, bool ownTexts = false);
// Entries, drop lists and lists white; prompts and texts transparent.
void WhiteEntries(rt::Window& w);
// A file that ships with the program (logo.jpg), looked for in the data
// folders (runtime/datafolders.h), beside the program and among the table
// files; empty when none.
std::string DataFilePath(const std::string& name);
// The support page's address: the entry "Direccion" of the section
// "[Soporte]" of the INI file; empty when there is none.
std::string SupportAddress();

}  // namespace shell
