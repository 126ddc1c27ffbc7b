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

struct LocRecord : rt::Record {
  LocRecord() : rt::Record("LOC") {}
  rt::DecimalField TOTAL1{this, "TOTAL1", 11, 2};
  rt::DecimalField TOTAL2{this, "TOTAL2", 11, 2};
};

// What sets one member apart.
struct Member {
  const char* name;
  const char* caption;
  const char* lowerTip;
  const char* hint;  // nullptr: none
  bool amounts;      // the loads' quantity, price and amount, and their sums
  rt::TableDef* upper;
  rt::Key* upperKey;
  rt::Field* upperField;  // the upper row's value of the link
  const char* ownCondition;
  const char* upperTip;
  const char* tab;
  rt::Key* lowerKey;
  const char* prompt1;
  const char* tip1;
  const char* tip2;
  bool sortHeader;
  const char* upperFind;
  const char* lowerFind;
  std::function<void(shell::ListBrowse&)> upperColumns;
  // Joins and columns; the quantity, price and amount with `amounts`.
  std::function<void(shell::ListBrowse&, bool amounts)> lowerColumns;
};

rt::WindowDecl declaration(const Member& m, LocRecord& LOC) {
  rt::WindowDecl d;
  d.procedure = m.name;
  d.caption = m.caption;
  d.dialog = false;
  d.controls = {rt::list("?Upper").immediate().withTip(m.upperTip)};
  if (m.hint) d.controls.push_back(rt::staticText("?String1", m.hint));
  d.controls.push_back(rt::sheet("?CurrentTab"));
  d.controls.push_back(rt::tab("?Tab:1", m.tab).in("?CurrentTab"));
  d.controls.push_back(rt::list("?Lower").immediate().withTip(m.lowerTip));
  if (m.amounts) {
    d.controls.push_back(rt::entry("?LOC:TOTAL1", m.prompt1, "@n-14.2", LOC.TOTAL1)
                             .readOnly()
                             .skip()
                             .withTip(m.tip1));
    d.controls.push_back(rt::entry("?LOC:TOTAL2", "", "@n-14.2", LOC.TOTAL2)
                             .beside()
                             .readOnly()
                             .skip()
                             .withTip(m.tip2));
  }
  d.controls.push_back(rt::button("?Close", "Cerrar").withTip("Cierra la ventana"));
  return d;
}

shell::TwoLevelSettings querySettings(const Member& m, LocRecord& LOC) {
  shell::TwoLevelSettings s;
  s.upperTable = m.upper;
  s.upperKey = m.upperKey;
  s.upperLink = m.upperField;
  s.upperCondition = m.ownCondition;
  s.upperFind = m.upperFind;
  s.lowerTable = &dict::cargas;
  s.lowerKey = m.lowerKey;
  s.lowerFind = m.lowerFind;
  s.sortHeader = m.sortHeader;
  if (m.amounts) s.sums = {{&CAR.CANTIDAD, &LOC.TOTAL1}, {&CAR.IMPORTE, &LOC.TOTAL2}};
  for (rt::TableDef* t : {&dict::unidades, &dict::companias})
    if (t != m.upper) s.tables.push_back(t);
  return s;
}

struct Locals {
  LocRecord LOC;
};

class Consulta : private Locals, public shell::TwoLevelQuery {
 public:
  Consulta(const Member& m, std::string detail, std::string master)
      : TwoLevelQuery(m.name, declaration(m, LOC), querySettings(m, LOC), std::move(detail),
                      std::move(master)),
        m_(m) {}

 protected:
  void SetupUpper(shell::ListBrowse& b) override { m_.upperColumns(b); }
  void SetupLower(shell::ListBrowse& b) override { m_.lowerColumns(b, m_.amounts); }

 private:
  const Member& m_;
};

const Member& byVehicle() {
  static const Member m{
      "consultaCargasUnidad",
      "Cargas de combustible",
      "Cargas de combustible",
      nullptr,
      true,
      &dict::unidades,
      &UNI.KeyCodigo,
      &UNI.CODIGO,
      "",
      "Unidades registradas",
      "Por unidad",
      &CAR.KeyUnidad,
      "&Total:",
      "Total",
      "Total ",
      true,
      "Código|@s10|UNI:Codigo|Descripción|@s30|UNI:Descripcion|",
      "Folio|@n_10|CAR:Folio|Fecha|@d6|CAR:Fecha|Combustible|@s20|CAR:Combustible|Estación|@s60|"
      "com:Nombre|Cantidad|@n10.2|CAR:Cantidad|Precio|@n10.2|CAR:Precio_Unitario|Importe|@n-11.2|"
      "CAR:Importe|Rendimiento|@n12.2|CAR:Rendimiento|",
      [](shell::ListBrowse& b) {
        b.AddField(UNI.CODIGO, {"Código", 45, "@s10", 'L', 2});
        b.AddField(UNI.DESCRIPCION, {"Descripción", 80, "@s30", 'L', 2});
        b.AddField(UNI.ID);
      },
      [](shell::ListBrowse& b, bool amounts) {
        b.AddJoin(cl::access(dict::companias), COM.KeyCodigo, CAR.ESTACION);
        b.AddField(CAR.FOLIO, {"Folio", 48, "@n_10", 'R', 2});
        b.AddField(CAR.FECHA, {"Fecha", 49, "@d6", 'R', 2});
        b.AddField(CAR.COMBUSTIBLE, {"Combustible", 84, "@s20", 'L', 2});
        b.AddField(COM.NOMBRE, {"Estación", 240, "@s60", 'L', 2});
        if (amounts) {
          b.AddField(CAR.CANTIDAD, {"Cantidad", 44, "@n10.2", 'R', 2});
          b.AddField(CAR.PRECIO_UNITARIO, {"Precio", 42, "@n10.2", 'R', 2});
          b.AddField(CAR.IMPORTE, {"Importe", 44, "@n-11.2", 'R', 2});
        }
        b.AddField(CAR.RENDIMIENTO, {"Rendimiento", 48, "@n12.2", 'R', 2});
        b.AddField(CAR.UNIDAD);
      }};
  return m;
}

const Member& byStation() {
  static const Member m{
      "consultaCargasEstacion",
      "Cargas de combustible",
      "Cargas de combustible",
      nullptr,
      true,
      &dict::companias,
      &COM.KeyCodigo,
      &COM.CODIGO,
      "com:Tipo = 'GASOLINERA'",
      "Estaciones de combustible",
      "Por estación",
      &CAR.KeyEstacion,
      "Total:",
      "Total cantidad",
      "Total importe",
      true,
      "Código|@s10|com:Codigo|Nombre|@s60|com:Nombre|",
      "Folio|@n_10|CAR:Folio|Fecha|@d6|CAR:Fecha|Unidad|@s30|UNI:Descripcion|Combustible|@s20|"
      "CAR:Combustible|Cantidad|@n10.2|CAR:Cantidad|Precio|@n10.2|CAR:Precio_Unitario|Importe|"
      "@n-11.2|CAR:Importe|Rendimiento|@n12.2|CAR:Rendimiento|",
      [](shell::ListBrowse& b) {
        b.AddField(COM.CODIGO, {"Código", 44, "@s10", 'L', 2});
        b.AddField(COM.NOMBRE, {"Nombre", 80, "@s60", 'L', 2});
        b.AddField(COM.TIPO);
        b.AddField(COM.ID);
      },
      [](shell::ListBrowse& b, bool amounts) {
        b.AddJoin(cl::access(dict::unidades), UNI.KeyCodigo, CAR.UNIDAD);
        b.AddField(CAR.FOLIO, {"Folio", 45, "@n_10", 'R', 2});
        b.AddField(CAR.FECHA, {"Fecha", 47, "@d6", 'R', 2});
        b.AddField(UNI.DESCRIPCION, {"Unidad", 125, "@s30", 'L', 2});
        b.AddField(CAR.COMBUSTIBLE, {"Combustible", 87, "@s20", 'L', 2});
        if (amounts) {
          b.AddField(CAR.CANTIDAD, {"Cantidad", 41, "@n10.2", 'R', 2});
          b.AddField(CAR.PRECIO_UNITARIO, {"Precio", 41, "@n10.2", 'R', 2});
          b.AddField(CAR.IMPORTE, {"Importe", 44, "@n-11.2", 'R', 2});
        }
        b.AddField(CAR.RENDIMIENTO, {"Rendimiento", 48, "@n12.2", 'R', 2});
        b.AddField(CAR.ESTACION);
        b.AddField(UNI.CODIGO);
      }};
  return m;
}

const Member& byFuel() {
  static const Member m{
      "consultaCargasCombustible",
      "Cargas de combustible",
      "Cargas de combustible",
      nullptr,
      true,
      &dict::TipoCombustible,
      &TIP2.KeyConcepto,
      &TIP2.CONCEPTO,
      "tip2:tipo = 1550",
      "Tipo de combustible",
      "Por tipo de combustible",
      &CAR.KeyCombustible,
      "Total:",
      "Total ",
      "Total ",
      false,
      "Combustible|@s40|TIP2:Concepto|",
      "Folio|@n_10|CAR:Folio|Fecha|@d6|CAR:Fecha|Unidad|@s30|UNI:Descripcion|Cantidad|@n10.2|"
      "CAR:Cantidad|Precio|@n10.2|CAR:Precio_Unitario|Importe|@n-11.2|CAR:Importe|Rendimiento|"
      "@n12.2|CAR:Rendimiento|",
      [](shell::ListBrowse& b) {
        b.AddField(TIP2.CONCEPTO, {"Combustible", 80, "@s40", 'L', 2});
        b.AddField(TIP2.TIPO);
      },
      [](shell::ListBrowse& b, bool amounts) {
        b.AddJoin(cl::access(dict::unidades), UNI.KeyCodigo, CAR.UNIDAD);
        b.AddField(CAR.FOLIO, {"Folio", 47, "@n_10", 'R', 2});
        b.AddField(CAR.FECHA, {"Fecha", 49, "@d6", 'R', 2});
        b.AddField(UNI.DESCRIPCION, {"Unidad", 125, "@s30", 'L', 2});
        if (amounts) {
          b.AddField(CAR.CANTIDAD, {"Cantidad", 40, "@n10.2", 'R', 2});
          b.AddField(CAR.PRECIO_UNITARIO, {"Precio", 44, "@n10.2", 'R', 2});
          b.AddField(CAR.IMPORTE, {"Importe", 44, "@n-11.2", 'R', 2});
        }
        b.AddField(CAR.RENDIMIENTO, {"Rendimiento", 48, "@n12.2", 'R', 2});
        b.AddField(CAR.COMBUSTIBLE);
        b.AddField(UNI.CODIGO);
      }};
  return m;
}

// The efficiency twin of a member: the loads' efficiency without their
// amounts and sums, under captions and tips of its own.
Member efficiency(const Member& base, const char* name, const char* caption, const char* lowerTip,
                  const char* lowerFind) {
  Member m = base;
  m.name = name;
  m.caption = caption;
  m.lowerTip = lowerTip;
  m.hint = "Control - F: Buscar";
  m.amounts = false;
  m.lowerFind = lowerFind;
  return m;
}

const Member& efficiencyByVehicle() {
  static const Member m = efficiency(
      byVehicle(), "consultaRendimientoUnidad", "Rendimientos de combustible",
      "Rendimientos de combustible",
      "Folio|@n_10|CAR:Folio|Fecha|@d6|CAR:Fecha|Combustible|@s20|CAR:Combustible|Estación|@s60|"
      "com:Nombre|Rendimiento|@n12.2|CAR:Rendimiento|");
  return m;
}

const Member& efficiencyByStation() {
  static const Member m = efficiency(
      byStation(), "consultaRendimientoEstacion", "Rendimiento de combustible",
      "Cargas de combustible",
      "Folio|@n_10|CAR:Folio|Fecha|@d6|CAR:Fecha|Unidad|@s30|UNI:Descripcion|Combustible|@s20|"
      "CAR:Combustible|Rendimiento|@n12.2|CAR:Rendimiento|");
  return m;
}

const Member& efficiencyByFuel() {
  static const Member m = efficiency(
      byFuel(), "consultaRendimientoCombustible", "Rendimientos", "Rendimientos de combustible",
      "Folio|@n_10|CAR:Folio|Fecha|@d6|CAR:Fecha|Unidad|@s30|UNI:Descripcion|Rendimiento|@n12.2|"
      "CAR:Rendimiento|");
  return m;
}

void run(const Member& m, std::string detail, std::string master) {
  cl::TraceCall(m.name, detail, master);
  Consulta w(m, std::move(detail), std::move(master));
  cl::ResponseCode = w.Run();
}

}  // namespace

void consultaCargasUnidad(std::string detail, std::string master) {
  run(byVehicle(), std::move(detail), std::move(master));
}
void consultaCargasEstacion(std::string detail, std::string master) {
  run(byStation(), std::move(detail), std::move(master));
}
void consultaCargasCombustible(std::string detail, std::string master) {
  run(byFuel(), std::move(detail), std::move(master));
}
void consultaRendimientoUnidad(std::string detail, std::string master) {
  run(efficiencyByVehicle(), std::move(detail), std::move(master));
}
void consultaRendimientoEstacion(std::string detail, std::string master) {
  run(efficiencyByStation(), std::move(detail), std::move(master));
}
void consultaRendimientoCombustible(std::string detail, std::string master) {
  run(efficiencyByFuel(), std::move(detail), std::move(master));
}

}  // namespace fuel
