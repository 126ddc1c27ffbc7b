/*
 * Asks for dates, vehicles, a type and an order, turns them into filter texts and hands these to
 * an on-screen query, a printed report or a spreadsheet. Setup() opens the tables and sets the
 * defaults, and the controls then write the user's choices into LOC. Review(), Report() and
 * Export() each take a fresh copy through criteria() and pass it to mountingFilter(), so the three
 * outputs select mountings by the same text. Export() builds its cells from the shared dictionary
 * buffers, which must hold the current row and its joined rows by then.
 */
#include "tyres/filtromontajes.h"

#include <vector>

#include "classlib/filedrop.h"
#include "classlib/registry.h"
#include "classlib/viewmanager.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "shell/filterwindow.h"
#include "tyres/consultamontajes.h"
#include "tyres/droplists.h"
#include "tyres/reportemontajes.h"

namespace tyres {

namespace {

using dict::COM;
using dict::MON;
using dict::PERS;
using dict::UNI;
using shell::appendCondition;
using shell::chosen;
using shell::codeCondition;
using shell::dateCondition;

constexpr int kOption = 15;
// Both widths match the window's fields, 10 for UNIDAD1, UNIDAD2 and UNIDADE and 15 for MD. Change
// a field and its constant together, since the filter pads its values to these.
constexpr int kUnitWidth = 10;
constexpr int kTypeWidth = 15;

}  // namespace

// Starts from the date condition and appends the vehicles and then the type. A vehicle range uses
// the >= and <= prefixes and a single vehicle the = one: with all dates, the one vehicle "A1" and
// no type, the result is just the MON:unidad = condition, with A1 padded by eight blanks to 10.
std::string mountingFilter(const FiltroMontajesCriteria& c) {
  std::string f = dateCondition("MON:Fecha", c.fechas, c.fecha1, c.fecha2, c.fechaE);
  appendCondition(f, codeCondition({"MON:Unidad >=", "MON:unidad <=", "MON:unidad ="}, c.unidades,
                                   c.unidad1, c.unidad2, c.unidadE, kUnitWidth));
  // A blank type adds no condition, so both kinds of movement pass. "Montaje" is compared as its 7
  // letters plus 8 blanks.
  appendCondition(f, shell::valueCondition(" MON:TIPO", c.tipo, kTypeWidth));
  return f;
}

// Carries the vehicle choice alone, put on unidades instead of montajes; the dates and the type
// restrict the mountings through mountingFilter().
std::string mountingVehicleFilter(const FiltroMontajesCriteria& c) {
  return codeCondition("UNI:CODIGO", c.unidades, c.unidad1, c.unidad2, c.unidadE, kUnitWidth);
}

namespace {

struct LocRecord : rt::Record {
  LocRecord() : rt::Record("LOC") {}
  rt::StringField MENUFECHAS{this, "MENUFECHAS", 10};
  rt::StringField MENUUNIDADES{this, "MENUUNIDADES", 10};
  rt::StringField MD{this, "MD", 15};
  rt::DateField FECHA1{this, "FECHA1"};
  rt::DateField FECHA2{this, "FECHA2"};
  rt::DateField FECHAE{this, "FECHAE"};
  rt::StringField UNIDAD1{this, "UNIDAD1", 10};
  rt::StringField UNIDAD2{this, "UNIDAD2", 10};
  rt::StringField UNIDADE{this, "UNIDADE", 10};
  rt::StringField ORDEN{this, "ORDEN", 20};
};

rt::WindowDecl declaration(LocRecord& LOC) {
  rt::WindowDecl d;
  d.procedure = "filtroMontajes";
  d.id = "P1$WINDOW";
  d.caption = "Consulta de montaje / desmontaje de llantas";
  d.controls = {
      rt::button("?VER", "&Consultar").withTip("Generar consulta"),
      rt::button("?REPORTE", "Im&primir").beside().withTip("Imprime el reporte"),
      rt::button("?EXCEL", "E&xcel").beside().withTip("Conversión de datos a Excel"),
      rt::button("?CANCEL", "&Cancelar").beside().withTip("Cancela la operación"),
      rt::sheet("?SHEET1"),
      rt::tab("?TAB1", "Filtro").in("?SHEET1"),
  };
  shell::add(d.controls, shell::radioCriteria(LOC));
  // The entries are data as well as labels: the chosen word travels through criteria() into the
  // MON:TIPO condition, so it must be spelled as the rows store it.
  d.controls.push_back(
      rt::dropList("?LOC:MD", "&Tipo:", LOC.MD).in("?TAB1").withFrom("Montaje|Desmontaje"));
  shell::add(d.controls, shell::radioCriterionGroups(LOC));
  // Review(), Report() and Export() compare these same words. Renaming one here alone would leave
  // the first two with no branch to take and Export() in record order.
  d.controls.push_back(rt::dropCombo("?LOC:ORDEN", "&Orden:", "@s20", LOC.ORDEN)
                           .in("?TAB1")
                           .withFrom("Fecha|Unidad|Tipo")
                           .withTip("Orden de impresión"));
  return d;
}

// A base class of its own, listed before FilterWindow, because bases are constructed in the order
// listed and declaration(LOC) needs live fields to bind. As an ordinary member LOC would be built
// after the base that uses it and destroyed before it.
struct Locals {
  LocRecord LOC;
};

class FiltroMontajes : private Locals, public shell::FilterWindow {
 public:
  FiltroMontajes() : FilterWindow("filtroMontajes", declaration(LOC), kOption) {}

 protected:
  void Setup() override {
    OpenTable(cl::relate(dict::Unidades2), false);
    OpenTable(cl::relate(dict::Unidades3), false);
    OpenTable(cl::relate(dict::companias), true);
    OpenTable(cl::relate(dict::llantas), true);
    OpenTable(cl::relate(dict::montajes), false);
    OpenTable(cl::relate(dict::personas), false);
    UseTable(cl::access(dict::unidades));
    // With both menus at this value and MD left blank, an untouched window yields an empty filter
    // and so selects every mounting.
    LOC.MENUFECHAS = shell::kTodas;
    LOC.MENUUNIDADES = shell::kTodas;
    LOC.ORDEN = "Fecha";
    // The dates with their calendars; the vehicle pickers read unidades and
    // its two aliases.
    AddRadioCriteria(LOC);
    for (const char* id : {"?FECHA1", "?FECHA2", "?FECHAE", "?UNIDAD1", "?UNIDAD2", "?UNIDADE",
                           "?LOC:ORDEN", "?LOC:MD"})
      window().setProp(control(id), rt::Prop::Color, rt::Value(static_cast<long long>(cl::kWhite)));
    firstField = control("?MENUFECHAS:RADIO1");
    window().display();
  }

  // The order decides which query opens; a word that is none of the three opens nothing.
  void Review() override {
    const FiltroMontajesCriteria c = criteria();
    if (chosen(c.orden, "Fecha"))
      consultaMDfecha(mountingFilter(c));
    else if (chosen(c.orden, "Unidad"))
      consultaMDUnidad(mountingFilter(c), mountingVehicleFilter(c));
    else if (chosen(c.orden, "Tipo"))
      consultaMDtipo(mountingFilter(c));
  }

  // The report by vehicle takes the mounting filter alone, unlike the query by vehicle: it makes
  // one pass over montajes with the vehicle as its group and has no upper list to restrict.
  void Report() override {
    const FiltroMontajesCriteria c = criteria();
    if (chosen(c.orden, "Fecha"))
      reporteMDfecha(mountingFilter(c));
    else if (chosen(c.orden, "Unidad"))
      reporteMDunidad(mountingFilter(c));
    else if (chosen(c.orden, "Tipo"))
      reporteMDtipo(mountingFilter(c));
  }

  // The mountings in the chosen order (any other: record order), one row
  // each from row 5 under the headings of row 4.
  void Export() override {
    const FiltroMontajesCriteria c = criteria();
    // Realiza() reads the workshop and staff buffers, so companias and personas must be joined
    // although no cell below names them. llantas is not joined: the tyre cell takes the number
    // stored in the mounting itself.
    shell::SheetView source{cl::access(dict::montajes),
                            {{&cl::access(dict::unidades), &UNI.KeyCodigo, &MON.UNIDAD},
                             {&cl::access(dict::companias), &COM.KeyCodigo, &MON.TALLER},
                             {&cl::access(dict::personas), &PERS.KeyId, &MON.PERSONA}}};
    source.order = shell::orderField(
        c.orden, {{"Fecha", "MON:Fecha"}, {"Unidad", "MON:Unidad"}, {"Tipo", "MON:tipo"}});
    source.filter = mountingFilter(c);
    using XW = shell::XlsWriter;
    shell::SheetLayout layout;
    layout.fileName = "montajes.xls";
    layout.title = "Montaje y desmontaje de llantas";
    layout.headerRow = 4;
    // Ten headings for the ten cells built below, matched by position, so a column added or moved
    // here needs the same change there. The blank heading belongs to the vehicle's MEDICION,
    // printed beside the distance.
    layout.columns = {
        {"Fecha", XW::AlignRight, XW::AlignRight},    {"Unidad", XW::AlignLeft, XW::AlignLeft},
        {"Tipo", XW::AlignLeft, XW::AlignLeft},       {"Llanta", XW::AlignRight, XW::AlignRight},
        {"Eje", XW::AlignRight, XW::AlignRight},      {"Lado", XW::AlignLeft, XW::AlignLeft},
        {"Recorrido", XW::AlignLeft, XW::AlignRight}, {"", XW::AlignLeft, XW::AlignLeft},
        {"Realiza", XW::AlignLeft, XW::AlignLeft},    {"Costo", XW::AlignRight, XW::AlignRight}};
    layout.widths = [](XW& x) { x.SetColumnWidth(1, 21, 50); };
    shell::ExportView(source, layout, [](std::vector<shell::SheetCell>& cells) {
      using SC = shell::SheetCell;
      auto number = [](const rt::DecimalField& f) { return SC::ofNumber(f.get().toDouble()); };
      cells = {SC::ofDate(MON.FECHA),
               SC::ofText(UNI.DESCRIPCION.get()),
               SC::ofText(MON.TIPO.get()),
               SC::ofNumber(MON.LLANTA.get()),
               number(MON.EJE),
               SC::ofText(MON.LADO.get()),
               number(MON.RECORRIDO),
               SC::ofText(UNI.MEDICION.get()),
               SC::ofText(Realiza()),
               number(MON.MANOOBRA)};
    });
  }

 private:
  FiltroMontajesCriteria criteria() const {
    FiltroMontajesCriteria c;
    c.fechas = LOC.MENUFECHAS.get();
    c.unidades = LOC.MENUUNIDADES.get();
    c.fecha1 = LOC.FECHA1;
    c.fecha2 = LOC.FECHA2;
    c.fechaE = LOC.FECHAE;
    c.unidad1 = LOC.UNIDAD1.get();
    c.unidad2 = LOC.UNIDAD2.get();
    c.unidadE = LOC.UNIDADE.get();
    c.tipo = LOC.MD.get();
    c.orden = LOC.ORDEN.get();
    return c;
  }
};

}  // namespace

// The window and its LOC live for this call alone, so each opening starts again from the defaults
// of Setup().
void filtroMontajes() {
  FiltroMontajes w;
  cl::ResponseCode = w.Run();
}

}  // namespace tyres
