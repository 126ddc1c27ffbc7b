/*
 * Runs six two-level windows that group fuel loads by vehicle, station or fuel, each described by
 * a constant member and opened through the same run() helper. A member says which table is listed
 * above, which key of cargas ties the loads to its current row, and which columns and search
 * fields the lists have; twoLevelWindow() supplies the controls they share. The efficiency members
 * are copies of the load members with amounts, totals and texts taken out. They are built from
 * objects defined earlier in the same source, so the order of the definitions matters.
 */
#include "fuel/consultacargas.h"

#include <functional>

#include "classlib/procframe.h"
#include "classlib/registry.h"
#include "dictionary/codelists.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "shell/twolevelquery.h"

namespace fuel {

namespace {

using dict::CAR;
using dict::COM;
using dict::TIP2;
using dict::UNI;

// Buffers behind the two total entries. The window's sums keep the addresses of these fields, so
// the record must outlive the window built from it.
struct LocRecord : rt::Record {
  LocRecord() : rt::Record("LOC") {}
  rt::DecimalField TOTAL1{this, "TOTAL1", 15, 2};
  rt::DecimalField TOTAL2{this, "TOTAL2", 15, 2};
};

// What the members share: the vehicle, station or fuel above, the loads
// below with their quantity's and amount's totals.
shell::TwoLevelWindow twoLevelWindow(LocRecord& LOC) {
  shell::TwoLevelWindow w;
  w.decl.caption = "Cargas de combustible";
  w.decl.dialog = false;
  // The members name these ids again, as plain strings, in their `texts` and `without` lists; an
  // id renamed here must be renamed there too, and the compiler will not tell.
  w.decl.controls = {
      rt::list("?Upper").immediate(),
      rt::staticText("?String1", "Control - F: Buscar"),
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "").in("?CurrentTab"),
      rt::list("?Lower").immediate().withTip("Cargas de combustible"),
      rt::entry("?LOC:TOTAL1", "Total:", "@n-17.2", LOC.TOTAL1).readOnly().skip().withTip("Total "),
      rt::entry("?LOC:TOTAL2", "", "@n-17.2", LOC.TOTAL2)
          .beside()
          .readOnly()
          .skip()
          .withTip("Total "),
      rt::button("?Close", "Cerrar").withTip("Cierra la ventana"),
  };
  // The tab is declared with an empty heading because each member brings its own in `tab`.
  w.tab = "?Tab:1";
  w.settings.lowerTable = &dict::cargas;
  w.settings.sortHeader = true;
  // Each pair sends one column of the loads to one total: quantities of 40.00 and 25.50 give 65.50
  // in TOTAL1, while their amounts go to TOTAL2.
  w.settings.sums = {{&CAR.CANTIDAD, &LOC.TOTAL1}, {&CAR.IMPORTE, &LOC.TOTAL2}};
  return w;
}

// The loads' columns; the quantity, price and amount with `amounts`.
void vehicleLoads(shell::ListBrowse& b, bool amounts) {
  // A load stores only the station's code; the join finds the company with that code so that its
  // name can be shown.
  b.AddJoin(cl::access(dict::companias), COM.KeyCodigo, CAR.ESTACION);
  b.AddField(CAR.FOLIO, {"Folio", 48, "@n_10", 'R', 2});
  b.AddField(CAR.FECHA, {"Fecha", 49, "@d6", 'R', 2});
  b.AddField(CAR.COMBUSTIBLE, {"Combustible", 84, "@s20", 'L', 2});
  b.AddField(COM.NOMBRE, {"Estación", 240, "@s60", 'L', 2});
  // The flag must agree with the member's `lowerFind` text: kByVehicle passes true and lists
  // Cantidad, Precio and Importe there, its efficiency twin passes false and leaves them out.
  if (amounts) {
    b.AddField(CAR.CANTIDAD, {"Cantidad", 44, "@n12.2", 'R', 2});
    b.AddField(CAR.PRECIO_UNITARIO, {"Precio", 42, "@n12.2", 'R', 2});
    b.AddField(CAR.IMPORTE, {"Importe", 44, "@n-13.2", 'R', 2});
  }
  b.AddField(CAR.RENDIMIENTO, {"Rendimiento", 48, "@n14.2", 'R', 2});
  // Added without a heading, width or picture: the loads below all belong to the vehicle chosen
  // above, so a column would repeat one value.
  b.AddField(CAR.UNIDAD);
}

// The loads of one station. The vehicle takes the place of the station column, read through a join
// because the load holds only its code.
void stationLoads(shell::ListBrowse& b, bool amounts) {
  b.AddJoin(cl::access(dict::unidades), UNI.KeyCodigo, CAR.UNIDAD);
  b.AddField(CAR.FOLIO, {"Folio", 45, "@n_10", 'R', 2});
  b.AddField(CAR.FECHA, {"Fecha", 47, "@d6", 'R', 2});
  b.AddField(UNI.DESCRIPCION, {"Unidad", 125, "@s30", 'L', 2});
  b.AddField(CAR.COMBUSTIBLE, {"Combustible", 87, "@s20", 'L', 2});
  if (amounts) {
    b.AddField(CAR.CANTIDAD, {"Cantidad", 41, "@n12.2", 'R', 2});
    b.AddField(CAR.PRECIO_UNITARIO, {"Precio", 41, "@n12.2", 'R', 2});
    b.AddField(CAR.IMPORTE, {"Importe", 44, "@n-13.2", 'R', 2});
  }
  b.AddField(CAR.RENDIMIENTO, {"Rendimiento", 48, "@n14.2", 'R', 2});
  // The grouping field again goes without a column, as does the joined vehicle's code, whose
  // description is shown instead.
  b.AddField(CAR.ESTACION);
  b.AddField(UNI.CODIGO);
}

// The loads of one fuel, with the vehicle's description but neither a fuel nor a station column.
void fuelLoads(shell::ListBrowse& b, bool amounts) {
  b.AddJoin(cl::access(dict::unidades), UNI.KeyCodigo, CAR.UNIDAD);
  b.AddField(CAR.FOLIO, {"Folio", 47, "@n_10", 'R', 2});
  b.AddField(CAR.FECHA, {"Fecha", 49, "@d6", 'R', 2});
  b.AddField(UNI.DESCRIPCION, {"Unidad", 125, "@s30", 'L', 2});
  if (amounts) {
    b.AddField(CAR.CANTIDAD, {"Cantidad", 40, "@n12.2", 'R', 2});
    b.AddField(CAR.PRECIO_UNITARIO, {"Precio", 44, "@n12.2", 'R', 2});
    b.AddField(CAR.IMPORTE, {"Importe", 44, "@n-13.2", 'R', 2});
  }
  b.AddField(CAR.RENDIMIENTO, {"Rendimiento", 48, "@n14.2", 'R', 2});
  // Same for every load under the current fuel, hence no column.
  b.AddField(CAR.COMBUSTIBLE);
  b.AddField(UNI.CODIGO);
}

// `upperLink` and `lowerKey` work as a pair: the code of the current vehicle selects the loads
// through KeyUnidad. The search texts are runs of heading|picture|field, such as
// "Folio|@n_10|CAR:Folio|", so a part left out shifts all that follow. They repeat the columns of
// vehicleLoads() and have to change with them.
const shell::TwoLevelMember kByVehicle{
    .name = "consultaCargasUnidad",
    .tab = "Por unidad",
    .upperTip = "Unidades registradas",
    .upper = &dict::unidades,
    .upperKey = &UNI.KeyCodigo,
    .upperLink = &UNI.CODIGO,
    .lowerKey = &CAR.KeyUnidad,
    .upperFind = shell::kVehicleFind,
    .lowerFind =
        "Folio|@n_10|CAR:Folio|Fecha|@d6|CAR:Fecha|Combustible|@s20|CAR:Combustible|Estación|"
        "@s60|com:Nombre|Cantidad|@n12.2|CAR:Cantidad|Precio|@n12.2|CAR:Precio_Unitario|Importe|"
        "@n-13.2|CAR:Importe|Rendimiento|@n14.2|CAR:Rendimiento|",
    .upperColumns = shell::vehicleColumns(45, 80),
    .lowerColumns = [](shell::ListBrowse& b) { vehicleLoads(b, true); },
    .tables = {&dict::companias},
    .texts = {{.id = "?LOC:TOTAL1", .prompt = "&Total:", .tip = "Total"}},
    .without = {"?String1"}};

// The upper list is the companies' table, which holds more than stations, so `upperCondition`
// keeps it to the type GASOLINERA. The master filter built for this order tests only codes and
// cannot do that job.
const shell::TwoLevelMember kByStation{
    .name = "consultaCargasEstacion",
    .tab = "Por estación",
    .upperTip = "Estaciones de combustible",
    .upper = &dict::companias,
    .upperKey = &COM.KeyCodigo,
    .upperLink = &COM.CODIGO,
    .lowerKey = &CAR.KeyEstacion,
    .upperFind = "Código|@s10|com:Codigo|Nombre|@s60|com:Nombre|",
    .lowerFind =
        "Folio|@n_10|CAR:Folio|Fecha|@d6|CAR:Fecha|Unidad|@s30|UNI:Descripcion|Combustible|@s20|"
        "CAR:Combustible|Cantidad|@n12.2|CAR:Cantidad|Precio|@n12.2|CAR:Precio_Unitario|Importe|"
        "@n-13.2|CAR:Importe|Rendimiento|@n14.2|CAR:Rendimiento|",
    .upperColumns =
        [](shell::ListBrowse& b) {
          b.AddField(COM.CODIGO, {"Código", 44, "@s10", 'L', 2});
          b.AddField(COM.NOMBRE, {"Nombre", 80, "@s60", 'L', 2});
          // The type is tested by `upperCondition` but not shown.
          b.AddField(COM.TIPO);
          b.AddField(COM.ID);
        },
    .lowerColumns = [](shell::ListBrowse& b) { stationLoads(b, true); },
    .tables = {&dict::unidades},
    .upperCondition = "com:Tipo = 'GASOLINERA'",
    .texts = {{.id = "?LOC:TOTAL1", .tip = "Total cantidad"},
              {.id = "?LOC:TOTAL2", .tip = "Total importe"}},
    .without = {"?String1"}};

// The link is the fuel's text, not a code: the current CONCEPTO is matched with the loads through
// KeyCombustible. `upperCondition` picks the fuels out of the table by their tipo even when the
// window is opened with an empty master filter. The shared window's sorting by header is switched
// off here, and the efficiency twin inherits that.
const shell::TwoLevelMember kByFuel{
    .name = "consultaCargasCombustible",
    .tab = "Por tipo de combustible",
    .upperTip = "Tipo de combustible",
    .upper = &dict::TipoCombustible,
    .upperKey = &TIP2.KeyConcepto,
    .upperLink = &TIP2.CONCEPTO,
    .lowerKey = &CAR.KeyCombustible,
    .upperFind = "Combustible|@s40|TIP2:Concepto|",
    .lowerFind =
        "Folio|@n_10|CAR:Folio|Fecha|@d6|CAR:Fecha|Unidad|@s30|UNI:Descripcion|Cantidad|@n12.2|"
        "CAR:Cantidad|Precio|@n12.2|CAR:Precio_Unitario|Importe|@n-13.2|CAR:Importe|Rendimiento|"
        "@n14.2|CAR:Rendimiento|",
    .upperColumns =
        [](shell::ListBrowse& b) {
          b.AddField(TIP2.CONCEPTO, {"Combustible", 80, "@s40", 'L', 2});
          b.AddField(TIP2.TIPO);
        },
    .lowerColumns = [](shell::ListBrowse& b) { fuelLoads(b, true); },
    .tables = {&dict::unidades, &dict::companias},
    .upperCondition = "tip2:tipo = 1550",
    .sortHeader = false,
    .without = {"?String1"}};

// The efficiency twin of a member: the loads' efficiency without their
// amounts and totals, under a caption and tip of its own.
shell::TwoLevelMember efficiency(shell::TwoLevelMember m, const char* name, const char* caption,
                                 const char* lowerTip, const char* lowerFind,
                                 shell::Columns lowerColumns) {
  // `m` is a copy, so the load member it came from stays as it was. Whatever is not assigned here
  // is inherited: upper table, keys, link, tab, joined tables and conditions.
  m.name = name;
  m.caption = caption;
  m.lowerTip = lowerTip;
  m.lowerFind = lowerFind;
  m.lowerColumns = std::move(lowerColumns);
  // The inherited texts may address the total entries, which this twin does not have.
  m.texts = {};
  // Replaces the inherited list instead of adding to it, so "?String1", which the load members
  // leave out, is back in the efficiency windows.
  m.without = {"?LOC:TOTAL1", "?LOC:TOTAL2"};
  return m;
}

// Copies kByVehicle when it is initialized, so it must stay below it; within one source such
// objects are initialized in the order they are defined.
const shell::TwoLevelMember kEfficiencyByVehicle = efficiency(
    kByVehicle, "consultaRendimientoUnidad", "Rendimientos de combustible",
    "Rendimientos de combustible",
    "Folio|@n_10|CAR:Folio|Fecha|@d6|CAR:Fecha|Combustible|@s20|CAR:Combustible|Estación|@s60|"
    "com:Nombre|Rendimiento|@n14.2|CAR:Rendimiento|",
    [](shell::ListBrowse& b) { vehicleLoads(b, false); });

// Inherits the GASOLINERA condition from kByStation. Only the search text and columns are
// restated, both without the amounts.
const shell::TwoLevelMember kEfficiencyByStation = efficiency(
    kByStation, "consultaRendimientoEstacion", "Rendimiento de combustible",
    "Cargas de combustible",
    "Folio|@n_10|CAR:Folio|Fecha|@d6|CAR:Fecha|Unidad|@s30|UNI:Descripcion|Combustible|@s20|"
    "CAR:Combustible|Rendimiento|@n14.2|CAR:Rendimiento|",
    [](shell::ListBrowse& b) { stationLoads(b, false); });

// Inherits the fuels' condition and the fixed sort order from kByFuel.
const shell::TwoLevelMember kEfficiencyByFuel = efficiency(
    kByFuel, "consultaRendimientoCombustible", "Rendimientos", "Rendimientos de combustible",
    "Folio|@n_10|CAR:Folio|Fecha|@d6|CAR:Fecha|Unidad|@s30|UNI:Descripcion|Rendimiento|@n14.2|"
    "CAR:Rendimiento|",
    [](shell::ListBrowse& b) { fuelLoads(b, false); });

// Hands over twoLevelWindow as a function, so that the window is made from the LocRecord of that
// run. Both filters are strings, detail first and master second; swapped they would still compile
// but filter the wrong lists.
void run(const shell::TwoLevelMember& m, std::string detail, std::string master) {
  shell::RunTwoLevel<LocRecord>(m, twoLevelWindow, std::move(detail), std::move(master));
}

}  // namespace

void consultaCargasUnidad(std::string detail, std::string master) {
  run(kByVehicle, std::move(detail), std::move(master));
}
void consultaCargasEstacion(std::string detail, std::string master) {
  run(kByStation, std::move(detail), std::move(master));
}
void consultaCargasCombustible(std::string detail, std::string master) {
  run(kByFuel, std::move(detail), std::move(master));
}
void consultaRendimientoUnidad(std::string detail, std::string master) {
  run(kEfficiencyByVehicle, std::move(detail), std::move(master));
}
void consultaRendimientoEstacion(std::string detail, std::string master) {
  run(kEfficiencyByStation, std::move(detail), std::move(master));
}
void consultaRendimientoCombustible(std::string detail, std::string master) {
  run(kEfficiencyByFuel, std::move(detail), std::move(master));
}

}  // namespace fuel
