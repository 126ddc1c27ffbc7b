/*
 * Shows the logbook in a list window sorted by date, with buttons to view, add, change, delete and
 * print entries. The declaration names the controls and the settings tie those names to their
 * roles, to the form and to the printout. BitacoraList hands both to the shared list window and
 * adds the joins, sort order, locator and columns.
 */
#include "logbook/browsebitacora.h"

#include "classlib/locator.h"
#include "classlib/registry.h"
#include "classlib/scrollstep.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "logbook/entries.h"
#include "logbook/reporteformabitacora.h"
#include "logbook/updatebitacora.h"
#include "shell/listwindow.h"

namespace logbook {

namespace {

using dict::BIT;

// The control names here are repeated as text in listSettings(), so a renamed button has to change
// in both places.
rt::WindowDecl declaration() {
  rt::WindowDecl d;
  d.procedure = "BrowseBitacora";
  d.caption = "Registro de bitácora";
  d.dialog = false;
  d.controls = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Por fecha").in("?CurrentTab"),
      rt::list("?Browse:1").in("?Tab:1").immediate().withTip("Bitácora registrada"),
      rt::textBox("?BIT:NOTA", "&Evento:", BIT.NOTA).in("?Tab:1").beside().withTip("Notas"),
      rt::button("?View:2", "&Ver").in("?Tab:1").withTip("Consultar registro"),
      rt::button("?Insert:3", "&Agregar").in("?Tab:1").beside().withTip("Agregar registro"),
      rt::button("?Change:3", "&Cambiar").in("?Tab:1").beside().withTip("Modificar registro"),
      rt::button("?Delete:3", "&Eliminar").in("?Tab:1").beside().withTip("Borrar registro"),
      rt::staticText("?String1", "Control - F: Buscar"),
      rt::button("?Print", "&Imprimir")
          .withIcon("print.ico")
          .withTip("Imprime los datos del registro en bitácora"),
      rt::button("?Close", "&Cerrar").beside().withTip("Cierra la ventana"),
  };
  return d;
}

// The form serves the entry buttons, the printout the print button.
shell::ListSettings listSettings() {
  shell::ListSettings s;
  s.viewButton = "?View:2";
  s.insertButton = "?Insert:3";
  s.changeButton = "?Change:3";
  s.deleteButton = "?Delete:3";
  s.printButton = "?Print";
  s.findDescriptor = kEntryFind;
  s.evenBackground = cl::kWhite;
  s.form = UpdateBitacora;
  s.printout = reporteFormaBitacora;
  return s;
}

class BitacoraList : public shell::ListWindow {
 public:
  BitacoraList()
      : ListWindow("BrowseBitacora", declaration(), cl::relate(dict::bitacora), listSettings()) {}

 protected:
  // The locator searches BIT.FECHA because the list is sorted by keyFecha; the two must change
  // together. Joins come before the columns that show their fields.
  void SetupBrowse() override {
    shell::ListBrowse& b = browse();
    b.clearWhenEmpty = true;
    JoinVehicleAndDriver(b);
    step_.Init();
    b.AddSortOrder(&step_, &BIT.keyFecha);
    locator_.Init(0, BIT.FECHA);
    b.AddLocator(&locator_);
    AddEntryColumns(b, 49, 23);
  }

 private:
  // The browse receives pointers to both objects, so they are members and not locals of
  // SetupBrowse().
  cl::LongScrollStep step_;
  cl::StepLocator locator_;
};

}  // namespace

// Leaves the window's result in cl::ResponseCode for the caller.
void BrowseBitacora() {
  BitacoraList w;
  cl::ResponseCode = w.Run();
}

}  // namespace logbook
