/*
 * Lets the user choose dates, vehicles, an oil and an order, and turns the choices into filter
 * texts for a query, a report or a spreadsheet. The controls write into a LocRecord, criteria()
 * copies that into a FiltroAceitesCriteria, and the free functions build the texts from the copy
 * without touching the window. Review, Report and Export each take a fresh copy and share
 * loadFilter, so the same choices select the same loads in all three.
 */
#include "oils/filtroaceites.h"

#include "classlib/filedrop.h"
#include "classlib/registry.h"
#include "classlib/viewmanager.h"
#include "dictionary/catalogues.h"
#include "dictionary/operations.h"
#include "dictionary/vehicles.h"
#include "oils/consultaaceites.h"
#include "oils/reporteaceites.h"
#include "runtime/text.h"
#include "shell/filterwindow.h"

namespace oils {

namespace {

using dict::ACE;
using dict::REF;
using dict::UNI;
using shell::appendCondition;
using shell::blankText;
using shell::chosen;
using shell::codeCondition;
using shell::dateCondition;
using shell::valueCondition;

constexpr int kOption = 14;
// These widths agree with the LOC fields for the vehicle codes and the oil code. A code is padded
// to them inside the filter, so the vehicle T-07 is compared as T-07 followed by six blanks.
constexpr int kUnitWidth = 10;
constexpr int kOilWidth = 16;

}  // namespace

// Each criterion yields its own condition or an empty text, and appendCondition joins only what is
// there. With all dates, all vehicles and one oil chosen, the result is the oil's condition alone,
// with no leading " and ".
std::string loadFilter(const FiltroAceitesCriteria& c) {
  std::string f = dateCondition("ace:Fecha", c.fechas, c.fecha1, c.fecha2, c.fechaE);
  // The three texts serve the lower bound, the upper bound and the single code, and each already
  // carries its operator. vehicleMasterFilter uses the other form of the call, with just a field
  // name.
  appendCondition(f, codeCondition({"ACE:Unidad >=", "ACE:unidad <=", "ACE:unidad ="}, c.unidades,
                                   c.unidad1, c.unidad2, c.unidadE, kUnitWidth));
  appendCondition(f, valueCondition(" ace:Codigo", c.aceite, kOilWidth));
  return f;
}

// Built from the same vehicle choices as loadFilter, so that the upper list holds the vehicles
// whose loads the lower list can show.
std::string vehicleMasterFilter(const FiltroAceitesCriteria& c) {
  return codeCondition("UNI:CODIGO", c.unidades, c.unidad1, c.unidad2, c.unidadE, kUnitWidth);
}

std::string oilMasterFilter(const FiltroAceitesCriteria& c) {
  // A blank code needs its own return, since valueCondition would give an empty text and the
  // filter would then start with AND. The ref:Aceite test stays in both cases, because the table
  // also holds parts that are not oils.
  if (blankText(c.aceite)) return "ref:Aceite";
  return valueCondition("ref:Codigo", c.aceite, kOilWidth) + " AND ref:Aceite";
}

namespace {

// The shell's radio helpers are handed this whole record instead of single fields, so they depend
// on the names of its date and vehicle members.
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
  rt::StringField ACEITE{this, "ACEITE", 16};
  rt::StringField ORDEN{this, "ORDEN", 20};
};

rt::WindowDecl declaration(LocRecord& LOC) {
  rt::WindowDecl d;
  d.procedure = "filtroAceites";
  d.id = "P95$WINDOW";
  d.caption = "Consulta de aceites y otros liquidos";
  d.controls = {
      rt::button("?VER", "&Consultar").withTip("Generar consulta"),
      rt::button("?REPORTE", "Im&primir").beside().withTip("Imprime el reporte"),
      rt::button("?EXCEL", "E&xcel").beside().withTip("Conversión de datos a Excel"),
      rt::button("?CANCEL", "&Cancelar").beside().withTip("Cancela la operación"),
      rt::sheet("?SHEET1"),
      rt::tab("?TAB1", "Filtro").in("?SHEET1"),
  };
  // The date and vehicle controls come from the shared helpers. Only the oil and the order are
  // declared here.
  shell::add(d.controls, shell::radioCriteria(LOC));
  shell::add(d.controls, shell::radioCriterionGroups(LOC));
  shell::add(d.controls, {
                             rt::dropCombo("?LOC:ACEITE", "&Aceite:", "@s16", LOC.ACEITE)
                                 .in("?TAB1")
                                 .withTip("Tipo de aceite"),
                             rt::dropCombo("?LOC:ORDEN", "&Orden:", "@s20", LOC.ORDEN)
                                 .in("?TAB1")
                                 .withFrom("Fecha|Unidad|Aceite")
                                 .withTip("Orden de impresión"),
                         });
  return d;
}

// Listed as the first base of FiltroAceites, so LOC is built before declaration(LOC) runs for the
// FilterWindow base. It is also destroyed after that base, so the controls never outlive the
// fields they are bound to.
struct Locals {
  LocRecord LOC;
};

class FiltroAceites : private Locals, public shell::FilterWindow {
 public:
  FiltroAceites() : FilterWindow("filtroAceites", declaration(LOC), kOption) {}

 protected:
  void Setup() override {
    OpenTable(cl::relate(dict::Unidades2), false);
    OpenTable(cl::relate(dict::Unidades3), false);
    OpenTable(cl::relate(dict::aceites), false);
    OpenTable(cl::relate(dict::refacciones), true);
    OpenTable(cl::relate(dict::unidades), true);
    // The starting choices are set before the window is displayed, so that its first drawing shows
    // them.
    LOC.MENUFECHAS = shell::kTodas;
    LOC.MENUUNIDADES = shell::kTodas;
    LOC.ORDEN = "Fecha";
    AddRadioCriteria(LOC);
    aceite_.Init(*this, control("?LOC:ACEITE"), LOC.ACEITE, cl::access(dict::refacciones));
    aceite_.AddSortOrder(REF.KeyCodigo);
    // Offers only the spare parts marked as oils. Choosing one copies its code into LOC.ACEITE.
    aceite_.SetFilter("REF:ACEITE");
    aceite_.AddField(REF.CODIGO, "Código", "@s16", 68);
    aceite_.AddField(REF.DESCRIPCION, "Descripción", "@s40", 160);
    aceite_.AddUpdateField(REF.CODIGO, LOC.ACEITE);
    AddItem(aceite_);
    for (const char* id : {"?FECHA1", "?FECHA2", "?FECHAE", "?UNIDAD1", "?UNIDAD2", "?UNIDADE",
                           "?LOC:ACEITE", "?LOC:ORDEN"})
      window().setProp(control(id), rt::Prop::Color, rt::Value(static_cast<long long>(cl::kWhite)));
    firstField = control("?VER");
    window().display();
  }

  void Review() override {
    const FiltroAceitesCriteria c = criteria();
    // An order text that is none of the three opens nothing, here and in Report, whereas Export
    // still writes its sheet.
    if (chosen(c.orden, "Fecha"))
      consultaAYLfecha(loadFilter(c));
    else if (chosen(c.orden, "Unidad"))
      consultaAYLUnidad(loadFilter(c), vehicleMasterFilter(c));
    else if (chosen(c.orden, "Aceite"))
      consultaAYLaceite(loadFilter(c), oilMasterFilter(c));
  }

  // The reports take the load filter alone, as they have no upper list to restrict.
  void Report() override {
    const FiltroAceitesCriteria c = criteria();
    if (chosen(c.orden, "Fecha"))
      reporteAYLfecha(loadFilter(c));
    else if (chosen(c.orden, "Unidad"))
      reporteAYLunidad(loadFilter(c));
    else if (chosen(c.orden, "Aceite"))
      reporteAYLaceite(loadFilter(c));
  }

  // The loads in the chosen order (any other: record order), one row each
  // from row 5 under the headings of row 4.
  void Export() override {
    const FiltroAceitesCriteria c = criteria();
    // Joins the vehicle and the oil to each load by their codes, so that the row function below
    // can read UNI and REF next to ACE.
    shell::SheetView source{cl::access(dict::aceites),
                            {{&cl::access(dict::unidades), &UNI.KeyCodigo, &ACE.UNIDAD},
                             {&cl::access(dict::refacciones), &REF.KeyCodigo, &ACE.CODIGO}}};
    // "Aceite" sorts by the code stored in the load, not by the description that the sheet shows,
    // so the oil column need not come out in alphabetical order.
    source.order = shell::orderField(
        c.orden, {{"Fecha", "ace:Fecha"}, {"Unidad", "ace:Unidad"}, {"Aceite", "ace:codigo"}});
    source.filter = loadFilter(c);
    using XW = shell::XlsWriter;
    shell::SheetLayout layout;
    layout.fileName = "aceites.xls";
    layout.title = "Aceites y otros líquidos";
    layout.headerRow = 4;
    // The twelve columns match the twelve cells of the row function by position, so a column added
    // or moved here must be added or moved there too. The blank heading belongs to UNI.MEDICION,
    // the unit of the reading to its left.
    layout.columns = {{"Fecha", XW::AlignRight, XW::AlignRight},
                      {"Unidad", XW::AlignLeft, XW::AlignLeft},
                      {"Concepto", XW::AlignLeft, XW::AlignLeft},
                      {"Aceite", XW::AlignLeft, XW::AlignLeft},
                      {"Tipo", XW::AlignLeft, XW::AlignLeft},
                      {"Recorrido", XW::AlignLeft, XW::AlignRight},
                      {"", XW::AlignLeft, XW::AlignLeft},
                      {"Cantidad", XW::AlignRight, XW::AlignRight},
                      {"U.M.", XW::AlignLeft, XW::AlignLeft},
                      {"Precio unitario", XW::AlignRight, XW::AlignRight},
                      {"Importe", XW::AlignRight, XW::AlignRight},
                      {"Notas", XW::AlignLeft, XW::AlignLeft}};
    layout.widths = [](XW& x) { x.SetColumnWidth(1, 21, 50); };
    shell::ExportView(source, layout, [](std::vector<shell::SheetCell>& cells) {
      using SC = shell::SheetCell;
      // Passes the amount on as a number instead of formatted text, so the sheet can calculate
      // with it.
      auto number = [](const rt::DecimalField& f) { return SC::ofNumber(f.get().toDouble()); };
      cells = {SC::ofDate(ACE.FECHA),
               SC::ofText(UNI.DESCRIPCION.get()),
               SC::ofText(ACE.CONCEPTO.get()),
               SC::ofText(REF.DESCRIPCION.get()),
               SC::ofText(ACE.TIPO.get()),
               number(ACE.KILOMETRAJE),
               SC::ofText(UNI.MEDICION.get()),
               number(ACE.CANTIDAD),
               SC::ofText(ACE.UM.get()),
               number(ACE.PRECIOUNITARIO),
               number(ACE.IMPORTE),
               SC::ofText(ACE.NOTAS.get())};
    });
  }

 private:
  // Takes the values as they stand at the moment of the call, so later changes in the window do
  // not reach a filter already being built.
  FiltroAceitesCriteria criteria() const {
    FiltroAceitesCriteria c;
    c.fechas = LOC.MENUFECHAS.get();
    c.unidades = LOC.MENUUNIDADES.get();
    c.fecha1 = LOC.FECHA1;
    c.fecha2 = LOC.FECHA2;
    c.fechaE = LOC.FECHAE;
    c.unidad1 = LOC.UNIDAD1.get();
    c.unidad2 = LOC.UNIDAD2.get();
    c.unidadE = LOC.UNIDADE.get();
    c.aceite = LOC.ACEITE.get();
    c.orden = LOC.ORDEN.get();
    return c;
  }

  // The window works with this picker after Setup has returned, so it is a member and not a local
  // there.
  cl::StripedDropCombo aceite_;
};

}  // namespace

void filtroAceites() {
  FiltroAceites w;
  cl::ResponseCode = w.Run();
}

}  // namespace oils
