/*
 * Asks for dates, vehicle, driver and order, then opens a query, prints a report or writes a
 * spreadsheet. The window's controls fill the record LOC, and each action takes a fresh copy of
 * the criteria from it. The filter functions turn these into texts, and the chosen order decides
 * which query or report receives them. The spreadsheet has a single layout, in which the order
 * changes just the sorting.
 */
#include "logbook/filtrobitacora.h"

#include "classlib/registry.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "logbook/consultabitacora.h"
#include "logbook/reportebitacora.h"
#include "people/selectchofer.h"
#include "shell/filterwindow.h"
#include "vehicles/selectunidad.h"

namespace logbook {

using shell::DriverMasterFilter;
using shell::ExportRegister;
using shell::RegisterDetailFilter;
using shell::RegisterFilter;
using shell::RegisterFilterControls;
using shell::RegisterFilterRecord;
using shell::VehicleMasterFilter;

// "bit" is the prefix of the logbook's fields, as in "bit:fecha".
std::string detailFilter(const FiltroBitacoraCriteria& c) { return RegisterDetailFilter(c, "bit"); }

std::string vehicleMasterFilter(const FiltroBitacoraCriteria& c) { return VehicleMasterFilter(c); }

std::string driverMasterFilter(const FiltroBitacoraCriteria& c) { return DriverMasterFilter(c); }

namespace {

using dict::BIT;
using dict::CHO;
using dict::UNI;
using shell::chosen;

// The same number as kOption of the logbook queries; keep them equal.
constexpr int kOption = 20;

// Takes the record by reference because the controls are built on it.
rt::WindowDecl declaration(RegisterFilterRecord& LOC) {
  rt::WindowDecl d;
  d.procedure = "filtroBitacora";
  d.caption = "Consulta de bitácora";
  d.controls = RegisterFilterControls(LOC, "Unidades a consultar", {}, "Fecha|Unidad|Chofer");
  return d;
}

// A base class of its own because bases are constructed in order: LOC must exist before
// declaration(LOC) and RegisterFilter use it. As a member of FiltroBitacora it would be
// constructed too late.
struct Locals {
  RegisterFilterRecord LOC;
};

class FiltroBitacora : private Locals, public RegisterFilter {
 public:
  FiltroBitacora() : RegisterFilter("filtroBitacora", declaration(LOC), kOption, LOC) {}

 protected:
  // Opens the tables before the criteria that look codes up in them. The functions go in pairs,
  // check and selection, first for vehicles, then for drivers.
  void Setup() override {
    OpenTable(cl::relate(dict::bitacora), false);
    OpenTable(cl::relate(dict::choferes), false);
    UseTable(cl::access(dict::unidades));
    SetupCriteria(
        {vehicles::UnidadExiste, vehicles::EligeUnidad, people::ChoferExiste, people::EligeChofer});
    window().display();
  }

  // By vehicle and by driver two filters are needed: one for the entries, one for the upper list.
  // If no order matches, nothing opens.
  void Review() override {
    const FiltroBitacoraCriteria c = criteria();
    if (chosen(c.orden, "Fecha"))
      BrowseConsultaBitacora(c.orden, detailFilter(c));
    else if (chosen(c.orden, "Unidad"))
      consultaBitacoraUnidad(detailFilter(c), vehicleMasterFilter(c));
    else if (chosen(c.orden, "Chofer"))
      consultaBitacoraChofer(detailFilter(c), driverMasterFilter(c));
  }

  // The reports take the detail filter alone, as they have no upper list.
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
    // Unlike the queries and reports, this goes ahead when no order matches, with an empty sort
    // text.
    const FiltroBitacoraCriteria c = criteria();
    std::string order;
    for (auto [name, text] : {std::pair{"Fecha", "bit:fecha"}, std::pair{"Unidad", "bit:unidad"},
                              std::pair{"Chofer", "bit:chofer"}})
      if (chosen(c.orden, name)) order = text;
    using XW = shell::XlsWriter;
    shell::SheetLayout layout;
    layout.fileName = "bitacora.xls";
    layout.title = "Bitácora";
    layout.headerRow = 4;
    layout.columns = {{"Fecha", XW::AlignRight, XW::AlignRight},
                      {"Unidad", XW::AlignLeft, XW::AlignLeft},
                      {"Chofer", XW::AlignLeft, XW::AlignLeft},
                      {"Notas", XW::AlignLeft, XW::AlignLeft}};
    // Covers the four columns declared above; a fifth would need the range extended.
    layout.widths = [](XW& x) { x.SetColumnWidth(1, 4, 25); };
    ExportRegister(dict::bitacora,
                   {{&dict::unidades, &UNI.KeyCodigo, &BIT.UNIDAD},
                    {&dict::choferes, &CHO.KeyCodigo, &BIT.CHOFER}},
                   order, detailFilter(c), layout, [] {
                     using SC = shell::SheetCell;
                     // Reads the current record and its joined vehicle and driver. The cells must
                     // follow the order of layout.columns.
                     return std::vector<SC>{
                         SC::ofDate(BIT.FECHA), SC::ofText(UNI.DESCRIPCION.get()),
                         SC::ofText(CHO.NOMBRE.get()), SC::ofText(BIT.NOTA.get())};
                   });
  }
};

}  // namespace

void filtroBitacora() {
  FiltroBitacora w;
  cl::ResponseCode = w.Run();
}

}  // namespace logbook
