#include "expenses/resumen.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <unordered_map>

#include "classlib/filedrop.h"
#include "classlib/registry.h"
#include "classlib/relationmanager.h"
#include "classlib/viewmanager.h"
#include "dictionary/operations.h"
#include "dictionary/purchasing.h"
#include "dictionary/vehicles.h"
#include "dictionary/workorders.h"
#include "expenses/consultaresumen.h"
#include "expenses/sheetview.h"
#include "runtime/message.h"
#include "runtime/tablefile.h"
#include "runtime/text.h"
#include "shell/filterwindow.h"

namespace expenses {

namespace {

using dict::GRA;
using dict::UNI;

constexpr int kCodeWidth = 10;
constexpr int kOption = 34;
constexpr const char* kSummaryLockFile = "mq000027.lck";

// One cost area: its table, the prefix its filter names the fields with,
// the vehicle and the amount it adds into a field of the summary row.
struct Area {
  rt::TableDef* table;
  const char* prefix;
  rt::TextField* vehicle;
  rt::DecimalField* amount;
  rt::DecimalField* sum;
};

const std::vector<Area>& areas() {
  static const std::vector<Area> a = {
      {&dict::reparaciones, "rep", &dict::REP.UNIDAD, &dict::REP.TOTAL, &GRA.REPARACIONES},
      {&dict::cargas, "car", &dict::CAR.UNIDAD, &dict::CAR.IMPORTE, &GRA.COMBUSTIBLES},
      {&dict::aceites, "ace", &dict::ACE.UNIDAD, &dict::ACE.IMPORTE, &GRA.ACEITES},
      {&dict::montajes, "mon", &dict::MON.UNIDAD, &dict::MON.MANOOBRA, &GRA.MONTAJES},
      {&dict::infracciones, "inf", &dict::INF.UNIDAD, &dict::INF.IMPORTE, &GRA.INFRACCIONES},
      {&dict::siniestros, "sin", &dict::SIN.UNIDAD, &dict::SIN.MONTODANOS, &GRA.SINIESTROS},
      {&dict::pagoImpuestos, "pim", &dict::PIM.UNIDAD, &dict::PIM.IMPORTE, &GRA.IMPUESTOS},
      {&dict::pagoSeguros, "pse", &dict::PSE.UNIDAD, &dict::PSE.IMPORTE, &GRA.SEGUROS},
      {&dict::gasdiv, "gdi", &dict::GDI.UNIDAD, &dict::GDI.IMPORTE, &GRA.DIVERSOS},
  };
  return a;
}

std::vector<rt::DecimalField*> sums() {
  std::vector<rt::DecimalField*> s;
  for (const Area& a : areas()) s.push_back(a.sum);
  return s;
}

}  // namespace

std::string resumenAreaFilter(const std::string& p, const ResumenCriteria& c) {
  std::string f = shell::dateCondition(p + ":Fecha", c.fechas.choice, c.fechas.first, c.fechas.last,
                                       c.fechas.one);
  // The repairs' vehicle condition alone begins without a blank.
  const std::string lead = p == "rep" ? "" : " ";
  shell::appendCondition(
      f, shell::codeCondition({lead + p + ":Unidad >=", p + ":unidad <=", lead + p + ":unidad ="},
                              c.unidades.choice, c.unidades.first, c.unidades.last, c.unidades.one,
                              kCodeWidth));
  return f;
}

std::string resumenVehicleFilter(const ResumenCriteria& c) {
  // One vehicle alone begins with a blank.
  return shell::codeCondition({"uni:codigo >=", "uni:codigo <=", " uni:codigo ="},
                              c.unidades.choice, c.unidades.first, c.unidades.last, c.unidades.one,
                              kCodeWidth);
}

namespace {

// Reads the rows of a table's view that pass `filter`, calling `each` for
// every one; the level of a refused filter or a failed read.
template <typename Each>
int readView(cl::FileManager& fm, const std::string& filter, Each each) {
  cl::ViewManager view(fm);
  view.AddSortOrder(nullptr);
  int rc = view.SetFilter(filter);
  if (rc == cl::LevelBenign) rc = view.Open();
  if (rc == cl::LevelBenign) rc = view.Restart();
  while (rc == cl::LevelBenign) {
    rc = view.Next();
    if (rc == cl::LevelBenign) each();
  }
  view.Close();
  return rc == cl::LevelNotify ? cl::LevelBenign : rc;
}

// An area's amounts of the period by vehicle (the key text of its code,
// as the summary's key finds it).
using VehicleSums = std::unordered_map<std::string, rt::Decimal>;

// The key of the area's table over its vehicle.
const rt::Key* vehicleKey(const Area& a) {
  for (const rt::Key* k : a.table->record->keys())
    if (&k->component() == a.vehicle) return k;
  return nullptr;
}

// Sums an area's records that pass its filter by vehicle, in one statement
// (the period read through the date's key when it is bounded, else a scan
// of the table). Its filter compares the area's own fields with values,
// which SQL always says: a statement SQLite cannot finish (a file another
// station holds, a sum past its integers) is reported and fails the
// rebuild.
int sumArea(const Area& a, const ResumenCriteria& c, VehicleSums& sums) {
  cl::FileManager& fm = cl::access(*a.table);
  int rc = fm.Open();
  if (rc != cl::LevelBenign) return rc;
  {
    cl::ViewManager view(fm);
    view.AddSortOrder(nullptr);
    view.SetPassReading(true);
    rc = view.SetFilter(resumenAreaFilter(a.prefix, c));
    if (rc == cl::LevelBenign) rc = view.Open();
    if (rc == cl::LevelBenign) rc = view.Restart();
    const rt::Key* key = vehicleKey(a);
    if (rc == cl::LevelBenign && !(key && view.view()->sumsBy(*key, {a.amount},
                                                              [&sums](const std::string& vehicle,
                                                                      std::vector<rt::Decimal>& s) {
                                                                sums[vehicle] = s.front();
                                                              }))) {
      const rt::FileStatus& why = view.view()->status();
      fm.errors().throwFile(
          why.code == rt::FileError::Locked ? cl::msg::RecordHeld : cl::msg::RetrievalError,
          fm.label(), cl::fileStatusText(why));
      rc = cl::LevelNotify;
    }
    view.Close();
  }
  fm.Close();
  return rc;
}

int rebuild(cl::FileManager& gra, const ResumenCriteria& c) {
  std::vector<VehicleSums> sums(areas().size());
  for (std::size_t i = 0; i < areas().size(); ++i)
    if (int rc = sumArea(areas()[i], c, sums[i]); rc != cl::LevelBenign) return rc;
  cl::Transaction tx({&gra});
  if (tx.status() != cl::LevelBenign) return tx.status();
  GRA.clear();
  gra.SetRecordOrder();
  while (gra.Next() == cl::LevelBenign) gra.Delete();
  // A row per chosen vehicle with its sums; a blank code has none. A sum
  // too large for its field stores no summary at all.
  std::string tooLarge;
  bool written = true;
  int rc = readView(cl::access(dict::unidades), resumenVehicleFilter(c), [&] {
    if (!tooLarge.empty() || !written) return;
    GRA.clear();
    GRA.UNIDAD = UNI.CODIGO.get();
    const std::string key = rt::keyText(GRA.UNIDAD.get());
    for (std::size_t i = 0; i < areas().size() && !key.empty(); ++i) {
      auto it = sums[i].find(key);
      if (it == sums[i].end()) continue;
      *areas()[i].sum = it->second;
      if (areas()[i].sum->isOverflow() && tooLarge.empty())
        tooLarge = "La suma de " + areas()[i].sum->qualifiedName() + " de la unidad " +
                   std::string(rt::clipRight(GRA.UNIDAD.get())) +
                   " excede el tamaño del campo. No se generó el resumen.";
    }
    if (tooLarge.empty()) written = gra.Insert() == cl::LevelBenign;
  });
  if (rc != cl::LevelBenign || !tooLarge.empty() || !written) {
    tx.Rollback();
    if (!tooLarge.empty()) rt::message(tooLarge, "Resumen de gastos", rt::MessageIcon::Exclamation);
    return rc != cl::LevelBenign ? rc : cl::LevelNotify;
  }
  return tx.Commit();
}

}  // namespace

int RebuildResumen(const ResumenCriteria& c) {
  cl::FileManager& gra = cl::access(dict::gralgastos);
  cl::FileManager& uni = cl::access(dict::unidades);
  if (gra.Open() != cl::LevelBenign) return cl::LevelFatal;
  if (uni.Open() != cl::LevelBenign) {
    gra.Close();
    return cl::LevelFatal;
  }
  const int rc = rebuild(gra, c);
  uni.Close();
  gra.Close();
  return rc;
}

namespace {

// Held from the start of a rebuild to the end of its result, so that no
// other station replaces the rows meanwhile; the system releases it also
// when the program ends, so a lock file left behind holds nothing. What
// stands under its name and is no lock file the program made (a folder, a
// link, a device, a file it cannot read) is taken over.
class SummaryLock {
 public:
  SummaryLock() {
    const std::string path = rt::tableFilePath(kSummaryLockFile);
    fd_ = openLock(path);
    if (fd_ < 0 && takeOver(path)) fd_ = openLock(path);
    if (fd_ < 0) error_ = std::strerror(errno);
    held_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
  }
  ~SummaryLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  SummaryLock(const SummaryLock&) = delete;
  SummaryLock& operator=(const SummaryLock&) = delete;
  bool held() const { return held_; }
  // Why there is no lock file to hold; empty when another station holds it.
  const std::string& error() const { return error_; }

 private:
  // Reading is enough to lock: a station of another user opens it too.
  static int openLock(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    struct stat st;
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
      ::close(fd);
      fd = -1;
      errno = EEXIST;
    }
    return fd;
  }

  // A link or a special file is removed, never followed; a folder is
  // removed when empty and otherwise moved aside, its contents kept.
  static bool takeOver(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode)) return ::unlink(path.c_str()) == 0;
    if (::rmdir(path.c_str()) == 0) return true;
    const std::string aside = path + "." + std::to_string(::getpid()) + ".apartado";
    return ::rename(path.c_str(), aside.c_str()) == 0;
  }

  int fd_ = -1;
  bool held_ = false;
  std::string error_;
};

struct LocRecord : rt::Record {
  LocRecord() : rt::Record("LOC") {}
  rt::StringField MENUFECHAS{this, "MENUFECHAS", 10};
  rt::StringField MENUUNIDADES{this, "MENUUNIDADES", 10};
  rt::DateField FECHA1{this, "FECHA1"};
  rt::DateField FECHA2{this, "FECHA2"};
  rt::DateField FECHAE{this, "FECHAE"};
  rt::StringField UNIDAD1{this, "UNIDAD1", 10};
  rt::StringField UNIDAD2{this, "UNIDAD2", 10};
  rt::StringField UNIDADE{this, "UNIDADE", 10};
};

rt::WindowDecl declaration(LocRecord& LOC) {
  rt::WindowDecl d;
  d.procedure = "filtroResumen";
  d.caption = "Consulta de resumen de gastos";
  d.controls = {
      rt::sheet("?SHEET1"),
      rt::tab("?TAB1", "Filtro").in("?SHEET1"),
  };
  shell::add(d.controls, shell::radioCriteria(LOC));
  shell::add(d.controls, shell::radioCriterionGroups(LOC));
  shell::add(d.controls,
             {
                 rt::button("?VER", "&Consultar").withTip("Generar consulta"),
                 rt::button("?REPORTE", "Im&primir").beside().withTip("Imprime el reporte"),
                 rt::button("?EXCEL", "E&xcel").beside().withTip("Conversión de datos a Excel"),
                 rt::button("?CANCEL", "&Cancelar").beside().withTip("Cancela la operación"),
             });
  return d;
}

struct Locals {
  LocRecord LOC;
};

class Filtro : private Locals, public shell::FilterWindow {
 public:
  Filtro() : FilterWindow("filtroResumen", declaration(LOC), kOption) {}

 protected:
  void Setup() override {
    OpenTable(cl::relate(dict::unidades), false);
    OpenTable(cl::relate(dict::Unidades2), false);
    OpenTable(cl::relate(dict::Unidades3), false);
    LOC.MENUFECHAS = shell::kTodas;
    LOC.MENUUNIDADES = shell::kTodas;
    AddRadioCriteria(LOC);
    for (const char* id : {"?FECHA1", "?FECHA2", "?FECHAE", "?UNIDAD1", "?UNIDAD2", "?UNIDADE"})
      window().setProp(control(id), rt::Prop::Color, rt::Value(static_cast<long long>(cl::kWhite)));
    for (int c = 1; c <= window().controlCount(); ++c)
      if (window().kind(c) == rt::ControlKind::Prompt) window().setProp(c, rt::Prop::Trn, 1);
    window().display();
  }

  void Review() override { rebuildThen(consultaGeneralGastos); }
  void Report() override { rebuildThen(reporteGeneralGastos); }
  void Export() override { rebuildThen(exportSummary); }

 private:
  void rebuildThen(void (*result)()) {
    SummaryLock lock;
    if (!lock.held() && !lock.error().empty()) {
      rt::message("No se pudo crear el archivo de bloqueo " + rt::tableFilePath(kSummaryLockFile) +
                      ": " + lock.error(),
                  "Resumen de gastos", rt::MessageIcon::Exclamation);
      return;
    }
    if (!lock.held()) {
      rt::message(
          "Otra estación está generando el resumen de gastos. Intente de nuevo en un momento.",
          "Resumen de gastos", rt::MessageIcon::Exclamation);
      return;
    }
    if (RebuildResumen(criteria()) == cl::LevelBenign) result();
  }

  ResumenCriteria criteria() const {
    return {{LOC.MENUFECHAS.get(), LOC.FECHA1, LOC.FECHA2, LOC.FECHAE},
            {LOC.MENUUNIDADES.get(), LOC.UNIDAD1.get(), LOC.UNIDAD2.get(), LOC.UNIDADE.get()}};
  }

  static void exportSummary() {
    using XW = shell::XlsWriter;
    using SC = shell::SheetCell;
    shell::SheetLayout layout;
    layout.fileName = "resumengastos.xls";
    layout.title = "Resumen de gastos";
    layout.headerRow = 4;
    layout.columns = {{"Unidad", XW::AlignLeft, XW::AlignLeft}};
    for (const char* h : {"Reparaciones", "Combustible", "Aceites", "Montajes", "Infracciones",
                          "Siniestros", "Impuestos", "Seguros", "Diversos", "Total"})
      layout.columns.push_back({h, XW::AlignRight, XW::AlignRight});
    layout.widths = [](XW& x) { x.SetColumnWidth(1, 21, 50); };
    ExportView({&dict::gralgastos,
                {{&dict::unidades, &UNI.KeyCodigo, &GRA.UNIDAD}},
                &GRA.KeyUnidad,
                {},
                {}},
               layout, [] {
                 std::vector<SC> cells{SC::ofText(UNI.DESCRIPCION.get())};
                 rt::Decimal total;
                 for (rt::DecimalField* s : sums()) {
                   const rt::Decimal v = s->get();
                   total = total + v;
                   cells.push_back(SC::ofNumber(v.toDouble()));
                 }
                 cells.push_back(SC::ofNumber(total.toDouble()));
                 return cells;
               });
  }
};

}  // namespace

void filtroResumen() {
  Filtro w;
  cl::ResponseCode = w.Run();
}

}  // namespace expenses
