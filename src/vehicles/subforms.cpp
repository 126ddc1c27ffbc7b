// The forms of an accessory, an axle of the tyre layout and a user-defined
// value of a vehicle.

#include "classlib/filedrop.h"
#include "classlib/formfamily.h"
#include "classlib/registry.h"
#include "dictionary/codelists.h"
#include "dictionary/shelltables.h"
#include "dictionary/vehicles.h"
#include "vehicles/updateunidades.h"

namespace vehicles {

namespace {

using dict::ACC;
using dict::CAU;
using dict::CDE;
using dict::LLU;
using dict::UNI;

// Sets up a combo with a single column whose text is also what gets stored: choosing a row copies
// shown into target, not a row number. The source is one of the tables the calling form opens in
// OpenTables. An empty filter string means that no filter is set.
void comboOver(cl::StripedDropCombo& combo, cl::WindowManager& w, const char* id, rt::Field& target,
               rt::TableDef& source, rt::Key& order, rt::Field& shown, const char* filter,
               const char* header) {
  combo.Init(w, w.control(id), target, cl::access(source));
  combo.AddSortOrder(order);
  if (*filter) combo.SetFilter(filter);
  combo.AddField(shown, header, "@s40", 160);
  combo.AddUpdateField(shown, target);
}

// Settings shared by the three forms, which differ only in their lists of control ids. The lists
// are taken by value and moved into the settings. Each id has to match one in the form's own
// declaration.
cl::FormSettings settingsFor(std::vector<std::string> history, std::vector<std::string> white,
                             std::vector<std::string> viewReadOnly) {
  cl::FormSettings s;
  s.historyKey = rt::KeyCtrlH;
  s.historyControls = std::move(history);
  s.whiteControls = std::move(white);
  s.cancelAction = cl::action::CancelAsk;
  // The view lock goes by the list given here, so a control added to a form needs its own entry if
  // a view is to lock it.
  s.viewLock = cl::FormSettings::ViewLock::Listed;
  s.viewReadOnly = std::move(viewReadOnly);
  // The id that title() gives to the heading of each form.
  s.firstField = "?STRING1";
  return s;
}

// A row of the vehicle in the unidades buffer: whatever the request, its
// owner field is the vehicle's identity, also in a row this form primes.
class VehicleRowForm : public cl::FormWindow {
 public:
  // The owner has to be a field of the same table that is passed in. It is kept as a reference, so
  // assigning owner_ writes straight into that table's record.
  VehicleRowForm(std::string name, rt::WindowDecl decl, rt::TableDef& table,
                 cl::HistoryRecord& history, cl::FormSettings settings, rt::LongField& owner)
      : FormWindow(std::move(name), std::move(decl), cl::access(table), history,
                   std::move(settings)),
        owner_(owner) {}

 protected:
  // Settles the owner before the base class does its part. An insert for which no row is primed
  // yet is cleared, given its owner and primed here. Other requests, and an insert whose row the
  // caller has primed, only get the owner. With vehicle 12 in the unidades buffer, the row ends up
  // with owner 12 on either path.
  int PrimeUpdate() override {
    cl::FileManager& fm = table();
    if (request == cl::InsertRecord && !fm.hasPlaceholder()) {
      // Clearing comes first, as it would wipe an owner set earlier. The owner is then already in
      // the record when PrimeRecord runs.
      fm.record().clear();
      owner_ = UNI.ID.get();
      // A row that cannot be primed stops the update here, before the base class works on it.
      if (fm.PrimeRecord(true) != cl::LevelBenign) return cl::LevelNotify;
    }
    // When the block above is skipped, this is the only place that sets the owner.
    owner_ = UNI.ID.get();
    return FormWindow::PrimeUpdate();
  }

 private:
  rt::LongField& owner_;
};

// The text differs from form to form but the id must stay the same, because settingsFor names it
// as the first field.
rt::ControlDecl title(const char* text) { return rt::staticText("?STRING1", text).in("?TAB:1"); }

// Returns a new vector on each call, so every form can append its own controls to it. Those
// controls name the tab by the id used here.
std::vector<rt::ControlDecl> frame() {
  return {rt::sheet("?CURRENTTAB"), rt::tab("?TAB:1", "Datos").in("?CURRENTTAB")};
}

// --- Accessories -----------------------------------------------------------------

cl::HistoryRecord& accesoriosHistory() {
  // Each form has its own static history, so values entered for an accessory are not mixed with
  // those of an axle or a user-defined value.
  static cl::HistoryRecord h;
  return h;
}

rt::WindowDecl accesoriosDeclaration() {
  rt::WindowDecl d;
  d.procedure = "UpdateAccesoriosUnidad";
  d.caption = "Form Accesorios";
  d.controls = frame();
  d.controls.insert(
      d.controls.end(),
      {title("Accesorio"),
       rt::dropCombo("?ACC:TIPO", "&Tipo:", "@s40", ACC.TIPO)
           .in("?TAB:1")
           .withTip("Tipo de accesorio"),
       rt::dropCombo("?ACC:MARCA", "&Marca:", "@s40", ACC.MARCA)
           .in("?TAB:1")
           .withTip("Marca del accesorio"),
       rt::entry("?ACC:MODELO", "&Modelo:", "@s20", ACC.MODELO)
           .in("?TAB:1")
           .withTip("Modelo del accesorio"),
       rt::textBox("?ACC:NOTAS", "&Notas:", ACC.NOTAS).in("?TAB:1").withTip("Notas adicionales"),
       rt::button("?OK", "Aceptar").defaultButton().withTip("Acepta y guarda los datos"),
       rt::button("?CANCEL", "Cancelar").withTip("Cancela la operación")});
  return d;
}

class AccesoriosForm : public VehicleRowForm {
 public:
  // The table and ACC.UNIDAD belong together: the base class writes the vehicle's identity through
  // that field into the accesorios row.
  AccesoriosForm()
      : VehicleRowForm("UpdateAccesoriosUnidad", accesoriosDeclaration(), dict::accesorios,
                       accesoriosHistory(),
                       settingsFor({"?ACC:TIPO", "?ACC:MARCA", "?ACC:MODELO", "?ACC:NOTAS"},
                                   {"?ACC:MODELO", "?ACC:TIPO", "?ACC:MARCA", "?ACC:NOTAS"},
                                   {"?ACC:TIPO", "?ACC:MARCA", "?ACC:MODELO", "?ACC:NOTAS"}),
                       ACC.UNIDAD) {}

 protected:
  int OpenTables() override {
    OpenTable(cl::relate(dict::MarcasAccesorios), false);
    OpenTable(cl::relate(dict::TiposAccesorios), false);
    OpenTable(cl::relate(dict::accesorios), true);
    // The vehicle comes from the caller through the unidades buffer, and PrimeUpdate reads UNI.ID
    // from it. This step must therefore leave the current vehicle in place.
    UseTable(cl::access(dict::unidades));
    SetPrimary(cl::relate(dict::accesorios));
    return cl::LevelBenign;
  }

  void SetupControls() override {
    // Type and brand use separate table definitions, each with its own fields and its own filter:
    // 1100 for the types and 1000 for the brands. The filter has to name the fields of the table
    // passed beside it.
    comboOver(tipo_, *this, "?ACC:TIPO", ACC.TIPO, dict::TiposAccesorios, dict::TIA.KeyConcepto,
              dict::TIA.CONCEPTO, "tia:tipo = 1100", "Tipo");
    comboOver(marca_, *this, "?ACC:MARCA", ACC.MARCA, dict::MarcasAccesorios, dict::MAA.KeyConcepto,
              dict::MAA.CONCEPTO, "maa:tipo = 1000", "Marca");
  }

 private:
  cl::StripedDropCombo tipo_, marca_;
};

// --- Tyres per axle ----------------------------------------------------------------

cl::HistoryRecord& llantasHistory() {
  static cl::HistoryRecord h;
  return h;
}

rt::WindowDecl llantasDeclaration() {
  rt::WindowDecl d;
  d.procedure = "UpdateLlantasUnidad";
  d.caption = "Lantas de la unidad";
  d.controls = frame();
  // The axle number and the tyre count stop at 9, which fits the single digit of their @n_1
  // picture.
  d.controls.insert(
      d.controls.end(),
      {title("Lanta de la unidad"),
       rt::spin("?LLU:EJE", "&Eje:", "@n_1", LLU.EJE)
           .in("?TAB:1")
           .withRange(0, 9)
           .withTip("Número del eje"),
       rt::spin("?LLU:CANTIDAD", "&Cantidad:", "@n_1", LLU.CANTIDAD)
           .in("?TAB:1")
           .withRange(0, 9)
           .withTip("Cantidad de llantas en el eje"),
       rt::dropCombo("?LLU:MEDIDA", "&Medida:", "@s40", LLU.MEDIDA)
           .in("?TAB:1")
           .withTip("Medida de la llanta"),
       rt::entry("?LLU:PRESION", "&Presión:", "@s40", LLU.PRESION)
           .in("?TAB:1")
           .withTip("Presión en libras"),
       rt::spin("?LLU:MONTADOS", "&Montadas:", "@n-3.0", LLU.MONTADOS)
           .in("?TAB:1")
           .withRange(0, 999)
           .withTip("Llantas montadas"),
       rt::button("?OK", "Aceptar").defaultButton().withTip("Acepta los datos y cierra la ventana"),
       rt::button("?CANCEL", "&Cancelar").withTip("Cancela la operación")});
  return d;
}

class LlantasForm : public VehicleRowForm {
 public:
  // The history list takes in all five values of the axle, so a new control whose value should be
  // recalled has to be added to it.
  LlantasForm()
      : VehicleRowForm(
            "UpdateLlantasUnidad", llantasDeclaration(), dict::llanUnid, llantasHistory(),
            settingsFor(
                {"?LLU:EJE", "?LLU:CANTIDAD", "?LLU:MEDIDA", "?LLU:PRESION", "?LLU:MONTADOS"},
                {"?LLU:PRESION", "?LLU:MEDIDA"},
                {"?LLU:EJE", "?LLU:CANTIDAD", "?LLU:MEDIDA", "?LLU:PRESION"}),
            LLU.UNIDAD) {}

 protected:
  int OpenTables() override {
    OpenTable(cl::relate(dict::MedidaLlanta), false);
    OpenTable(cl::relate(dict::llanUnid), true);
    // As in the accessory form, the vehicle is expected in the buffer already and becomes the
    // owner of the axle.
    UseTable(cl::access(dict::unidades));
    SetPrimary(cl::relate(dict::llanUnid));
    return cl::LevelBenign;
  }

  void SetupControls() override {
    // Offers only the sizes kept under tipo 2000 and stores the text of the size in the axle's
    // row.
    comboOver(medida_, *this, "?LLU:MEDIDA", LLU.MEDIDA, dict::MedidaLlanta, dict::MED.KeyConcepto,
              dict::MED.CONCEPTO, "MED:Tipo = 2000", "Medida");
  }

 private:
  cl::StripedDropCombo medida_{0xFDF9D7};
};

// --- User-defined values -------------------------------------------------------------

cl::HistoryRecord& camposHistory() {
  static cl::HistoryRecord h;
  return h;
}

rt::WindowDecl camposDeclaration() {
  rt::WindowDecl d;
  d.procedure = "UpdateCamposDefinidosUnidad";
  d.caption = "Form camactivo";
  d.controls = frame();
  d.controls.insert(
      d.controls.end(),
      {title("Campo definido"),
       rt::dropCombo("?CAU:CAMPO", "&Campo:", "@s40", CAU.CAMPO)
           .in("?TAB:1")
           .withTip("Nombre del campo"),
       rt::entry("?CAU:VALOR", "&Valor:", "@s40", CAU.VALOR)
           .in("?TAB:1")
           .withTip("Valor del campo"),
       rt::button("?OK", "Aceptar").defaultButton().withTip("Acepta y guarda los datos"),
       rt::button("?CANCEL", "Cancelar").withTip("Cancela la operación")});
  return d;
}

class CamposForm : public VehicleRowForm {
 public:
  // CAU.UNIDAD is the owner field here, so the value is tied to the current vehicle in the same
  // way as accessories and axles.
  CamposForm()
      : VehicleRowForm("UpdateCamposDefinidosUnidad", camposDeclaration(), dict::camunidad,
                       camposHistory(),
                       settingsFor({"?CAU:CAMPO", "?CAU:VALOR"}, {"?CAU:VALOR", "?CAU:CAMPO"},
                                   {"?CAU:CAMPO", "?CAU:VALOR"}),
                       CAU.UNIDAD) {}

 protected:
  int OpenTables() override {
    OpenTable(cl::relate(dict::camposdef), false);
    OpenTable(cl::relate(dict::camunidad), true);
    UseTable(cl::access(dict::unidades));
    SetPrimary(cl::relate(dict::camunidad));
    return cl::LevelBenign;
  }

  void SetupControls() override {
    // The empty filter makes comboOver set none, so the rows of camposdef are offered without a
    // restriction. The row of the vehicle stores the field's name, not a number that points to its
    // definition.
    comboOver(campo_, *this, "?CAU:CAMPO", CAU.CAMPO, dict::camposdef, CDE.KeyCampo, CDE.CAMPO, "",
              "Campo");
  }

 private:
  cl::StripedDropCombo campo_;
};

}  // namespace

// The caller must have the right vehicle in the unidades buffer and the request set. The owner is
// rewritten on a change as well, so running the form with another vehicle loaded would assign the
// accessory to that one.
void UpdateAccesoriosUnidad() {
  AccesoriosForm w;
  cl::ResponseCode = w.Run();
}

// Needs the vehicle in the unidades buffer just as the accessory form does, and for the same
// reason.
void UpdateLlantasUnidad() {
  LlantasForm w;
  cl::ResponseCode = w.Run();
}

// The window exists for this one call; the caller learns the result from ResponseCode.
void UpdateCamposDefinidosUnidad() {
  CamposForm w;
  cl::ResponseCode = w.Run();
}

}  // namespace vehicles
