/*
 * Shows mountings in a list window with the sum of their labour: two flat lists that share the
 * Flat class and differ by a FlatMember row, and a two-level list with vehicles above and the
 * chosen vehicle's mountings below. An entry point traces its call, builds the window object from
 * the filter text, runs it and leaves the result in cl::ResponseCode. Declaration and settings
 * meet through control names, so a name such as ?BROWSE:1 must be changed in both. The total lives
 * in LocRecord, which the window shows and the settings' sums fill.
 */
#include "tyres/consultamontajes.h"

#include "classlib/locator.h"
#include "classlib/procframe.h"
#include "classlib/registry.h"
#include "classlib/scrollstep.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "shell/flatquery.h"
#include "shell/twolevelquery.h"
#include "tyres/updatemontajes.h"

namespace tyres {

namespace {

using dict::COM;
using dict::LLA;
using dict::MON;
using dict::UNI;

constexpr int kOption = 15;

// Holds the window's own total, apart from any table: the read-only entry shows it and the sums
// setting names it as the target for MON.MANOOBRA.
struct LocRecord : rt::Record {
  LocRecord() : rt::Record("LOC") {}
  rt::DecimalField TOTAL{this, "TOTAL", 15, 2};
};

// A base class and not a member, because bases are built in the order they are listed: LOC must
// exist before the shell base receives the declaration and settings that refer to LOC.TOTAL.
struct Locals {
  LocRecord LOC;
};

// --- By date and by type --------------------------------------------------------

struct FlatMember {
  const char* name;
  const char* id;
  const char* tab;
  // Decides three things that must agree: which field leads the find descriptor, which key and
  // locator the browse uses, and which of the first two columns comes first.
  bool typeFirst;
};

rt::WindowDecl flatDeclaration(const FlatMember& m, LocRecord& LOC) {
  rt::WindowDecl d;
  d.procedure = m.name;
  d.id = m.id;
  d.caption = "Montaje y desmontaje de llantas";
  d.dialog = false;
  d.controls = {
      rt::list("?BROWSE:1")
          .immediate()
          .withTip("Montajes registrados")
          .withMsg("Montajes registrados"),
      rt::staticText("?STRING5", "Control - F: Buscar"),
      rt::sheet("?CURRENTTAB"),
      rt::tab("?TAB:2", m.tab).in("?CURRENTTAB"),
      rt::entry("?LOC:TOTAL", "Total:", "@n-17.2", LOC.TOTAL)
          .readOnly()
          .skip()
          .withTip("Suma total")
          .withMsg("Suma total"),
      rt::button("?INSERT:3", "&Agregar").withTip("Agregar registro"),
      rt::button("?CHANGE:3", "&Cambiar").beside().withTip("Modificar registro"),
      rt::button("?VIEW:2", "&Ver").beside().withTip("Consultar registro"),
      rt::button("?CLOSE", "Volver").beside().withTip("Cierra la ventana"),
  };
  return d;
}

shell::FlatQuerySettings flatSettings(const FlatMember& m, LocRecord& LOC) {
  shell::FlatQuerySettings s;
  s.list = "?BROWSE:1";
  s.sheet = "?CURRENTTAB";
  s.insertButton = "?INSERT:3";
  s.changeButton = "?CHANGE:3";
  s.viewButton = "?VIEW:2";
  s.closeButton = "?CLOSE";
  // Groups of three, heading, picture and field, each part closed by a bar: Código, @s10,
  // MON:Unidad is the first. This tail is common to both lists, and only the two groups set before
  // it change places.
  const char* columns =
      "Código|@s10|MON:Unidad|Descripción|@s30|UNI:Descripcion|Recorrido|@n14|MON:Recorrido|Eje|"
      "@n-2.0|MON:Eje|Lado|@s1|MON:Lado|Realiza|@s7|MON:E_T|Código|@s10|MON:Taller|Nombre|@s60|"
      "com:Nombre|Mano de obra|@n-14.2|MON:ManoObra|";
  // The std::string around the choice is needed, as two plain character pointers cannot be joined
  // with +. By type the text starts Tipo|@s10|MON:Tipo|Fecha|@d6|MON:Fecha| and goes on with the
  // shared tail.
  s.findDescriptor = std::string(m.typeFirst ? "Tipo|@s10|MON:Tipo|Fecha|@d6|MON:Fecha|"
                                             : "Fecha|@d6|MON:Fecha|Tipo|@s10|MON:Tipo|") +
                     columns;
  s.evenBackground = cl::kWhite;
  s.editViaPopup = false;
  s.forceOpen = false;
  s.form = UpdateMontajes;
  s.option = kOption;
  s.sums = {{&MON.MANOOBRA, &LOC.TOTAL}};
  return s;
}

class Flat : private Locals, public shell::FlatQuery {
 public:
  // Keeps a reference to m, so the row must outlive the window; kByDate and kByType do, being
  // constants of the namespace.
  Flat(const FlatMember& m, std::string filter)
      : FlatQuery(m.name, flatDeclaration(m, LOC), cl::relate(dict::montajes), flatSettings(m, LOC),
                  std::move(filter)),
        m_(m) {}

 protected:
  // Opens the two tables that SetupBrowse joins. A failure on companias ends at once with
  // LevelFatal; otherwise the answer is whatever level unidades gives.
  int OpenTables() override {
    if (UseTable(cl::access(dict::companias)) != cl::LevelBenign) return cl::LevelFatal;
    return UseTable(cl::access(dict::unidades));
  }

  // Each mounting brings its workshop's name through TALLER and its vehicle's description and unit
  // of distance through UNIDAD, so the columns mix three tables. After the first two columns the
  // layout is the same for both lists.
  void SetupBrowse() override {
    shell::ListBrowse& b = browse();
    b.AddJoin(cl::access(dict::companias), COM.KeyCodigo, MON.TALLER);
    b.AddJoin(cl::access(dict::unidades), UNI.KeyCodigo, MON.UNIDAD);
    if (m_.typeFirst) {
      text_.Init();
      b.AddSortOrder(&text_, &MON.keyTipo);
      // Control 0, since this window declares no entry field for the locator, unlike the tyre
      // lookup.
      locator_.Init(0, MON.TIPO);
      b.AddLocator(&locator_);
      b.AddField(MON.TIPO, {"Tipo", 44, "@s10", 'L', 2});
      b.AddField(MON.FECHA, {"Fecha", 47, "@d6", 'R', 2});
    } else {
      date_.Init();
      b.AddSortOrder(&date_, &MON.keyFecha);
      locator_.Init(0, MON.FECHA);
      b.AddLocator(&locator_);
      b.AddField(MON.FECHA, {"Fecha", 47, "@d6", 'R', 2});
      b.AddField(MON.TIPO, {"Tipo", 44, "@s10", 'L', 2});
    }
    b.AddField(MON.UNIDAD, {"Código", 45, "@s10", 'L', 2, true, "Unidad"});
    b.AddField(UNI.DESCRIPCION, {"Descripción", 125, "@s30", 'L', 2, true, "Unidad"});
    b.AddField(MON.RECORRIDO, {"Recorrido", 41, "@n14", 'R', 2, true, "Recorrido"});
    b.AddField(UNI.MEDICION, {"", 54, "@s10", 'L', 2, true, "Recorrido"});
    b.AddField(MON.EJE, {"Eje", 16, "@n-2.0", 'R', 2});
    b.AddField(MON.LADO, {"Lado", 22, "@s1", 'L', 2});
    b.AddField(MON.E_T, {"Realiza", 35, "@s7", 'L', 2});
    b.AddField(MON.TALLER, {"Código", 44, "@s10", 'L', 2, true, "Taller"});
    b.AddField(COM.NOMBRE, {"Nombre", 240, "@s60", 'L', 2, true, "Taller"});
    b.AddField(MON.MANOOBRA, {"Mano de obra", 48, "@n-14.2", 'R', 2});
    b.AddField(MON.ID);
    b.AddField(COM.CODIGO);
    b.AddField(UNI.CODIGO);
  }

 private:
  const FlatMember& m_;
  // Members because the browse is given their addresses; only the step for the chosen order is
  // initialised.
  cl::LongScrollStep date_;
  cl::StringScrollStep text_;
  cl::StepLocator locator_;
};

const FlatMember kByDate{"consultaMDfecha", "P103$QUICKWINDOW", "Por fecha", false};
const FlatMember kByType{"consultaMDtipo", "P20$QUICKWINDOW", "Por tipo", true};

// The trace reads the filter before the next line moves it away; with the two swapped it could log
// an empty text.
void runFlat(const FlatMember& m, std::string filter) {
  cl::TraceCall(m.name, filter);
  Flat w(m, std::move(filter));
  cl::ResponseCode = w.Run();
}

// --- By vehicle ------------------------------------------------------------------

rt::WindowDecl byVehicleDeclaration(LocRecord& LOC) {
  rt::WindowDecl d;
  d.procedure = "consultaMDUnidad";
  d.id = "P47$QUICKWINDOW";
  d.caption = "Montaje y desmontaje de llantas";
  d.dialog = false;
  d.controls = {
      rt::list("?BROWSE:1")
          .immediate()
          .withTip("Unidades registradas")
          .withMsg("Unidades registradas"),
      rt::staticText("?STRING1", "Control - F: Buscar"),
      rt::sheet("?CURRENTTAB"),
      rt::tab("?TAB:2", "Por unidad").in("?CURRENTTAB"),
      rt::list("?LIST").immediate().withTip("Montajes registrados").withMsg("Montajes registrados"),
      rt::entry("?LOC:TOTALIMPORTE", "Total:", "@n-17.2", LOC.TOTAL)
          .readOnly()
          .skip()
          .withTip("Total")
          .withMsg("Total"),
      rt::button("?CLOSE", "Cerrar").withTip("Cierra la ventana"),
  };
  return d;
}

// The upper row's CODIGO selects the lower rows by way of MON.KeyUnidad, and the sum is taken over
// a field of the mountings, not of the vehicles.
shell::TwoLevelSettings byVehicleSettings(LocRecord& LOC) {
  shell::TwoLevelSettings s;
  s.upperList = "?BROWSE:1";
  s.lowerList = "?LIST";
  s.closeButton = "?CLOSE";
  s.upperTable = &dict::unidades;
  s.upperKey = &UNI.KeyCodigo;
  s.upperLink = &UNI.CODIGO;
  s.upperFind = shell::kVehicleFind;
  s.lowerTable = &dict::montajes;
  s.lowerKey = &MON.KeyUnidad;
  s.lowerFind =
      "Fecha|@d6|MON:Fecha|Tipo|@s10|MON:Tipo|Recorrido|@n14|MON:Recorrido|Eje|@n-2.0|MON:Eje|"
      "Lado|@s1|MON:Lado|Serie|@n_10|MON:Llanta|Marca|@s40|lla:Marca|Medida|@s40|lla:Medida|Costo|"
      "@n-14.2|MON:ManoObra|";
  s.sums = {{&MON.MANOOBRA, &LOC.TOTAL}};
  // Named here because SetupLower joins it; unidades and montajes are already given as the upper
  // and lower tables.
  s.tables = {&dict::llantas};
  return s;
}

class ByVehicle : private Locals, public shell::TwoLevelQuery {
 public:
  ByVehicle(std::string detail, std::string master)
      : TwoLevelQuery("consultaMDUnidad", byVehicleDeclaration(LOC), byVehicleSettings(LOC),
                      std::move(detail), std::move(master)) {}

 protected:
  void SetupUpper(shell::ListBrowse& b) override {
    b.AddField(UNI.CODIGO, {"Código", 45, "@s10", 'L', 2});
    b.AddField(UNI.DESCRIPCION, {"Descripción", 80, "@s30", 'L', 2});
    b.AddField(UNI.ID);
  }

  // The unit of distance is the selected vehicle's, read with each row
  // (all of them that vehicle's).
  void SetupLower(shell::ListBrowse& b) override {
    b.AddJoin(cl::access(dict::llantas), LLA.keySerie, MON.LLANTA);
    b.AddJoin(cl::access(dict::unidades), UNI.KeyCodigo, MON.UNIDAD);
    b.AddField(MON.FECHA, {"Fecha", 47, "@d6", 'R', 2, true, {}, 'C'});
    b.AddField(MON.TIPO, {"Tipo", 44, "@s10", 'L', 2});
    b.AddField(MON.RECORRIDO, {"Recorrido", 44, "@n14.2", 'R', 2});
    b.AddField(UNI.MEDICION, {"", 54, "@s10", 'L', 2});
    b.AddField(MON.EJE, {"Eje", 17, "@n-2.0", 'R', 2});
    b.AddField(MON.LADO, {"Lado", 23, "@s1", 'L', 2});
    b.AddField(MON.LLANTA, {"Serie", 47, "@n_10", 'R', 2, true, "Llanta"});
    b.AddField(LLA.MARCA, {"Marca", 130, "@s40", 'L', 2, true, "Llanta"});
    b.AddField(LLA.MEDIDA, {"Medida", 130, "@s40", 'L', 2, true, "Llanta"});
    b.AddField(MON.MANOOBRA, {"Costo", 56, "@n-14.2", 'R', 2});
    b.AddField(MON.ID);
    b.AddField(MON.UNIDAD);
    b.AddField(LLA.SERIE);
  }
};

}  // namespace

void consultaMDfecha(std::string filter) { runFlat(kByDate, std::move(filter)); }

void consultaMDtipo(std::string filter) { runFlat(kByType, std::move(filter)); }

void consultaMDUnidad(std::string detail, std::string master) {
  cl::TraceCall("consultaMDUnidad", detail, master);
  ByVehicle w(std::move(detail), std::move(master));
  cl::ResponseCode = w.Run();
}

}  // namespace tyres
