#pragma once
// Start-up and shut-down of the program.

#include <string>

namespace shell {

// The name of the single-instance lock.
inline constexpr const char* kInstanceName = "VOVAZOZOVAVA.EXE";
inline constexpr const char* kIniFile = "DemoMarvesta.INI";

// Sets up the services every procedure uses (INI manager, dictionary, the
// procedures by name, the application icon), after rolling back what a
// crash left half done in the working folder. False when another copy of
// the program is running, or when the single-instance lock cannot be
// written or the working folder's path is too long for its table files
// (then `failure` says why): then nothing is set up.
bool StartUp(std::string* failure = nullptr);
// Closes what StartUp set up: every table file flushed and closed, the INI
// manager, the single-instance lock.
void ShutDown();

// What the user does between start-up and shut-down: the first start when
// no administrator exists yet, then the main window. Returns the program's
// exit code (0, also after a wrong password or a cancelled first start).
int ProgramMain();

}  // namespace shell
