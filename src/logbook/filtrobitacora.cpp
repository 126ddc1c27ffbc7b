#include "logbook/filtrobitacora.h"

#include "classlib/registry.h"
#include "classlib/viewmanager.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "logbook/consultabitacora.h"
#include "logbook/reportebitacora.h"
#include "people/selectchofer.h"
#include "shell/filterwindow.h"
#include "vehicles/selectunidad.h"

namespace logbook {

namespace {

using dict::BIT;
using dict::CHO;
using dict::UNI;
using shell::appendCondition;
using shell::chosen;
using shell::dayText;
using shell::quotedAt;

constexpr int kOption = 20;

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

std::string detailFilter(const FiltroBitacoraCriteria& c) {
  std::string f;
  if (chosen(c.fechas, shell::kRango))
    f = "bit:Fecha >= " + dayText(c.fechaInicial) + " and bit:Fecha <= " + dayText(c.fechaFinal);
  else if (chosen(c.fechas, shell::kEspecifica))
    f = "bit:Fecha = " + dayText(c.fechaEspecifica);
  const std::string vehicles = codes(c.unidades, shell::kEspecifica, "bit:unidad", c.unidadInicial,
                                     c.unidadFinal, c.unidadEspecifica);
  if (!vehicles.empty()) appendCondition(f, vehicles);
  const std::string drivers = codes(c.choferes, shell::kEspecifico, "bit:chofer", c.choferInicial,
                                    c.choferFinal, c.choferEspecifico);
  if (!drivers.empty()) appendCondition(f, drivers);
  return f;
}

std::string vehicleMasterFilter(const FiltroBitacoraCriteria& c) {
  return codes(c.unidades, shell::kEspecifica, "UNI:CODIGO", c.unidadInicial, c.unidadFinal,
               c.unidadEspecifica);
}

std::string driverMasterFilter(const FiltroBitacoraCriteria& c) {
  return codes(c.choferes, shell::kEspecifico, "CHO:CODIGO", c.choferInicial, c.choferFinal,
               c.choferEspecifico);
}

namespace {

struct LocRecord : rt::Record {
  LocRecord() : rt::Record("LOC") {}
  rt::StringField FECHAS{this, "FECHAS", 19};
  rt::StringField UNIDADES{this, "UNIDADES", 19};
  rt::StringField CHOFERES{this, "CHOFERES", 19};
  rt::StringField ORDEN{this, "ORDEN", 19};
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
  d.procedure = "filtroBitacora";
  d.caption = "Consulta de bitácora";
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
          .withTip("Unidades a consultar"),
      rt::dropList("?LOC:CHOFERES", "Choferes:", LOC.CHOFERES)
          .in("?Tab1")
          .withFrom(shell::kCriterionValuesMasculine)
          .withTip("Choferes a consultar"),
      rt::dropList("?LOC:ORDEN", "&Orden:", LOC.ORDEN)
          .in("?Tab1")
          .withFrom("Fecha|Unidad|Chofer")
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

class FiltroBitacora : private Locals, public shell::FilterWindow {
 public:
  FiltroBitacora() : FilterWindow("filtroBitacora", declaration(LOC), kOption) {}

 protected:
  void Setup() override {
    OpenTable(cl::relate(dict::bitacora), false);
    OpenTable(cl::relate(dict::choferes), false);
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
    for (const char* id : {"?LOC:FECHAS", "?LOC:UNIDADES", "?LOC:CHOFERES", "?LOC:ORDEN",
                           "?LOC:FECHAINICIAL", "?LOC:FECHAFINAL", "?LOC:FECHAESPECIFICA",
                           "?LOC:UNIDADINICIAL", "?LOC:UNIDADFINAL", "?LOC:UNIDADESPECIFICA",
                           "?LOC:CHOFERINICIAL", "?LOC:CHOFERFINAL", "?LOC:CHOFERESPECIFICO"})
      window().setProp(control(id), rt::Prop::Color, rt::Value(static_cast<long long>(cl::kWhite)));
    firstField = control("?LOC:FECHAS");
    window().display();
  }

  void Review() override {
    const FiltroBitacoraCriteria c = criteria();
    if (chosen(c.orden, "Fecha"))
      BrowseConsultaBitacora(c.orden, detailFilter(c));
    else if (chosen(c.orden, "Unidad"))
      consultaBitacoraUnidad(detailFilter(c), vehicleMasterFilter(c));
    else if (chosen(c.orden, "Chofer"))
      consultaBitacoraChofer(detailFilter(c), driverMasterFilter(c));
  }

  void Report() override {
    const FiltroBitacoraCriteria c = criteria();
    if (chosen(c.orden, "Fecha"))
      ReporteBitacoraFecha(detailFilter(c));
    else if (chosen(c.orden, "Unidad"))
      ReporteBitacoraUnidad(detailFilter(c));
    else if (chosen(c.orden, "Chofer"))
      ReporteBitacoraChofer(detailFilter(c));
  }

  // The entries in the chosen order, one row each from row 5 under the
  // headings of row 4.
  void Export() override {
    const FiltroBitacoraCriteria c = criteria();
    cl::FileManager& bit = cl::access(dict::bitacora);
    cl::FileManager& uni = cl::access(dict::unidades);
    cl::FileManager& cho = cl::access(dict::choferes);
    if (bit.Open() != cl::LevelBenign) return;
    uni.Open();
    cho.Open();
    cl::ViewManager view(bit);
    view.AddJoin(uni, UNI.KeyCodigo, BIT.UNIDAD);
    view.AddJoin(cho, CHO.KeyCodigo, BIT.CHOFER);
    view.AddSortOrder(nullptr);
    if (chosen(c.orden, "Fecha"))
      view.AppendOrder("bit:fecha");
    else if (chosen(c.orden, "Unidad"))
      view.AppendOrder("bit:unidad");
    else if (chosen(c.orden, "Chofer"))
      view.AppendOrder("bit:chofer");
    const bool ready = view.SetFilter(detailFilter(c)) == cl::LevelBenign &&
                       view.Open() == cl::LevelBenign && view.Restart() == cl::LevelBenign;
    if (ready) {
      using XW = shell::XlsWriter;
      shell::SheetLayout layout;
      layout.fileName = "bitacora.xls";
      layout.title = "Bitácora";
      layout.headerRow = 4;
      layout.columns = {{"Fecha", XW::AlignRight, XW::AlignRight},
                        {"Unidad", XW::AlignLeft, XW::AlignLeft},
                        {"Chofer", XW::AlignLeft, XW::AlignLeft},
                        {"Notas", XW::AlignLeft, XW::AlignLeft}};
      layout.widths = [](XW& x) { x.SetColumnWidth(1, 4, 25); };
      shell::ExportSheet(layout, [&view](std::vector<shell::SheetCell>& cells) {
        if (view.Next() != cl::LevelBenign) return false;
        using SC = shell::SheetCell;
        cells = {SC::ofDate(BIT.FECHA), SC::ofText(UNI.DESCRIPCION.get()),
                 SC::ofText(CHO.NOMBRE.get()), SC::ofText(BIT.NOTA.get())};
        return true;
      });
    }
    view.Close();
    cho.Close();
    uni.Close();
    bit.Close();
  }

 private:
  FiltroBitacoraCriteria criteria() const {
    FiltroBitacoraCriteria c;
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
    c.orden = LOC.ORDEN.get();
    return c;
  }
};

}  // namespace

void filtroBitacora() {
  FiltroBitacora w;
  cl::ResponseCode = w.Run();
}

}  // namespace logbook
