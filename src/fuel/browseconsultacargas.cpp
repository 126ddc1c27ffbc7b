/*
 * Answers two queries over the fuel loads, one with sums and one with efficiency, through one
 * window class. A FlatKind holds what differs; declaration and querySettings turn it into controls
 * and settings, and its columns function fills the list during SetupBrowse. The caller's order and
 * filter travel from the public function through run and Consulta into FlatQuery. The two totals
 * live in LOC, which the sum settings and the entries under the list both use.
 */
#include "fuel/browseconsultacargas.h"

#include "classlib/locator.h"
#include "classlib/procframe.h"
#include "classlib/registry.h"
#include "classlib/scrollstep.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "fuel/updatecargas.h"
#include "shell/flatquery.h"

namespace fuel {

namespace {

using dict::CAR;
using dict::COM;
using dict::UNI;

// The option that owns the fuel loads.
constexpr int kOption = 19;

struct LocRecord : rt::Record {
  LocRecord() : rt::Record("LOC") {}
  rt::DecimalField TOTAL1{this, "TOTAL1", 15, 2};
  rt::DecimalField TOTAL2{this, "TOTAL2", 15, 2};
};

// What sets the fuel-load and the efficiency queries apart.
struct FlatKind {
  const char* name;
  const char* caption;
  bool totals;      // the sums under the list
  bool actionKeys;  // the actions also by popup and keys
  const char* hint;
  const char* findDescriptor;
  // Adds the kind's own columns. It is a plain function pointer, so the lambdas below can't
  // capture anything.
  void (*columns)(shell::ListBrowse&);
};

rt::WindowDecl declaration(const FlatKind& k, LocRecord& LOC) {
  rt::WindowDecl d;
  d.procedure = k.name;
  d.caption = k.caption;
  d.dialog = false;
  d.controls = {
      rt::list("?Browse:1").immediate().withTip("Cargas de combustible registrdas"),
      rt::button("?View:3", "&Ver"),
      rt::button("?Insert:4", "&Agregar").beside(),
      rt::button("?Change:4", "&Cambiar").beside(),
      rt::button("?Delete:4", "&Borrar").beside(),
  };
  // A null hint leaves the text out, as in kCargas.
  if (k.hint) d.controls.push_back(rt::staticText("?String1", k.hint));
  d.controls.push_back(rt::sheet("?CurrentTab"));
  d.controls.push_back(rt::tab("?Tab:1", "Por &1) KeyFolio").in("?CurrentTab"));
  // The same flag guards the sums in querySettings: the entries here show what is added up there,
  // TOTAL1 the quantities and TOTAL2 the amounts.
  if (k.totals) {
    d.controls.push_back(rt::prompt("?Sumas", "Sumas:"));
    d.controls.push_back(rt::entry("?LOC:TOTAL1", "", "@n-17.2", LOC.TOTAL1)
                             .beside()
                             .readOnly()
                             .skip()
                             .withTip("Suma total"));
    d.controls.push_back(rt::entry("?LOC:TOTAL2", "", "@n-17.2", LOC.TOTAL2)
                             .beside()
                             .readOnly()
                             .skip()
                             .withTip("Suma total"));
  }
  d.controls.push_back(rt::button("?Close", "Cerrar").withTip("Cierra la ventana"));
  return d;
}

shell::FlatQuerySettings querySettings(const FlatKind& k, LocRecord& LOC) {
  shell::FlatQuerySettings s;
  s.viewButton = "?View:3";
  s.insertButton = "?Insert:4";
  s.changeButton = "?Change:4";
  s.deleteButton = "?Delete:4";
  s.findDescriptor = k.findDescriptor;
  s.evenBackground = cl::kWhite;
  s.forceOpen = false;
  s.actionKeys = s.editViaPopup = k.actionKeys;
  s.form = UpdateCargas;
  if (k.totals) s.sums = {{&CAR.CANTIDAD, &LOC.TOTAL1}, {&CAR.IMPORTE, &LOC.TOTAL2}};
  s.option = kOption;
  s.tab = "?Tab:1";
  // Pairs of an order's name and the field it sorts by: Estación goes with car:estacion.
  s.orders = {{"Fecha", "car:Fecha"},
              {"Unidad", "car:Unidad"},
              {"Estación", "car:estacion"},
              {"Combustible", "CAR:Combustible"}};
  return s;
}

// LOC sits in a base of its own because bases are built before members: as a member of Consulta it
// wouldn't exist yet when declaration and querySettings take references to it.
struct Locals {
  LocRecord LOC;
};

// Locals must stay ahead of FlatQuery in this list, since bases are built in its order and taken
// down in reverse; LOC is then there for the whole life of the query.
class Consulta : private Locals, public shell::FlatQuery {
 public:
  // The order comes first here and the filter first in FlatQuery. Both are strings, so a swap
  // would compile unnoticed.
  Consulta(const FlatKind& kind, std::string orden, std::string filter)
      : FlatQuery(kind.name, declaration(kind, LOC), cl::relate(dict::cargas),
                  querySettings(kind, LOC), std::move(filter), std::move(orden)),
        kind_(kind) {}

 protected:
  int OpenTables() override {
    if (UseTable(cl::access(dict::companias)) != cl::LevelBenign) return cl::LevelFatal;
    return UseTable(cl::access(dict::unidades));
  }

  void SetupBrowse() override {
    shell::ListBrowse& b = browse();
    b.AddJoin(cl::access(dict::companias), COM.KeyCodigo, CAR.ESTACION);
    b.AddJoin(cl::access(dict::unidades), UNI.KeyCodigo, CAR.UNIDAD);
    step_.Init();
    b.AddSortOrder(&step_, &CAR.KeyFolio);
    // No entry control is given to the locator, as the window has none for the folio.
    locator_.Init(0, CAR.FOLIO);
    b.AddLocator(&locator_);
    // The joins above come first because both kinds show COM.NOMBRE and UNI.DESCRIPCION from the
    // joined tables.
    kind_.columns(b);
    b.AddField(UNI.CODIGO);
  }

 private:
  // A reference, so the kind must outlive the window; kCargas and kRendimiento do, being constants
  // of the namespace.
  const FlatKind& kind_;
  cl::LongScrollStep step_;
  cl::StepLocator locator_;
};

// Has sums under the list, but no popup or keys for the actions and no hint. The find text names
// the same eleven fields as the columns, in the same order.
const FlatKind kCargas{
    "BrowseConsultaCargas",
    "Cargas de combustible",
    true,
    false,
    nullptr,
    "Fecha|@d6|CAR:Fecha|Folio|@n_10|CAR:Folio|Referencia|@s20|CAR:Referencia|Código|@s10|"
    "CAR:Unidad|Descripción|@s30|UNI:Descripcion|Código|@s10|CAR:Estacion|Nombre|@s60|"
    "com:Nombre|Combustible|@s40|CAR:Combustible|Cantidad|@n12.2|CAR:Cantidad|Precio "
    "unitario|@n12.2|CAR:Precio_Unitario|Importe|@n-13.2|CAR:Importe|",
    [](shell::ListBrowse& b) {
      b.AddField(CAR.FECHA, {"Fecha", 48, "@d6", 'R', 2});
      b.AddField(CAR.FOLIO, {"Folio", 45, "@n_10", 'R', 2});
      b.AddField(CAR.REFERENCIA, {"Referencia", 85, "@s20", 'L', 2});
      b.AddField(CAR.UNIDAD, {"Código", 44, "@s10", 'L', 2, true, "Unidad"});
      b.AddField(UNI.DESCRIPCION, {"Descripción", 124, "@s30", 'L', 2, true, "Unidad"});
      b.AddField(CAR.ESTACION, {"Código", 44, "@s10", 'L', 2, true, "Estación"});
      b.AddField(COM.NOMBRE, {"Nombre", 179, "@s60", 'L', 2, true, "Estación"});
      b.AddField(CAR.COMBUSTIBLE, {"Combustible", 80, "@s40", 'L', 2});
      b.AddField(CAR.CANTIDAD, {"Cantidad", 44, "@n12.2", 'R', 2, true, {}, 'C'});
      b.AddField(CAR.PRECIO_UNITARIO, {"Precio unitario", 49, "@n12.2", 'R', 2});
      b.AddField(CAR.IMPORTE, {"Importe", 52, "@n-13.2", 'R', 2});
    }};

// The reverse of kCargas in its flags: no sums, but popup and keys. It has twelve columns against
// eleven, the extra one being RENDIMIENTO.
const FlatKind kRendimiento{
    "BrowseConsultaRendimiento",
    "Rendimiento de combustible",
    false,
    true,
    "Control F: Buscar",
    "Fecha|@d6|CAR:Fecha|Folio|@n_10|CAR:Folio|Código|@s10|CAR:Unidad|Descripción|@s30|"
    "UNI:Descripcion|Referencia|@s20|CAR:Referencia|Combustible|@s40|CAR:Combustible|"
    "Rendimiento|@n14.2|CAR:Rendimiento|Cantidad|@n12.2|CAR:Cantidad|Precio|@n12.2|"
    "CAR:Precio_Unitario|Importe|@n-13.2|CAR:Importe|Código|@s10|CAR:Estacion|Nombre|@s60|"
    "com:Nombre|",
    [](shell::ListBrowse& b) {
      b.AddField(CAR.FECHA, {"Fecha", 48, "@d6", 'R', 2});
      b.AddField(CAR.FOLIO, {"Folio", 46, "@n_10", 'R', 2});
      b.AddField(CAR.UNIDAD, {"Código", 45, "@s10", 'L', 2, true, "Unidad"});
      b.AddField(UNI.DESCRIPCION, {"Descripción", 125, "@s30", 'L', 2, true, "Unidad"});
      b.AddField(CAR.REFERENCIA, {"Referencia", 85, "@s20", 'L', 2});
      b.AddField(CAR.COMBUSTIBLE, {"Combustible", 86, "@s40", 'L', 2});
      b.AddField(CAR.RENDIMIENTO, {"Rendimiento", 48, "@n14.2", 'R', 2});
      b.AddField(CAR.CANTIDAD, {"Cantidad", 44, "@n12.2", 'R', 2});
      b.AddField(CAR.PRECIO_UNITARIO, {"Precio", 45, "@n12.2", 'R', 2});
      b.AddField(CAR.IMPORTE, {"Importe", 52, "@n-13.2", 'R', 2});
      b.AddField(CAR.ESTACION, {"Código", 44, "@s10", 'L', 2, true, "Estación"});
      b.AddField(COM.NOMBRE, {"Nombre", 240, "@s60", 'L', 2, true, "Estación"});
    }};

// The texts are traced before they are moved into the window, as a moved string may be left empty.
void run(const FlatKind& kind, std::string orden, std::string filter) {
  cl::TraceCall(kind.name, orden, filter);
  Consulta w(kind, std::move(orden), std::move(filter));
  cl::ResponseCode = w.Run();
}

}  // namespace

void BrowseConsultaCargas(std::string orden, std::string filter) {
  run(kCargas, std::move(orden), std::move(filter));
}

void BrowseConsultaRendimiento(std::string orden, std::string filter) {
  run(kRendimiento, std::move(orden), std::move(filter));
}

}  // namespace fuel
