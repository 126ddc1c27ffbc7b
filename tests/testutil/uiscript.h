#pragma once
// Playing a UI script as a user does: the program started, the logo
// closed, logged in as Admin with the password Secreta, the steps on the
// main window, and out by Salir.

#include <fstream>
#include <string>

#include "runtime/uiscript.h"

namespace testutil {

// Writes the script to `script` and plays it: `body` runs after the login
// on working date `date`; its transcript goes to `transcript`. The player's
// result (0: every step passed).
inline int playLoggedIn(const std::string& script, const std::string& transcript,
                        const std::string& body, const char* date = "15/03/2024") {
  std::ofstream(script) << "call ProgramMain\n"
                           "wait logo\n"
                           "close\n"
                           "wait Login\n"
                           "set ?LOC:USUARIO Admin\n"
                           "set ?LOC:PASSWORD Secreta\n"
                           "set ?GLO:FECHA "
                        << date
                        << "\n"
                           "press ?OK\n"
                           "wait Inicio\n"
                        << body << "transcript " << transcript
                        << "\nwait Inicio\npress ?Menu:Salir\n";
  return rt::runUiScript(script);
}

}  // namespace testutil
