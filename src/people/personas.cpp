/*
 * Lists the staff by Id and edits or shows one person in a form. The list passes its work to the
 * form through its settings, and the two share the PERS record buffer, so the form works on the
 * record that the list left there. No other table is involved. Each entry point leaves its
 * window's result in ResponseCode.
 */
#include "people/personas.h"

#include "classlib/formfamily.h"
#include "classlib/locator.h"
#include "classlib/registry.h"
#include "classlib/scrollstep.h"
#include "dictionary/people.h"
#include "shell/listwindow.h"

namespace people {

namespace {

using dict::PERS;

// --- The form ------------------------------------------------------------------

cl::HistoryRecord& formHistory() {
  // Kept between calls: the form object is gone when UpdatePersonas returns, while this record
  // stays for the next opening.
  static cl::HistoryRecord h;
  return h;
}

rt::WindowDecl formDeclaration() {
  rt::WindowDecl d;
  d.procedure = "UpdatePersonas";
  d.caption = "Form Personas";
  // The Id is shown, not typed. Its picture @n3 has three places, enough for 999 but not for 1000;
  // the find descriptor and the list column repeat it, so a wider Id needs all three changed.
  rt::ControlDecl id = rt::staticText("?PERS:ID", "", "@n3", PERS.ID).in("?Tab:1");
  id.prompt = "Id:";
  d.controls = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Datos").in("?CurrentTab"),
      rt::staticText("?Titulo", "Empleado").in("?Tab:1"),
      id,
      rt::entry("?PERS:NOMBRE", "&Nombre:", "@s40", PERS.NOMBRE)
          .in("?Tab:1")
          .withTip("Nombre de la persona"),
      rt::button("?OK", "Aceptar").defaultButton(),
      rt::button("?CANCEL", "Cancelar"),
  };
  return d;
}

cl::FormSettings formSettings() {
  cl::FormSettings s;
  s.historyKey = rt::KeyCtrlH;
  s.cancelAction = cl::action::CancelAsk;
  s.firstField = "?Titulo";
  return s;
}

class PersonasForm : public cl::FormWindow {
 public:
  PersonasForm()
      : FormWindow("UpdatePersonas", formDeclaration(), cl::access(dict::personas), formHistory(),
                   formSettings()) {}

 protected:
  int OpenTables() override {
    // The one table here is both opened and made primary, since the form has no code lists to look
    // up.
    OpenTable(cl::relate(dict::personas), true);
    SetPrimary(cl::relate(dict::personas));
    return cl::LevelBenign;
  }
};

// --- The list ------------------------------------------------------------------

rt::WindowDecl listDeclaration() {
  rt::WindowDecl d;
  d.procedure = "BrowsePersonas";
  d.caption = "Personal de la empresa";
  d.dialog = false;
  d.controls = {
      rt::list("?Browse:1").immediate().withTip("Personal registrado"),
      rt::staticText("?String1", "Control - F: Buscar"),
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Por Id").in("?CurrentTab"),
      rt::button("?Select:2", "&Elegir").withTip("Elegir registro"),
      rt::button("?View:3", "&Ver").beside().withTip("Consultar registro"),
      rt::button("?Insert:3", "&Agregar").beside().withTip("Agregar registro"),
      rt::button("?Change:3", "&Cambiar").beside().withTip("Modificar registro"),
      rt::button("?Delete:3", "&Eliminar").beside().withTip("Borrar registro"),
      rt::button("?Close", "Cerrar").beside().withTip("Cierra la ventana"),
  };
  return d;
}

shell::ListSettings listSettings() {
  shell::ListSettings s;
  s.selectButton = "?Select:2";
  s.viewButton = "?View:3";
  s.insertButton = "?Insert:3";
  s.changeButton = "?Change:3";
  s.deleteButton = "?Delete:3";
  s.findDescriptor = "Id|@n3|pers:Id|Nombre|@s40|pers:Nombre|";
  // The buttons named above all lead to this one procedure, which tells adding, changing, deleting
  // and viewing apart by the request.
  s.form = UpdatePersonas;
  return s;
}

class PersonasList : public shell::ListWindow {
 public:
  PersonasList()
      : ListWindow("BrowsePersonas", listDeclaration(), cl::relate(dict::personas),
                   listSettings()) {}

 protected:
  void SetupBrowse() override {
    shell::ListBrowse& b = browse();
    // The sort key, the locator and the first column all use the Id. To order the list by name,
    // change them together, with a scroll step and locator fit for text.
    b.AddSortOrder(&step_, &PERS.KeyId);
    locator_.Init(0, PERS.ID);
    b.AddLocator(&locator_);
    b.AddField(PERS.ID, {"Id", 23, "@n3", 'R', 2});
    b.AddField(PERS.NOMBRE, {"Nombre", 80, "@s40", 'L', 2});
  }

 private:
  cl::LongScrollStep step_;
  cl::StepLocator locator_;
};

}  // namespace

void BrowsePersonas() {
  PersonasList w;
  // Run() returns once the window has closed, so this replaces the codes left by forms opened
  // meanwhile.
  cl::ResponseCode = w.Run();
}

void UpdatePersonas() {
  PersonasForm w;
  cl::ResponseCode = w.Run();
}

}  // namespace people
