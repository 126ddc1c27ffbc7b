#pragma once
// Checking a user at login and loading the user's rights; the working date
// and the company name kept in the settings tables.

#include <cstdint>
#include <string_view>

#include "runtime/datetime.h"

namespace shell {

enum class UserCheck { NotFound, WrongPassword, Accepted };

// Finds the user by name (case ignored) and checks the password. Accepted:
// the administrator flag or the rights are loaded and LoggedIn is set.
// NotFound leaves the users buffer cleared and the state untouched.
UserCheck CheckUser(std::string_view name, std::string_view password);
// The rights of a user who is not an administrator, from the user's rows of
// `permisos`: each row allows its option and sets the rights it holds (rows
// of one option add up; options outside 1 to 50 are skipped).
void LoadRights(std::int32_t userId);
// The administration's own check: a user of that name, that password, and
// the administrator flag.
bool CheckAdministrator(std::string_view name, std::string_view password);

// Reads the first `default` row into its buffer (cleared without one);
// false without a row, and when it could not be read (held: another program
// held the file).
bool ReadDefaultsRow(bool* held = nullptr);
// DEF:FECHAACTUAL of the first `default` row; 0 (no date) without a row.
rt::DayNumber ReadWorkingDate(bool* found = nullptr, bool* held = nullptr);
// Writes GLO:FECHA into the first `default` row. A level: without a row
// nothing is written and a message says so.
int WriteWorkingDate();
// LIN:EMPRESA of the first `Lineas` row; blank without one.
std::string ReadCompanyName();

}  // namespace shell
