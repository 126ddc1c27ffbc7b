#pragma once
// The calendar: a window (procedure "Calendar") with a month calendar and
// the date as an entry; "Aceptar" (or a double click on a day) picks the
// date, "Cancelar" and the close box pick nothing.
//
//   cl::Calendar cal;
//   if (cal.Ask("Elija una fecha", CAR.FECHA) == cl::RequestCompleted)
//     CAR.FECHA = cal.SelectedDate;
//
// Tests drive its window through the test driver ("?FECHA", "?OK"), or
// answer in place of the user with a responder.

#include <functional>
#include <optional>
#include <string>

#include "runtime/datetime.h"

namespace cl {

class Calendar {
 public:
  // Opens on `date` (today when it is 0). Returns RequestCompleted with
  // SelectedDate the day picked, or RequestCancelled.
  int Ask(const std::string& title, rt::DayNumber date);
  int Response = 0;
  rt::DayNumber SelectedDate = 0;
};

// Answers in place of the user: the date picked, or nullopt for cancel.
using CalendarResponder =
    std::function<std::optional<rt::DayNumber>(const std::string& title, rt::DayNumber date)>;
// Returns the previous responder; an empty one shows the window again.
CalendarResponder setCalendarResponder(CalendarResponder responder);

}  // namespace cl
