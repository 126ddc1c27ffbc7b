/*
 * Collects choices in a window, turns them into filter texts and hands those to a query, a report
 * or a spreadsheet. Setup opens the tables before it attaches the criteria controls and the type
 * list. Review, Report and Export each take a fresh copy of the choices through choices(), build
 * their filters from that copy and pick the target by the order's name. A name outside the four
 * starts no query or report, and leaves the spreadsheet's sort text empty.
 */
#include "claims/filtrosiniestros.h"

#include "claims/consultasiniestros.h"
#include "claims/reportesiniestros.h"
#include "classlib/filedrop.h"
#include "classlib/registry.h"
#include "dictionary/codelists.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "people/formparts.h"
#include "people/selectchofer.h"
#include "shell/filterwindow.h"
#include "vehicles/selectunidad.h"

namespace claims {

using shell::appendCondition;
using shell::blankText;
using shell::chosen;

// The shared register code builds its conditions under the "sin" prefix; the type is the one
// condition the claims add themselves, so it goes in last.
std::string detailFilter(const FiltroSiniestrosCriteria& c) {
  std::string f = shell::RegisterDetailFilter(c, "sin");
  appendCondition(f, shell::valueCondition(" sin:tipo", c.tipo));
  return f;
}

std::string vehicleMasterFilter(const FiltroSiniestrosCriteria& c) {
  return shell::VehicleMasterFilter(c);
}

std::string driverMasterFilter(const FiltroSiniestrosCriteria& c) {
  return shell::DriverMasterFilter(c);
}

// The 400 condition stands in both branches, so a blank type still keeps rows with other numbers
// out of the upper list. Setup's type list uses the same number, and changing only one of the two
// could offer types that the upper list then leaves out.
std::string typeMasterFilter(const FiltroSiniestrosCriteria& c) {
  if (blankText(c.tipo)) return " TSI:TIPO = 400";
  return shell::valueCondition(" TSI:Concepto", c.tipo) + " AND TSI:TIPO = 400";
}

namespace {

using dict::CHO;
using dict::CHT;
using dict::COM;
using dict::SIN;
using dict::UNI;

constexpr int kOption = 22;

// Adds the type's text to the shared record. Its 40 characters agree with the combo's "@s40"
// picture, so change both together.
struct LocRecord : shell::RegisterFilterRecord {
  rt::StringField TIPOS{this, "TIPOS", 40};
};

rt::WindowDecl declaration(LocRecord& LOC) {
  rt::WindowDecl d;
  d.procedure = "filtroSiniestros";
  d.caption = "Consulta de siniestros";
  // The names in the last argument are the texts that Review, Report and Export compare with. A
  // name changed only here would match none of their branches.
  d.controls =
      shell::RegisterFilterControls(LOC, "Clientes a consultar",
                                    {rt::dropCombo("?LOC:TIPOS", "&Tipo:", "@s40", LOC.TIPOS)
                                         .in("?Tab1")
                                         .withTip("Motivo de infracción")},
                                    "Fecha|Unidad|Chofer|Tipo");
  return d;
}

struct Locals {
  LocRecord LOC;
};

// Bases are built in the order written, so Locals has to come first: the constructor passes LOC to
// declaration() and to RegisterFilter, and as a plain member it would not exist yet.
class FiltroSiniestros : private Locals, public shell::RegisterFilter {
 public:
  FiltroSiniestros() : RegisterFilter("filtroSiniestros", declaration(LOC), kOption, LOC) {}

 protected:
  void Setup() override {
    OpenTable(cl::relate(dict::choferes), false);
    OpenTable(cl::relate(dict::chtablas), false);
    OpenTable(cl::relate(dict::companias), false);
    OpenTable(cl::relate(dict::siniestros), false);
    UseTable(cl::access(dict::unidades));
    SetupCriteria(
        {vehicles::UnidadExiste, vehicles::EligeUnidad, people::ChoferExiste, people::EligeChofer});
    window().setProp(control("?LOC:TIPOS"), rt::Prop::Color,
                     rt::Value(static_cast<long long>(cl::kWhite)));
    // The list shows chtablas rows by KeyConcepto and puts the CONCEPTO text into LOC.TIPOS. That
    // is why the filters compare the type as text and not as a code.
    people::SetupCodeList(tipo_, *this, control("?LOC:TIPOS"), LOC.TIPOS, dict::chtablas,
                          &CHT.KeyConcepto, CHT.CONCEPTO, "cht:tipo = 400", "Motivo");
    AddItem(tipo_);
    window().display();
  }

  // The date order shows one list and needs only the claims' filter. The other three also pass a
  // filter for the upper list, made from the same copy of the choices so that both lists agree.
  void Review() override {
    const FiltroSiniestrosCriteria c = choices();
    if (chosen(c.orden, "Fecha"))
      BrowseConsultaSiniestros(c.orden, detailFilter(c));
    else if (chosen(c.orden, "Unidad"))
      consultaSiniestrosUnidad(detailFilter(c), vehicleMasterFilter(c));
    else if (chosen(c.orden, "Chofer"))
      consultaSiniestrosChoder(detailFilter(c), driverMasterFilter(c));
    else if (chosen(c.orden, "Tipo"))
      consultaSiniestrosTipo(detailFilter(c), typeMasterFilter(c));
  }

  // The reports do their own grouping, so the claims' filter is enough for all four and no master
  // filter is built.
  void Report() override {
    const FiltroSiniestrosCriteria c = choices();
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
    const FiltroSiniestrosCriteria c = choices();
    std::string order;
    // Translates the order's name into the column to sort by: "Chofer", for example, gives
    // "sin:chofer".
    for (auto [name, text] : {std::pair{"Fecha", "sin:fecha"}, std::pair{"Unidad", "sin:unidad"},
                              std::pair{"Chofer", "sin:chofer"}, std::pair{"Tipo", "sin:tipo"}})
      if (chosen(c.orden, name)) order = text;
    using XW = shell::XlsWriter;
    shell::SheetLayout layout;
    layout.fileName = "siniestros.xls";
    layout.title = "Siniestros";
    layout.headerRow = 4;
    // Headings and cells are matched by position: these eleven columns follow the same sequence as
    // the eleven cells returned for each row below. Add or move a column in both places.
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
    // The 11 is the number of columns above and has to change with them.
    layout.widths = [](XW& x) { x.SetColumnWidth(1, 11, 25); };
    // The claim holds only codes for vehicle, driver and insurer. These lookups bring the matching
    // records into UNI, CHO and COM, where the row function reads the names.
    shell::ExportRegister(dict::siniestros,
                          {{&dict::unidades, &UNI.KeyCodigo, &SIN.UNIDAD},
                           {&dict::choferes, &CHO.KeyCodigo, &SIN.CHOFER},
                           {&dict::companias, &COM.KeyCodigo, &SIN.ASEGURADORA}},
                          order, detailFilter(c), layout, [] {
                            using SC = shell::SheetCell;
                            auto number = [](const rt::DecimalField& f) {
                              return SC::ofNumber(f.get().toDouble());
                            };
                            return std::vector<SC>{SC::ofDate(SIN.FECHA),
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
                          });
  }

 private:
  // criteria() gives the shared part only; the cast assigns it to the base of c, and the type is
  // then added from the combo's field.
  FiltroSiniestrosCriteria choices() const {
    FiltroSiniestrosCriteria c;
    static_cast<shell::RegisterCriteria&>(c) = criteria();
    c.tipo = LOC.TIPOS.get();
    return c;
  }

  // A member and not a local of Setup, because the window goes on using it after AddItem.
  cl::StripedDropCombo tipo_;
};

}  // namespace

void filtroSiniestros() {
  FiltroSiniestros w;
  cl::ResponseCode = w.Run();
}

}  // namespace claims
