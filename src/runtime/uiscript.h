#pragma once
// UI scripts: plain-text scenarios that the program plays against its own
// windows when started with --ui-script FILE (docs/ui-script.md).
//
//   call UpdateCargas 1
//   wait UpdateCargas
//   set ?CAR:CANTIDAD 45.00
//   press ?OK
//   answer Sí
//
// Procedures are called by the names they were registered under
// (rt::registerProcedure, procedures.h).

#include <string>
#include <vector>

#include "runtime/testdriver.h"

namespace rt {

// Reads a script into driver steps. False, with "line N: why" in *error, on
// the first line it cannot read.
bool parseUiScript(const std::string& text, std::vector<DriverStep>* steps, std::string* error);

// Plays the script file. Returns the program's exit code: 0 when every step
// ran, 1 when a step failed, 2 when the file cannot be read or parsed. The
// reason goes to standard error; a script that names a transcript file gets
// the transcript written there also when it fails.
int runUiScript(const std::string& path);

}  // namespace rt
