/*
 * Runs the form for one fuel load and saves a new load together with the vehicle's odometer. The
 * controls write into the CAR buffer, and each accepted value leads to a recalculation of what
 * depends on it: quantity and price give the amount, the two odometer readings give the distance,
 * and distance, quantity and the full-tank mark give the efficiency. UNI and COM hold the vehicle
 * and station that belong to the codes in CAR. On saving an insert, CompleteInsert() calls
 * PostNewLoad(), which compares the previous reading on the form with the stored odometer before
 * it writes, and so depends on CAR.KILOMETRAJE_ANTERIOR being current.
 */
#include "fuel/updatecargas.h"

#include "classlib/filedrop.h"
#include "classlib/formfamily.h"
#include "classlib/registry.h"
#include "dictionary/codelists.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/shelltables.h"
#include "dictionary/vehicles.h"
#include "runtime/message.h"
#include "runtime/text.h"
#include "shell/amounts.h"
#include "shell/globals.h"
#include "shell/users.h"
#include "stock/stockposting.h"

namespace fuel {

namespace {

using dict::CAR;
using dict::COM;
using dict::DEF;
using dict::TIP2;
using dict::UNI;

struct LocRecord : rt::Record {
  LocRecord() : rt::Record("LOC") {}
  // Text for the screen only, not stored with the load. Its length of 21 goes with the cut to 20
  // characters in CalculaRendimiento().
  rt::CStringField LEYENDARENDIMIENTO{this, "LEYENDARENDIMIENTO", 21};
};

// Created at the first call and shared by every later opening of the form, so it outlives each
// window that receives it.
cl::HistoryRecord& history() {
  static cl::HistoryRecord h;
  return h;
}

// The legend's control is bound to the LOC passed in, so that record must exist before the window
// and last as long as it does.
rt::WindowDecl declaration(LocRecord& LOC) {
  rt::WindowDecl d;
  d.procedure = "UpdateCargas";
  d.caption = "Carga de combustible";
  // The rest of the class finds controls by these ids, such as "?CAR:UNIDAD" in TakeAccepted(), so
  // an id changed here must be changed there as well. The read-only fields that are also skipped
  // are filled by code: the names from the lookups, the previous reading and the calculated
  // figures.
  d.controls = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Datos").in("?CurrentTab"),
      rt::staticText("?Titulo", "Carga de combustible").in("?Tab:1"),
      rt::entry("?CAR:FECHA", "&Fecha:", "@d6", CAR.FECHA)
          .in("?Tab:1")
          .required()
          .withTip("Fecha de la carga"),
      rt::button("?CALENDAR", "...").in("?Tab:1").beside().withTip("Buscar fecha"),
      rt::entry("?CAR:REFERENCIA", "&Referencia:", "@s20", CAR.REFERENCIA)
          .in("?Tab:1")
          .withTip("Documento de referencia"),
      rt::group("?GROUP2", "Unidad:").in("?Tab:1"),
      rt::dropCombo("?CAR:UNIDAD", "&Código:", "@s10", CAR.UNIDAD)
          .in("?GROUP2")
          .withTip("Código de la unidad"),
      rt::entry("?UNI:DESCRIPCION", "Descripción:", "@s30", UNI.DESCRIPCION)
          .in("?GROUP2")
          .readOnly()
          .skip()
          .withTip("Descripción general"),
      rt::group("?GROUP3", "Estación:").in("?Tab:1"),
      rt::dropCombo("?CAR:ESTACION", "Có&digo:", "@s10", CAR.ESTACION)
          .in("?GROUP3")
          .withTip("Código de la estación"),
      rt::entry("?COM:NOMBRE", "Nombre:", "@s60", COM.NOMBRE)
          .in("?GROUP3")
          .readOnly()
          .skip()
          .withTip("Nombre de la compañía"),
      rt::dropCombo("?CAR:COMBUSTIBLE", "Co&mbustible:", "@s40", CAR.COMBUSTIBLE)
          .in("?Tab:1")
          .withTip("Tipo de combustible cargado"),
      rt::spin("?CAR:CANTIDAD", "C&antidad:", "@n12.2", CAR.CANTIDAD)
          .in("?Tab:1")
          .required()
          .withTip("Cantidad cargada de combustible"),
      rt::check("?CAR:TANQUELLENO", "&Tanque lleno", CAR.TANQUELLENO)
          .in("?Tab:1")
          .withTip("Indique si la carga llenó el tanque de la unidad"),
      rt::entry("?CAR:PRECIO_UNITARIO", "&Precio unitario:", "@n12.2", CAR.PRECIO_UNITARIO)
          .in("?Tab:1")
          .withTip("Precio unitario"),
      rt::entry("?CAR:IMPORTE", "Importe:", "@n-13.2", CAR.IMPORTE)
          .in("?Tab:1")
          .readOnly()
          .skip()
          .withTip("Importe total"),
      rt::group("?GROUP1", "").in("?Tab:1"),
      rt::entry("?CAR:KILOMETRAJE_ANTERIOR", "Anterior:", "@n14b", CAR.KILOMETRAJE_ANTERIOR)
          .in("?GROUP1")
          .readOnly()
          .skip()
          .withTip("Kilómetros recorridos"),
      rt::entry("?CAR:KILOMETRAJE_ACTUAL", "Act&ual:", "@n14b", CAR.KILOMETRAJE_ACTUAL)
          .in("?GROUP1")
          .required()
          .withTip("Kilometraje de la unidad en la carga actual"),
      rt::entry("?CAR:RECORRIDO", "Recorrido:", "@n14b", CAR.RECORRIDO)
          .in("?GROUP1")
          .readOnly()
          .skip()
          .withTip("Distancia recorrida"),
      rt::entry("?CAR:RENDIMIENTO", "Rendimiento:", "@n14.2", CAR.RENDIMIENTO)
          .in("?GROUP1")
          .readOnly()
          .skip()
          .withTip("Rendimiento"),
      rt::staticText("?LOC:LEYENDARENDIMIENTO", "", "@s20", LOC.LEYENDARENDIMIENTO)
          .in("?GROUP1")
          .beside(),
      rt::button("?OK", "Aceptar").defaultButton(),
      rt::button("?CANCEL", "Cancelar"),
  };
  return d;
}

cl::FormSettings formSettings() {
  cl::FormSettings s;
  s.historyKey = rt::KeyCtrlQuote;
  s.cancelAction = cl::action::CancelDiscard;
  s.viewLock = cl::FormSettings::ViewLock::None;
  s.firstField = "?Titulo";
  return s;
}

// Built before the window, which binds its fields.
struct LocalVariables {
  LocRecord LOC;
};

// The order of the bases matters: C++ constructs them as listed, so LOC exists by the time
// declaration(LOC) is evaluated for FormWindow. As an ordinary member of this class it would be
// constructed only after FormWindow.
class CargasWindow : private LocalVariables, public cl::FormWindow {
 public:
  CargasWindow()
      : FormWindow("UpdateCargas", declaration(LOC), cl::access(dict::cargas), history(),
                   formSettings()) {}

 protected:
  int OpenTables() override {
    OpenTable(cl::relate(dict::TipoCombustible), false);
    OpenTable(cl::relate(dict::cargas), true);
    OpenTable(cl::relate(dict::companias), true);
    OpenTable(cl::relate(dict::unidades), false);
    OpenTable(cl::relate(dict::default_), false);
    SetPrimary(cl::relate(dict::cargas));
    return cl::LevelBenign;
  }

  void OpenWindow() override {
    FormWindow::OpenWindow();
    // Needed before the next line, which takes the date from DEF; CalculaRendimiento() also takes
    // the load's unit of measure from it.
    shell::ReadDefaultsRow();
    // A first date for a new load. TakeWindowEvent() replaces it with GLO.FECHA when the window's
    // open event arrives.
    if (request == cl::InsertRecord) CAR.FECHA = DEF.FECHAACTUAL.get();
    window().display();
  }

  void SetupControls() override {
    AddCalendar("?CALENDAR", CAR.FECHA, "?CAR:FECHA");

    // The three lists are set up alike: a sort order, a filter where needed, the columns shown,
    // and the field of the chosen row that goes into the load.
    unidad_.Init(*this, control("?CAR:UNIDAD"), CAR.UNIDAD, cl::access(dict::unidades));
    unidad_.AddSortOrder(UNI.KeyCodigo);
    unidad_.AddField(UNI.CODIGO, "Código", "@s10", 45);
    unidad_.AddField(UNI.DESCRIPCION, "Descripción", "@s30", 120);
    unidad_.AddUpdateField(UNI.CODIGO, CAR.UNIDAD);

    estacion_.Init(*this, control("?CAR:ESTACION"), CAR.ESTACION, cl::access(dict::companias));
    estacion_.AddSortOrder(COM.KeyCodigo);
    // Offers only companies of type GASOLINERA, since the same file supplies the station's code
    // and name.
    estacion_.SetFilter("com:tipo  ='GASOLINERA'");
    estacion_.AddField(COM.CODIGO, "Código", "@s10", 44);
    estacion_.AddField(COM.NOMBRE, "Nombre", "@s60", 240);
    estacion_.AddUpdateField(COM.CODIGO, CAR.ESTACION);

    combustible_.Init(*this, control("?CAR:COMBUSTIBLE"), CAR.COMBUSTIBLE,
                      cl::access(dict::TipoCombustible));
    combustible_.AddSortOrder(TIP2.KeyConcepto);
    combustible_.SetFilter("TIP2:Tipo=1550");
    combustible_.AddField(TIP2.CONCEPTO, "Concepto", "@s40", 160);
    // The load keeps the concept's text itself, not a code for it, and the reports group by that
    // text.
    combustible_.AddUpdateField(TIP2.CONCEPTO, CAR.COMBUSTIBLE);
  }

  int TakeWindowEvent() override {
    int rv = FormWindow::TakeWindowEvent();
    // Done after the base class has handled the event, and only if it raised no objection. The
    // recalculation gives the distance, efficiency and legend their first values on screen.
    if (rv == cl::LevelBenign && event().event == rt::EventOpenWindow) {
      if (request == cl::InsertRecord) CAR.FECHA = shell::GLO.FECHA.get();
      CalculaRecorrido();
    }
    return rv;
  }

  // A refused value returns LevelNotify at once, so the base class does not go on to process it as
  // accepted. The recalculations come before the base call, which then sees the new figures.
  int TakeAccepted() override {
    int c = field();
    if (c == control("?CAR:UNIDAD")) {
      // Only a new load takes its previous reading from the vehicle; a load being changed keeps
      // the one saved with it.
      if (request == cl::InsertRecord) {
        // The list's row read the vehicle; with no row of it, the file is.
        if (unidad_.FindTarget())
          CAR.KILOMETRAJE_ANTERIOR = UNI.KILOMETRAJE.get();
        else
          TakeStoredReading();
      }
      MuestraMedicion();
      window().display();
    } else if (c == control("?CAR:TANQUELLENO")) {
      CalculaRendimiento();
    } else if (c == control("?CAR:CANTIDAD") || c == control("?CAR:PRECIO_UNITARIO")) {
      if (!CalculaImporte(c)) return cl::LevelNotify;
    } else if (c == control("?CAR:KILOMETRAJE_ACTUAL")) {
      // Only a smaller reading is refused. With 45000 before, 44990 is sent back to the field,
      // while 45000 passes with a distance of 0 and therefore an efficiency of 0.
      if (CAR.KILOMETRAJE_ACTUAL.get() < CAR.KILOMETRAJE_ANTERIOR.get()) {
        rt::message("El recorrido actual debe ser mayor al anterior");
        window().select(c);
        return cl::LevelNotify;
      }
      CalculaRecorrido();
    }
    return FormWindow::TakeAccepted();
  }

  int TakeFieldEvent() override {
    // The spin's steps show the amount; its accepted value is checked.
    if (field() == control("?CAR:CANTIDAD") && event().event != rt::EventRejected &&
        event().event != rt::EventAccepted) {
      CAR.IMPORTE = CAR.CANTIDAD.get() * CAR.PRECIO_UNITARIO.get();
      CalculaRendimiento();
    }
    return FormWindow::TakeFieldEvent();
  }

  int TakeRejected() override {
    if (field() == control("?CAR:UNIDAD")) window().setProp(field(), rt::Prop::Touched, 1);
    return FormWindow::TakeRejected();
  }

  // Reads station and vehicle again from the codes in CAR, so that the read-only name and
  // description match them. A code without a record clears its buffer instead of leaving the
  // previous name on screen. While AcceptAll() holds, the buffers stay as they are.
  void Reset(bool force) override {
    if (!AcceptAll()) {
      cl::FileManager& com = cl::access(dict::companias);
      cl::FileManager& uni = cl::access(dict::unidades);
      COM.CODIGO = CAR.ESTACION.get();
      com.FetchOrClear(COM.KeyCodigo);
      UNI.CODIGO = CAR.UNIDAD.get();
      uni.FetchOrClear(UNI.KeyCodigo);
    }
    FormWindow::Reset(force);
  }

  // After a refused save the form shows the odometer stored now, so that a
  // second OK starts from what is stored.
  int CompleteInsert() override {
    // Only Saved completes the form. The other results return LevelNotify after moving the focus
    // to the first field, so the user can try again.
    switch (PostNewLoad()) {
      case LoadPosting::Saved:
        Completed();
        return cl::LevelBenign;
      case LoadPosting::NotStarted:
        // Nothing was read: the buffers stay as they are.
        FocusFirstField();
        return cl::LevelNotify;
      case LoadPosting::Refused:
        break;
    }
    // The reading must come first, as the distance is calculated from it. If the form showed
    // 45000, the stored odometer is now 45200 and the user typed 45300, the distance goes from 300
    // to 100.
    TakeStoredReading();
    CalculaRecorrido();
    FocusFirstField();
    return cl::LevelNotify;
  }

 private:
  // The previous reading is the odometer stored for the code, read from the
  // vehicles' file: the vehicle list may hold no row of it (a vehicle
  // another station added once the form was open, a list that could not be
  // read), and its buffer is then empty.
  void TakeStoredReading() {
    // If the code has no vehicle, the record is cleared and the previous reading becomes 0.
    UNI.CODIGO = CAR.UNIDAD.get();
    cl::access(dict::unidades).FetchOrClear(UNI.KeyCodigo);
    CAR.KILOMETRAJE_ANTERIOR = UNI.KILOMETRAJE.get();
  }

  // Titles the odometer group with the vehicle's own unit of measure, read from UNI, so UNI has to
  // hold the chosen vehicle first. Trailing blanks are cut before the colon: "KM   " gives "KM:".
  void MuestraMedicion() {
    window().setProp(control("?GROUP1"), rt::Prop::Text,
                     rt::Value(std::string(rt::clipRight(UNI.MEDICION.get())) + ":"));
    window().display();
  }

  // False, the control refused, when the product does not fit the amount.
  bool CalculaImporte(int c) {
    const bool fits =
        shell::SetAmount(window(), c, CAR.IMPORTE, CAR.CANTIDAD.get() * CAR.PRECIO_UNITARIO.get());
    // Runs whether or not the amount fits, because the efficiency depends on the quantity and not
    // on the amount.
    CalculaRendimiento();
    return fits;
  }

  void CalculaRecorrido() {
    // From 45000 to 45300 gives 300. The efficiency uses the same two readings, so it is brought
    // up to date in the same step.
    CAR.RECORRIDO = CAR.KILOMETRAJE_ACTUAL.get() - CAR.KILOMETRAJE_ANTERIOR.get();
    CalculaRendimiento();
  }

  void CalculaRendimiento() {
    const rt::Decimal& actual = CAR.KILOMETRAJE_ACTUAL.get();
    const rt::Decimal& anterior = CAR.KILOMETRAJE_ANTERIOR.get();
    rt::Decimal r;
    // A figure needs a full tank, a reading above the previous one and a quantity other than zero,
    // which also keeps zero out of the division. 300 over a quantity of 40 gives 7.50. In all
    // other cases, or when the division yields no result, `r` keeps its initial value.
    if (CAR.TANQUELLENO.get() != 0 && actual > anterior && !CAR.CANTIDAD.get().isZero()) {
      if (auto q = rt::Decimal::divide(actual - anterior, CAR.CANTIDAD.get(), 2)) r = *q;
    }
    // Assigned in every case, so that clearing the full-tank mark also removes an efficiency
    // calculated earlier.
    CAR.RENDIMIENTO = r;
    // Joins the two units around " POR ". "KILOMETROS" and "LITROS" make 21 characters, so the
    // last one is cut: "KILOMETROS POR LITRO".
    LOC.LEYENDARENDIMIENTO =
        rt::cutToChars(std::string(rt::clipRight(UNI.MEDICION.get())) + " POR " +
                           std::string(rt::clipRight(DEF.UNIDADCARGA.get())),
                       20);
    window().display();
  }

  cl::StripedDropCombo unidad_, estacion_, combustible_;
};

}  // namespace

// The odometer moves only from the reading the form showed: another
// station's load meanwhile refuses the save (message 7), and so does the
// vehicle the form showed, deleted since at another station, with nothing
// written. A load of a code of no vehicle is saved alone (message 28).
LoadPosting PostNewLoad() {
  cl::FileManager& car = cl::access(dict::cargas);
  cl::FileManager& uni = cl::access(dict::unidades);
  // Must be taken before UNI.CODIGO is overwritten below. After that the two codes are equal
  // whatever the form had found, and a vehicle deleted meanwhile could not be told from a code
  // that never had one.
  const bool found = stock::Found(UNI.CODIGO.get(), CAR.UNIDAD.get());
  // Covers both files, so that the new odometer and the load are committed together. Each return
  // before Commit() leaves the transaction uncommitted.
  cl::Transaction tx({&car, &uni});
  if (tx.status() != cl::LevelBenign) return LoadPosting::NotStarted;
  UNI.CODIGO = CAR.UNIDAD.get();
  // Compares the stored odometer with the previous reading on the form. If the form showed 45000
  // and 45200 is stored now, the result is not Unchanged and the odometer is left alone.
  switch (
      cl::RecheckStored(uni, UNI.KeyCodigo, {{UNI.KILOMETRAJE, CAR.KILOMETRAJE_ANTERIOR.get()}})) {
    case cl::Recheck::Unchanged:
      UNI.KILOMETRAJE = CAR.KILOMETRAJE_ACTUAL.get();
      if (uni.Update() != cl::LevelBenign) return LoadPosting::Refused;
      break;
    case cl::Recheck::Missing:
      // The form had this vehicle in UNI and its record is gone now, so the save stops here.
      if (found) {
        stock::ReportGone("La unidad", CAR.UNIDAD.get());
        return LoadPosting::Refused;
      }
      // The code had no vehicle from the start. The message is shown, but the case ends in a break
      // and not a return, so the load is still inserted without an odometer update.
      uni.record().clear();
      uni.errors().throwFile(cl::msg::PutFailed, uni.label(), uni.errorText());
      break;
    // Takes in every other result, including an odometer that has moved. CompleteInsert() then
    // reads the stored value again for the form.
    default:
      return LoadPosting::Refused;
  }
  // Reached after the odometer's update, or with no vehicle to update. A refused insert returns
  // before Commit(), so the odometer does not move without its load.
  if (car.Insert() != cl::LevelBenign) return LoadPosting::Refused;
  if (tx.Commit() != cl::LevelBenign) {
    // The message names the table recorded in the file status; when the status has none, it names
    // cargas.
    const rt::FileStatus& st = rt::lastFileStatus();
    car.errors().throwFile(cl::msg::PutFailed, st.table.empty() ? car.label() : st.table,
                           cl::fileStatusText(st));
    return LoadPosting::Refused;
  }
  return LoadPosting::Saved;
}

void UpdateCargas() {
  CargasWindow w;
  cl::ResponseCode = w.Run();
}

}  // namespace fuel
