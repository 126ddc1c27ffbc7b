/*
 * Shows the oil loads that a filter selects, in one list by date or in two lists under a vehicle
 * or an oil, with the sum of their amounts. The query by date is a window class of its own,
 * ByDate. The other two are data: a TwoLevelMember holds what differs, twoLevelWindow builds what
 * they share, and shell::RunTwoLevel puts them together. In each query the amounts in ACE.IMPORTE
 * are summed into the TOTAL field of a LocRecord, to which the total control is bound.
 */
#include "oils/consultaaceites.h"

#include "classlib/procframe.h"
#include "classlib/registry.h"
#include "dictionary/catalogues.h"
#include "dictionary/operations.h"
#include "dictionary/vehicles.h"
#include "oils/loadsbydate.h"
#include "shell/flatquery.h"
#include "shell/twolevelquery.h"

namespace oils {

namespace {

using dict::ACE;
using dict::REF;
using dict::UNI;

// The window's own variable, kept apart from the table buffers. ByDate gets it through Locals, and
// RunTwoLevel takes the type as its template argument.
struct LocRecord : rt::Record {
  LocRecord() : rt::Record("LOC") {}
  rt::DecimalField TOTAL{this, "TOTAL", 15, 2};
};

// A base class rather than a member of ByDate, because bases are built in the order they are
// listed and before any member. With Locals first, LOC already exists when the declaration and
// settings that refer to it are passed to the FlatQuery constructor.
struct Locals {
  LocRecord LOC;
};

// --- By date ------------------------------------------------------------------

rt::WindowDecl byDateDeclaration(LocRecord& LOC) {
  rt::WindowDecl d;
  d.procedure = "consultaAYLfecha";
  d.id = "P1$QUICKWINDOW";
  d.caption = "Aceite y otros líquidos";
  d.dialog = false;
  d.controls = {
      rt::list("?BROWSE:1").immediate().withTip("Aceites y otros líquidos"),
      rt::staticText("?STRING1", "Control - F: Buscar"),
      rt::sheet("?CURRENTTAB"),
      rt::tab("?TAB:2", "Por fecha").in("?CURRENTTAB"),
      rt::entry("?TOTAL", "Total:", "@n-17.2", LOC.TOTAL).readOnly().skip().withTip("Total"),
      rt::button("?CLOSE", "Cerrar").withTip("Cierra la ventana"),
  };
  return d;
}

// The total is the sum of the stored amounts, as the reports add them, and
// the amount column shows what it adds.
shell::FlatQuerySettings byDateSettings(LocRecord& LOC) {
  shell::FlatQuerySettings s;
  s.list = "?BROWSE:1";
  s.sheet = "?CURRENTTAB";
  s.closeButton = "?CLOSE";
  // Adjacent literals are joined before use, so a group of label, picture and field may straddle a
  // line break: "Recorrido|" ends the first line and its picture and field open the second.
  s.findDescriptor =
      "Fecha|@d6|ace:Fecha|Concepto|@s30|ace:Concepto|Unidad|@s30|UNI:Descripcion|Recorrido|"
      "@n_10.0|ace:Kilometraje|Aceite|@s40|ref:Descripcion|Cantidad|@n-10.2|ace:Cantidad|UM|@s20|"
      "ace:UM|Precio Unitario|@n-14.2|ace:PrecioUnitario|Importe|@n-14.2|ace:Importe|";
  s.forceOpen = false;
  // Pairs the field to add with the field that receives the sum: loads of 150.00 and 75.50 show
  // 225.50. Both are held by address, so LOC must live as long as the query.
  s.sums = {{&ACE.IMPORTE, &LOC.TOTAL}};
  return s;
}

class ByDate : private Locals, public shell::FlatQuery {
 public:
  explicit ByDate(std::string filter)
      : FlatQuery("consultaAYLfecha", byDateDeclaration(LOC), cl::relate(dict::aceites),
                  byDateSettings(LOC), std::move(filter)) {}

 protected:
  int OpenTables() override { return loads_.OpenJoined(*this); }

  void SetupBrowse() override {
    shell::ListBrowse& b = browse();
    loads_.Setup(b);
    b.AddField(ACE.FECHA, {"Fecha", 48, "@d6", 'R', 2});
    b.AddField(ACE.CONCEPTO, {"Concepto", 125, "@s30", 'L', 2});
    b.AddField(UNI.DESCRIPCION, {"Unidad", 125, "@s30", 'L', 2});
    b.AddField(ACE.KILOMETRAJE, {"Recorrido", 45, "@n_11.0", 'R', 2});
    b.AddField(UNI.MEDICION, {"", 54, "@s10", 'L', 2});
    b.AddField(REF.DESCRIPCION, {"Aceite", 160, "@s40", 'L', 2});
    b.AddField(ACE.CANTIDAD, {"Cantidad", 41, "@n-10.2", 'R', 2});
    b.AddField(ACE.UM, {"UM", 80, "@s20", 'L', 2});
    b.AddField(ACE.PRECIOUNITARIO, {"Precio Unitario", 53, "@n-14.2", 'R', 2});
    b.AddField(ACE.IMPORTE, {"Importe", 56, "@n-14.2", 'R', 2});
    // These have no column. The two codes are the fields on which LoadsByDate::Setup joins the oil
    // and the vehicle to the load.
    b.AddField(ACE.ID);
    b.AddField(REF.CODIGO);
    b.AddField(UNI.CODIGO);
  }

 private:
  LoadsByDate loads_;
};

// --- By vehicle and by oil ---------------------------------------------------------

// What the two share: the window over the loads with their total.
shell::TwoLevelWindow twoLevelWindow(LocRecord& LOC) {
  // Passed to RunTwoLevel as a function, not as a finished window, since the total control and the
  // sum need a LocRecord to bind to and that exists only once a run has begun.
  shell::TwoLevelWindow w;
  w.decl.caption = "Aceites y otros líquidos";
  w.decl.dialog = false;
  w.decl.controls = {
      rt::list("?BROWSE:1").immediate(),
      rt::staticText("?STRING1", "Control - F: Buscar"),
      rt::sheet("?CURRENTTAB"),
      rt::tab("?TAB:2", "").in("?CURRENTTAB"),
      rt::list("?LIST").immediate().withTip("Aceites utilizados"),
      rt::entry("?LOC:TOTALIMPORTE", "Total:", "@n-17.2", LOC.TOTAL)
          .readOnly()
          .skip()
          .withTip("Total"),
      rt::button("?CLOSE", "Cerrar").withTip("Cierra la ventana"),
  };
  // The tab is declared above with an empty text. Naming it here lets the member's own text, "Por
  // unidad" or "Por aceite", be put on it.
  w.tab = "?TAB:2";
  shell::TwoLevelSettings& s = w.settings;
  s.upperList = "?BROWSE:1";
  s.lowerList = "?LIST";
  s.closeButton = "?CLOSE";
  // Both queries list loads below, so this table is fixed here, while the upper table and the key
  // that ties the loads to it come from the member.
  s.lowerTable = &dict::aceites;
  s.sortHeader = true;
  s.sums = {{&ACE.IMPORTE, &LOC.TOTAL}};
  return w;
}

// Vehicles above, their loads below. upperLink and lowerKey are the two ends of the tie: with
// vehicle T-07 selected, its UNI.CODIGO picks the loads through ACE.KeyUnidad. The designated
// initialisers must keep the order in which TwoLevelMember declares its fields, or the code does
// not compile.
const shell::TwoLevelMember kByVehicle{
    .name = "consultaAYLUnidad",
    .tab = "Por unidad",
    .upperTip = "Unidades registradas",
    .upper = &dict::unidades,
    .upperKey = &UNI.KeyCodigo,
    .upperLink = &UNI.CODIGO,
    .lowerKey = &ACE.KeyUnidad,
    .upperFind = shell::kVehicleFind,
    .lowerFind =
        "Fecha|@d6|ace:Fecha|Aceite|@s40|ref:Descripcion|Tipo|@s40|ace:Tipo|Cantidad|@n-10.2|"
        "ace:Cantidad|UM|@s20|ace:UM|Precio Unitario|@n-14.2|ace:PrecioUnitario|Importe|@n-14.2|"
        "ace:Importe|",
    .upperColumns = shell::vehicleColumns(45, 80),
    .lowerColumns =
        [](shell::ListBrowse& b) {
          // Only the oil is joined, because the vehicle is the one selected above and needs no
          // column here. For the same reason .tables names just refacciones.
          b.AddJoin(cl::access(dict::refacciones), REF.KeyCodigo, ACE.CODIGO);
          b.AddField(ACE.FECHA, {"Fecha", 48, "@d6", 'R', 2});
          b.AddField(REF.DESCRIPCION, {"Aceite", 160, "@s40", 'L', 2});
          b.AddField(ACE.TIPO, {"Tipo", 135, "@s40", 'L', 2});
          b.AddField(ACE.CANTIDAD, {"Cantidad", 43, "@n-10.2", 'R', 2});
          b.AddField(ACE.UM, {"UM", 80, "@s20", 'L', 2});
          b.AddField(ACE.PRECIOUNITARIO, {"Precio Unitario", 56, "@n-14.2", 'R', 2});
          b.AddField(ACE.IMPORTE, {"Importe", 56, "@n-14.2", 'R', 2});
          b.AddField(ACE.ID);
          b.AddField(ACE.UNIDAD);
          b.AddField(REF.CODIGO);
        },
    .tables = {&dict::refacciones},
    .upperSortHeader = true,
    .id = "P25$QUICKWINDOW"};

// The same arrangement with the roles swapped: spare parts above, and the vehicle joined to each
// load below. Not every spare part is an oil and nothing in this member says so, so the
// restriction has to arrive in the master filter.
const shell::TwoLevelMember kByOil{
    .name = "consultaAYLaceite",
    .tab = "Por aceite",
    .upperTip = "Aceites registrados",
    .upper = &dict::refacciones,
    .upperKey = &REF.KeyCodigo,
    .upperLink = &REF.CODIGO,
    .lowerKey = &ACE.keyAceite,
    .upperFind = "Código|@s16|ref:Codigo|Descripción|@s40|ref:Descripcion|",
    .lowerFind =
        "Fecha|@d6|ace:Fecha|Unidad|@s30|UNI:Descripcion|Tipo|@s40|ace:Tipo|Cantidad|@n-10.2|"
        "ace:Cantidad|UM|@s20|ace:UM|Precio Unitario|@n-14.2|ace:PrecioUnitario|Importe|@n-14.2|"
        "ace:Importe|",
    .upperColumns =
        [](shell::ListBrowse& b) {
          b.AddField(REF.CODIGO, {"Código", 69, "@s16", 'L', 2});
          b.AddField(REF.DESCRIPCION, {"Descripción", 160, "@s40", 'L', 2});
          b.AddField(REF.ID);
        },
    .lowerColumns =
        [](shell::ListBrowse& b) {
          b.AddJoin(cl::access(dict::unidades), UNI.KeyCodigo, ACE.UNIDAD);
          b.AddField(ACE.FECHA, {"Fecha", 48, "@d6", 'R', 2});
          b.AddField(UNI.DESCRIPCION, {"Unidad", 126, "@s30", 'L', 2});
          b.AddField(ACE.TIPO, {"Tipo", 149, "@s40", 'L', 2});
          b.AddField(ACE.CANTIDAD, {"Cantidad", 43, "@n-10.2", 'R', 2});
          b.AddField(ACE.UM, {"UM", 80, "@s20", 'L', 2});
          b.AddField(ACE.PRECIOUNITARIO, {"Precio Unitario", 56, "@n-14.2", 'R', 2});
          b.AddField(ACE.IMPORTE, {"Importe", 56, "@n-14.2", 'R', 2});
          b.AddField(ACE.ID);
          b.AddField(ACE.CODIGO);
          b.AddField(UNI.CODIGO);
        },
    .tables = {&dict::unidades},
    .id = "P61$QUICKWINDOW"};

}  // namespace

void consultaAYLfecha(std::string filter) {
  // The trace must come before the move, since a moved-from string no longer has a dependable
  // content.
  cl::TraceCall("consultaAYLfecha", filter);
  ByDate w(std::move(filter));
  cl::ResponseCode = w.Run();
}

// The two filters work on different tables, so a choice of vehicles has to be stated in both: the
// detail filter limits the loads, the master filter the vehicles listed above them.
void consultaAYLUnidad(std::string detail, std::string master) {
  shell::RunTwoLevel<LocRecord>(kByVehicle, twoLevelWindow, std::move(detail), std::move(master));
}

// oilMasterFilter and the default given at registration both put ref:Aceite in the master text,
// which keeps other spare parts out of the upper list.
void consultaAYLaceite(std::string detail, std::string master) {
  shell::RunTwoLevel<LocRecord>(kByOil, twoLevelWindow, std::move(detail), std::move(master));
}

}  // namespace oils
