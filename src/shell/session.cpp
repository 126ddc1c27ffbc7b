/*
 * Keeps the process-wide rights of the user and answers questions about them, testing the option's
 * range first, then the administrator flag, then the flag of that option.
 */
#include "shell/session.h"

namespace shell {

std::uint8_t IsAdministrator = 0;
OptionFlags OptionAllowed{};
RightFlags CanAdd{};
RightFlags CanChange{};
RightFlags CanDelete{};
RightFlags CanView{};
RightFlags CanPrint{};
RightFlags CanChart{};
RightFlags CanExport{};
bool LoggedIn = false;
bool HaltRequested = false;

namespace {
// The flag arrays have kOptionCount + 1 elements, so 50 is the last index; 0 and 51 are both
// refused before any array is read.
bool inRange(int option) { return option >= 1 && option <= kOptionCount; }
}  // namespace

RightFlags& rightFlags(Right right) {
  switch (right) {
    case Right::Add:
      return CanAdd;
    case Right::Change:
      return CanChange;
    case Right::Delete:
      return CanDelete;
    case Right::View:
      return CanView;
    case Right::Print:
      return CanPrint;
    case Right::Chart:
      return CanChart;
    case Right::Export:
      break;
  }
  return CanExport;
}

bool optionAllowed(int option) {
  if (!inRange(option)) return false;
  return IsAdministrator || OptionAllowed[option] != 0;
}

bool hasRight(Right right, int option) {
  // The range test precedes the administrator test, so option 51 is refused even to an
  // administrator.
  if (!inRange(option)) return false;
  return IsAdministrator || rightFlags(right)[option] != 0;
}

void ResetSession() {
  GLO.clear();
  IsAdministrator = 0;
  OptionAllowed.fill(0);
  for (Right r : {Right::Add, Right::Change, Right::Delete, Right::View, Right::Print, Right::Chart,
                  Right::Export})
    rightFlags(r).fill(0);
  LoggedIn = false;
  HaltRequested = false;
}

}  // namespace shell
