#pragma once
// The state of the run that the login sets once, besides the working date
// and the company name (GLO, globals.h): whether the user is an
// administrator and the user's rights per option. Process-wide, one thread.

#include <array>
#include <cstdint>
#include <string_view>

#include "shell/globals.h"

namespace shell {

// Option numbers 1 to 50; element 0 is never used.
inline constexpr int kOptionCount = 50;
using OptionFlags = std::array<std::int32_t, kOptionCount + 1>;
using RightFlags = std::array<std::uint8_t, kOptionCount + 1>;

extern std::uint8_t IsAdministrator;
extern OptionFlags OptionAllowed;
extern RightFlags CanAdd;
extern RightFlags CanChange;
extern RightFlags CanDelete;
extern RightFlags CanView;
extern RightFlags CanPrint;
extern RightFlags CanChart;
extern RightFlags CanExport;

// Set by a login whose name and password were right.
extern bool LoggedIn;
// Set when the program is to end at once (a wrong password): every window
// that sees it closes, and the main code ends with exit code 0.
extern bool HaltRequested;

enum class Right { Add, Change, Delete, View, Print, Chart, Export };

// The user may use option n: an administrator every one, another user those
// with a rights row. False outside 1 to 50.
bool optionAllowed(int option);
// The user has the right on option n (an administrator has every right).
bool hasRight(Right right, int option);
RightFlags& rightFlags(Right right);

// Everything back to 0 and blank, as at program start.
void ResetSession();

}  // namespace shell
