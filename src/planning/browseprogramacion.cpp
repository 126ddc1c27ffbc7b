/*
 * Shows the repair programmes in an upper list and the lines of the selected one in a lower list.
 * The class hands a window declaration and list settings to its base, then supplies two steps of
 * its own: opening the tables and setting up both lists. Declaration and settings meet through
 * control names such as "?Browse:1", so a control renamed in one must be renamed in the other. The
 * lower list follows the upper one through the programme's ID.
 */
#include "planning/browseprogramacion.h"

#include "classlib/registry.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "dictionary/workorders.h"
#include "planning/reporteformaprorep.h"
#include "planning/updateprogramacion.h"
#include "planning/views.h"
#include "shell/followinglist.h"
#include "shell/listwindow.h"

namespace planning {

namespace {

using dict::DPR;
using dict::PERS;
using dict::PRE;
using dict::UNI;

// Used twice in SetupBrowse, as the lower list's printProcedure and as the number under which
// reporteFormaProrep is added; both uses must hold the same value for the print button to reach
// the report.
constexpr int kPrintout = 2;

rt::WindowDecl declaration() {
  rt::WindowDecl d;
  d.procedure = "BrowseProgramacionReparaciones";
  d.caption = "Programación de reparaciones";
  d.dialog = false;
  // Built apart from the braced list below because its prompt is set as a member, after the
  // chained calls.
  rt::ControlDecl lines = rt::list("?Detalles")
                              .in("?Tab:1")
                              .immediate()
                              .withTip("Detalles de la programación")
                              .withSize(0, 90);
  lines.prompt = "Detalles:";
  d.controls = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Por fecha").in("?CurrentTab"),
      rt::list("?Browse:1").in("?Tab:1").immediate().withTip("Reparaciones programadas"),
      lines,
      rt::button("?Print", "&Imprimir").withTip("Imprimir la programación"),
      rt::staticText("?String1", "Control - F: Buscar"),
      rt::button("?View", "&Ver").withTip("Consultar registro"),
      rt::button("?Insert", "&Agregar").beside().withTip("Agregar registro"),
      rt::button("?Change", "&Cambiar").beside().withTip("Modificar registro"),
      rt::button("?Delete", "&Eliminar").beside().withTip("Borrar registro"),
      rt::button("?Close", "Cerrar").beside().withTip("Cierra la ventana"),
  };
  return d;
}

shell::ListSettings listSettings() {
  shell::ListSettings s;
  s.list = "?Browse:1";
  s.sheet = "?CurrentTab";
  s.viewButton = "?View";
  s.insertButton = "?Insert";
  s.changeButton = "?Change";
  s.deleteButton = "?Delete";
  s.closeButton = "?Close";
  // Triples of heading, picture and field, each part closed by a bar: "Fecha|@d6|pre:Fecha|" is
  // one of the five.
  s.findDescriptor =
      "Fecha|@d6|pre:Fecha|Código|@s10|pre:Unidad|Descripción|@s40|UNI:Descripcion|Código|"
      "@n_10|pre:Solicita|Nombre|@s40|pers:Nombre|";
  s.sortHeader = false;
  s.form = UpdateProgramacionReparaciones;
  return s;
}

class ProgramacionList : public shell::ListWindow {
 public:
  ProgramacionList()
      : ListWindow("BrowseProgramacionReparaciones", declaration(), cl::relate(dict::prorep),
                   listSettings()),
        lines_(cl::access(dict::deprorep)) {}

 protected:
  int OpenTables() override {
    // The table of the lines is opened here; the programmes and what is joined to them are left to
    // programmes_, whose result is returned.
    OpenTable(cl::relate(dict::deprorep), true);
    return programmes_.OpenJoined(*this);
  }

  void SetupBrowse() override {
    programmes_.Setup(browse(), "Código", "Solicitante", 'C');

    // The lines of the programme selected above, as stored also after its
    // form changed them; they only show and print.
    shell::FollowingList& l = lines_;
    l.Init(*this, control("?Detalles"), &cl::relate(dict::deprorep));
    l.PrepareListControl(false, false);
    l.oddBackground = cl::kStripeColour;
    l.AddSortOrder(nullptr, &DPR.KeyReparacion);
    // PRE.ID of the selected programme is matched with the lines' KeyReparacion, the key they are
    // also sorted by: programme 12 brings up the lines filed under 12.
    l.Follow(browse(), PRE.ID, DPR.KeyReparacion);
    l.AddField(DPR.DESCRIPCION, {"Descripción", 249, "@s40", 'L', 2});
    l.AddField(DPR.TIPO, {"Tipo", 160, "@s40", 'L', 2});
    l.AddField(DPR.ID);
    l.AddField(DPR.REPARACION);
    l.findDescriptor = "Descripción|@s40|dpr:Descripcion|Tipo|@s40|dpr:Tipo|";
    l.printControl = control("?Print");
    l.printProcedure = kPrintout;
    AddProcedure(kPrintout, reporteFormaProrep);
    rt::Window& w = window();
    w.setProp(l.listControl(), rt::Prop::Color, rt::Value(static_cast<long long>(cl::kWhite)));
    w.setProp(l.listControl(), "VCR", rt::Value(1));
  }

 private:
  ProgrammesByNumber programmes_;
  shell::FollowingList lines_;
};

}  // namespace

void BrowseProgramacionReparaciones() {
  // The function returns nothing, so a caller finds the outcome of Run in cl::ResponseCode.
  ProgramacionList w;
  cl::ResponseCode = w.Run();
}

}  // namespace planning
