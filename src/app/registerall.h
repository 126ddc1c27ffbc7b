#pragma once
// Every procedure of the program by name: the shell's and each area's.
// The program calls it once at start; tests that open windows by name call
// it too. An area adds its own register function's call here.

namespace app {

void RegisterAllProcedures();

}  // namespace app
