/*
 * Lets the user browse the fines and print one of them. The list window is put together from a
 * control declaration and a settings record that must agree on the control ids, and its browse
 * joins each fine to its driver and vehicle so that names appear beside the codes. The printout
 * takes no argument: it picks its fine by the number in the INF buffer, which must therefore be
 * set beforehand.
 */
#include "fines/browseinfracciones.h"

#include "classlib/locator.h"
#include "classlib/registry.h"
#include "classlib/scrollstep.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "fines/updateinfracciones.h"
#include "shell/globals.h"
#include "shell/listwindow.h"
#include "shell/printout.h"

namespace fines {

namespace {

using dict::CHO;
using dict::INF;
using dict::UNI;

// The ids given here are the ones listSettings() names, so an id changed in one place must change
// in the other.
rt::WindowDecl declaration() {
  rt::WindowDecl d;
  d.procedure = "BrowseInfracciones";
  d.caption = "Infracciones";
  d.dialog = false;
  d.controls = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Por Id").in("?CurrentTab"),
      rt::list("?Browse:1").in("?Tab:1").immediate().withTip("Infracciones registradas"),
      rt::button("?Insert:2", "&Agregar").in("?Tab:1").withTip("Agregar registro"),
      rt::button("?Change:2", "&Cambiar").in("?Tab:1").beside().withTip("Modificar registro"),
      rt::button("?Delete:2", "&Eliminar").in("?Tab:1").beside().withTip("Borrar registro"),
      rt::staticText("?String1", "Control - F: Buscar"),
      rt::button("?Print", "&Imprimir")
          .withIcon("print.ico")
          .withTip("Imprime los datos de la infracción"),
      rt::button("?Close", "&Cerrar").beside().withTip("Cierra la ventana"),
  };
  return d;
}

shell::ListSettings listSettings() {
  shell::ListSettings s;
  s.insertButton = "?Insert:2";
  s.changeButton = "?Change:2";
  s.deleteButton = "?Delete:2";
  s.printButton = "?Print";
  // Triplets of heading, picture and field, each part closed by a bar: the first is
  // "Id|@n_10|inf:Id|". The triplets follow the order of the visible columns in SetupBrowse().
  s.findDescriptor =
      "Id|@n_10|inf:Id|Documento|@s10|inf:Documento|Fecha|@d6|inf:Fecha|Código|@s10|inf:Unidad|"
      "Descripción|@s30|UNI:Descripcion|Código|@s10|inf:Chofer|Nombre|@s30|CHO:Nombre|Lugar|@s60|"
      "inf:Lugar|Agente|@s40|inf:Agente|Motivo|@s40|inf:Motivo|Importe|@n-14.2|inf:Importe|";
  s.evenBackground = -1;
  // No keys and no edit entries in the popup; a double click changes.
  s.actionKeys = false;
  s.editViaPopup = false;
  s.form = UpdateInfracciones;
  s.printout = reportFormaInfraccion;
  return s;
}

class InfraccionesList : public shell::ListWindow {
 public:
  InfraccionesList()
      : ListWindow("BrowseInfracciones", declaration(), cl::relate(dict::infracciones),
                   listSettings()) {}

 protected:
  // The browse is wired here and not through the constructor, because step_ and locator_ are built
  // after the ListWindow base. Sorting and locating both go by the fine's number.
  void SetupBrowse() override {
    shell::ListBrowse& b = browse();
    b.AddJoin(cl::access(dict::choferes), CHO.KeyCodigo, INF.CHOFER);
    b.AddJoin(cl::access(dict::unidades), UNI.KeyCodigo, INF.UNIDAD);
    step_.Init();
    b.AddSortOrder(&step_, &INF.keyId);
    locator_.Init(0, INF.ID);
    b.AddLocator(&locator_);
    b.AddField(INF.ID, {"Id", 47, "@n_10", 'R', 2});
    b.AddField(INF.DOCUMENTO, {"Documento", 44, "@s10", 'L', 2});
    b.AddField(INF.FECHA, {"Fecha", 47, "@d6", 'R', 2});
    b.AddField(INF.UNIDAD, {"Código", 44, "@s10", 'L', 2, true, "Unidad"});
    b.AddField(UNI.DESCRIPCION, {"Descripción", 124, "@s30", 'L', 2, true, "Unidad"});
    b.AddField(INF.CHOFER, {"Código", 44, "@s10", 'L', 2, true, "Chofer"});
    b.AddField(CHO.NOMBRE, {"Nombre", 125, "@s30", 'L', 2, true, "Chofer"});
    b.AddField(INF.LUGAR, {"Lugar", 80, "@s60", 'L', 2});
    b.AddField(INF.AGENTE, {"Agente", 91, "@s40", 'L', 2});
    b.AddField(INF.MOTIVO, {"Motivo", 92, "@s40", 'L', 2});
    b.AddField(INF.IMPORTE, {"Importe", 64, "@n-14.2", 'R', 2});
    // Added without column settings: the codes of the joined driver and vehicle records, which the
    // list already shows through INF.CHOFER and INF.UNIDAD.
    b.AddField(CHO.CODIGO);
    b.AddField(UNI.CODIGO);
  }

 private:
  // Members, not locals of SetupBrowse(), because the browse is given their addresses.
  cl::LongScrollStep step_;
  cl::StepLocator locator_;
};

// --- The printout of one fine ---------------------------------------------------

cl::ReportStructure printoutStructure() {
  using shell::GLO;
  cl::ReportStructure s;
  s.jobName = "infracciones Report";
  s.title = "Infracción cometida";
  s.area = {250, 750, 8000, 9750};
  // The header starts at 250 and is 500 high, so it ends at 750, where the area above begins;
  // change the two together.
  s.pageHeader = cl::ReportBand{"?Header",
                                250,
                                250,
                                8000,
                                500,
                                {
                                    cl::rfield(0, 20, "@s60", cl::valueOf(GLO.EMPRESA))
                                        .size(8000, 220)
                                        .centred()
                                        .font("MS Sans Serif", 8),
                                    cl::rtext(3510, 208, "Infracción cometida"),
                                }};
  cl::ReportBand detail{"?Detail", 0, 0, 8000, 2500, {}};
  struct Line {
    const char* label;
    int y;
    rt::Field* field;
    const char* picture;
    int width;  // 0: natural
    bool number;
  };
  for (Line l : {Line{"Documento:", 73, &INF.DOCUMENTO, "@s10", 0, false},
                 Line{"Fecha:", 260, &INF.FECHA, "@d6", 0, false},
                 Line{"Unidad:", 438, &UNI.DESCRIPCION, "@s30", 4000, false},
                 Line{"Chofer:", 615, &CHO.NOMBRE, "@s30", 4000, false},
                 Line{"Lugar:", 802, &INF.LUGAR, "@s60", 4000, false},
                 Line{"Agente:", 979, &INF.AGENTE, "@s40", 4000, false},
                 Line{"Motivo:", 1156, &INF.MOTIVO, "@s40", 0, false},
                 Line{"Importe:", 1333, &INF.IMPORTE, "@n-14.2", 0, true},
                 Line{"Plazo:", 1521, &INF.PLAZO, "@n_3", 0, true}}) {
    detail.controls.push_back(cl::rtext(240, l.y, l.label));
    // The value sits 21 units higher than its label: Documento has its label at 73 and its value
    // at 52.
    cl::ReportControl v = cl::rfield(979, l.y - 21, l.picture, cl::valueOf(*l.field));
    // Numbers get a width computed from their picture and are right-aligned, whatever `width`
    // says. Other values take the width given, and 0 leaves it unset, as for Fecha.
    if (l.number)
      v.width(shell::report::numberWidth(l.picture)).right();
    else if (l.width)
      v.width(l.width);
    detail.controls.push_back(v);
  }
  detail.controls.push_back(cl::rcheck(240, 1667, "Pagada", cl::valueOf(INF.PAGADA)));
  // This copies the band, so its controls have to be pushed before this line.
  s.details = {detail};
  return s;
}

}  // namespace

void BrowseInfracciones() {
  InfraccionesList w;
  cl::ResponseCode = w.Run();
}

void reportFormaInfraccion() {
  // INF.ID is read into a value before RunPrintout starts, so a later change of the buffer does
  // not alter which fine is asked for. The two joins supply the driver's name and the vehicle's
  // description for the detail band.
  shell::report::RunPrintout({"reportFormaInfraccion",
                              &dict::infracciones,
                              &INF.keyId,
                              rt::Value(static_cast<long long>(INF.ID.get())),
                              &INF.ID,
                              {{&dict::choferes, &CHO.KeyCodigo, &INF.CHOFER},
                               {&dict::unidades, &UNI.KeyCodigo, &INF.UNIDAD}},
                              {},
                              "MarvestaQuendralix",
                              {}},
                             printoutStructure());
}

}  // namespace fines
