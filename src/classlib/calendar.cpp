/*
 * Asks for one date and returns it as a day number. Ask hands the question to a responder held in
 * a process-wide slot, and builds the window only when that slot is empty. In the window a local
 * record field joins the two controls: a click in the month grid writes the field and redraws the
 * entry, and an accepted entry moves the grid. The result is copied out after the window's loop
 * ends, and day numbers below 4 count as no date.
 */
#include "classlib/calendar.h"

#include <QCalendarWidget>
#include <QDate>
#include <QVBoxLayout>
#include <QWidget>

#include "classlib/windowmanager.h"
#include "runtime/field.h"
#include "runtime/qtwindow.h"
#include "runtime/window.h"

namespace cl {

namespace {

CalendarResponder& responderSlot() {
  static CalendarResponder r;
  return r;
}

struct CalendarRecord : rt::Record {
  CalendarRecord() : rt::Record("LOC") {}
  rt::DateField FECHA{this, "FECHA"};
};

// A day number with no calendar date becomes a null QDate.
QDate toQDate(rt::DayNumber d) {
  auto ymd = rt::ymdFromDay(d);
  return ymd ? QDate(ymd->year, ymd->month, ymd->day) : QDate();
}

// Parts that form no day number give 0, which the accept button refuses because it is below 4.
rt::DayNumber fromQDate(const QDate& q) {
  auto d = rt::dateFromYmd(q.year(), q.month(), q.day());
  return d ? *d : 0;
}

}  // namespace

// The old responder is moved out before the slot is overwritten, so a caller can restore it by
// passing the returned value back.
CalendarResponder setCalendarResponder(CalendarResponder responder) {
  CalendarResponder old = std::move(responderSlot());
  responderSlot() = std::move(responder);
  return old;
}

int Calendar::Ask(const std::string& title, rt::DayNumber date) {
  // 0 and 3 become today, while 4 is kept; the responder gets the adjusted date too.
  if (date < 4) date = rt::today();
  // Set before any answer, so a path that picks nothing returns this value and leaves SelectedDate
  // as it was.
  Response = RequestCancelled;
  if (responderSlot()) {
    auto picked = responderSlot()(title, date);
    if (picked && *picked >= 4) {
      SelectedDate = *picked;
      Response = RequestCompleted;
    }
    return Response;
  }

  CalendarRecord loc;
  loc.FECHA = date;
  rt::WindowDecl decl;
  decl.procedure = "Calendar";
  decl.caption = title;
  decl.controls = {
      rt::region("?CALENDARIO").withSize(150, 100),
      rt::entry("?FECHA", "&Fecha:", "@d6", loc.FECHA),
      rt::button("?OK", "Aceptar").defaultButton(),
      rt::button("?CANCEL", "Cancelar"),
  };
  rt::Window w(decl);
  QCalendarWidget* calendar = nullptr;
  int ok = w.control("?OK");
  int cancel = w.control("?CANCEL");
  int entry = w.control("?FECHA");
  bool picked = false;
  w.setHandler([&](rt::Window& win, const rt::Event& e) {
    if (e.event == rt::EventOpenWindow) {
      if (QWidget* area = rt::qtControlWidget(win, win.control("?CALENDARIO"))) {
        auto* layout = new QVBoxLayout(area);
        layout->setContentsMargins(0, 0, 0, 0);
        calendar = new QCalendarWidget(area);
        calendar->setGridVisible(true);
        calendar->setSelectedDate(toQDate(loc.FECHA));
        layout->addWidget(calendar);
        QObject::connect(calendar, &QCalendarWidget::clicked, [&](const QDate& q) {
          loc.FECHA = fromQDate(q);
          win.display(entry);
        });
        QObject::connect(calendar, &QCalendarWidget::activated, [&](const QDate& q) {
          loc.FECHA = fromQDate(q);
          win.display(entry);
          // A double click posts the button's own event, so the test for a usable date stays in
          // one branch.
          win.post(rt::EventAccepted, ok);
        });
      }
      return false;
    }
    if (e.event == rt::EventAccepted && e.control == entry && calendar)
      calendar->setSelectedDate(toQDate(loc.FECHA));
    if (e.event == rt::EventAccepted && e.control == ok) {
      win.update();
      // A date below 4 keeps the window open with picked still false.
      if (loc.FECHA >= 4) {
        picked = true;
        win.close();
      }
      return true;
    }
    if (e.event == rt::EventAccepted && e.control == cancel) win.close();
    return false;
  });
  w.run();
  if (picked) {
    SelectedDate = loc.FECHA;
    Response = RequestCompleted;
  }
  return Response;
}

}  // namespace cl
