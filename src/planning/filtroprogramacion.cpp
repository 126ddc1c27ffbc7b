/*
 * Lets the user restrict the repair programmes by date, vehicle and requester, and then shows,
 * prints or exports them. The controls write into the LOC record; criteria() copies it into a
 * plain structure, from which the two ArmaFiltro functions build filter text. Review and Report
 * choose their target by the order, while Export has one layout and just sorts it differently. The
 * filter functions need no window and touch no shared state, so they can be called on their own.
 */
#include "planning/filtroprogramacion.h"

#include "classlib/filedrop.h"
#include "classlib/registry.h"
#include "classlib/viewmanager.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "dictionary/workorders.h"
#include "planning/consultaprogramas.h"
#include "planning/reporteprogramas.h"
#include "shell/filterwindow.h"

namespace planning {

namespace {

using dict::PERS;
using dict::PRE;
using dict::UNI;
using shell::appendCondition;
using shell::chosen;
using shell::codeCondition;
using shell::dateCondition;

constexpr int kOption = 12;
// The width to which vehicle codes are padded in the filter text; the UNIDAD fields of LocRecord
// have the same length and must change with it.
constexpr int kUnitWidth = 10;

}  // namespace

std::string ArmaFiltroProgramas(const FiltroProgramacionCriteria& c) {
  std::string f = dateCondition("pre:Fecha", c.fechas, c.fecha1, c.fecha2, c.fechaE);
  // The three comparisons are spelled out in full, for the lower limit, the upper limit and the
  // single value, in that order.
  appendCondition(f, codeCondition({"pre:Unidad >=", "pre:unidad <=", "pre:unidad ="}, c.unidades,
                                   c.unidad1, c.unidad2, c.unidadE, kUnitWidth));
  // 0 means no requester was chosen and adds no condition; with 25 the text for pre:Solicita and
  // "25" is appended to what the date and vehicle gave.
  if (c.persona != 0)
    appendCondition(f, shell::valueCondition(" pre:Solicita", std::to_string(c.persona)));
  return f;
}

std::string ArmaFiltroListaProgramas(const FiltroProgramacionCriteria& c) {
  // Repeats the vehicle choice on the upper list, so that vehicles outside it are not offered
  // there with nothing beneath them.
  if (chosen(c.orden, "Unidad"))
    return codeCondition("UNI:CODIGO", c.unidades, c.unidad1, c.unidad2, c.unidadE, kUnitWidth);
  // Requester 25 gives "pers:id = 25". With requester 0 the test fails and the empty text below is
  // returned, leaving the list of persons unrestricted.
  if (chosen(c.orden, "Solicitante") && c.persona != 0)
    return "pers:id = " + std::to_string(c.persona);
  return {};
}

namespace {

// The user's entries while the window is open. The controls are bound to these fields, which is
// why declaration() takes the record by reference and the record must outlive the window.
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
  rt::LongField PERSONA{this, "PERSONA"};
  rt::StringField ORDEN{this, "ORDEN", 20};
};

rt::WindowDecl declaration(LocRecord& LOC) {
  rt::WindowDecl d;
  d.procedure = "filtroProgramacionReparacion";
  d.caption = "Consulta de reparaciones programadas";
  d.controls = {
      rt::sheet("?SHEET1"),
      rt::tab("?TAB1", "Filtro").in("?SHEET1"),
  };
  // The controls for dates and vehicles come from shared helpers that work on any record with
  // these field names; renaming a MENU, FECHA or UNIDAD field would break that match.
  shell::add(d.controls, shell::radioCriteria(LOC));
  shell::add(d.controls, shell::radioCriterionGroups(LOC));
  shell::add(d.controls, {
                             rt::dropCombo("?LOC:PERSONA", "&Solicita:", "@n_10", LOC.PERSONA)
                                 .in("?TAB1")
                                 .withTip("Estatus actual"),
                             rt::dropList("?LOC:ORDEN", "&Orden:", LOC.ORDEN)
                                 .in("?TAB1")
                                 .withPicture("@s20")
                                 .withFrom("Fecha|Unidad|Solicitante")
                                 .withTip("Orden de impresión"),
                             rt::button("?VER", "&Consultar"),
                             rt::button("?REPORTE", "Im&primir").beside(),
                             rt::button("?EXCEL", "E&xcel").beside(),
                             rt::button("?CANCEL", "&Cancelar").beside(),
                         });
  return d;
}

// A base instead of a member, because bases are built in the order they are listed: LOC must exist
// before declaration(LOC) is evaluated for FilterWindow. As an ordinary member it would be built
// after that base.
struct Locals {
  LocRecord LOC;
};

class FiltroProgramacion : private Locals, public shell::FilterWindow {
 public:
  FiltroProgramacion() : FilterWindow("filtroProgramacionReparacion", declaration(LOC), kOption) {}

 protected:
  void Setup() override {
    OpenTable(cl::relate(dict::Unidades2), false);
    OpenTable(cl::relate(dict::Unidades3), false);
    OpenTable(cl::relate(dict::personas), false);
    OpenTable(cl::relate(dict::prorep), true);
    OpenTable(cl::relate(dict::unidades), true);
    // The starting values are set before the criteria are attached and the window is displayed, so
    // both begin from "Todas" and "Fecha".
    LOC.MENUFECHAS = shell::kTodas;
    LOC.MENUUNIDADES = shell::kTodas;
    LOC.ORDEN = "Fecha";
    AddRadioCriteria(LOC);
    persona_.Init(*this, control("?LOC:PERSONA"), LOC.PERSONA, cl::access(dict::personas));
    persona_.AddSortOrder(PERS.KeyId);
    persona_.AddField(PERS.ID, "Id", "@n3", 19);
    persona_.AddField(PERS.NOMBRE, "Nombre", "@s40", 160);
    // The row chosen hands its PERS.ID to LOC.PERSONA, the number the filter is built from; the
    // name is there for the user to read.
    persona_.AddUpdateField(PERS.ID, LOC.PERSONA);
    AddItem(persona_);
    rt::Window& w = window();
    for (const char* id : {"?FECHA1", "?FECHA2", "?FECHAE", "?UNIDAD1", "?UNIDAD2", "?UNIDADE",
                           "?LOC:PERSONA", "?LOC:ORDEN"})
      w.setProp(control(id), rt::Prop::Color, rt::Value(static_cast<long long>(cl::kWhite)));
    // Controls are numbered from 1, so the loop includes controlCount() itself.
    for (int c = 1; c <= w.controlCount(); ++c)
      if (w.kind(c) == rt::ControlKind::Prompt) w.setProp(c, rt::Prop::Trn, 1);
    firstField = control("?VER");
    w.display();
  }

  void Review() override {
    // One copy serves the test of the order and both filter texts, so they agree with each other.
    const FiltroProgramacionCriteria c = criteria();
    if (chosen(c.orden, "Fecha"))
      consultaRPfecha(ArmaFiltroProgramas(c));
    else if (chosen(c.orden, "Unidad"))
      consultaRPUnidad(ArmaFiltroProgramas(c), ArmaFiltroListaProgramas(c));
    else if (chosen(c.orden, "Solicitante"))
      consultaRPsolicita(ArmaFiltroProgramas(c), ArmaFiltroListaProgramas(c));
  }

  // The reports receive just the filter over prorep. There is no second list here, so
  // ArmaFiltroListaProgramas plays no part.
  void Report() override {
    const FiltroProgramacionCriteria c = criteria();
    if (chosen(c.orden, "Fecha"))
      reporteRPfecha(ArmaFiltroProgramas(c));
    else if (chosen(c.orden, "Unidad"))
      reporteRPunidad(ArmaFiltroProgramas(c));
    else if (chosen(c.orden, "Solicitante"))
      reporteRPsolicita(ArmaFiltroProgramas(c));
  }

  // The programmes in the chosen order (any other: the view's own), one row
  // each from row 5 under the headings of row 4.
  void Export() override {
    const FiltroProgramacionCriteria c = criteria();
    // Each inner group names a table, its key and the field of the programme to look up there. The
    // vehicle's description and the requester's name in the rows come from these two lookups.
    shell::SheetView source{cl::access(dict::prorep),
                            {{&cl::access(dict::unidades), &UNI.KeyCodigo, &PRE.UNIDAD},
                             {&cl::access(dict::personas), &PERS.KeyId, &PRE.SOLICITA}}};
    source.order = shell::orderField(
        c.orden,
        {{"Fecha", "pre:Fecha"}, {"Unidad", "pre:Unidad"}, {"Solicitante", "pre:Solicita"}});
    source.filter = ArmaFiltroProgramas(c);
    using XW = shell::XlsWriter;
    const XW::Align R = XW::AlignRight, L = XW::AlignLeft;
    shell::SheetLayout layout;
    layout.fileName = "reparacionesprogramadas.xls";
    layout.title = "Reparaciones programadas";
    layout.headerRow = 4;
    layout.columns = {{"Id", R, R}, {"Fecha", R, R}, {"Unidad", L, L}, {"Solicitante", L, L}};
    layout.widths = [](XW& x) { x.SetColumnWidth(1, 21, 50); };
    shell::ExportView(source, layout, [](std::vector<shell::SheetCell>& cells) {
      using SC = shell::SheetCell;
      // One cell for each entry of layout.columns, in the same order. The values are read from the
      // shared record buffers, so they belong to the row the export is on.
      cells = {SC::ofNumber(PRE.ID.get()), SC::ofDate(PRE.FECHA.get()),
               SC::ofText(UNI.DESCRIPCION.get()), SC::ofText(PERS.NOMBRE.get())};
    });
  }

 private:
  // Separates the window's fields from the filter functions, which know the plain structure alone;
  // a new choice has to be added to the record, the structure and this copy.
  FiltroProgramacionCriteria criteria() const {
    FiltroProgramacionCriteria c;
    c.fechas = LOC.MENUFECHAS.get();
    c.unidades = LOC.MENUUNIDADES.get();
    c.fecha1 = LOC.FECHA1;
    c.fecha2 = LOC.FECHA2;
    c.fechaE = LOC.FECHAE;
    c.unidad1 = LOC.UNIDAD1.get();
    c.unidad2 = LOC.UNIDAD2.get();
    c.unidadE = LOC.UNIDADE.get();
    c.persona = LOC.PERSONA.get();
    c.orden = LOC.ORDEN.get();
    return c;
  }

  cl::StripedDropCombo persona_;
};

}  // namespace

void filtroProgramacionReparacion() {
  FiltroProgramacion w;
  cl::ResponseCode = w.Run();
}

}  // namespace planning
