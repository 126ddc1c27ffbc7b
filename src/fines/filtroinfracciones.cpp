/*
 * Lets the user narrow down the fines by the shared register criteria, the reason and the payment,
 * then see them as a query, a report or a worksheet. Setup() opens the tables and prepares the
 * criteria controls. The three result methods each take a fresh snapshot with choices(), build the
 * filter texts from it and pick what to run by the order name. Those names tie the window's order
 * list to the methods, so a renamed or added order has to be handled in all three.
 */
#include "fines/filtroinfracciones.h"

#include "classlib/filedrop.h"
#include "classlib/registry.h"
#include "dictionary/codelists.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "fines/consultainfracciones.h"
#include "fines/reporteinfracciones.h"
#include "people/formparts.h"
#include "people/selectchofer.h"
#include "shell/filterwindow.h"
#include "vehicles/selectunidad.h"

namespace fines {

using shell::appendCondition;
using shell::blankText;
using shell::chosen;

// Starts from the shared register conditions with the prefix inf, then adds reason and payment.
// "Pagadas" demands the flag and "Por pagar" its absence; "Todas", or no choice, adds no payment
// condition, so both kinds are read.
std::string detailFilter(const FiltroInfraccionesCriteria& c) {
  std::string f = shell::RegisterDetailFilter(c, "inf");
  appendCondition(f, shell::valueCondition(" inf:motivo", c.motivo));
  if (chosen(c.pagadas, "Pagadas"))
    appendCondition(f, " INF:Pagada");
  else if (chosen(c.pagadas, "Por pagar"))
    appendCondition(f, " ~INF:Pagada");
  return f;
}

// Selects the rows of the master list of reasons. Type 300 is required with or without a chosen
// reason, which matches the cht:tipo = 300 of the combo in Setup().
std::string reasonMasterFilter(const FiltroInfraccionesCriteria& c) {
  if (blankText(c.motivo)) return " MOI:TIPO = 300";
  return shell::valueCondition(" MOI:Concepto", c.motivo) + " AND MOI:TIPO = 300";
}

namespace {

using dict::CHO;
using dict::CHT;
using dict::INF;
using dict::UNI;

// The same number as kOption in consultainfracciones.cpp; keep the two equal.
constexpr int kOption = 21;

struct LocRecord : shell::RegisterFilterRecord {
  rt::StringField MOTIVOS{this, "MOTIVOS", 40};
  rt::StringField PAGADAS{this, "PAGADAS", 19};
};

rt::WindowDecl declaration(LocRecord& LOC) {
  rt::WindowDecl d;
  d.procedure = "filtroInfracciones";
  d.caption = "Consulta de infracciones";
  // The last argument lists the orders that Review(), Report() and Export() compare against. A
  // name they do not know opens no query or report and leaves the sheet's order text empty.
  d.controls = shell::RegisterFilterControls(LOC, "Clientes a consultar", {},
                                             "Fecha|Unidad|Chofer|Motivo|Pagadas");
  shell::InsertControls(d.controls, "?LOC:ORDEN",
                        {rt::dropCombo("?LOC:MOTIVOS", "&Motivo:", "@s40", LOC.MOTIVOS)
                             .in("?Tab1")
                             .withTip("Motivo de infracción")});
  // After the drivers' groups, which take turns in one place.
  shell::InsertControls(d.controls, "?CALLLOOKUP:6",
                        {rt::dropList("?LOC:PAGADAS", "&Pagos:", LOC.PAGADAS)
                             .in("?Tab1")
                             .withPicture("@s19")
                             .withFrom("Todas|Pagadas|Por pagar")
                             .withTip("Infracciones pagadas")});
  return d;
}

// Listed before RegisterFilter among the bases, so that LOC is already built when declaration(LOC)
// and the base constructor use it.
struct Locals {
  LocRecord LOC;
};

class FiltroInfracciones : private Locals, public shell::RegisterFilter {
 public:
  FiltroInfracciones() : RegisterFilter("filtroInfracciones", declaration(LOC), kOption, LOC) {}

 protected:
  // The tables are opened before the reason combo is set up, since its entries come from chtablas.
  // The display comes last, so that it shows the finished controls.
  void Setup() override {
    OpenTable(cl::relate(dict::choferes), false);
    OpenTable(cl::relate(dict::chtablas), false);
    OpenTable(cl::relate(dict::infracciones), false);
    UseTable(cl::access(dict::unidades));
    SetupCriteria(
        {vehicles::UnidadExiste, vehicles::EligeUnidad, people::ChoferExiste, people::EligeChofer});
    for (const char* id : {"?LOC:PAGADAS", "?LOC:MOTIVOS"})
      window().setProp(control(id), rt::Prop::Color, rt::Value(static_cast<long long>(cl::kWhite)));
    // Offers the CONCEPTO values of the chtablas rows of type 300, with LOC.MOTIVOS as the field
    // for the choice.
    people::SetupCodeList(motivo_, *this, control("?LOC:MOTIVOS"), LOC.MOTIVOS, dict::chtablas,
                          &CHT.KeyConcepto, CHT.CONCEPTO, "cht:tipo = 300", "Motivo");
    AddItem(motivo_);
    window().display();
  }

  // One query per order. Fecha and Pagadas open a flat list and pass the order name on; Unidad,
  // Chofer and Motivo also need a master filter for the list they group by.
  void Review() override {
    const FiltroInfraccionesCriteria c = choices();
    if (chosen(c.orden, "Fecha"))
      BrowseConsultaInfracciones(c.orden, detailFilter(c));
    else if (chosen(c.orden, "Unidad"))
      consultaInfraccionesUnidad(detailFilter(c), shell::VehicleMasterFilter(c));
    else if (chosen(c.orden, "Chofer"))
      consultaInfraccionesChofer(detailFilter(c), shell::DriverMasterFilter(c));
    else if (chosen(c.orden, "Motivo"))
      consultaInfraccionesMotivo(detailFilter(c), reasonMasterFilter(c));
    else if (chosen(c.orden, "Pagadas"))
      consultaInfraccionesPagadas(c.orden, detailFilter(c));
  }

  // The same choice by order as in Review(), but each report takes just the detail filter.
  void Report() override {
    const FiltroInfraccionesCriteria c = choices();
    if (chosen(c.orden, "Fecha"))
      ReporteInfraccionesFecha(detailFilter(c));
    else if (chosen(c.orden, "Unidad"))
      ReporteInfraccionesUnidad(detailFilter(c));
    else if (chosen(c.orden, "Chofer"))
      ReporteInfraccionesChofer(detailFilter(c));
    else if (chosen(c.orden, "Motivo"))
      ReporteInfraccionesMotivo(detailFilter(c));
    else if (chosen(c.orden, "Pagadas"))
      ReporteInfraccionesPagadas(detailFilter(c));
  }

  // The fines in the chosen order, one row each from row 5 under the
  // headings of row 4; an unpaid fine leaves its last cell out.
  void Export() override {
    const FiltroInfraccionesCriteria c = choices();
    std::string order;
    // Turns the order name into a sort text: "Chofer" gives inf:chofer, and without a match
    // `order` stays empty.
    for (auto [name, text] : {std::pair{"Fecha", "inf:fecha"}, std::pair{"Unidad", "inf:unidad"},
                              std::pair{"Chofer", "inf:chofer"}, std::pair{"Motivo", "inf:motivo"},
                              std::pair{"Pagadas", "inf:Pagada"}})
      if (chosen(c.orden, name)) order = text;
    using XW = shell::XlsWriter;
    shell::SheetLayout layout;
    layout.fileName = "infracciones.xls";
    layout.title = "Infracciones";
    layout.headerRow = 4;
    layout.columns = {
        {"Fecha", XW::AlignRight, XW::AlignRight}, {"Documento", XW::AlignLeft, XW::AlignLeft},
        {"Unidad", XW::AlignLeft, XW::AlignLeft},  {"Chofer", XW::AlignLeft, XW::AlignLeft},
        {"Lugar", XW::AlignLeft, XW::AlignLeft},   {"Agente", XW::AlignLeft, XW::AlignLeft},
        {"Motivo", XW::AlignLeft, XW::AlignLeft},  {"Importe", XW::AlignRight, XW::AlignRight},
        {"Plazo", XW::AlignRight, XW::AlignRight}, {"Notas", XW::AlignLeft, XW::AlignLeft},
        {"Pagada", XW::AlignLeft, XW::AlignLeft}};
    layout.widths = [](XW& x) { x.SetColumnWidth(1, 11, 25); };
    shell::ExportRegister(dict::infracciones,
                          {{&dict::unidades, &UNI.KeyCodigo, &INF.UNIDAD},
                           {&dict::choferes, &CHO.KeyCodigo, &INF.CHOFER}},
                          order, detailFilter(c), layout, [] {
                            using SC = shell::SheetCell;
                            // Built from the record buffers, including those of the joined vehicle
                            // and driver. The cells must keep the order of layout.columns, because
                            // they carry no column name.
                            std::vector<SC> cells = {SC::ofDate(INF.FECHA),
                                                     SC::ofText(INF.DOCUMENTO.get()),
                                                     SC::ofText(UNI.DESCRIPCION.get()),
                                                     SC::ofText(CHO.NOMBRE.get()),
                                                     SC::ofText(INF.LUGAR.get()),
                                                     SC::ofText(INF.AGENTE.get()),
                                                     SC::ofText(INF.MOTIVO.get()),
                                                     SC::ofNumber(INF.IMPORTE.get().toDouble()),
                                                     SC::ofNumber(INF.PLAZO.get().toDouble()),
                                                     SC::ofText(INF.NOTAS.get())};
                            if (INF.PAGADA.get() != 0) cells.push_back(SC::ofText("Si"));
                            return cells;
                          });
  }

 private:
  FiltroInfraccionesCriteria choices() const {
    FiltroInfraccionesCriteria c;
    // Fills the shared part of c by assigning to its base class; the two fields special to this
    // window follow.
    static_cast<shell::RegisterCriteria&>(c) = criteria();
    c.motivo = LOC.MOTIVOS.get();
    c.pagadas = LOC.PAGADAS.get();
    return c;
  }

  // A member because it is handed to AddItem() and has to outlast Setup().
  cl::StripedDropCombo motivo_;
};

}  // namespace

void filtroInfracciones() {
  FiltroInfracciones w;
  cl::ResponseCode = w.Run();
}

}  // namespace fines
