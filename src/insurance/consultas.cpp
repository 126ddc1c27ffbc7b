/*
 * Opens the insurance query windows by handing constant descriptions to shared window classes.
 * Payments by date and the policy browse go through runFlat, which builds a FlatWindow around one
 * Flat; the queries by vehicle or insurer go through runTwoLevel with one TwoLevelMember. Filters
 * arrive as finished text and are passed on unchanged. Columns are bound to fields of the shared
 * records PSE, PIM, POL, UNI and ASE, and UNI.CODIGO also carries the vehicle to the policy form,
 * so for a new policy it has to be set before the form runs.
 */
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
  rt::DecimalField TOTAL{this, "TOTAL", 15, 2};
};

// A base class rather than a member of FlatWindow: bases are built in the order they are listed,
// so LOC already exists when the FlatQuery constructor is given the address of LOC.TOTAL.
struct Locals {
  LocRecord LOC;
};

// --- Flat queries ------------------------------------------------------------------

// What sets the flat queries apart.
struct Flat {
  // Its formButtons flag does more than show buttons: it also decides whether the insurers table
  // is opened and joined, and whether an insert looks for a vehicle in the selected row.
  frame::QueryText text;
  rt::TableDef* table;
  rt::Key* key;
  rt::Field* locator;
  rt::Field* joinLink;       // the vehicle code the unidades join reads
  rt::DecimalField* summed;  // none: no total
  // Groups of three parts ended by "|": heading, picture, field. "Fecha|@d6|pse:Fecha|" is the
  // date column. The groups repeat the visible columns, so a changed column needs the same change
  // here.
  const char* find;
  void (*columns)(shell::ListBrowse&);
};

// Keeps the address of LOC.TOTAL in the settings when there is a field to sum, so LOC has to live
// as long as the window that uses them.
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
    // Pairs an order name with the field to sort by: the name "Vencimiento" stands for POL:Vence.
    // The filter window passes these same names, so a name changed here must change there too.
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
  // Takes everything for the base class from the parameter f, because the member f_ is not bound
  // until the base has been built. The filter and the order are moved on and not kept here.
  FlatWindow(const Flat& f, std::string filter, std::string orden)
      : FlatQuery(f.text.procedure,
                  frame::queryDeclaration(f.text, f.summed ? &LOC.TOTAL : nullptr),
                  cl::relate(*f.table), flatSettings(f, LOC), std::move(filter), std::move(orden)),
        f_(f) {}

 protected:
  // Opens the tables that SetupBrowse joins. Insurers are needed just for the policies; if they
  // cannot be opened the result is LevelFatal and unidades is not tried. Otherwise the result for
  // unidades decides.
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
      // The sort text may begin with a direction sign: "-POL:Unidad" becomes "POL:Unidad" and
      // still counts as sorted by vehicle. The comparison covers the whole text, so a sort on
      // several fields does not count.
      if (!sort.empty() && (sort[0] == '-' || sort[0] == '+')) sort.erase(0, 1);
      const bool byVehicle = rt::equalsIgnoreCase(rt::clipRight(sort), "POL:Unidad");
      // The code comes from the selected list row, not from the POL buffer. With no row selected,
      // or in another order, UNI.CODIGO is emptied so that a code left from earlier use does not
      // reach the form.
      UNI.CODIGO = byVehicle && b.selected() > 0
                       ? std::string(rt::clipRight(b.valueOf(b.selected(), POL.UNIDAD).toText()))
                       : std::string();
    }
    // Has to come after UNI.CODIGO is set: on an insert the form callback in flatSettings leaves
    // that field as it finds it.
    return FlatQuery::RunProcedure(number, request);
  }

  // Joins come first, since the columns added at the end include fields of the joined tables.
  // Insurers are joined just for the policies, the one flat query with ASE columns.
  void SetupBrowse() override {
    shell::ListBrowse& b = browse();
    if (f_.text.formButtons)
      b.AddJoin(cl::access(dict::Aseguradoras), ASE.KeyCodigo, POL.ASEGURADORA);
    // Looks up the vehicle by the code in the row itself, for instance PSE.UNIDAD for insurance
    // payments, which gives the list its UNI.DESCRIPCION column.
    b.AddJoin(cl::access(dict::unidades), UNI.KeyCodigo, *f_.joinLink);
    step_.Init();
    b.AddSortOrder(&step_, f_.key);
    locator_.Init(0, *f_.locator);
    b.AddLocator(&locator_);
    f_.columns(b);
  }

 private:
  // A reference, so the Flat must outlive the window; the ones used here are constants of this
  // namespace.
  const Flat& f_;
  // The browse is given the addresses of step_ and locator_, which is why they are members and not
  // locals of SetupBrowse.
  cl::LongScrollStep step_;
  cl::StepLocator locator_;
};

// The key and the locator field belong together: the list runs by keyFecha and the locator
// searches FECHA. Changing one without the other would make it search a field the list is not
// sorted by.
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
      // Added without heading, width or picture: the payment's id and the code of the joined
      // vehicle go with the row but have no column layout.
      b.AddField(PSE.ID);
      b.AddField(UNI.CODIGO);
    }};

// Built like the insurance payments but without a policy number and with a type of 40 characters.
// The amount's picture @n12.2 stands both in the find text and in the column, so change the two
// together.
const Flat kImpuestosFecha{
    {"consultaPagosImpustosFecha", "Pagos de impuestos", "Pagos registrados", "Por fecha"},
    &dict::pagoImpuestos,
    &PIM.keyFecha,
    &PIM.FECHA,
    &PIM.UNIDAD,
    &PIM.IMPORTE,
    "Fecha|@d6|pim:Fecha|Unidad|@s10|pim:Unidad|Descripción|@s30|UNI:Descripcion|Tipo|@s40|"
    "pim:Tipo|Importe|@n12.2|pim:Importe|",
    [](shell::ListBrowse& b) {
      b.AddField(PIM.FECHA, {"Fecha", 49, "@d6", 'R', 2});
      b.AddField(PIM.UNIDAD, {"Unidad", 46, "@s10", 'L', 2, true, "Unidad"});
      b.AddField(UNI.DESCRIPCION, {"Descripción", 125, "@s30", 'L', 2, true, "Unidad"});
      b.AddField(PIM.TIPO, {"Tipo", 165, "@s40", 'L', 2});
      b.AddField(PIM.IMPORTE, {"Importe", 44, "@n12.2", 'R', 2});
      b.AddField(PIM.ID);
      b.AddField(UNI.CODIGO);
    }};

// The closing true in the texts is formButtons, which makes this the one flat query that can edit
// records. The null summed field leaves out the total, both in the window declaration and in the
// settings.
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
      // RunProcedure reads this field back from the selected row to find the vehicle for a new
      // policy, so it has to stay in the list.
      b.AddField(POL.UNIDAD, {"Código", 45, "@s10", 'L', 2, true, "Unidad"});
      b.AddField(UNI.DESCRIPCION, {"Descripción", 125, "@s30", 'L', 2, true, "Unidad"});
      // Has the same heading as the vehicle code; the closing "Unidad" or "Aseguradora" tells the
      // two pairs of code and name apart.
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

// Builds the window, runs it and leaves its result in cl::ResponseCode for the caller. The payment
// queries pass no order, so orden stays empty for them.
void runFlat(const Flat& f, std::string filter, std::string orden = {}) {
  FlatWindow w(f, std::move(filter), std::move(orden));
  cl::ResponseCode = w.Run();
}

// --- Two-level queries -------------------------------------------------------------

// What the two-level queries share: the frame with its lower list and
// total; each member names its caption, tips and the total's prompt.
shell::TwoLevelWindow twoLevelWindow(LocRecord& LOC) {
  shell::TwoLevelWindow w;
  // The texts are blank because each TwoLevelMember brings its own. The address of LOC.TOTAL goes
  // into the declaration, so LOC must outlive the window.
  w.decl = frame::queryDeclaration({"", "", "", "", ""}, &LOC.TOTAL);
  w.tab = "?Tab:1";
  w.settings.upperList = frame::kList;
  w.settings.lowerList = frame::kLower;
  w.settings.closeButton = frame::kClose;
  return w;
}

// The policy columns common to the queries by vehicle and by insurer. Both call it right after
// adding the name column, and both repeat these five columns in their lowerFind text.
void policyColumns(shell::ListBrowse& b) {
  b.AddField(POL.NUMERO, {"Número", 86, "@s20", 'L', 2});
  b.AddField(POL.INICIA, {"Inicia", 45, "@d6", 'R', 2, true, {}, 'C'});
  b.AddField(POL.VENCE, {"Vence", 47, "@d6", 'R', 2, true, {}, 'C'});
  b.AddField(POL.FORMAPAGO, {"Forma de pago", 81, "@s19", 'L', 2});
  b.AddField(POL.IMPORTE, {"Importe", 56, "@n-14.2", 'R', 2});
}

// The selected vehicle's UNI.CODIGO links the two lists: the lower one reads payments through
// keyUnidad, the key on that code. Members named in an initializer must follow their order of
// declaration in the type, so a new one cannot simply go at the end.
const shell::TwoLevelMember kSegurosUnidad{
    .name = "consultaPagoSeguroUnidad",
    .tab = "Por unidad",
    .upperTip = "Unidades registradas",
    .upper = &dict::unidades,
    .upperKey = &UNI.KeyCodigo,
    .upperLink = &UNI.CODIGO,
    .lowerKey = &PSE.keyUnidad,
    .upperFind = shell::kVehicleFind,
    .lowerFind =
        "Fecha|@d6|pse:Fecha|Póliza|@s20|pse:Poliza|Tipo|@s10|pse:Tipo|Importe|@n-14.2|pse:"
        "Importe|",
    .upperColumns = shell::vehicleColumns(45, 80),
    .lowerColumns =
        [](shell::ListBrowse& b) {
          b.AddField(PSE.FECHA, {"Fecha", 47, "@d6", 'R', 2});
          b.AddField(PSE.POLIZA, {"Póliza", 87, "@s20", 'L', 2});
          b.AddField(PSE.TIPO, {"Tipo", 43, "@s10", 'L', 2});
          b.AddField(PSE.IMPORTE, {"Importe", 56, "@n-14.2", 'R', 2});
          b.AddField(PSE.ID);
          b.AddField(PSE.UNIDAD);
        },
    .caption = "Pagos de seguros por unidad",
    .lowerTip = "Pagos realizados",
    .lowerTable = &dict::pagoSeguros,
    .sums = {{&PSE.IMPORTE, frame::kTotal}},
    .texts = {{frame::kTotal, nullptr, "&Total:"}}};

// Has the same upper list as the insurance payments by vehicle; the lower one reads pagoImpuestos
// through its own keyUnidad and sums PIM.IMPORTE into the total control.
const shell::TwoLevelMember kImpuestosUnidad{
    .name = "consultaPagosImpuestosUnidad",
    .tab = "Por unidad",
    .upperTip = "Unidades registradas",
    .upper = &dict::unidades,
    .upperKey = &UNI.KeyCodigo,
    .upperLink = &UNI.CODIGO,
    .lowerKey = &PIM.keyUnidad,
    .upperFind = shell::kVehicleFind,
    .lowerFind = "Fecha|@d6|pim:Fecha|Tipo|@s40|pim:Tipo|Importe|@n12.2|pim:Importe|",
    .upperColumns = shell::vehicleColumns(45, 80),
    .lowerColumns =
        [](shell::ListBrowse& b) {
          b.AddField(PIM.FECHA, {"Fecha", 47, "@d6", 'R', 2});
          b.AddField(PIM.TIPO, {"Tipo", 166, "@s40", 'L', 2});
          b.AddField(PIM.IMPORTE, {"Importe", 40, "@n12.2", 'R', 2});
          b.AddField(PIM.ID);
          b.AddField(PIM.UNIDAD);
        },
    .caption = "Pagos de impuestos por unidad",
    .lowerTip = "Pagos registrados",
    .lowerTable = &dict::pagoImpuestos,
    .sums = {{&PIM.IMPORTE, frame::kTotal}},
    .texts = {{frame::kTotal, nullptr, "&Total:"}}};

// The lower rows show the insurer's name, which is not in the policy, so Aseguradoras is also
// listed in tables as well as joined in lowerColumns.
const shell::TwoLevelMember kPolizasUnidad{
    .name = "consultaPolizasUnidad",
    .tab = "Por unidad",
    .upperTip = "Unidades registradas",
    .upper = &dict::unidades,
    .upperKey = &UNI.KeyCodigo,
    .upperLink = &UNI.CODIGO,
    .lowerKey = &POL.keyUnidad,
    .upperFind = shell::kVehicleFind,
    .lowerFind =
        "Aseguradora|@s60|ASE:Nombre|Número|@s20|POL:Numero|Inicia|@d6|POL:Inicia|Vence|@d6|"
        "POL:Vence|Forma de pago|@s19|POL:FormaPago|Importe|@n-14.2|POL:Importe|",
    .upperColumns = shell::vehicleColumns(45, 80),
    .lowerColumns =
        [](shell::ListBrowse& b) {
          // Finds the insurer by the policy's code. ASE.NOMBRE below depends on this join.
          b.AddJoin(cl::access(dict::Aseguradoras), ASE.KeyCodigo, POL.ASEGURADORA);
          b.AddField(ASE.NOMBRE, {"Aseguradora", 245, "@s60", 'L', 2});
          policyColumns(b);
          b.AddField(POL.ASEGURADORA);
          b.AddField(POL.ID);
          b.AddField(POL.UNIDAD);
          b.AddField(ASE.CODIGO);
        },
    .tables = {&dict::Aseguradoras},
    .caption = "Pólizas de seguros",
    .lowerTip = "Pólizas de la unidad",
    .lowerTable = &dict::polizas,
    .sums = {{&POL.IMPORTE, frame::kTotal}},
    .texts = {{frame::kTotal, nullptr, "Suma:"}}};

// Turns the roles of the previous query round: insurers are above, and the vehicle is looked up
// for the policy rows. Nothing here limits the upper list to companies that are insurers; the
// master filter the caller passes has to do so, as insurerMasterFilter does.
const shell::TwoLevelMember kPolizasAseguradora{
    .name = "consultaPolizasAseguradora",
    .tab = "Por aseguradora",
    .upperTip = "Aseguradoras  registradas",
    .upper = &dict::Aseguradoras,
    .upperKey = &ASE.KeyCodigo,
    .upperLink = &ASE.CODIGO,
    .lowerKey = &POL.keyAseguradora,
    .upperFind = "Código|@s10|ASE:Codigo|Nombre|@s60|ASE:Nombre|",
    .lowerFind =
        "Unidad|@s30|UNI:Descripcion|Número|@s20|POL:Numero|Inicia|@d6|POL:Inicia|Vence|@d6|"
        "POL:Vence|Forma de pago|@s19|POL:FormaPago|Importe|@n-14.2|POL:Importe|",
    .upperColumns =
        [](shell::ListBrowse& b) {
          b.AddField(ASE.CODIGO, {"Código", 46, "@s10", 'L', 2});
          b.AddField(ASE.NOMBRE, {"Nombre", 240, "@s60", 'L', 2});
          // Has no column layout, but the master filter built by insurerMasterFilter tests this
          // field.
          b.AddField(ASE.TIPO);
        },
    .lowerColumns =
        [](shell::ListBrowse& b) {
          b.AddJoin(cl::access(dict::unidades), UNI.KeyCodigo, POL.UNIDAD);
          b.AddField(UNI.DESCRIPCION, {"Unidad", 149, "@s30", 'L', 2});
          policyColumns(b);
          b.AddField(POL.ID);
          b.AddField(POL.ASEGURADORA);
          b.AddField(UNI.CODIGO);
        },
    .tables = {&dict::unidades},
    .caption = "Pólizas de seguros",
    .lowerTip = "Pólizas de la aseguradora",
    .lowerTable = &dict::polizas,
    .sums = {{&POL.IMPORTE, frame::kTotal}},
    .texts = {{frame::kTotal, nullptr, "Suma:"}}};

// Hands over twoLevelWindow as a function, not its result; LocRecord as template argument matches
// the parameter that function takes.
void runTwoLevel(const shell::TwoLevelMember& m, std::string detail, std::string master) {
  shell::RunTwoLevel<LocRecord>(m, twoLevelWindow, std::move(detail), std::move(master));
}

}  // namespace

void consultaPagoSeguroFecha(std::string filter) {
  // Traced before the move in the next statement, after which the content of filter can no longer
  // be relied on.
  cl::TraceCall("consultaPagoSeguroFecha", filter);
  runFlat(kSegurosFecha, std::move(filter));
}

void consultaPagosImpustosFecha(std::string filter) {
  cl::TraceCall("consultaPagosImpustosFecha", filter);
  runFlat(kImpuestosFecha, std::move(filter));
}

// Takes the order first and the filter second, while runFlat takes them the other way round. Both
// are strings, so the compiler would not notice a swap.
void BrowseConsultaPolizas(std::string orden, std::string filter) {
  cl::TraceCall("BrowseConsultaPolizas", orden, filter);
  runFlat(kPolizas, std::move(filter), std::move(orden));
}

// The detail filter names fields of the payments and the master filter fields of unidades. Both
// are plain strings, so a swap would compile and put each condition on the wrong list.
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
