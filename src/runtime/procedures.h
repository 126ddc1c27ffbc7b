#pragma once
// Procedures by name: the program's one registry of its window procedures,
// which menus, other areas, UI scripts and the test driver call by name.
//
//   rt::registerProcedure("BrowseCias", [](int request) { ... });
//   rt::callProcedure("BrowseCias", 0);  // false: no such name
//
// Names are case-insensitive. Every call by name, and every call a
// procedure reports itself (traceCall), goes to the call watcher when one
// is set (the test driver's transcript).

#include <functional>
#include <string>
#include <vector>

namespace rt {

using Procedure = std::function<void(int requestCode)>;
// An empty procedure removes the name.
void registerProcedure(std::string name, Procedure procedure);

// A procedure with text or number parameters: a call by name passes its
// arguments in order; missing ones take the defaults given here, else blank
// or 0.
enum class ParamKind { Text, Number };
using ProcedureWithArguments =
    std::function<void(int requestCode, const std::vector<std::string>& arguments)>;
void registerProcedure(std::string name, std::vector<ParamKind> parameters,
                       ProcedureWithArguments procedure, std::vector<std::string> defaults = {});

// False when no procedure has that name.
bool callProcedure(const std::string& name, int requestCode);
// False, with the reason, when no procedure has that name or the arguments
// do not fit its parameters (too many, a number that is not one).
bool callProcedure(const std::string& name, int requestCode,
                   const std::vector<std::string>& arguments, std::string* error);
std::vector<std::string> registeredProcedures();

// One argument of a call as the transcript shows it: texts in quotes.
struct CallArgument {
  std::string text;
  bool number = false;
};
using CallArguments = std::vector<CallArgument>;

struct ProcedureCall {
  std::string procedure;
  int request = 0;
  CallArguments arguments;
};

// A procedure that other windows call directly with arguments reports its
// own entry (the class library's TraceCall does); its call by name is then
// reported once.
void traceCall(const std::string& procedure, int requestCode, const CallArguments& arguments);

// Sees every call reported; returns the watcher it replaces.
using CallWatcher = std::function<void(const ProcedureCall&)>;
CallWatcher setCallWatcher(CallWatcher watcher);

}  // namespace rt
