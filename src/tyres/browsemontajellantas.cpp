/*
 * Lists tyre mountings in vehicle order, with the vehicle's description and the workshop's name
 * drawn in by two joins. MontajesList passes its declaration and settings to the shared list
 * window, opens the two joined tables in OpenTables and describes the browse in SetupBrowse.
 * Insert and view lead to UpdateMontajes, print to reporteFormaMontaje. The entry function runs
 * the window and leaves its result in cl::ResponseCode.
 */
#include "tyres/browsemontajellantas.h"

#include "classlib/locator.h"
#include "classlib/registry.h"
#include "classlib/scrollstep.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "shell/listwindow.h"
#include "tyres/reporteformamontaje.h"
#include "tyres/updatemontajes.h"

namespace tyres {

namespace {

using dict::COM;
using dict::MON;
using dict::UNI;

rt::WindowDecl declaration() {
  rt::WindowDecl d;
  d.procedure = "BrowseMontajeLlantas";
  d.caption = "Montaje y desmontaje de llantas";
  d.dialog = false;
  d.controls = {
      rt::list("?Browse:1")
          .immediate()
          .withTip("Montajes registrados")
          .withMsg("Montajes registrados"),
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Por unidad").in("?CurrentTab"),
      rt::button("?Insert:3", "&Agregar").withTip("Agrega un registro"),
      rt::button("?View:2", "&Ver").beside().withTip("Consulta el registro"),
      rt::button("?Close", "Volver").beside().withTip("Cierra la ventana"),
      // Never offered: the form refuses changes.
      rt::button("?Change:3", "&Cambiar")
          .beside()
          .hidden()
          .disabled()
          .withTip("Modifica el registro"),
      rt::staticText("?String1", "Control - F: Buscar"),
      rt::button("?Print", "&Imprimir")
          .beside()
          .withIcon("print.ico")
          .withTip("Imprime el montaje"),
  };
  return d;
}

// Names no change or delete button: the first stays hidden and disabled in declaration(), and the
// window has no control for the second.
shell::ListSettings listSettings() {
  shell::ListSettings s;
  s.insertButton = "?Insert:3";
  s.viewButton = "?View:2";
  s.printButton = "?Print";
  // Eleven triples of label, picture and field. Two are labelled Código and differ only in their
  // field, MON:Unidad for the vehicle and MON:Taller for the workshop. UNI.MEDICION is a column of
  // the list but has no triple here.
  s.findDescriptor =
      "Tipo|@s10|MON:Tipo|Código|@s10|MON:Unidad|Descripción|@s30|UNI:Descripcion|Fecha|@d6|"
      "MON:Fecha|Distancia|@n14|MON:Recorrido|Eje|@n-2.0|MON:Eje|Lado|@s1|MON:Lado|Realiza|@s7|"
      "MON:E_T|Código|@s10|MON:Taller|Nombre|@s60|com:Nombre|Mano de obra|@n-14.2|MON:ManoObra|";
  s.editViaPopup = false;
  s.form = UpdateMontajes;
  s.printout = reporteFormaMontaje;
  return s;
}

class MontajesList : public shell::ListWindow {
 public:
  MontajesList()
      : ListWindow("BrowseMontajeLlantas", declaration(), cl::relate(dict::montajes),
                   listSettings()) {}

 protected:
  int OpenTables() override {
    // Stops at the first failure: when companias gives anything but LevelBenign, unidades is not
    // tried and the caller gets LevelFatal, whatever the first code was. Otherwise the result is
    // that of the second call.
    if (UseTable(cl::access(dict::companias)) != cl::LevelBenign) return cl::LevelFatal;
    return UseTable(cl::access(dict::unidades));
  }

  void SetupBrowse() override {
    shell::ListBrowse& b = browse();
    // Each join goes from a code in the mounting to the key of the other table: TALLER finds the
    // company, UNIDAD the vehicle.
    b.AddJoin(cl::access(dict::companias), COM.KeyCodigo, MON.TALLER);
    b.AddJoin(cl::access(dict::unidades), UNI.KeyCodigo, MON.UNIDAD);
    step_.Init();
    b.AddSortOrder(&step_, &MON.KeyUnidad);
    locator_.Init(0, MON.UNIDAD);
    b.AddLocator(&locator_);
    b.AddField(MON.TIPO, {"Tipo", 44, "@s10", 'L', 2});
    b.AddField(MON.UNIDAD, {"Código", 45, "@s10", 'L', 2, true, "Unidad"});
    b.AddField(UNI.DESCRIPCION, {"Descripción", 125, "@s30", 'L', 2, true, "Unidad"});
    b.AddField(MON.FECHA, {"Fecha", 47, "@d6", 'R', 2});
    // The distance comes from the mounting but its unit from the vehicle's record, so a change of
    // MEDICION there shows on older mountings too. The two share the group heading Recorrido, and
    // the unit's own heading is empty.
    b.AddField(MON.RECORRIDO, {"Distancia", 41, "@n14", 'R', 2, true, "Recorrido"});
    b.AddField(UNI.MEDICION, {"", 54, "@s10", 'L', 2, true, "Recorrido"});
    b.AddField(MON.EJE, {"Eje", 16, "@n-2.0", 'R', 2});
    b.AddField(MON.LADO, {"Lado", 22, "@s1", 'L', 2});
    b.AddField(MON.E_T, {"Realiza", 35, "@s7", 'L', 2});
    b.AddField(MON.TALLER, {"Código", 44, "@s10", 'L', 2, true, "Taller"});
    b.AddField(COM.NOMBRE, {"Nombre", 240, "@s60", 'L', 2, true, "Taller"});
    b.AddField(MON.MANOOBRA, {"Mano de obra", 48, "@n-14.2", 'R', 2});
    b.AddField(MON.ID);
    b.AddField(COM.CODIGO);
    b.AddField(UNI.CODIGO);
  }

 private:
  // The step type suits the field that the list is ordered and located by: a text code here, where
  // the stock list has a numeric serial and uses RealScrollStep.
  cl::StringScrollStep step_;
  cl::StepLocator locator_;
};

}  // namespace

void BrowseMontajeLlantas() {
  MontajesList w;
  cl::ResponseCode = w.Run();
}

}  // namespace tyres
