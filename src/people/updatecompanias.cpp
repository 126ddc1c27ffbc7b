/*
 * Edits one company in the shared companias buffer, with its city and speciality picked from
 * drop-down combos. The window opens the three tables first, then fills the combos from two of
 * them, and saves to the third. The combos copy the chosen text into the company record, so the
 * company holds names and not the ids of the rows they came from. UpdateCompanias runs the window
 * and reports the result in ResponseCode.
 */
#include "people/updatecompanias.h"

#include "classlib/filedrop.h"
#include "classlib/formfamily.h"
#include "classlib/registry.h"
#include "dictionary/codelists.h"
#include "dictionary/people.h"
#include "people/formparts.h"

namespace people {

namespace {

using dict::CIU;
using dict::COM;
using dict::ESP;

cl::HistoryRecord& history() {
  // One record for all openings of the form, which lets Ctrl+H recall values from a company
  // entered before.
  static cl::HistoryRecord h;
  return h;
}

rt::WindowDecl declaration() {
  rt::WindowDecl d;
  d.procedure = "UpdateCompanias";
  d.caption = "Compañía";
  // The choices of ?COM:TIPO are fixed here and must match the texts the company lookup filters
  // on. A company saved as "TALLER", for example, appears when that lookup is opened with kind 4;
  // a kind added here alone would have no lookup of its own.
  d.controls = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Datos").in("?CurrentTab"),
      rt::staticText("?Titulo", "Compañía").in("?Tab:1"),
      rt::entry("?COM:CODIGO", "&Código:", "@s10", COM.CODIGO)
          .in("?Tab:1")
          .required()
          .withTip("Código único"),
      rt::entry("?COM:NOMBRE", "&Nombre:", "@s30", COM.NOMBRE)
          .in("?Tab:1")
          .required()
          .withTip("Nombre de la compañía"),
      rt::textBox("?COM:DIRECCION", "&Dirección:", COM.DIRECCION)
          .in("?Tab:1")
          .withTip("Domicilio de la compañía"),
      rt::dropCombo("?COM:CIUDAD", "C&iudad:", "@s40", COM.CIUDAD)
          .in("?Tab:1")
          .withTip("Nombre de la ciudad"),
      rt::entry("?COM:C_P", "C &P:", "@n_10B", COM.C_P).in("?Tab:1").withTip("Código postal"),
      rt::entry("?COM:TELEFONOS", "&Teléfonos:", "@s40", COM.TELEFONOS)
          .in("?Tab:1")
          .withTip("Números telefónicos"),
      rt::entry("?COM:PROPIETARIO", "P&ropietario:", "@s40", COM.PROPIETARIO)
          .in("?Tab:1")
          .withTip("Nombre del propietario"),
      rt::entry("?COM:RFC", "R&eg. fiscal::", "@s20", COM.RFC)
          .in("?Tab:1")
          .withTip("Registro fiscal"),
      rt::combo("?COM:TIPO", "Tip&o:", "@s21", COM.TIPO)
          .in("?Tab:1")
          .withFrom("AGENCIA|TALLER|ASEGURADORA|GASOLINERA|ACREEDOR")
          .withTip("Tipo de compañía"),
      rt::dropCombo("?COM:ESPECIALIDAD", "&Especialidad:", "@s40", COM.ESPECIALIDAD)
          .in("?Tab:1")
          .withTip("Especialidad de la compañía"),
      rt::entry("?COM:EMAIL", "e-&mail:", "@s40", COM.EMAIL)
          .in("?Tab:1")
          .withTip("Dirección de correo electrónico"),
      rt::textBox("?COM:NOTAS", "Not&as:", COM.NOTAS).in("?Tab:1").withTip("Notas adicionales"),
      rt::button("?OK", "Aceptar").defaultButton(),
      rt::button("?CANCEL", "Cancelar"),
  };
  return d;
}

cl::FormSettings formSettings() {
  cl::FormSettings s;
  s.historyKey = rt::KeyCtrlH;
  s.cancelAction = cl::action::CancelAsk;
  // Other windows find a company by its code, so it is closed to editing once the record exists.
  s.lockedOnChange = {"?COM:CODIGO"};
  s.firstField = "?Titulo";
  return s;
}

class CompaniasWindow : public cl::FormWindow {
 public:
  CompaniasWindow()
      : FormWindow("UpdateCompanias", declaration(), cl::access(dict::companias), history(),
                   formSettings()) {}

 protected:
  int OpenTables() override {
    // The two tables behind the combos are opened along with the company's own, since
    // SetupControls hands them to the combos.
    OpenTable(cl::relate(dict::Especialidades), true);
    OpenTable(cl::relate(dict::ciudades), true);
    OpenTable(cl::relate(dict::companias), true);
    // Marks companias as the table the form saves to; the other two just supply choices.
    SetPrimary(cl::relate(dict::companias));
    return cl::LevelBenign;
  }

  void SetupControls() override {
    // Ties the combo to its control, to the company field it fills and to the table it lists. No
    // filter is set, so the cities are offered without restriction.
    ciudad_.Init(*this, control("?COM:CIUDAD"), COM.CIUDAD, cl::access(dict::ciudades));
    ciudad_.AddField(CIU.NOMBRE, "Nombre", "@s40", 160);
    // Copies the name of the chosen city into the company.
    ciudad_.AddUpdateField(CIU.NOMBRE, COM.CIUDAD);

    especialidad_.Init(*this, control("?COM:ESPECIALIDAD"), COM.ESPECIALIDAD,
                       cl::access(dict::Especialidades));
    // Sorts the specialities by their text, the same field the user sees.
    especialidad_.AddSortOrder(ESP.KeyConcepto);
    // Especialidades is filtered by TIPO, so entries with another number than 1520 do not appear
    // in the combo.
    especialidad_.SetFilter("ESP:TIPO = 1520");
    especialidad_.AddField(ESP.CONCEPTO, "Especialidad", "@s40", 160);
    especialidad_.AddUpdateField(ESP.CONCEPTO, COM.ESPECIALIDAD);
  }

 private:
  people::StripedCombo ciudad_, especialidad_;
};

}  // namespace

void UpdateCompanias() {
  // RequestCode, and the record for anything but a new company, must be in place before this call.
  CompaniasWindow w;
  cl::ResponseCode = w.Run();
}

}  // namespace people
