#pragma once
// The first start of an installation: while no user is an administrator,
// the program asks for one and writes the rows without which nobody could
// work (the administrator, the company name, the defaults with today's
// working date, a colour row without colours, and the shipped code lists and
// options when their tables are empty).

#include <string>
#include <string_view>

namespace shell {

enum class FirstStart {
  Needed,     // the users' file was read and holds no administrator
  NotNeeded,  // it holds one (or cannot be opened: that was reported)
  Held        // another program held it: it was not read
};

// Reads `usuarios` for an administrator. A file held by another program is
// waited for, and said by the caller (no message here).
FirstStart CheckFirstStart();
// CheckFirstStart() is Needed.
bool NeedsFirstStart();

// Asks, naming the table, whether to read again a file another program
// holds (Reintentar: true, from then on waited for again) or to end
// (Cancelar: false).
bool RetryHeldTable(const std::string& table);

struct FirstStartData {
  std::string name;
  std::string password;
  std::string company;
};

// What is wrong with the entries of the first-start window, as the message
// that says so; empty when they can be written.
std::string FirstStartProblem(std::string_view name, std::string_view password,
                              std::string_view repeated, std::string_view company);

// Writes everything in one transaction: either every row or none, and
// nothing when the users' file holds an administrator by then (another
// station made the first start). A level: 0 written; otherwise the failure
// was reported.
int WriteFirstStart(const FirstStartData& data);

}  // namespace shell
