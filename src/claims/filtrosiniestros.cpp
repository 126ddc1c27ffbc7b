#include "claims/filtrosiniestros.h"

#include "claims/consultasiniestros.h"
#include "claims/reportesiniestros.h"
#include "classlib/filedrop.h"
#include "classlib/registry.h"
#include "classlib/viewmanager.h"
#include "dictionary/codelists.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "people/formparts.h"
#include "people/selectchofer.h"
#include "shell/filterwindow.h"
#include "vehicles/selectunidad.h"

namespace claims {

namespace {

using dict::CHO;
using dict::CHT;
using dict::COM;
using dict::SIN;
using dict::UNI;
using shell::appendCondition;
using shell::blankText;
using shell::chosen;
using shell::dayText;
using shell::quotedAt;

constexpr int kOption = 22;

// A range of codes or one code over a field, by the criterion's value.
std::string codes(const std::string& mode, const char* specific, const char* field,
                  const std::string& first, const std::string& last, const std::string& one) {
  if (chosen(mode, shell::kRango))
    return std::string(" ") + field + " >= " + quotedAt(first) + " and " + field +
           " <= " + quotedAt(last);
  if (chosen(mode, specific)) return std::string(" ") + field + " = " + quotedAt(one);
  return {};
}

}  // namespace

std::string detailFilter(const FiltroSiniestrosCriteria& c) {
  std::string f;
  if (chosen(c.fechas, shell::kRango))
    f = "sin:Fecha >= " + dayText(c.fechaInicial) + " and sin:Fecha <= " + dayText(c.fechaFinal);
  else if (chosen(c.fechas, shell::kEspecifica))
    f = "sin:Fecha = " + dayText(c.fechaEspecifica);
  const std::string vehicles = codes(c.unidades, shell::kEspecifica, "sin:unidad", c.unidadInicial,
                                     c.unidadFinal, c.unidadEspecifica);
  if (!vehicles.empty()) appendCondition(f, vehicles);
  const std::string drivers = codes(c.choferes, shell::kEspecifico, "sin:chofer", c.choferInicial,
                                    c.choferFinal, c.choferEspecifico);
  if (!drivers.empty()) appendCondition(f, drivers);
  if (!blankText(c.tipo)) appendCondition(f, " sin:tipo = " + quotedAt(c.tipo));
  return f;
}

std::string vehicleMasterFilter(const FiltroSiniestrosCriteria& c) {
  return codes(c.unidades, shell::kEspecifica, "UNI:CODIGO", c.unidadInicial, c.unidadFinal,
               c.unidadEspecifica);
}

std::string driverMasterFilter(const FiltroSiniestrosCriteria& c) {
  return codes(c.choferes, shell::kEspecifico, "CHO:CODIGO", c.choferInicial, c.choferFinal,
               c.choferEspecifico);
}

std::string typeMasterFilter(const FiltroSiniestrosCriteria& c) {
  if (blankText(c.tipo)) return " TSI:TIPO = 400";
  return " TSI:Concepto = " + quotedAt(c.tipo) + " AND TSI:TIPO = 400";
}

namespace {

struct LocRecord : rt::Record {
  LocRecord() : rt::Record("LOC") {}
  rt::StringField FECHAS{this, "FECHAS", 19};
  rt::StringField UNIDADES{this, "UNIDADES", 19};
  rt::StringField CHOFERES{this, "CHOFERES", 19};
  rt::StringField ORDEN{this, "ORDEN", 19};
  rt::StringField TIPOS{this, "TIPOS", 40};
  rt::DateField FECHAINICIAL{this, "FECHAINICIAL"};
  rt::DateField FECHAFINAL{this, "FECHAFINAL"};
  rt::DateField FECHAESPECIFICA{this, "FECHAESPECIFICA"};
  rt::StringField UNIDADINICIAL{this, "UNIDADINICIAL", 10};
  rt::StringField UNIDADFINAL{this, "UNIDADFINAL", 10};
  rt::StringField UNIDADESPECIFICA{this, "UNIDADESPECIFICA", 10};
  rt::StringField CHOFERINICIAL{this, "CHOFERINICIAL", 10};
  rt::StringField CHOFERFINAL{this, "CHOFERFINAL", 10};
  rt::StringField CHOFERESPECIFICO{this, "CHOFERESPECIFICO", 10};
};

rt::WindowDecl declaration(LocRecord& LOC) {
  rt::WindowDecl d;
  d.procedure = "filtroSiniestros";
  d.caption = "Consulta de siniestros";
  d.controls = {
      rt::sheet("?Sheet1"),
      rt::tab("?Tab1", "Filtro").in("?Sheet1"),
      rt::dropList("?LOC:FECHAS", "&Fechas:", LOC.FECHAS)
          .in("?Tab1")
          .withFrom(shell::kCriterionValues)
          .withTip("Fechas a consultar"),
      rt::dropList("?LOC:UNIDADES", "&Unidades:", LOC.UNIDADES)
          .in("?Tab1")
          .withFrom(shell::kCriterionValues)
          .withTip("Clientes a consultar"),
      rt::dropList("?LOC:CHOFERES", "Choferes:", LOC.CHOFERES)
          .in("?Tab1")
          .withFrom(shell::kCriterionValuesMasculine)
          .withTip("Choferes a consultar"),
      rt::dropCombo("?LOC:TIPOS", "&Tipo:", "@s40", LOC.TIPOS)
          .in("?Tab1")
          .withTip("Motivo de infracción"),
      rt::dropList("?LOC:ORDEN", "&Orden:", LOC.ORDEN)
          .in("?Tab1")
          .withFrom("Fecha|Unidad|Chofer|Tipo")
          .withTip("Campo para ordenar la consulta"),
      rt::group("?RANGOFECHAS", "Rango de fechas:").in("?Tab1").hidden(),
      rt::entry("?LOC:FECHAINICIAL", "F&echa inicial:", "@d6", LOC.FECHAINICIAL)
          .in("?RANGOFECHAS")
          .withTip("Fecha inicial"),
      rt::button("?CALENDAR", "...").in("?RANGOFECHAS").beside().withTip("Buscar fecha"),
      rt::entry("?LOC:FECHAFINAL", "Fe&cha final:", "@d6", LOC.FECHAFINAL)
          .in("?RANGOFECHAS")
          .withTip("Fecha final del rango"),
      rt::button("?CALENDAR:2", "...").in("?RANGOFECHAS").beside().withTip("Buscar fecha"),
      rt::group("?FECHAESPECIFICA", "Fec&ha específica:").in("?Tab1").hidden(),
      rt::entry("?LOC:FECHAESPECIFICA", "&Fecha:", "@d6", LOC.FECHAESPECIFICA)
          .in("?FECHAESPECIFICA")
          .withTip("Fecha específica"),
      rt::button("?CALENDAR:3", "...").in("?FECHAESPECIFICA").beside().withTip("Buscar fecha"),
      rt::group("?RANGOUNIDADES", "Unidades:").in("?Tab1").hidden(),
      rt::entry("?LOC:UNIDADINICIAL", "Có&digo inicial:", "@s10", LOC.UNIDADINICIAL)
          .in("?RANGOUNIDADES")
          .withTip("Código inicial del rango"),
      rt::button("?CALLLOOKUP", "...").in("?RANGOUNIDADES").beside().withTip("Buscar unidad"),
      rt::entry("?LOC:UNIDADFINAL", "Códi&go final:", "@s10", LOC.UNIDADFINAL)
          .in("?RANGOUNIDADES")
          .withTip("Código final del rango"),
      rt::button("?CALLLOOKUP:2", "...").in("?RANGOUNIDADES").beside().withTip("Buscar unidad"),
      rt::group("?UNIDADESPECIFICA", "Unidad específica:").in("?Tab1").hidden(),
      rt::entry("?LOC:UNIDADESPECIFICA", "Códi&go:", "@s10", LOC.UNIDADESPECIFICA)
          .in("?UNIDADESPECIFICA")
          .withTip("Código específico"),
      rt::button("?CALLLOOKUP:3", "...").in("?UNIDADESPECIFICA").beside().withTip("Buscar unidad"),
      rt::group("?RANGOCHOFERES", "Choferes:").in("?Tab1").hidden(),
      rt::entry("?LOC:CHOFERINICIAL", "&Inicial:", "@s10", LOC.CHOFERINICIAL)
          .in("?RANGOCHOFERES")
          .withTip("Código inicial del rango"),
      rt::button("?CALLLOOKUP:4", "...").in("?RANGOCHOFERES").beside().withTip("Buscar chofer"),
      rt::entry("?LOC:CHOFERFINAL", "&Final:", "@s10", LOC.CHOFERFINAL)
          .in("?RANGOCHOFERES")
          .withTip("Código final del rango"),
      rt::button("?CALLLOOKUP:5", "...").in("?RANGOCHOFERES").beside().withTip("Buscar chofer"),
      rt::group("?CHOFERESPECIFICO", "Chofer específico:").in("?Tab1").hidden(),
      rt::entry("?LOC:CHOFERESPECIFICO", "&Código:", "@s10", LOC.CHOFERESPECIFICO)
          .in("?CHOFERESPECIFICO")
          .withTip("Código"),
      rt::button("?CALLLOOKUP:6", "...").in("?CHOFERESPECIFICO").beside().withTip("Buscar chofer"),
      rt::button("?VER", "R&evisar"),
      rt::button("?REPORTE", "&Reporte").beside(),
      rt::button("?EXCEL", "E&xcel").beside(),
      rt::button("?CANCEL", "&Volver").beside(),
  };
  return d;
}

struct Locals {
  LocRecord LOC;
};

class FiltroSiniestros : private Locals, public shell::FilterWindow {
 public:
  FiltroSiniestros() : FilterWindow("filtroSiniestros", declaration(LOC), kOption) {}

 protected:
  void Setup() override {
    OpenTable(cl::relate(dict::choferes), false);
    OpenTable(cl::relate(dict::chtablas), false);
    OpenTable(cl::relate(dict::companias), false);
    OpenTable(cl::relate(dict::siniestros), false);
    UseTable(cl::access(dict::unidades));
    LOC.FECHAS = shell::kTodas;
    LOC.UNIDADES = shell::kTodas;
    LOC.CHOFERES = shell::kTodos;
    LOC.ORDEN = "Fecha";
    AddCriterion("?LOC:FECHAS", LOC.FECHAS, "?RANGOFECHAS", "?FECHAESPECIFICA");
    AddCriterion("?LOC:UNIDADES", LOC.UNIDADES, "?RANGOUNIDADES", "?UNIDADESPECIFICA");
    AddCriterion("?LOC:CHOFERES", LOC.CHOFERES, "?RANGOCHOFERES", "?CHOFERESPECIFICO");
    AddCalendar("?CALENDAR", LOC.FECHAINICIAL);
    AddCalendar("?CALENDAR:2", LOC.FECHAFINAL);
    AddCalendar("?CALENDAR:3", LOC.FECHAESPECIFICA);
    AddCodeEntry("?LOC:UNIDADINICIAL", "?CALLLOOKUP", LOC.UNIDADINICIAL, vehicles::UnidadExiste,
                 vehicles::EligeUnidad);
    AddCodeEntry("?LOC:UNIDADFINAL", "?CALLLOOKUP:2", LOC.UNIDADFINAL, vehicles::UnidadExiste,
                 vehicles::EligeUnidad);
    AddCodeEntry("?LOC:UNIDADESPECIFICA", "?CALLLOOKUP:3", LOC.UNIDADESPECIFICA,
                 vehicles::UnidadExiste, vehicles::EligeUnidad);
    AddCodeEntry("?LOC:CHOFERINICIAL", "?CALLLOOKUP:4", LOC.CHOFERINICIAL, people::ChoferExiste,
                 people::EligeChofer);
    AddCodeEntry("?LOC:CHOFERFINAL", "?CALLLOOKUP:5", LOC.CHOFERFINAL, people::ChoferExiste,
                 people::EligeChofer);
    AddCodeEntry("?LOC:CHOFERESPECIFICO", "?CALLLOOKUP:6", LOC.CHOFERESPECIFICO,
                 people::ChoferExiste, people::EligeChofer);
    for (const char* id :
         {"?LOC:FECHAS", "?LOC:UNIDADES", "?LOC:CHOFERES", "?LOC:TIPOS", "?LOC:ORDEN",
          "?LOC:FECHAINICIAL", "?LOC:FECHAFINAL", "?LOC:FECHAESPECIFICA", "?LOC:UNIDADINICIAL",
          "?LOC:UNIDADFINAL", "?LOC:UNIDADESPECIFICA", "?LOC:CHOFERINICIAL", "?LOC:CHOFERFINAL",
          "?LOC:CHOFERESPECIFICO"})
      window().setProp(control(id), rt::Prop::Color, rt::Value(static_cast<long long>(cl::kWhite)));
    people::SetupCodeList(tipo_, *this, control("?LOC:TIPOS"), LOC.TIPOS, dict::chtablas,
                          &CHT.KeyConcepto, CHT.CONCEPTO, "cht:tipo = 400", "Motivo");
    AddItem(tipo_);
    firstField = control("?LOC:FECHAS");
    window().display();
  }

  void Review() override {
    const FiltroSiniestrosCriteria c = criteria();
    if (chosen(c.orden, "Fecha"))
      BrowseConsultaSiniestros(c.orden, detailFilter(c));
    else if (chosen(c.orden, "Unidad"))
      consultaSiniestrosUnidad(detailFilter(c), vehicleMasterFilter(c));
    else if (chosen(c.orden, "Chofer"))
      consultaSiniestrosChoder(detailFilter(c), driverMasterFilter(c));
    else if (chosen(c.orden, "Tipo"))
      consultaSiniestrosTipo(detailFilter(c), typeMasterFilter(c));
  }

  void Report() override {
    const FiltroSiniestrosCriteria c = criteria();
    if (chosen(c.orden, "Fecha"))
      ReporteSiniestrosFecha(detailFilter(c));
    else if (chosen(c.orden, "Unidad"))
      ReporteSiniestrosUnidad(detailFilter(c));
    else if (chosen(c.orden, "Chofer"))
      ReporteSiniestrosChofer(detailFilter(c));
    else if (chosen(c.orden, "Tipo"))
      ReporteSiniestrosTipo(detailFilter(c));
  }

  // The claims in the chosen order, one row each from row 5 under the
  // headings of row 4; the amounts written also when zero.
  void Export() override {
    const FiltroSiniestrosCriteria c = criteria();
    cl::FileManager& sin = cl::access(dict::siniestros);
    cl::FileManager& uni = cl::access(dict::unidades);
    cl::FileManager& cho = cl::access(dict::choferes);
    cl::FileManager& com = cl::access(dict::companias);
    if (sin.Open() != cl::LevelBenign) return;
    uni.Open();
    cho.Open();
    com.Open();
    cl::ViewManager view(sin);
    view.AddJoin(uni, UNI.KeyCodigo, SIN.UNIDAD);
    view.AddJoin(cho, CHO.KeyCodigo, SIN.CHOFER);
    view.AddJoin(com, COM.KeyCodigo, SIN.ASEGURADORA);
    view.AddSortOrder(nullptr);
    if (chosen(c.orden, "Fecha"))
      view.AppendOrder("sin:fecha");
    else if (chosen(c.orden, "Unidad"))
      view.AppendOrder("sin:unidad");
    else if (chosen(c.orden, "Chofer"))
      view.AppendOrder("sin:chofer");
    else if (chosen(c.orden, "Tipo"))
      view.AppendOrder("sin:tipo");
    const bool ready = view.SetFilter(detailFilter(c)) == cl::LevelBenign &&
                       view.Open() == cl::LevelBenign && view.Restart() == cl::LevelBenign;
    if (ready) {
      using XW = shell::XlsWriter;
      shell::SheetLayout layout;
      layout.fileName = "siniestros.xls";
      layout.title = "Siniestros";
      layout.headerRow = 4;
      layout.columns = {{"Fecha", XW::AlignRight, XW::AlignRight},
                        {"Unidad", XW::AlignLeft, XW::AlignLeft},
                        {"Chofer", XW::AlignLeft, XW::AlignLeft},
                        {"Lugar", XW::AlignLeft, XW::AlignLeft},
                        {"Tipo", XW::AlignLeft, XW::AlignLeft},
                        {"Aseguradora", XW::AlignLeft, XW::AlignLeft},
                        {"Agente", XW::AlignLeft, XW::AlignLeft},
                        {"Daños", XW::AlignRight, XW::AlignRight},
                        {"Cubierto", XW::AlignRight, XW::AlignRight},
                        {"Deducible", XW::AlignRight, XW::AlignRight},
                        {"Descripción", XW::AlignRight, XW::AlignLeft}};
      layout.widths = [](XW& x) { x.SetColumnWidth(1, 11, 25); };
      shell::ExportSheet(layout, [&view](std::vector<shell::SheetCell>& cells) {
        if (view.Next() != cl::LevelBenign) return false;
        using SC = shell::SheetCell;
        auto number = [](const rt::DecimalField& f) { return SC::ofNumber(f.get().toDouble()); };
        cells = {SC::ofDate(SIN.FECHA),
                 SC::ofText(UNI.DESCRIPCION.get()),
                 SC::ofText(CHO.NOMBRE.get()),
                 SC::ofText(SIN.LUGAR.get()),
                 SC::ofText(SIN.TIPO.get()),
                 SC::ofText(COM.NOMBRE.get()),
                 SC::ofText(SIN.AGENTE.get()),
                 number(SIN.MONTODANOS),
                 number(SIN.MONTOCUBIERTO),
                 number(SIN.MONTODEDUCIBLE),
                 SC::ofText(SIN.DESCRIPCION.get())};
        return true;
      });
    }
    view.Close();
    com.Close();
    cho.Close();
    uni.Close();
    sin.Close();
  }

 private:
  FiltroSiniestrosCriteria criteria() const {
    FiltroSiniestrosCriteria c;
    c.fechas = LOC.FECHAS.get();
    c.unidades = LOC.UNIDADES.get();
    c.choferes = LOC.CHOFERES.get();
    c.fechaInicial = LOC.FECHAINICIAL;
    c.fechaFinal = LOC.FECHAFINAL;
    c.fechaEspecifica = LOC.FECHAESPECIFICA;
    c.unidadInicial = LOC.UNIDADINICIAL.get();
    c.unidadFinal = LOC.UNIDADFINAL.get();
    c.unidadEspecifica = LOC.UNIDADESPECIFICA.get();
    c.choferInicial = LOC.CHOFERINICIAL.get();
    c.choferFinal = LOC.CHOFERFINAL.get();
    c.choferEspecifico = LOC.CHOFERESPECIFICO.get();
    c.tipo = LOC.TIPOS.get();
    c.orden = LOC.ORDEN.get();
    return c;
  }

  cl::StripedDropCombo tipo_;
};

}  // namespace

void filtroSiniestros() {
  FiltroSiniestros w;
  cl::ResponseCode = w.Run();
}

}  // namespace claims
