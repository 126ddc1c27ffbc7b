/*
 * Drives the program's windows in a test: it fills the tables with known rows, opens a procedure's
 * windows, looks at each, closes it and measures what stands on the screen. SetUp prepares the
 * session and the data and puts in responders that answer message boxes and dialogs; TearDown puts
 * the earlier ones back. visit() installs a Closer as window observer and calls the procedure, and
 * the Closer's idle calls do the looking, the changes and the closing while it runs. An event
 * filter on the application notes the size and place a window first had, which placeFaults
 * compares with the present ones. placeFaults and layoutFaults return their findings as sentences,
 * an empty list if there are none, and on a real X server both ask it through onServer for its own
 * view of the window.
 */
#include "windows_fixture.h"

#include <xcb/xcb.h>

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>

#include "app/registerall.h"
#include "classlib/filemanager.h"
#include "classlib/printer.h"
#include "classlib/procframe.h"
#include "dictionary/catalogues.h"
#include "dictionary/codelists.h"
#include "dictionary/dictionary.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/shelltables.h"
#include "dictionary/vehicles.h"
#include "runtime/datetime.h"
#include "runtime/desktop.h"
#include "runtime/message.h"
#include "runtime/picture.h"
#include "runtime/qtwindow.h"
#include "shell/firststart.h"
#include "shell/globals.h"
#include "shell/passwords.h"
#include "shell/session.h"

namespace apptest {

namespace {

// A screen of the smallest size the program supports, set before the
// application starts; on a real X server, the server's.
const bool kScreen = [] {
  // Runs while static objects are initialized, so the variable stands before main makes the
  // application. Exactly "xcb" is left as it is; another value, or none, is overwritten, which the
  // last argument of setenv asks for.
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (!platform || std::string_view(platform) != "xcb")
    setenv("QT_QPA_PLATFORM", "offscreen:configfile=" VZ_SCREEN_CONFIG, 1);
  return true;
}();

std::string text(const QString& s) { return s.toStdString(); }

// Width, height, left, top: QRect(10, 20, 300, 200) gives "300x200+10+20".
std::string describe(const QRect& r) {
  return std::to_string(r.width()) + "x" + std::to_string(r.height()) + "+" +
         std::to_string(r.x()) + "+" + std::to_string(r.y());
}

// The ampersand that marks a shortcut key takes no room on the screen, so "&Save" has to be
// measured as "Save".
QString shownText(QString t) {
  t.remove('&');
  return t;
}

bool onX() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// The size each window came on the screen with (laid out off it does not
// count), from its first Show until it is hidden; on a real X server, where
// it stood as the X server first showed it.
class ShownSizes : public QObject {
 public:
  // Filled with emplace, which keeps the first value: a second Show without a Hide between changes
  // nothing.
  std::map<const QWidget*, QSize> sizes;
  // Gets an entry at the first exposure for which the X server has an answer, and just for a
  // window that is in sizes already.
  std::map<const QWidget*, QPoint> places;

 protected:
  // Installed on the application, so it sees the events of all its objects. It returns false on
  // every path, so each event still reaches its receiver.
  bool eventFilter(QObject* watched, QEvent* e) override {
    // The expose event goes to the QWindow, not to the widget, so the widget is found by its
    // handle. Asking for an entry in sizes keeps out windows laid out off the screen.
    if (auto* win = qobject_cast<QWindow*>(watched);
        win && e->type() == QEvent::Expose && win->isExposed() && onX())
      for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowHandle() == win && sizes.count(top) && !places.count(top))
          if (std::optional<OnServer> s = onServer(top)) places.emplace(top, s->client.topLeft());
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || !w->isWindow() || w->testAttribute(Qt::WA_DontShowOnScreen)) return false;
    if (e->type() == QEvent::Show) sizes.emplace(w, w->size());
    // The next Show then counts as a first one again, and a later widget at the same address does
    // not inherit these values.
    if (e->type() == QEvent::Hide) {
      sizes.erase(w);
      places.erase(w);
    }
    return false;
  }
};
// Null until the first SetUp makes it; later tests use the same one.
ShownSizes* shownSizes = nullptr;

// Closes every window once it has been looked at and has taken its changes.
class Closer : public rt::WindowObserver {
 public:
  // look runs once for a window, at the first idle that finds it settled; onOpen runs as soon as
  // the window reports that it opened. Either may be empty.
  std::function<void(rt::Window&)> look, onOpen;
  // Asked once for each window, right after the look, for the changes to make on it. Without it,
  // or with an empty answer, the window is closed at once.
  Changes changes;
  // Runs at the idle that follows a change, when the window has settled again, and is given that
  // change.
  AfterChange after;
  // One deadline for the whole visit, nested windows included, not one for each window.
  std::chrono::steady_clock::time_point until;
  // Once this is set, idle takes no more steps and aborting() answers true.
  std::string failure;
  // The procedures of windows that had been idle, but closed before they could be looked at.
  std::vector<std::string> unseen;

  // Takes one step in a window's run. With two changes, the first call looks and makes the first
  // change, the second calls after for it and makes the second change, and the third calls after
  // for that one and closes the window. It returns true after a change and while it waits for the
  // X server, and false otherwise.
  bool idle(rt::Window& w) override {
    if (!failure.empty() || !w.openHandled()) return false;
    if (std::chrono::steady_clock::now() > until) {
      failure = "the window of " + w.procedure() + " did not close in time";
      return false;
    }
    // Noted before the wait for the X server, so that a window which closes during the wait is
    // reported in unseen.
    onScreen_.insert(&w);
    auto it = std::find_if(seen_.begin(), seen_.end(), [&w](const Seen& s) { return s.w == &w; });
    // Looked at only where the X server has it as the toolkit does; till
    // then the window's own timer waits (a report that would end at once).
    if ((it == seen_.end() || it->made) && !settled(w)) return waitForTheServer();
    // The wait is over; the next window or change gets its full three seconds.
    since_.reset();
    if (it == seen_.end()) {
      seen_.push_back(Seen{&w, {}, 0, false});
      looked_.insert(&w);
      if (look) look(w);
      // Found again because look may run other windows, whose opening and closing add and erase
      // entries in seen_ and so make the old iterator invalid.
      it = std::find_if(seen_.begin(), seen_.end(), [&w](const Seen& s) { return s.w == &w; });
      if (changes) it->changes = changes(w);
    }
    if (it->made) {
      it->made = false;
      // next stands one past the change just made, hence the minus one.
      if (after) after(w, it->changes[it->next - 1]);
    }
    if (it->next < it->changes.size()) {
      it->made = true;
      // made and next are set before the change runs, and nothing is read from the entry
      // afterwards: the change may open a window whose own idle calls add to seen_ and move its
      // entries.
      it->changes[it->next++].make(w);
      return true;
    }
    w.close();
    return false;
  }
  void opened(rt::Window& w) override {
    if (onOpen) onOpen(w);
  }
  // Every trace of the window is erased, since a later window may get the same address and would
  // pass for one already looked at.
  void closed(rt::Window& w) override {
    if (onScreen_.count(&w) && !looked_.count(&w)) unseen.push_back(w.procedure());
    onScreen_.erase(&w);
    looked_.erase(&w);
    std::erase_if(seen_, [&w](const Seen& s) { return s.w == &w; });
  }
  bool aborting() const override { return !failure.empty(); }

 private:
  // On a real X server: the window is exposed and framed, and the X server
  // has it where the toolkit has it, which it has asked for. A window
  // that is still elsewhere after a few seconds is looked at as it is, for
  // its faults to show.
  bool settled(rt::Window& w) {
    // Without an X server there is no second opinion to wait for.
    if (!onX()) return true;
    const auto now = std::chrono::steady_clock::now();
    // Starts with the first call of a wait and runs on over the following ones, so the three
    // seconds cover the whole wait; idle clears it.
    if (!since_) since_ = now;
    if (now - *since_ > std::chrono::seconds(3)) return true;
    QWidget* top = rt::qtWindowWidget(w);
    QWindow* handle = top ? top->windowHandle() : nullptr;
    if (!handle || !handle->isExposed()) return false;
    const std::optional<OnServer> s = onServer(top);
    // The frame's widths must agree between server and toolkit, and the client area between the
    // server, the widget and its native window. Extents of zero on all sides count as not framed
    // yet, so without a window manager that reports them the wait runs its full time.
    return s && !s->extents.isNull() && s->extents == handle->frameMargins() &&
           s->client == top->geometry() && s->client == handle->geometry();
  }
  // Lets the X server and the window manager answer for a moment.
  static bool waitForTheServer() {
    // A nested event loop, so that the X server's events reach the toolkit meanwhile; sleeping
    // would leave them unread. The result is true for idle to return as it is.
    QEventLoop loop;
    QTimer::singleShot(10, &loop, &QEventLoop::quit);
    loop.exec();
    return true;
  }
  // When the present wait began; empty when none is running.
  std::optional<std::chrono::steady_clock::time_point> since_;

  // How far one window has come. next is the index of the change to make next; made says that the
  // change before it still awaits its call of after.
  struct Seen {
    rt::Window* w;
    std::vector<Change> changes;
    std::size_t next = 0;
    bool made = false;
  };
  std::vector<Seen> seen_;
  // onScreen_ holds the windows that have been idle, looked_ those whose look has begun. closed()
  // compares the two.
  std::set<rt::Window*> onScreen_, looked_;
};

}  // namespace

// The responders in place before SetUp put in its own, kept so that TearDown can restore them.
struct WindowsTest::Hooks {
  rt::MessageResponder messages;
  pf::FileDialogResponder files;
  pf::ColorDialogResponder colours;
  pf::OpenHook opener;
  cl::PrinterDialogResponder printer;
  rt::PopupResponder popup;
};

// A failed ASSERT returns from here at once, so the steps after it, the responders among them, are
// then not done.
void WindowsTest::SetUp() {
  FormTest::SetUp();
  shell::setFastPasswordHashing(true);
  shell::ResetSession();
  ASSERT_EQ(shell::WriteFirstStart({"Admin", "Secreta", "Transportes del Norte"}), 0);
  shell::IsAdministrator = 1;
  shell::LoggedIn = true;
  shell::GLO.EMPRESA = "Transportes del Norte";
  // A fixed day, so that the data stands at the same distance from it in each run: CHO.VENCIMIENTO
  // below, 1 August, comes 17 days later.
  shell::GLO.FECHA = *rt::dateFromYmd(2014, 7, 15);

  using namespace dict;
  // Colour settings in use, as many installations have them.
  {
    // Changes the row that is there already instead of adding one: the first in record order is
    // read into the buffer, altered there and written back.
    cl::FileManager& colours = cl::access(colorsis);
    ASSERT_EQ(colours.Open(), cl::LevelBenign);
    colours.SetRecordOrder();
    ASSERT_EQ(colours.TryNext(), cl::LevelBenign);
    CSI.NOCOLORS = 0;
    CSI.FONDOVENTANA = 0xE7F2D5;
    for (rt::LongField* tab : {&CSI.TAB1, &CSI.TAB2, &CSI.TAB3, &CSI.TAB4}) *tab = 0xF4EADF;
    ASSERT_EQ(colours.Update(), cl::LevelBenign);
    colours.Close();
  }
  // The row of cargas below names this unit by its code A01 and the company after it by G01, so
  // these codes have to stay in step.
  add(unidades, [] {
    UNI.CODIGO = "A01";
    UNI.DESCRIPCION = "Camión de reparto";
    UNI.MEDICION = "KILOMETROS";
    UNI.KILOMETRAJE = rt::Decimal(12500);
  });
  add(companias, [] {
    COM.CODIGO = "G01";
    COM.NOMBRE = "Gasolinera Centro";
    COM.TIPO = "GASOLINERA";
  });
  add(choferes, [] {
    CHO.CODIGO = "CH1";
    CHO.NOMBRE = "Juan Pérez";
    CHO.LICENCIA = "L-123";
    CHO.VENCIMIENTO = *rt::dateFromYmd(2014, 8, 1);
  });
  add(HisCho, [] {
    HCH.CHOFER = 1;
    HCH.INGRESO = *rt::dateFromYmd(2010, 3, 1);
  });
  add(telefonoChofer, [] {
    TEC.CHOFER = 1;
    TEC.NUMERO = "555-1234";
    TEC.TIPO = "CASA";
  });
  add(refacciones, [] {
    REF.CODIGO = "R-001";
    REF.DESCRIPCION = "Filtro de aceite";
    REF.COSTO = rt::Decimal(120);
  });
  add(cargas, [] {
    CAR.FECHA = *rt::dateFromYmd(2014, 7, 1);
    CAR.UNIDAD = "A01";
    CAR.ESTACION = "G01";
    CAR.COMBUSTIBLE = "DIESEL";
    CAR.CANTIDAD = rt::Decimal(40);
    CAR.PRECIO_UNITARIO = rt::Decimal(10);
    // The quantity times the unit price, 40 x 10, so that the row agrees with itself.
    CAR.IMPORTE = rt::Decimal(400);
  });

  // Each set function hands back the responder it replaces. From here on a message box or dialog
  // is answered by code, so a procedure does not stop to wait for a user.
  hooks_ = new Hooks;
  hooks_->messages = rt::setMessageResponder([](const rt::MessageRequest& r) -> unsigned {
    // Asked whether to save what a change of its data made: no.
    const unsigned save = rt::ButtonYes | rt::ButtonNo | rt::ButtonCancel;
    // All three buttons must be offered. A box with just Yes and No goes on to the loop and is
    // answered Yes.
    if ((r.buttons & save) == save) return rt::ButtonNo;
    // The first button in this order that the box offers is the answer: Ok and Cancel give Ok, and
    // Cancel is chosen where it stands without the three before it.
    for (unsigned b : {rt::ButtonYes, rt::ButtonOk, rt::ButtonIgnore, rt::ButtonCancel})
      if (r.buttons & b) return b;
    // Reached when the box offers none of the four.
    return rt::ButtonOk;
  });
  // An empty optional means that no file was chosen; the colour responder answers in the same way.
  hooks_->files = pf::setFileDialogResponder(
      [](const pf::FileDialogRequest&) { return std::optional<std::string>(); });
  hooks_->colours = pf::setColorDialogResponder(
      [](const std::string&, unsigned) { return std::optional<unsigned>(); });
  // Answers true without opening anything, so no other program starts during a test.
  hooks_->opener = pf::setOpenHook([](const std::string&) { return true; });
  hooks_->printer = cl::setPrinterDialogResponder([](QPrinter&) { return false; });
  hooks_->popup = rt::setPopupResponder([](const std::vector<std::string>&) { return 0; });
  app::RegisterAllProcedures();
  // Made once for the process. A second filter would handle every event again.
  if (!shownSizes) {
    shownSizes = new ShownSizes;
    qApp->installEventFilter(shownSizes);
  }
}

// googletest calls this also after a fatal failure in SetUp, which may have come before the
// responders were replaced; hence the test of hooks_.
void WindowsTest::TearDown() {
  if (hooks_) {
    rt::setMessageResponder(hooks_->messages);
    pf::setFileDialogResponder(hooks_->files);
    pf::setColorDialogResponder(hooks_->colours);
    pf::setOpenHook(hooks_->opener);
    cl::setPrinterDialogResponder(hooks_->printer);
    rt::setPopupResponder(hooks_->popup);
    delete hooks_;
  }
  shell::ResetSession();
  FormTest::TearDown();
}

namespace {
// The largest amount or quantity a decimal field holds, with at most
// `whole` digits before its places.
rt::Value largest(const rt::Field& f, int whole) {
  // Seven whole digits and two places give 9999999.99. With no whole digits the text starts with a
  // 0, as in 0.99, so that it still reads as a number.
  std::string nines = whole > 0 ? std::string(static_cast<std::size_t>(whole), '9') : "0";
  if (f.places() > 0) nines += "." + std::string(static_cast<std::size_t>(f.places()), '9');
  return rt::Value(*rt::Decimal::parse(nines));
}
}  // namespace

// Gives a value that fills the field: text to its full capacity, a decimal with nines.
// holdTheWidestValues stores such values so that windows can be measured with little room to
// spare. A blob stays empty.
rt::Value widestValue(const rt::Field& f) {
  switch (f.type()) {
    case rt::FieldType::Date:
      return rt::Value(*rt::dateFromYmd(2014, 7, 1));
    case rt::FieldType::Time:
      return rt::Value(*rt::timeFromHms(23, 58));
    // A field of 12 digits without places gets nine nines, 999999999; one of 11 digits with 2
    // places gets 999999999.99.
    case rt::FieldType::Decimal:
      // A reading without places (an odometer's) at no more than the
      // distances with places worked out from it hold.
      return largest(f, f.places() == 0 ? std::min(f.digits(), 9) : f.digits() - f.places());
    case rt::FieldType::String:
    case rt::FieldType::CString:
    case rt::FieldType::PString:
    case rt::FieldType::Memo: {
      static const std::string words =
          "TRACTOCAMION KENWORTH T800 EXCESO DE VELOCIDAD EN ZONA ESCOLAR CAMIONETA DE REPARTO "
          "FORANEO ESTACIONAMIENTO PROHIBIDO CAJA REFRIGERADA DE CARGA PESADA PARA MERCANCIAS ";
      // The cast relies on the four cases above being the text types.
      const auto n = static_cast<std::size_t>(static_cast<const rt::TextField&>(f).capacity());
      std::string t;
      while (t.size() < n) t += words;
      // The words have been repeated up to the capacity or past it and are now cut to it. They end
      // in a blank, so that repeats do not run together.
      t.resize(n);
      // A blank at the very end would not be seen and would leave the text a character short. The
      // test for empty text covers a field of capacity zero.
      if (!t.empty() && t.back() == ' ') t.back() = 'X';
      return rt::Value(t);
    }
    case rt::FieldType::Blob:
      return rt::Value();
    default:
      return rt::Value(15);
  }
}

// Replaces what the tables hold, SetUp's rows included, by one row of widest values each. Aliases
// and the kept tables are passed over. The first failure ends the method, with the tables after it
// unchanged.
void WindowsTest::holdTheWidestValues() {
  // The same tables as in firstStartTables().
  const std::set<const rt::TableDef*> kept = {&dict::usuarios, &dict::Lineas,  &dict::default_,
                                              &dict::colorsis, &dict::mtablas, &dict::opciones};
  for (rt::TableDef* t : dict::allTables()) {
    if (t->isAlias() || kept.count(t)) continue;
    cl::FileManager& fm = cl::access(*t);
    ASSERT_EQ(fm.Open(), cl::LevelBenign) << t->label;
    // Setting the order anew after each delete makes the next read start at the front again, where
    // it finds the first row still left. The loop ends when there is none.
    for (fm.SetRecordOrder(); fm.TryNext() == cl::LevelBenign; fm.SetRecordOrder())
      ASSERT_EQ(fm.TryDelete(), cl::LevelBenign) << t->label;
    fm.record().clear();
    fm.PrimeFields();
    // Comes after PrimeFields, so the widest values replace whatever the priming has set, except
    // in blobs.
    for (rt::Field* f : fm.record().fields())
      if (f->type() != rt::FieldType::Blob) f->assign(widestValue(*f));
    // Fuel stations and their loads.
    if (t == &dict::companias) dict::COM.TIPO = "GASOLINERA";
    // This and the line above follow the loop because it has just put filler words into the same
    // fields.
    if (t == &dict::unidades) dict::UNI.MEDICION = "KILOMETROS";
    ASSERT_EQ(fm.Insert(), cl::LevelBenign) << t->label;
    fm.Close();
  }
  // The types are copied out first, so that mtablas has been read to its end and closed before
  // rows are added to chtablas.
  std::vector<rt::Decimal> lists;
  cl::FileManager& names = cl::access(dict::mtablas);
  ASSERT_EQ(names.Open(), cl::LevelBenign);
  for (names.SetRecordOrder(); names.TryNext() == cl::LevelBenign;)
    lists.push_back(dict::MTA.TIPO.get());
  names.Close();
  for (const rt::Decimal& list : lists)
    add(dict::chtablas, [&] {
      dict::CHT.TIPO = list;
      dict::CHT.CONCEPTO = widestValue(dict::CHT.CONCEPTO).toText();
    });
}

// Leaves a field that has a value, so what priming or a copied link has set survives. The flag
// picks one of two values for each type but blobs, such as "A1" or "B2", 15 or 16, 14 or 15 March,
// to make a second row differ from the first.
void fillBlank(rt::Field& f, bool second) {
  if (!f.isBlank()) return;
  switch (f.type()) {
    case rt::FieldType::Date:
      f.assign(rt::Value(*rt::dateFromYmd(2014, 3, second ? 15 : 14)));
      break;
    case rt::FieldType::Time:
      f.assign(rt::Value((second ? 11 : 10) * 360000 + 1));
      break;
    case rt::FieldType::String:
    case rt::FieldType::CString:
    case rt::FieldType::PString:
    case rt::FieldType::Memo:
      f.assign(rt::Value(second ? "B2" : "A1"));
      break;
    case rt::FieldType::Blob:
      break;
    default:
      f.assign(rt::Value(second ? 16 : 15));
      break;
  }
}

// The tables whose rows storeSampleRows and holdTwoLinkedRows leave as they find them. The set is
// built at the first call, and the reference stays good afterwards.
const std::set<const rt::TableDef*>& WindowsTest::firstStartTables() {
  static const std::set<const rt::TableDef*> kept = {
      &dict::usuarios, &dict::Lineas, &dict::default_, &dict::colorsis, &dict::mtablas,
      &dict::opciones};
  return kept;
}

// Replaces the rows of the other tables by one sample row each. Where rows is given, it receives a
// snapshot of each in the order of dict::allTables(), aliases and kept tables left out;
// holdTwoLinkedRows relies on that order to match rows with tables. The caller may pass null when
// it does not need them.
void WindowsTest::storeSampleRows(std::vector<std::vector<rt::Value>>* rows) {
  for (rt::TableDef* t : dict::allTables()) {
    if (t->isAlias() || firstStartTables().count(t)) continue;
    cl::FileManager& fm = cl::access(*t);
    ASSERT_EQ(fm.Open(), cl::LevelBenign) << t->label;
    for (fm.SetRecordOrder(); fm.TryNext() == cl::LevelBenign; fm.SetRecordOrder())
      ASSERT_EQ(fm.TryDelete(), cl::LevelBenign) << t->label;
    fm.record().clear();
    fm.PrimeFields();
    for (rt::Field* f : fm.record().fields()) fillBlank(*f);
    // The kind of company the creditors' queries list.
    if (t == &dict::companias) dict::COM.TIPO = "ACREEDOR";
    ASSERT_EQ(fm.Insert(), cl::LevelBenign) << t->label;
    // Taken after the insert, so that it is the row as the insert left it in the buffer.
    if (rows) rows->push_back(t->record->snapshot());
    fm.Close();
  }
  std::vector<rt::Decimal> lists;
  cl::FileManager& names = cl::access(dict::mtablas);
  ASSERT_EQ(names.Open(), cl::LevelBenign);
  for (names.SetRecordOrder(); names.TryNext() == cl::LevelBenign;)
    lists.push_back(dict::MTA.TIPO.get());
  names.Close();
  // With an empty or short mtablas the loop below would add few rows or none, and the test would
  // go on without the lists it needs.
  ASSERT_GT(lists.size(), 30u);
  for (const rt::Decimal& list : lists)
    add(dict::chtablas, [&] {
      dict::CHT.TIPO = list;
      dict::CHT.CONCEPTO = "A1";
    });
}

// Adds to each table a second row that has the first one's link fields and differs elsewhere, so
// that both belong to the same parent. It then notes in firstRows what every table's buffer should
// hold and puts it there.
void WindowsTest::holdTwoLinkedRows() {
  const std::set<const rt::TableDef*>& kept = firstStartTables();
  // The fields by which a table's rows link to others' (by their place in
  // the file's record: a relation may name an alias).
  std::map<const rt::TableDef*, std::set<int>> links;
  for (const rt::RelationDef& r : dict::allRelations())
    for (const rt::RelationLink& l : r.links) links[&r.child->file()].insert(l.child->index());
  std::vector<std::vector<rt::Value>> first;
  // An ASSERT that fails inside storeSampleRows returns from that method alone; this macro makes
  // its failure end this one too.
  ASSERT_NO_FATAL_FAILURE(storeSampleRows(&first));
  std::size_t n = 0;
  for (rt::TableDef* t : dict::allTables()) {
    if (t->isAlias() || kept.count(t)) continue;
    // n must go up for every table that storeSampleRows took a snapshot of, chtablas as well. That
    // is why chtablas is skipped after this line: before it, the later tables would get their
    // neighbours' rows.
    const std::vector<rt::Value>& row = first[n++];
    if (t == &dict::chtablas) continue;
    cl::FileManager& fm = cl::access(*t);
    ASSERT_EQ(fm.Open(), cl::LevelBenign) << t->label;
    fm.record().clear();
    fm.PrimeFields();
    // The links come before the filling of the blanks: fillBlank passes over a field with a value,
    // so the copied links remain while the other blanks get the second set of values.
    for (int i : links[t])
      fm.record().fields()[static_cast<std::size_t>(i)]->assign(row[static_cast<std::size_t>(i)]);
    for (rt::Field* f : fm.record().fields()) fillBlank(*f, true);
    if (t == &dict::companias) dict::COM.TIPO = "ACREEDOR";
    fm.TryInsert();  // a table keyed by its links takes one row
    fm.Close();
  }
  // Every buffer holds its table's first row: the one its insert left, or
  // the first an alias or a kept table reads.
  firstRows.clear();
  n = 0;
  for (rt::TableDef* t : dict::allTables()) {
    // first has no entry for these, so their row is read from the file. The result of TryNext is
    // not looked at: with no row to read, the snapshot is what the buffer then holds.
    if (t->isAlias() || kept.count(t)) {
      cl::FileManager& fm = cl::access(*t);
      ASSERT_EQ(fm.Open(), cl::LevelBenign) << t->label;
      fm.SetRecordOrder();
      fm.TryNext();
      fm.Close();
      firstRows.push_back(t->record->snapshot());
    } else {
      firstRows.push_back(first[n++]);
    }
  }
  holdFirstRows();
}

// firstRows has one snapshot for each entry of dict::allTables(), in the same order, once
// holdTwoLinkedRows has run; before that it may be empty and nothing happens. This sets the
// records in memory without opening a file, so a test can call it again after a procedure has
// changed them.
void WindowsTest::holdFirstRows() {
  for (std::size_t i = 0; i < firstRows.size(); ++i)
    dict::allTables()[i]->record->restore(firstRows[i]);
}

// Calls the procedure and comes back when it has ended, which the Closer brings about by closing
// its windows. The result is true when there was no failure; otherwise error says what went wrong.
// Windows that were not looked at do not make it false, but are named in unseen.
bool WindowsTest::visit(const std::string& procedure, int request,
                        const std::function<void(rt::Window&)>& look, const Changes& changes,
                        const AfterChange& after) {
  Closer closer;
  closer.look = look;
  closer.onOpen = opened;
  closer.changes = changes;
  closer.after = after;
  closer.until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  rt::WindowObserver* before = rt::setWindowObserver(&closer);
  // Clears what an earlier visit may have left, so that the procedure starts with no others open,
  // its own request and no response.
  cl::OpenProcedures().clear();
  cl::RequestCode = request;
  cl::ResponseCode = 0;
  rt::callProcedure(procedure, request);
  // The Closer lives on this stack frame, so the earlier observer has to be back before the method
  // returns.
  rt::setWindowObserver(before);
  // Copied on success too, which wipes the results of an earlier visit.
  error = closer.failure;
  unseen = closer.unseen;
  return error.empty();
}

// On a real X server it takes the whole screen, window 0 of grabWindow, and so shows the frames
// and the windows beneath; elsewhere the window draws itself. False means that there was no screen
// or the picture could not be made or saved.
bool picture(rt::Window& w, const std::string& png) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return w.screenshot(png);
  if (w.screen()) w.screen()->flush();
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen && screen->grabWindow(0).save(QString::fromStdString(png), "PNG");
}

namespace {
// XCB allocates its replies with malloc and leaves them to the caller, so they are released with
// free and not with delete.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;
// Lets the compiler work out the reply's type. A null reply, which is how XCB reports a failed
// request, gives an empty pointer for the caller to test.
template <typename T>
Reply<T> reply(T* r) {
  return Reply<T>(r, &std::free);
}

// Null without an application and on a platform other than X11; the callers take either as no X
// server.
xcb_connection_t* xConnection() {
  auto* x = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x ? x->connection() : nullptr;
}

// The frame of a window on the screen: the X server's where there is one.
QRect frameOnScreen(const QWidget* top) {
  if (std::optional<OnServer> s = onServer(top)) return s->frame;
  return top->frameGeometry();
}
}  // namespace

// Asks the X server for the window's client area, its frame and the widths the window manager
// reports for it. Each reply is waited for, so the answer is the server's and not what the toolkit
// remembers. Nothing is returned without a connection or a native window, or when a needed request
// fails.
std::optional<OnServer> onServer(const QWidget* top) {
  xcb_connection_t* c = xConnection();
  // winId() makes a native window for a widget that has none. Testing first keeps the question
  // from changing what it asks about.
  if (!c || !top || !top->windowHandle() || !top->testAttribute(Qt::WA_WState_Created))
    return std::nullopt;
  const auto window = static_cast<xcb_window_t>(top->winId());
  auto tree = reply(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
  auto geometry = reply(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
  if (!tree || !geometry) return std::nullopt;
  const xcb_window_t root = tree->root;
  // The position in geometry counts from the parent, which may be the window manager's frame.
  // Translating the window's own corner 0,0 to the root gives its place on the screen.
  auto at = reply(xcb_translate_coordinates_reply(
      c, xcb_translate_coordinates(c, window, root, 0, 0), nullptr));
  if (!at) return std::nullopt;
  OnServer out;
  out.client = QRect(at->dst_x, at->dst_y, geometry->width, geometry->height);
  // The frame: the window's ancestor just under the root.
  xcb_window_t frame = window;
  // Climbs until the next ancestor would be the root. With no frame around it, the window's parent
  // is the root already and the window counts as its own frame. A query without an answer ends the
  // climb where it stands.
  for (xcb_window_t parent = tree->parent; parent && parent != root;) {
    frame = parent;
    auto up = reply(xcb_query_tree_reply(c, xcb_query_tree(c, parent), nullptr));
    parent = up ? up->parent : 0;
  }
  auto outer = reply(xcb_get_geometry_reply(c, xcb_get_geometry(c, frame), nullptr));
  if (!outer) return std::nullopt;
  // X gives width and height without the border, which lies on both sides: 300 with a border of 1
  // makes 302.
  out.frame = QRect(outer->x, outer->y, outer->width + 2 * outer->border_width,
                    outer->height + 2 * outer->border_width);
  // Asked for once and kept, as an atom's number does not change while the server runs. The length
  // leaves out the closing zero of the name.
  static const xcb_atom_t extents = [c] {
    const char name[] = "_NET_FRAME_EXTENTS";
    auto a = reply(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr));
    return a ? a->atom : xcb_atom_t(XCB_ATOM_NONE);
  }();
  auto property = reply(xcb_get_property_reply(
      c, xcb_get_property(c, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
  // Four values of 32 bits make 16 bytes. With any other answer, extents keeps the value it
  // started with.
  if (property && property->format == 32 && xcb_get_property_value_length(property.get()) == 16) {
    // left, right, top, bottom
    const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(property.get()));
    // The property has the right side second and QMargins has it third, hence the order 0, 2, 1,
    // 3.
    out.extents = QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                           static_cast<int>(v[3]));
  }
  return out;
}

namespace {
xcb_atom_t atomNamed(xcb_connection_t* c, const char* name) {
  auto a = reply(xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
  return a ? a->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Reads a property of any type from its start, up to 1024 units of four bytes, so a value longer
// than 4096 bytes comes cut. The pointer is empty without a window or an answer. A property that
// is not set still gives a reply, with no type, format 0 and no value, which callers have to tell
// apart.
Reply<xcb_get_property_reply_t> propertyOf(const QWidget* top, const char* name) {
  xcb_connection_t* c = xConnection();
  if (!c || !top || !top->testAttribute(Qt::WA_WState_Created))
    return reply<xcb_get_property_reply_t>(nullptr);
  return reply(xcb_get_property_reply(
      c,
      xcb_get_property(c, 0, static_cast<xcb_window_t>(top->winId()), atomNamed(c, name),
                       XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
      nullptr));
}
}  // namespace

// The value's bytes as they come, which is the text itself for a text property. A property that is
// not set gives nothing, one that is set but empty an empty string.
std::optional<std::string> xProperty(const QWidget* top, const char* name) {
  auto p = propertyOf(top, name);
  if (!p || p->type == XCB_ATOM_NONE) return std::nullopt;
  const int bytes = xcb_get_property_value_length(p.get());
  return std::string(static_cast<const char*>(xcb_get_property_value(p.get())),
                     static_cast<std::size_t>(bytes));
}

// Turns a property that lists atoms into their names, in its order. A property that is not set has
// format 0 and gives an empty list.
std::vector<std::string> xAtoms(const QWidget* top, const char* name) {
  std::vector<std::string> out;
  auto p = propertyOf(top, name);
  xcb_connection_t* c = xConnection();
  if (!p || p->format != 32) return out;
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(p.get()));
  // The length is in bytes and an atom takes four, so 12 bytes are three atoms. An atom whose name
  // the server does not give is left out.
  for (int i = 0; i < xcb_get_property_value_length(p.get()) / 4; ++i)
    if (auto n = reply(xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atoms[i]), nullptr)))
      out.emplace_back(xcb_get_atom_name_name(n.get()),
                       static_cast<std::size_t>(xcb_get_atom_name_name_length(n.get())));
  return out;
}

// The first 32-bit value of the property, for one that names a single window. A value shorter than
// four bytes gives nothing.
std::optional<unsigned> xWindow(const QWidget* top, const char* name) {
  auto p = propertyOf(top, name);
  if (!p || p->format != 32 || xcb_get_property_value_length(p.get()) < 4) return std::nullopt;
  return *static_cast<const std::uint32_t*>(xcb_get_property_value(p.get()));
}

// Compares where the window is with where it belongs: on the X server as in the toolkit, centred
// over its opener, unmoved and of the same size since it was shown.
std::vector<std::string> placeFaults(rt::Window& w) {
  std::vector<std::string> out;
  QWidget* top = rt::qtWindowWidget(w);
  QScreen* screen = QGuiApplication::primaryScreen();
  // A maximized window fills the screen and has no place of its own to check.
  if (!top || !screen || top->isMaximized()) return out;
  const QRect room = screen->availableGeometry();
  // The window it opened over: the one under it that is on the screen.
  const QWidget* opener = nullptr;
  const std::vector<rt::Window*>& stack = rt::Window::stack();
  // Steps down before it reads, so the window itself is not taken for its opener. Hidden windows
  // are passed over. At the bottom of the stack opener stays null, and the screen takes its place.
  for (auto it = std::find(stack.begin(), stack.end(), &w); it != stack.begin() && !opener;) {
    QWidget* under = rt::qtWindowWidget(**--it);
    if (under && under->isVisible()) opener = under;
  }
  const std::optional<OnServer> server = onServer(top);
  if (onX() && !server) out.push_back("the X server does not have it");
  if (server && server->client != top->geometry())
    out.push_back("the X server has it at " + describe(server->client) + ", the toolkit at " +
                  describe(top->geometry()));
  // Centred over it, as far as the screen has room for it.
  const QRect frame = frameOnScreen(top), over = opener ? frameOnScreen(opener) : room;
  // On a screen from 0 to 799, a frame 400 wide centred at 600 starts at 400; centred at 700 it
  // would start at 500 and is held back to 400, the last place where it fits. high is the last
  // pixel inside, hence the plus one. The inner max keeps clamp's bounds in order for a frame
  // larger than the screen, which then starts at low.
  auto centred = [](int centre, int size, int low, int high) {
    return std::clamp(centre - size / 2, low, std::max(low, high + 1 - size));
  };
  const int x = centred(over.center().x(), frame.width(), room.left(), room.right());
  const int y = centred(over.center().y(), frame.height(), room.top(), room.bottom());
  // Two pixels either way are let pass, since halving odd sizes alone can shift the result by one.
  if (std::abs(frame.x() - x) > 2 || std::abs(frame.y() - y) > 2)
    out.push_back("it opens at " + describe(frame) + ", not centred over " +
                  (opener ? "the window it opened over, at " : "the screen ") + describe(over) +
                  " (" + std::to_string(x) + "," + std::to_string(y) + ")");
  // Placed once, where it stays: no move once the X server showed it.
  if (shownSizes && server)
    if (auto it = shownSizes->places.find(top);
        it != shownSizes->places.end() && it->second != server->client.topLeft())
      out.push_back("it came on the screen at " + std::to_string(it->second.x()) + "," +
                    std::to_string(it->second.y()) + " and then moved to " +
                    std::to_string(server->client.x()) + "," + std::to_string(server->client.y()));
  // Its size taken before it came on the screen.
  if (shownSizes)
    if (auto it = shownSizes->sizes.find(top);
        it != shownSizes->sizes.end() && it->second != top->size())
      out.push_back("it came on the screen " + std::to_string(it->second.width()) + "x" +
                    std::to_string(it->second.height()) + " and then took " +
                    std::to_string(top->width()) + "x" + std::to_string(top->height()));
  return out;
}

namespace {
// The fields of the tables' records.
const std::set<const rt::Field*>& tableFields() {
  // Collected once and compared by address. A control bound to a variable outside the tables is
  // not found here, so layoutFaults does not test its picture against a largest value.
  static const std::set<const rt::Field*> fields = [] {
    std::set<const rt::Field*> out;
    for (rt::TableDef* t : dict::allTables())
      for (const rt::Field* f : t->record->fields()) out.insert(f);
    return out;
  }();
  return fields;
}
}  // namespace

// Works from the outside in: the window's size, frame, caption and status line, then each
// control's place and text, the numbers, and the controls against each other. It gathers all
// findings instead of stopping at the first, so one control may be named more than once.
std::vector<std::string> layoutFaults(rt::Window& w) {
  std::vector<std::string> out;
  QWidget* top = rt::qtWindowWidget(w);
  if (!top) return out;
  if (w.screen()) w.screen()->flush();
  const QSize room = rt::windowRoom();
  if (!top->isMaximized() && (top->width() > room.width() || top->height() > room.height()))
    out.push_back("the window is " + describe(top->rect()) + ", more than the screen's " +
                  std::to_string(room.width()) + "x" + std::to_string(room.height()));

  // Its frame on the screen. The window manager draws the frame outside
  // the window's own area, and under a window the user may resize, a
  // handle (a strip like a second status line); a window of fixed size
  // has none: its frame is as deep under it as at its sides.
  const std::optional<OnServer> server = onServer(top);
  const QRect frame = server ? server->frame : top->frameGeometry(), inside = top->geometry();
  if (QScreen* screen = QGuiApplication::primaryScreen();
      screen && !top->isMaximized() && !screen->availableGeometry().contains(frame))
    out.push_back("its frame " + describe(frame) + " passes the screen's edge");
  // Without a server's answer each width is the distance between the outer and the inner edge: a
  // frame from 100 down and a client area from 124 down give a top of 24.
  const QMargins extents =
      server ? server->extents
             : QMargins(inside.left() - frame.left(), inside.top() - frame.top(),
                        frame.right() - inside.right(), frame.bottom() - inside.bottom());
  // Equal smallest and largest sizes are how the toolkit expresses a fixed size.
  if (top->minimumSize() == top->maximumSize() && extents.bottom() > extents.left())
    out.push_back("a window of fixed size has a strip of " +
                  std::to_string(extents.bottom() - extents.left()) + " pixels under it");
  if (server && server->client.size() != top->size())
    out.push_back("the X server shows " + describe(server->client) + " of a window " +
                  describe(top->geometry()));
  // Only a window that holds what grows with it (a list, a chart) has a
  // size of the user's, and the window manager's handle for it.
  bool grows = !top->findChildren<QTreeWidget*>().isEmpty();
  for (int c = 1; c <= w.controlCount(); ++c) grows = grows || w.kind(c) == rt::ControlKind::Region;
  if (!grows && !top->isMaximized() && top->minimumSize() != top->maximumSize())
    out.push_back("a window without a list or a chart may be resized");

  // Its caption whole in its title bar, in the desktop's font in bold,
  // beside the icon and the three buttons there (each at least 20 pixels)
  // and the bar's margins.
  QFont bold = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  bold.setBold(true);
  // A caption of 150 pixels needs 150 + 80 + 20 = 250.
  const int caption = QFontMetrics(bold).horizontalAdvance(top->windowTitle()) + 4 * 20 + 20;
  // The need is capped at the room on the screen, so a very long caption asks for no more than the
  // full width.
  if (!top->isMaximized() && top->width() < std::min(caption, room.width()))
    out.push_back("the caption \"" + text(top->windowTitle()) + "\" needs " +
                  std::to_string(caption) + " pixels of a window " + std::to_string(top->width()) +
                  " wide");

  // The window as large as its controls need: its rows never scroll.
  if (auto* area = top->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly))
    for (QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()})
      if (bar->isVisibleTo(top) && bar->maximum() > 0)
        out.push_back(std::string("the window's controls scroll ") +
                      (bar->orientation() == Qt::Vertical ? "up and down" : "sideways") + " by " +
                      std::to_string(bar->maximum()) + " pixels");
  // Inside its own area one status line, a text line high, at the bottom
  // under everything else: no status bar or size grip of the toolkit's.
  const QList<QLabel*> lines = top->findChildren<QLabel*>(QStringLiteral("statusText"));
  // isVisibleTo asks whether a widget would show along with the window, so hidden bars do not
  // count; each true adds one.
  int bars = 0;
  for (QWidget* bar : top->findChildren<QStatusBar*>()) bars += bar->isVisibleTo(top);
  for (QWidget* grip : top->findChildren<QSizeGrip*>()) bars += grip->isVisibleTo(top);
  if (bars > 0) out.push_back("the window has " + std::to_string(bars) + " status bars or grips");
  if (lines.size() != 1 || !lines.front()->isVisibleTo(top)) {
    out.push_back("the window has " + std::to_string(lines.size()) + " status lines, " +
                  (lines.isEmpty() || !lines.front()->isVisibleTo(top) ? "none" : "one") +
                  " shown");
  } else {
    const QLabel* line = lines.front();
    const QRect at = line->geometry();
    // The gap allowed under the status line. In a window 300 high with a margin of 4, the line's
    // last row of pixels may lie from 295 to 299.
    const int margin = top->layout() ? top->layout()->contentsMargins().bottom() : 0;
    // The line has to be at least one text height and less than two: with 15 pixels, 15 to 29
    // pass. Within this block the name hides the function text().
    const int text = line->fontMetrics().height();
    if (at.height() < text || at.height() >= 2 * text || at.bottom() >= top->height() ||
        top->height() - 1 - at.bottom() > margin)
      out.push_back("its status line is " + describe(at) + " in a window " +
                    std::to_string(top->height()) + " high, not one line at its bottom");
    for (const QWidget* other : top->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      if (other != line && !other->isWindow() && other->isVisibleTo(top) &&
          other->geometry().bottom() > at.top())
        out.push_back(std::string(other->metaObject()->className()) + " at " +
                      describe(other->geometry()) + " stands under the status line");
  }

  // A visible control and its name, which serves in the reports and leads back to its number
  // through w.control().
  struct Shown {
    QWidget* widget;
    std::string name;
  };
  std::vector<Shown> shown;
  for (int c = 1; c <= w.controlCount(); ++c) {
    QWidget* cw = rt::qtControlWidget(w, c);
    // Controls are numbered from 1. Those without a widget, hidden ones and tabs are left out of
    // all the checks that go through this list.
    if (!cw || !cw->isVisibleTo(top) || w.kind(c) == rt::ControlKind::Tab) continue;
    shown.push_back({cw, w.controlId(c)});
  }

  for (const Shown& s : shown) {
    // Within every box around it, up to the window.
    QRect r = s.widget->rect();
    // Each turn moves the rectangle into the coordinates of the next parent, which must contain
    // all of it. The rectangle keeps its full size on the way, so a box several levels up that
    // cuts the control is found too. The first such box ends the walk.
    for (QWidget* at = s.widget; at != top && at->parentWidget(); at = at->parentWidget()) {
      r.translate(at->pos());
      if (!at->parentWidget()->rect().contains(r)) {
        out.push_back(s.name + " at " + describe(r) + " lies outside what its box shows (" +
                      describe(at->parentWidget()->rect()) + ")");
        break;
      }
    }
    // Its text whole.
    QFontMetrics fm(s.widget->font());
    // A label that wraps spreads its text over several lines, so the width of the whole text says
    // nothing about it.
    if (auto* l = qobject_cast<QLabel*>(s.widget)) {
      if (!l->text().isEmpty() && !l->wordWrap() &&
          (l->width() < fm.horizontalAdvance(shownText(l->text())) || l->height() < fm.height()))
        out.push_back(s.name + " \"" + text(l->text()) + "\" is cut");
    } else if (auto* b = qobject_cast<QAbstractButton*>(s.widget)) {
      // A text of 50 pixels with an icon of 16 needs 50 + 6 + 16 + 4 = 76.
      int need = fm.horizontalAdvance(shownText(b->text())) + 6 +
                 (b->icon().isNull() ? 0 : b->iconSize().width() + 4);
      if (!b->text().isEmpty() && b->width() < need)
        out.push_back(s.name + " \"" + text(b->text()) + "\" is cut");
    } else if (auto* g = qobject_cast<QGroupBox*>(s.widget)) {
      if (g->width() < fm.horizontalAdvance(shownText(g->title())) + 16)
        out.push_back(s.name + " \"" + text(g->title()) + "\" is cut");
    } else if (auto* t = qobject_cast<QTreeWidget*>(s.widget); t && !t->isHeaderHidden()) {
      QHeaderView* h = t->header();
      QFontMetrics hm(h->font());
      // A heading "group\nown": its own line over its column, the group's
      // across the neighbouring columns of the same group.
      QString group;
      int groupWidth = 0;
      // Judges the group that ends here by the summed width of its columns and starts afresh. It
      // runs when the group changes and once more after the last column, or a group at the right
      // edge would go unchecked.
      auto closeGroup = [&] {
        if (!group.isEmpty() && groupWidth < hm.horizontalAdvance(group) + 6)
          out.push_back(s.name + " group heading \"" + text(group) + "\" is cut");
        group.clear();
        groupWidth = 0;
      };
      for (int i = 0; i < t->columnCount(); ++i) {
        // A hidden column adds no width and does not end the group around it.
        if (h->isSectionHidden(i)) continue;
        QString heading = t->headerItem()->text(i);
        int nl = heading.indexOf('\n');
        // "Cost\nTotal" is the column Total in the group Cost. A heading without a line break is
        // all the column's own, and its empty group ends the one before it.
        QString own = nl < 0 ? heading : heading.mid(nl + 1);
        QString g = nl < 0 ? QString() : heading.left(nl);
        // Comes before the width is added, so that this column counts for its own group and not
        // for the one just closed.
        if (g != group) closeGroup();
        group = g;
        groupWidth += h->sectionSize(i);
        if (h->sectionSize(i) < hm.horizontalAdvance(own) + 6)
          out.push_back(s.name + " heading \"" + text(own) + "\" is cut");
      }
      closeGroup();
      // As wide as its columns, unless the window takes the whole screen.
      int want = 0;
      // Each column is rounded to whole pixels by itself before it is added.
      for (const rt::ListColumn& col : w.listColumns(w.control(s.name)))
        want += static_cast<int>(col.width * w.dluX() + 0.5);
      // The viewport is the list without its border and scroll bars, so a bar that takes room from
      // the columns shows up here.
      if (top->width() < room.width() && t->viewport()->width() < want)
        out.push_back(s.name + " shows " + std::to_string(t->viewport()->width()) +
                      " pixels of its columns' " + std::to_string(want));
    }
  }

  // A number shows whole: what it shows has no "#", and the picture of a
  // table's amount or quantity holds the largest value the field can.
  for (const Shown& s : shown) {
    const int c = w.control(s.name);
    const rt::ControlDecl& d = w.controlDecl(c);
    // A control whose picture is missing, does not parse or is not numeric has nothing to check
    // here.
    std::optional<rt::Picture> p = rt::Picture::parse(d.picture);
    if (!p || !p->isNumeric()) continue;
    QString t;
    if (auto* e = qobject_cast<QLineEdit*>(s.widget))
      t = e->text();
    else if (auto* l = qobject_cast<QLabel*>(s.widget))
      t = l->text();
    if (t.contains('#')) out.push_back(s.name + " (" + d.picture + ") shows \"" + text(t) + "\"");
    // (A year, a code or a count written without thousands separators is
    // no amount.)
    const rt::Field* f = d.bind.field();
    if (f && f->type() == rt::FieldType::Decimal && tableFields().count(f) &&
        d.picture.find('_') == std::string::npos) {
      // A field of 7 digits with 2 places gives 99999.99. Trying that value finds a picture that
      // is too narrow even when the row on show holds a small number.
      const rt::Value most = largest(*f, f->digits() - f->places());
      if (rt::format(most, d.picture).find('#') != std::string::npos)
        out.push_back(s.name + " (" + d.picture + ") cannot show " + f->owner()->prefix() + ":" +
                      f->name() + " at its largest, " +
                      rt::format(most, "@n-24." + std::to_string(f->places())));
    }
  }

  for (std::string& f : buttonRowFaults(w)) out.push_back(std::move(f));

  // No two controls of one box over each other.
  for (std::size_t i = 0; i < shown.size(); ++i)
    for (std::size_t j = i + 1; j < shown.size(); ++j) {
      const Shown& a = shown[i];
      const Shown& b = shown[j];
      // A geometry counts from its parent, so two of them can be compared only under the same one.
      // Starting j after i takes each pair once, and controls that merely touch do not intersect.
      if (a.widget->parentWidget() != b.widget->parentWidget()) continue;
      if (a.widget->geometry().intersects(b.widget->geometry()))
        out.push_back(a.name + " " + describe(a.widget->geometry()) + " overlaps " + b.name + " " +
                      describe(b.widget->geometry()));
    }
  for (std::string& f : fieldFaults(w)) out.push_back(std::move(f));
  for (std::string& f : listFaults(w)) out.push_back(std::move(f));
  return out;
}

}  // namespace apptest
