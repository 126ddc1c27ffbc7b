#include "oils/updateaceites.h"

#include "classlib/filedrop.h"
#include "classlib/formfamily.h"
#include "classlib/registry.h"
#include "dictionary/catalogues.h"
#include "dictionary/codelists.h"
#include "dictionary/operations.h"
#include "dictionary/purchasing.h"
#include "dictionary/shelltables.h"
#include "dictionary/vehicles.h"
#include "runtime/message.h"
#include "shell/amounts.h"
#include "shell/users.h"
#include "stock/stockposting.h"

namespace oils {

namespace {

using dict::ACE;
using dict::CHT;
using dict::DEF;
using dict::REF;
using dict::UNI;

cl::HistoryRecord& history() {
  static cl::HistoryRecord h;
  return h;
}

rt::WindowDecl declaration() {
  rt::WindowDecl d;
  d.procedure = "Updateaceites";
  d.id = "P58$QUICKWINDOW";
  d.caption = "Form aceites";
  d.controls = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Datos").in("?CurrentTab"),
      rt::staticText("?Titulo", "Aceites y otros líquidos").in("?Tab:1"),
      rt::entry("?ACE:CONCEPTO", "&Concepto:", "@s30", ACE.CONCEPTO)
          .in("?Tab:1")
          .withTip("Descripción de la aplicación"),
      rt::entry("?ACE:FECHA", "&Fecha:", "@d6", ACE.FECHA)
          .in("?Tab:1")
          .withTip("Fecha de la aplicación"),
      rt::button("?CALENDAR", "...").in("?Tab:1").beside().withTip("Elija una fecha"),
      rt::group("?GROUP1", "Unidad:").in("?Tab:1"),
      rt::dropCombo("?ACE:UNIDAD", "&Código:", "@s10", ACE.UNIDAD)
          .in("?GROUP1")
          .withTip("Código de la unidad"),
      rt::entry("?UNI:DESCRIPCION", "Descripción:", "@s30", UNI.DESCRIPCION)
          .in("?GROUP1")
          .readOnly()
          .skip()
          .withTip("Descripción de la unidad"),
      rt::group("?GROUP2", "Aceite:").in("?Tab:1"),
      rt::dropCombo("?ACE:CODIGO", "&Código:", "@s16", ACE.CODIGO)
          .in("?GROUP2")
          .withTip("Código del aceite"),
      rt::entry("?REF:DESCRIPCION", "Descripción:", "@s40", REF.DESCRIPCION)
          .in("?GROUP2")
          .readOnly()
          .skip()
          .withTip("Descripción de la refacción"),
      rt::dropCombo("?ACE:TIPO", "&Tipo:", "@s40", ACE.TIPO).in("?Tab:1").withTip("Tipo de aceite"),
      rt::spin("?ACE:CANTIDAD", "Ca&ntidad:", "@n-10.2", ACE.CANTIDAD)
          .in("?Tab:1")
          .withTip("Cantidad aplicada"),
      rt::dropCombo("?ACE:UM", "&UM:", "@s40", ACE.UM).in("?Tab:1").withTip("Unidad de medida"),
      rt::entry("?ACE:PRECIOUNITARIO", "&Precio:", "@n-14.2", ACE.PRECIOUNITARIO)
          .in("?Tab:1")
          .withTip("Precio unitario"),
      rt::entry("?ACE:IMPORTE", "Importe:", "@n-14.2", ACE.IMPORTE)
          .in("?Tab:1")
          .withTip("Importe total"),
      rt::button("?OK", "Aceptar").withTip("Acepta y guarda los datos"),
      rt::button("?CANCEL", "Cancelar").withTip("Cancela la operación"),
  };
  return d;
}

cl::FormSettings formSettings() {
  cl::FormSettings s;
  s.historyKey = rt::KeyCtrlH;
  s.cancelAction = cl::action::CancelAsk;
  s.enterPressesButtons = false;
  s.refuseChange = true;
  s.refuseDelete = true;
  s.viewLock = cl::FormSettings::ViewLock::Listed;
  s.viewReadOnly = {"?ACE:CONCEPTO",    "?ACE:FECHA",    "?ACE:UNIDAD",         "?UNI:DESCRIPCION",
                    "?REF:DESCRIPCION", "?ACE:CANTIDAD", "?ACE:PRECIOUNITARIO", "?ACE:IMPORTE"};
  s.viewDisabled = {"?CALENDAR", "?ACE:CODIGO", "?ACE:TIPO", "?ACE:UM"};
  return s;
}

class AceitesWindow : public cl::FormWindow {
 public:
  AceitesWindow()
      : FormWindow("Updateaceites", declaration(), cl::access(dict::aceites), history(),
                   formSettings()) {}

 protected:
  int OpenTables() override {
    OpenTable(cl::relate(dict::UM_), false);
    OpenTable(cl::relate(dict::aceites), false);
    OpenTable(cl::relate(dict::chtablas), true);
    OpenTable(cl::relate(dict::default_), false);
    OpenTable(cl::relate(dict::kardex), true);
    OpenTable(cl::relate(dict::unidades), true);
    UseTable(cl::access(dict::refacciones));
    SetPrimary(cl::relate(dict::aceites));
    return cl::LevelBenign;
  }

  // A new load is dated with the working date of the defaults row.
  void PrimeDefaults() override {
    shell::ReadDefaultsRow();
    ACE.FECHA = DEF.FECHAACTUAL.get();
  }

  void SetupControls() override {
    AddCalendar("?CALENDAR", ACE.FECHA, "?ACE:FECHA");

    tipo_.Init(*this, control("?ACE:TIPO"), ACE.TIPO, cl::access(dict::chtablas));
    tipo_.AddSortOrder(CHT.KeyConcepto);
    tipo_.SetFilter("cht:tipo = 2710");
    tipo_.AddField(CHT.CONCEPTO, "Tipo", "@s40", 160);
    tipo_.AddUpdateField(CHT.CONCEPTO, ACE.TIPO);
    AddItem(tipo_);

    // Read in record order; the drop list keeps its rows by their text.
    um_.Init(*this, control("?ACE:UM"), ACE.UM, cl::access(dict::UM_));
    um_.SetFilter("um:tipo = 1400");
    um_.AddField(dict::UM.CONCEPTO, "UM", "@s40", 160);
    um_.AddUpdateField(dict::UM.CONCEPTO, ACE.UM);
    AddItem(um_);

    unidad_.Init(*this, control("?ACE:UNIDAD"), ACE.UNIDAD, cl::access(dict::unidades));
    unidad_.AddSortOrder(UNI.KeyCodigo);
    unidad_.AddField(UNI.CODIGO, "Código", "@s10", 45);
    unidad_.AddField(UNI.DESCRIPCION, "Descripción", "@s30", 120);
    unidad_.AddUpdateField(UNI.CODIGO, ACE.UNIDAD);
    AddItem(unidad_);

    aceite_.Init(*this, control("?ACE:CODIGO"), ACE.CODIGO, cl::access(dict::refacciones));
    aceite_.AddSortOrder(REF.KeyCodigo);
    aceite_.SetFilter("ref:aceite");
    aceite_.AddField(REF.CODIGO, "Código", "@s16", 68);
    aceite_.AddField(REF.DESCRIPCION, "Descripción", "@s40", 160);
    aceite_.AddUpdateField(REF.CODIGO, ACE.CODIGO);
    AddItem(aceite_);
  }

  // The amount follows the quantity and the price as they are accepted; a
  // typed amount stands until then (also through OK's pass). A product that
  // does not fit refuses the entry.
  int TakeAccepted() override {
    int rv = FormWindow::TakeAccepted();
    const int c = field();
    if (rv == cl::LevelBenign && !AcceptAll() &&
        (c == control("?ACE:CANTIDAD") || c == control("?ACE:PRECIOUNITARIO")) &&
        !shell::SetAmount(window(), c, ACE.IMPORTE, ACE.CANTIDAD.get() * ACE.PRECIOUNITARIO.get()))
      return cl::LevelNotify;
    // OK's pass leaves the amount as it is: one still too large is refused.
    if (rv == cl::LevelBenign && c == control("?ACE:IMPORTE") && ACE.IMPORTE.isOverflow()) {
      rt::message(shell::kAmountTooLarge, "Importe");
      window().select(c);
      return cl::LevelNotify;
    }
    // The oil's exit from stock: one the oil's counters could not take is
    // refused at its oil or quantity (OK's pass: at the quantity, after
    // the oil).
    const bool stockEntry =
        c == control("?ACE:CANTIDAD") || (c == control("?ACE:CODIGO") && !AcceptAll());
    if (rv == cl::LevelBenign && stockEntry && !stock::TakeMovement(window(), c, movement()))
      return cl::LevelNotify;
    return rv;
  }

  void Reset(bool force) override {
    if (!AcceptAll()) related();
    FormWindow::Reset(force);
  }

  // The stock posting and the load are one transaction: a failure writes
  // neither, and OK again posts once. The odometer and the stock are read
  // as they stand when the load is saved; a vehicle or oil another station
  // deleted meanwhile refuses the load.
  int CompleteInsert() override {
    // A load of an oil takes it out of stock: its quantity must be above
    // zero. A level check names no oil and may stand at 0.
    if (!ACE.CODIGO.isBlank() && ACE.CANTIDAD.get() <= rt::Decimal()) {
      rt::message("Valor no válido", window().caption(), rt::MessageIcon::Exclamation);
      window().select(control("?ACE:CANTIDAD"));
      return cl::LevelNotify;
    }
    cl::FileManager& ace = cl::access(dict::aceites);
    cl::FileManager& ref = cl::access(dict::refacciones);
    cl::FileManager& kar = cl::access(dict::kardex);
    cl::FileManager& uni = cl::access(dict::unidades);
    const bool vehicleFound = stock::Found(UNI.CODIGO.get(), ACE.UNIDAD.get());
    const bool oilFound = stock::Found(REF.CODIGO.get(), ACE.CODIGO.get());
    cl::Transaction tx({&ace, &ref, &kar, &uni});
    if (tx.status() != cl::LevelBenign) return failed(tx);
    UNI.CODIGO = ACE.UNIDAD.get();
    if (!vehicleFound)
      uni.FetchOrClear(UNI.KeyCodigo);
    else if (!stock::StillStored(uni, UNI.KeyCodigo, "La unidad", ACE.UNIDAD.get()))
      return failed(tx);
    ACE.KILOMETRAJE = UNI.KILOMETRAJE.get();

    stock::StockMovement m = movement();
    m.date = ACE.FECHA.get();
    m.concepto = "CARGA DE ACEITE " + std::to_string(ACE.ID.get());
    m.found = oilFound;
    if (stock::PostStock(m) == stock::Posting::Failed) return failed(tx);
    if (ace.Insert() != cl::LevelBenign) return failed(tx);
    if (tx.Commit() != cl::LevelBenign) return failed(tx);
    Completed();
    return cl::LevelBenign;
  }

 private:
  stock::StockMovement movement() const {
    stock::StockMovement m;
    m.part = ACE.CODIGO.get();
    m.direction = stock::StockMovement::Direction::Exit;
    m.quantity = ACE.CANTIDAD.get();
    m.cost = ACE.PRECIOUNITARIO.get();
    // An amount too large is refused at its own entry.
    m.amount = ACE.IMPORTE.isOverflow() ? rt::Decimal() : ACE.IMPORTE.get();
    return m;
  }

  // The part and the vehicle of the load, or cleared buffers.
  void related() {
    REF.CODIGO = ACE.CODIGO.get();
    cl::access(dict::refacciones).FetchOrClear(REF.KeyCodigo);
    UNI.CODIGO = ACE.UNIDAD.get();
    cl::access(dict::unidades).FetchOrClear(UNI.KeyCodigo);
  }

  int failed(cl::Transaction& tx) {
    tx.Rollback();
    related();
    window().display();
    FocusFirstField();
    return cl::LevelNotify;
  }

  cl::StripedDropCombo tipo_, um_, unidad_, aceite_;
};

}  // namespace

void Updateaceites() {
  AceitesWindow w;
  cl::ResponseCode = w.Run();
}

}  // namespace oils
