/*
 * Lists the staff by id and returns the chosen member through the shared personas buffer. The
 * window can also show a member in the staff form, but it offers no way to add, change or delete
 * one. SelectPersonas runs it and leaves the outcome in ResponseCode, which the caller should read
 * before running another window.
 */
#include "people/selectpersonas.h"

#include "classlib/locator.h"
#include "classlib/registry.h"
#include "classlib/scrollstep.h"
#include "dictionary/people.h"
#include "people/personas.h"
#include "shell/listwindow.h"

namespace people {

namespace {

using dict::PERS;

rt::WindowDecl declaration() {
  rt::WindowDecl d;
  d.procedure = "SelectPersonas";
  d.caption = "Elija un empleado";
  d.dialog = false;
  d.controls = {
      rt::list("?Browse:1").immediate().withTip("Empleados registrados"),
      rt::staticText("?String1", "Control - F: Buscar"),
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Por Id").in("?CurrentTab"),
      rt::button("?Select:2", "&Elegir"),
      rt::button("?View:3", "&Ver").beside(),
      // No action is attached to these three: they stay hidden.
      rt::button("?Insert:3", "&Agregar").beside().hidden(),
      rt::button("?Change:3", "&Cambiar").beside().hidden(),
      rt::button("?Delete:3", "&Eliminar").beside().hidden(),
      rt::button("?Close", "Volver").beside(),
  };
  return d;
}

shell::ListSettings listSettings() {
  shell::ListSettings s;
  s.selectButton = "?Select:2";
  s.viewButton = "?View:3";
  // Each search field takes three parts: label, picture and field name. The pictures match those
  // of the columns set in SetupBrowse, @n3 for the id and @s40 for the name.
  s.findDescriptor = "Id|@n3|pers:Id|Nombre|@s40|pers:Nombre|";
  s.sortHeader = false;
  s.editViaPopup = false;
  // "Ver" shows the member in the staff form.
  s.form = UpdatePersonas;
  return s;
}

class PersonasLookup : public shell::ListWindow {
 public:
  PersonasLookup()
      : ListWindow("SelectPersonas", declaration(), cl::relate(dict::personas), listSettings()) {}

 protected:
  void SetupBrowse() override {
    shell::ListBrowse& b = browse();
    // The key is a number, so the step is a LongScrollStep, where the lookups by code use a
    // StringScrollStep.
    b.AddSortOrder(&step_, &PERS.KeyId);
    // The locator searches the id, the field this sort order runs on.
    locator_.Init(0, PERS.ID);
    b.AddLocator(&locator_);
    b.AddField(PERS.ID, {"Id", 16, "@n3", 'R', 2});
    b.AddField(PERS.NOMBRE, {"Nombre", 80, "@s40", 'L', 2});
  }

 private:
  cl::LongScrollStep step_;
  cl::StepLocator locator_;
};

}  // namespace

void SelectPersonas() {
  // The window object lives just for this call; what remains of the choice is the buffer and
  // ResponseCode.
  PersonasLookup w;
  cl::ResponseCode = w.Run();
}

}  // namespace people
