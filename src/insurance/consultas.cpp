#include "insurance/consultas.h"

#include "classlib/locator.h"
#include "classlib/procframe.h"
#include "classlib/registry.h"
#include "classlib/scrollstep.h"
#include "dictionary/people.h"
#include "dictionary/purchasing.h"
#include "dictionary/vehicles.h"
#include "insurance/polizas.h"
#include "runtime/text.h"
#include "shell/flatquery.h"
#include "shell/recordframe.h"
#include "shell/twolevelquery.h"

namespace insurance {

namespace frame = shell::frame;

namespace {

using dict::ASE;
using dict::PIM;
using dict::POL;
using dict::PSE;
using dict::UNI;

// The option that owns the policies: the vehicles'.
constexpr int kPolicyOption = 1;

struct LocRecord : rt::Record {
  LocRecord() : rt::Record("LOC") {}
  rt::DecimalField TOTAL{this, "TOTAL", 11, 2};
};

struct Locals {
  LocRecord LOC;
};

// --- Flat queries ------------------------------------------------------------------

// What sets the flat queries apart.
struct Flat {
  frame::QueryText text;
  rt::TableDef* table;
  rt::Key* key;
  rt::Field* locator;
  rt::Field* joinLink;       // the vehicle code the unidades join reads
  rt::DecimalField* summed;  // none: no total
  const char* find;
  void (*columns)(shell::ListBrowse&);
};

shell::FlatQuerySettings flatSettings(const Flat& f, LocRecord& LOC) {
  shell::FlatQuerySettings s;
  s.list = frame::kList;
  s.sheet = frame::kSheet;
  s.closeButton = frame::kClose;
  s.findDescriptor = f.find;
  if (f.summed) s.sums = {{f.summed, &LOC.TOTAL}};
  if (f.text.formButtons) {
    s.viewButton = frame::kView;
    s.insertButton = frame::kInsert;
    s.changeButton = frame::kChange;
    s.deleteButton = frame::kDelete;
    s.option = kPolicyOption;
    s.tab = "?Tab:1";
    s.orders = {
        {"Vencimiento", "POL:Vence"}, {"Unidad", "POL:Unidad"}, {"Aseguradora", "POL:Aseguradora"}};
    // The form files the policy under the vehicle in the unidades buffer:
    // the policy's own, also when no vehicle has its code any more; a new
    // one the vehicle the window chose for it (RunProcedure), or, with none,
    // one the form asks for.
    s.form = [] {
      if (cl::RequestCode != cl::InsertRecord) UNI.CODIGO = POL.UNIDAD.get();
      UpdatePolizasAskingVehicle();
    };
  }
  return s;
}

class FlatWindow : private Locals, public shell::FlatQuery {
 public:
  FlatWindow(const Flat& f, std::string filter, std::string orden)
      : FlatQuery(f.text.procedure,
                  frame::queryDeclaration(f.text, f.summed ? &LOC.TOTAL : nullptr),
                  cl::relate(*f.table), flatSettings(f, LOC), std::move(filter), std::move(orden)),
        f_(f) {}

 protected:
  int OpenTables() override {
    if (f_.text.formButtons && UseTable(cl::access(dict::Aseguradoras)) != cl::LevelBenign)
      return cl::LevelFatal;
    return UseTable(cl::access(dict::unidades));
  }

  // A new policy from a list sorted by vehicle is for the selected row's
  // vehicle; in any other order the form asks for one.
  int RunProcedure(int number, int request) override {
    if (f_.text.formButtons && request == cl::InsertRecord) {
      shell::ListBrowse& b = browse();
      std::string sort = header().sortText();
      if (!sort.empty() && (sort[0] == '-' || sort[0] == '+')) sort.erase(0, 1);
      const bool byVehicle = rt::equalsIgnoreCase(rt::clipRight(sort), "POL:Unidad");
      UNI.CODIGO = byVehicle && b.selected() > 0
                       ? std::string(rt::clipRight(b.valueOf(b.selected(), POL.UNIDAD).toText()))
                       : std::string();
    }
    return FlatQuery::RunProcedure(number, request);
  }

  void SetupBrowse() override {
    shell::ListBrowse& b = browse();
    if (f_.text.formButtons)
      b.AddJoin(cl::access(dict::Aseguradoras), ASE.KeyCodigo, POL.ASEGURADORA);
    b.AddJoin(cl::access(dict::unidades), UNI.KeyCodigo, *f_.joinLink);
    step_.Init();
    b.AddSortOrder(&step_, f_.key);
    locator_.Init(0, *f_.locator);
    b.AddLocator(&locator_);
    f_.columns(b);
  }

 private:
  const Flat& f_;
  cl::LongScrollStep step_;
  cl::StepLocator locator_;
};

const Flat kSegurosFecha{
    {"consultaPagoSeguroFecha", "Pagos de seguros", "Pagos registrados", "Por fecha"},
    &dict::pagoSeguros,
    &PSE.keyFecha,
    &PSE.FECHA,
    &PSE.UNIDAD,
    &PSE.IMPORTE,
    "Fecha|@d6|pse:Fecha|Código|@s10|pse:Unidad|Descripción|@s30|UNI:Descripcion|Póliza|@s20|"
    "pse:Poliza|Tipo|@s10|pse:Tipo|Importe|@n-14.2|pse:Importe|",
    [](shell::ListBrowse& b) {
      b.AddField(PSE.FECHA, {"Fecha", 48, "@d6", 'R', 2});
      b.AddField(PSE.UNIDAD, {"Código", 45, "@s10", 'L', 2, true, "Unidad"});
      b.AddField(UNI.DESCRIPCION, {"Descripción", 125, "@s30", 'L', 2, true, "Unidad"});
      b.AddField(PSE.POLIZA, {"Póliza", 85, "@s20", 'L', 2});
      b.AddField(PSE.TIPO, {"Tipo", 46, "@s10", 'L', 2});
      b.AddField(PSE.IMPORTE, {"Importe", 64, "@n-14.2", 'R', 2});
      b.AddField(PSE.ID);
      b.AddField(UNI.CODIGO);
    }};

const Flat kImpuestosFecha{
    {"consultaPagosImpustosFecha", "Pagos de impuestos", "Pagos registrados", "Por fecha"},
    &dict::pagoImpuestos,
    &PIM.keyFecha,
    &PIM.FECHA,
    &PIM.UNIDAD,
    &PIM.IMPORTE,
    "Fecha|@d6|pim:Fecha|Unidad|@s10|pim:Unidad|Descripción|@s30|UNI:Descripcion|Tipo|@s40|"
    "pim:Tipo|Importe|@n10.2|pim:Importe|",
    [](shell::ListBrowse& b) {
      b.AddField(PIM.FECHA, {"Fecha", 49, "@d6", 'R', 2});
      b.AddField(PIM.UNIDAD, {"Unidad", 46, "@s10", 'L', 2, true, "Unidad"});
      b.AddField(UNI.DESCRIPCION, {"Descripción", 125, "@s30", 'L', 2, true, "Unidad"});
      b.AddField(PIM.TIPO, {"Tipo", 165, "@s40", 'L', 2});
      b.AddField(PIM.IMPORTE, {"Importe", 44, "@n10.2", 'R', 2});
      b.AddField(PIM.ID);
      b.AddField(UNI.CODIGO);
    }};

const Flat kPolizas{
    {"BrowseConsultaPolizas", "Pólizas de seguros", "Polizas de seguro", "Por ", nullptr, nullptr,
     true},
    &dict::polizas,
    &POL.keyId,
    &POL.ID,
    &POL.UNIDAD,
    nullptr,
    "Código|@s10|POL:Unidad|Descripción|@s30|UNI:Descripcion|Código|@s10|POL:Aseguradora|"
    "Nombre|@s60|ASE:Nombre|Número|@s20|POL:Numero|Inicia|@d6|POL:Inicia|Vence|@d6|POL:Vence|"
    "Forma de pago|@s19|POL:FormaPago|Importe|@n-14.2|POL:Importe|",
    [](shell::ListBrowse& b) {
      b.AddField(POL.UNIDAD, {"Código", 45, "@s10", 'L', 2, true, "Unidad"});
      b.AddField(UNI.DESCRIPCION, {"Descripción", 125, "@s30", 'L', 2, true, "Unidad"});
      b.AddField(POL.ASEGURADORA, {"Código", 45, "@s10", 'L', 2, true, "Aseguradora"});
      b.AddField(ASE.NOMBRE, {"Nombre", 240, "@s60", 'L', 2, true, "Aseguradora"});
      b.AddField(POL.NUMERO, {"Número", 80, "@s20", 'L', 2});
      b.AddField(POL.INICIA, {"Inicia", 48, "@d6", 'R', 2});
      b.AddField(POL.VENCE, {"Vence", 48, "@d6", 'R', 2});
      b.AddField(POL.FORMAPAGO, {"Forma de pago", 83, "@s19", 'L', 2});
      b.AddField(POL.IMPORTE, {"Importe", 56, "@n-14.2", 'R', 2});
      b.AddField(POL.ID);
      b.AddField(ASE.CODIGO);
      b.AddField(UNI.CODIGO);
    }};

void runFlat(const Flat& f, std::string filter, std::string orden = {}) {
  FlatWindow w(f, std::move(filter), std::move(orden));
  cl::ResponseCode = w.Run();
}

// --- Two-level queries -------------------------------------------------------------

struct TwoLevel {
  frame::QueryText text;
  rt::TableDef* upper;
  rt::Key* upperKey;
  rt::Field* upperLink;
  const char* upperFind;
  rt::TableDef* lower;
  rt::Key* lowerKey;
  rt::DecimalField* summed;
  rt::TableDef* joined;  // none: no join
  const char* lowerFind;
  void (*upperColumns)(shell::ListBrowse&);
  void (*lowerColumns)(shell::ListBrowse&);
};

shell::TwoLevelSettings twoLevelSettings(const TwoLevel& t, LocRecord& LOC) {
  shell::TwoLevelSettings s;
  s.upperList = frame::kList;
  s.lowerList = frame::kLower;
  s.closeButton = frame::kClose;
  s.upperTable = t.upper;
  s.upperKey = t.upperKey;
  s.upperLink = t.upperLink;
  s.upperFind = t.upperFind;
  s.lowerTable = t.lower;
  s.lowerKey = t.lowerKey;
  s.lowerFind = t.lowerFind;
  s.sums = {{t.summed, &LOC.TOTAL}};
  if (t.joined) s.tables = {t.joined};
  return s;
}

class TwoLevelWindow : private Locals, public shell::TwoLevelQuery {
 public:
  TwoLevelWindow(const TwoLevel& t, std::string detail, std::string master)
      : TwoLevelQuery(t.text.procedure, frame::queryDeclaration(t.text, &LOC.TOTAL),
                      twoLevelSettings(t, LOC), std::move(detail), std::move(master)),
        t_(t) {}

 protected:
  void SetupUpper(shell::ListBrowse& b) override { t_.upperColumns(b); }
  void SetupLower(shell::ListBrowse& b) override { t_.lowerColumns(b); }

 private:
  const TwoLevel& t_;
};

void vehicleColumns(shell::ListBrowse& b) {
  b.AddField(UNI.CODIGO, {"Código", 45, "@s10", 'L', 2});
  b.AddField(UNI.DESCRIPCION, {"Descripción", 80, "@s30", 'L', 2});
  b.AddField(UNI.ID);
}

constexpr const char* kVehicleFind = "Código|@s10|UNI:Codigo|Descripción|@s30|UNI:Descripcion|";

void policyColumns(shell::ListBrowse& b) {
  b.AddField(POL.NUMERO, {"Número", 86, "@s20", 'L', 2});
  b.AddField(POL.INICIA, {"Inicia", 45, "@d6", 'R', 2, true, {}, 'C'});
  b.AddField(POL.VENCE, {"Vence", 47, "@d6", 'R', 2, true, {}, 'C'});
  b.AddField(POL.FORMAPAGO, {"Forma de pago", 81, "@s19", 'L', 2});
  b.AddField(POL.IMPORTE, {"Importe", 56, "@n-14.2", 'R', 2});
}

const TwoLevel kSegurosUnidad{
    {"consultaPagoSeguroUnidad", "Pagos de seguros por unidad", "Unidades registradas",
     "Por unidad", "Pagos realizados", "&Total:"},
    &dict::unidades,
    &UNI.KeyCodigo,
    &UNI.CODIGO,
    kVehicleFind,
    &dict::pagoSeguros,
    &PSE.keyUnidad,
    &PSE.IMPORTE,
    nullptr,
    "Fecha|@d6|pse:Fecha|Póliza|@s20|pse:Poliza|Tipo|@s10|pse:Tipo|Importe|@n-14.2|pse:Importe|",
    vehicleColumns,
    [](shell::ListBrowse& b) {
      b.AddField(PSE.FECHA, {"Fecha", 47, "@d6", 'R', 2});
      b.AddField(PSE.POLIZA, {"Póliza", 87, "@s20", 'L', 2});
      b.AddField(PSE.TIPO, {"Tipo", 43, "@s10", 'L', 2});
      b.AddField(PSE.IMPORTE, {"Importe", 56, "@n-14.2", 'R', 2});
      b.AddField(PSE.ID);
      b.AddField(PSE.UNIDAD);
    }};

const TwoLevel kImpuestosUnidad{
    {"consultaPagosImpuestosUnidad", "Pagos de impuestos por unidad", "Unidades registradas",
     "Por unidad", "Pagos registrados", "&Total:"},
    &dict::unidades,
    &UNI.KeyCodigo,
    &UNI.CODIGO,
    kVehicleFind,
    &dict::pagoImpuestos,
    &PIM.keyUnidad,
    &PIM.IMPORTE,
    nullptr,
    "Fecha|@d6|pim:Fecha|Tipo|@s40|pim:Tipo|Importe|@n10.2|pim:Importe|",
    vehicleColumns,
    [](shell::ListBrowse& b) {
      b.AddField(PIM.FECHA, {"Fecha", 47, "@d6", 'R', 2});
      b.AddField(PIM.TIPO, {"Tipo", 166, "@s40", 'L', 2});
      b.AddField(PIM.IMPORTE, {"Importe", 40, "@n10.2", 'R', 2});
      b.AddField(PIM.ID);
      b.AddField(PIM.UNIDAD);
    }};

const TwoLevel kPolizasUnidad{
    {"consultaPolizasUnidad", "Pólizas de seguros", "Unidades registradas", "Por unidad",
     "Pólizas de la unidad", "Suma:"},
    &dict::unidades,
    &UNI.KeyCodigo,
    &UNI.CODIGO,
    kVehicleFind,
    &dict::polizas,
    &POL.keyUnidad,
    &POL.IMPORTE,
    &dict::Aseguradoras,
    "Aseguradora|@s60|ASE:Nombre|Número|@s20|POL:Numero|Inicia|@d6|POL:Inicia|Vence|@d6|"
    "POL:Vence|Forma de pago|@s19|POL:FormaPago|Importe|@n-14.2|POL:Importe|",
    vehicleColumns,
    [](shell::ListBrowse& b) {
      b.AddJoin(cl::access(dict::Aseguradoras), ASE.KeyCodigo, POL.ASEGURADORA);
      b.AddField(ASE.NOMBRE, {"Aseguradora", 245, "@s60", 'L', 2});
      policyColumns(b);
      b.AddField(POL.ASEGURADORA);
      b.AddField(POL.ID);
      b.AddField(POL.UNIDAD);
      b.AddField(ASE.CODIGO);
    }};

const TwoLevel kPolizasAseguradora{
    {"consultaPolizasAseguradora", "Pólizas de seguros", "Aseguradoras  registradas",
     "Por aseguradora", "Pólizas de la aseguradora", "Suma:"},
    &dict::Aseguradoras,
    &ASE.KeyCodigo,
    &ASE.CODIGO,
    "Código|@s10|ASE:Codigo|Nombre|@s60|ASE:Nombre|",
    &dict::polizas,
    &POL.keyAseguradora,
    &POL.IMPORTE,
    &dict::unidades,
    "Unidad|@s30|UNI:Descripcion|Número|@s20|POL:Numero|Inicia|@d6|POL:Inicia|Vence|@d6|"
    "POL:Vence|Forma de pago|@s19|POL:FormaPago|Importe|@n-14.2|POL:Importe|",
    [](shell::ListBrowse& b) {
      b.AddField(ASE.CODIGO, {"Código", 46, "@s10", 'L', 2});
      b.AddField(ASE.NOMBRE, {"Nombre", 240, "@s60", 'L', 2});
      b.AddField(ASE.TIPO);
    },
    [](shell::ListBrowse& b) {
      b.AddJoin(cl::access(dict::unidades), UNI.KeyCodigo, POL.UNIDAD);
      b.AddField(UNI.DESCRIPCION, {"Unidad", 149, "@s30", 'L', 2});
      policyColumns(b);
      b.AddField(POL.ID);
      b.AddField(POL.ASEGURADORA);
      b.AddField(UNI.CODIGO);
    }};

void runTwoLevel(const TwoLevel& t, std::string detail, std::string master) {
  cl::TraceCall(t.text.procedure, detail, master);
  TwoLevelWindow w(t, std::move(detail), std::move(master));
  cl::ResponseCode = w.Run();
}

}  // namespace

void consultaPagoSeguroFecha(std::string filter) {
  cl::TraceCall("consultaPagoSeguroFecha", filter);
  runFlat(kSegurosFecha, std::move(filter));
}

void consultaPagosImpustosFecha(std::string filter) {
  cl::TraceCall("consultaPagosImpustosFecha", filter);
  runFlat(kImpuestosFecha, std::move(filter));
}

void BrowseConsultaPolizas(std::string orden, std::string filter) {
  cl::TraceCall("BrowseConsultaPolizas", orden, filter);
  runFlat(kPolizas, std::move(filter), std::move(orden));
}

void consultaPagoSeguroUnidad(std::string detail, std::string master) {
  runTwoLevel(kSegurosUnidad, std::move(detail), std::move(master));
}

void consultaPagosImpuestosUnidad(std::string detail, std::string master) {
  runTwoLevel(kImpuestosUnidad, std::move(detail), std::move(master));
}

void consultaPolizasUnidad(std::string detail, std::string master) {
  runTwoLevel(kPolizasUnidad, std::move(detail), std::move(master));
}

void consultaPolizasAseguradora(std::string detail, std::string master) {
  runTwoLevel(kPolizasAseguradora, std::move(detail), std::move(master));
}

}  // namespace insurance
