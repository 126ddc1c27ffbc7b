/*
 * Runs the entry form of a repair: its data, five lists of lines and the amounts worked out from
 * them. TotalsFromSums() turns the lists' sums in LOC into the repair's line totals and ends in
 * calculaTotales(). An accepted field goes through TakeAccepted(), which switches the part lists,
 * imports a work order or works the amounts out again. CompleteInsert() saves a new repair in one
 * transaction with its stock postings. The REP buffer holds the repair throughout, shared by the
 * window, the import and the saving.
 */
#include "repairs/updatereparaciones.h"

#include <string>
#include <vector>

#include "classlib/filedrop.h"
#include "classlib/formfamily.h"
#include "classlib/registry.h"
#include "classlib/relationmanager.h"
#include "classlib/sortheader.h"
#include "dictionary/catalogues.h"
#include "dictionary/codelists.h"
#include "dictionary/people.h"
#include "dictionary/purchasing.h"
#include "dictionary/shelltables.h"
#include "dictionary/vehicles.h"
#include "dictionary/workorders.h"
#include "people/formparts.h"
#include "repairs/afectainventario.h"
#include "repairs/importaorden.h"
#include "repairs/lineasreparacion.h"
#include "shell/documentform.h"
#include "shell/listwindow.h"
#include "shell/users.h"
#include "stock/stockposting.h"

namespace repairs {

// Subtotal, tax and total of a repair, with tasa as a percentage. Lines of 100, 50, 0 and 50 with
// a discount of 10, an extra charge of 20 and a rate of 16 give a subtotal of 200.00, a base of
// 210, a tax of 33.60 and a total of 243.60.
Totales calculaTotales(const rt::Decimal& refacciones, const rt::Decimal& manoObra,
                       const rt::Decimal& servicios, const rt::Decimal& llantas,
                       const rt::Decimal& descuento, const rt::Decimal& cargoExtra,
                       const rt::Decimal& tasa) {
  Totales t;
  t.subtotal = (refacciones + manoObra + servicios + llantas).rounded(2);
  // The extra charge is taxed and the discount lowers the tax, since both go into the base. The
  // subtotal leaves them out, so subtotal plus tax equals the total just when the two cancel out.
  const rt::Decimal base = t.subtotal + cargoExtra - descuento;
  // The tax is brought to two decimals before it is added, so the total contains the same tax that
  // is stored. A division that gives no value counts as no tax.
  t.impuestos = rt::Decimal::divide(base * tasa, rt::Decimal(100), 2).value_or(rt::Decimal());
  t.total = (base + t.impuestos).rounded(2);
  return t;
}

namespace {

using dict::ASI;
using dict::CHT;
using dict::COM;
using dict::DEF;
using dict::LLR;
using dict::MOR;
using dict::OTP;
using dict::PARE;
using dict::PTS;
using dict::REF;
using dict::REP;
using dict::RERE;
using dict::SEP;
using dict::SPR;
using dict::TIP4;
using dict::UNI;

// Values the form works out for itself: the amount of the row being read in the two part lists,
// and the sums of the lists. The text name of a row amount is the one its column uses in
// documentSettings(), as in loc:ImporteRefaccion.
struct LocRecord : rt::Record {
  LocRecord() : rt::Record("LOC") {}
  rt::DecimalField IMPORTEREFACCION{this, "ImporteRefaccion", 11, 2};
  rt::DecimalField IMPORTEPARTE{this, "ImporteParte", 11, 2};
  // The sums of the five lists.
  rt::DecimalField SUMAREFACCIONES{this, "SUMAREFACCIONES", 11, 2};
  rt::DecimalField SUMAPARTES{this, "SUMAPARTES", 11, 2};
  rt::DecimalField SUMAMANOOBRA{this, "SUMAMANOOBRA", 11, 2};
  rt::DecimalField SUMASERVICIOS{this, "SUMASERVICIOS", 11, 2};
  rt::DecimalField SUMALLANTAS{this, "SUMALLANTAS", 11, 2};
};

// One static record for the form, so what it remembers outlasts a single opening and is there when
// the next repair is entered.
cl::HistoryRecord& history() {
  static cl::HistoryRecord h;
  return h;
}

// The list of one kind of line with its three buttons, under its text.
std::vector<rt::ControlDecl> lineList(const std::string& name, const char* parent, const char* text,
                                      const char* tip, const char* insertTip, const char* changeTip,
                                      const char* deleteTip) {
  // The control names are built from one word that other code repeats. With Refacciones the list
  // is ?ListRefacciones, as documentSettings() names it, and the buttons are ?InsertRefacciones,
  // ?ChangeRefacciones and ?DeleteRefacciones. A new word has to be changed in both places.
  return {rt::staticText("?Texto" + name, text).in(parent),
          rt::list("?List" + name).in(parent).immediate().withTip(tip),
          rt::button("?Insert" + name, "Agregar").in(parent).withTip(insertTip),
          rt::button("?Change" + name, "Cambiar").in(parent).beside().withTip(changeTip),
          rt::button("?Delete" + name, "Eliminar").in(parent).beside().withTip(deleteTip)};
}

rt::ControlDecl amount(rt::DecimalField& f, const char* prompt, const char* tip) {
  // The control takes its name from the field, so REP.TOTAL becomes ?REP:TOTAL, the name under
  // which changeReadOnly() and formSettings() list it. The amount is computed, so the entry takes
  // no input and Tab passes it.
  return rt::entry("?" + f.qualifiedName(), prompt, "@n14.2", f)
      .in("?Tab:1")
      .readOnly()
      .skip()
      .withTip(tip);
}

rt::WindowDecl declaration() {
  rt::WindowDecl d;
  d.procedure = "UpdateReparaciones";
  d.caption = "Form xReparaciones";
  // Appends to the declaration, so the controls stand there in the order of the calls; the two
  // part groups go in ahead of the lists placed inside them.
  auto add = [&d](std::vector<rt::ControlDecl> controls) {
    d.controls.insert(d.controls.end(), controls.begin(), controls.end());
  };
  add({
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Datos").in("?CurrentTab"),
      rt::staticText("?Titulo", "Reparación").in("?Tab:1"),
      rt::staticText("?REP:FOLIO", "", "@n_10", REP.FOLIO).in("?Tab:1").beside(),
      rt::entry("?REP:DESCRIPCION", "&Descripción:", "@s60", REP.DESCRIPCION)
          .in("?Tab:1")
          .withTip("Descripción general"),
      rt::entry("?REP:FECHA", "&Fecha:", "@d6", REP.FECHA)
          .in("?Tab:1")
          .withTip("Fecha (DD/ MM/AAAA)"),
      rt::button("?CALENDAR", "...").in("?Tab:1").beside().withTip("Buscar fecha"),
      rt::dropCombo("?REP:ORDEN", "&Orden:", "@n_10", REP.ORDEN)
          .in("?Tab:1")
          .beside()
          .withTip("Folio de la orden de trabajo"),
      rt::dropCombo("?REP:UNIDAD", "&Unidad:", "@s10", REP.UNIDAD)
          .in("?Tab:1")
          .withTip("Código de la unidad"),
      rt::entry("?UNI:DESCRIPCION", "", "@s30", UNI.DESCRIPCION)
          .in("?Tab:1")
          .beside()
          .readOnly()
          .skip()
          .withTip("Descripción general"),
      rt::dropCombo("?REP:ASIGNADO", "Em&pleado:", "@n_10", REP.ASIGNADO)
          .in("?Tab:1")
          .withTip("Código de la persona"),
      rt::entry("?ASI:NOMBRE", "", "@s40", ASI.NOMBRE)
          .in("?Tab:1")
          .beside()
          .readOnly()
          .skip()
          .withTip("Nombre de la persona"),
      rt::dropCombo("?REP:EMPRESA", "&Taller:", "@s10", REP.EMPRESA)
          .in("?Tab:1")
          .withTip("Código del taller"),
      rt::entry("?COM:NOMBRE", "", "@s60", COM.NOMBRE)
          .in("?Tab:1")
          .beside()
          .readOnly()
          .skip()
          .withTip("Nombre de la compañía"),
      rt::dropCombo("?REP:ESTATUS", "&Estatus:", "@s40", REP.ESTATUS)
          .in("?Tab:1")
          .withTip("Estatus de la reparación"),
      rt::dropCombo("?REP:TIPO", "T&ipo:", "@s40", REP.TIPO)
          .in("?Tab:1")
          .beside()
          .withTip("Tipo de reparación"),
      rt::textBox("?REP:NOTAS", "&Notas:", REP.NOTAS).in("?Tab:1").withTip("Notas adicionales"),
      rt::group("?GrupoRefacciones", "").in("?Tab:1").hidden(),
  });
  add(lineList("Refacciones", "?GrupoRefacciones", "Refacciones:", "Refacciones de la reparación",
               "Agregar refacción", "Modificar reparación", "Eliminar refacción"));
  // Lies in the same place as the spare parts group. Both start hidden, and AjustaAsignacion()
  // shows the one that fits the repair.
  d.controls.push_back(rt::group("?GrupoPartes", "").in("?Tab:1").hidden().samePlace());
  add(lineList("Partes", "?GrupoPartes", "Partes automotrices:",
               "Partes automotrices utilizadas en la refacción", "Agregar parte automotriz",
               "Modificar parte automotriz", "Eliminar parte automotriz"));
  add(lineList("ManoObra", "?Tab:1", "Mano de obra:", "Mano de obra de la reparación",
               "Agregar mano de obra", "Modificar mano de obra", "Eliminar mano de obra"));
  add(lineList("Servicios", "?Tab:1", "Servicios preventivos:", "Servicios preventivos",
               "Agregar servicio", "Modificar servicio", "Eliminar servicio"));
  add(lineList("Llantas", "?Tab:1", "Llantas:", "Llantas reparadas",
               "Agregar llanta a la reparación", "Modificar llanta", "Eliminar llanta"));
  add({
      amount(REP.TOTALREFACCIONES, "Refacciones:", "Importe total de refacciones"),
      amount(REP.TOTALMANOOBRA, "Mano de obra:", "Importe total de mano de obra"),
      amount(REP.TOTALSERVICIOS, "Servicios:", "Importe total de servicios"),
      amount(REP.TOTALLLANTAS, "Llantas:", "Total llantas"),
      rt::entry("?REP:DESCUENTO", "Descuento:", "@n14.2", REP.DESCUENTO)
          .in("?Tab:1")
          .withTip("Importe del descuento"),
      rt::entry("?REP:IMPORTECARGOEXTRA", "Cargo extra:", "@n14.2", REP.IMPORTECARGOEXTRA)
          .in("?Tab:1")
          .withTip("Importe del cargo extra"),
      rt::entry("?REP:CARGOEXTRA", "", "@s50", REP.CARGOEXTRA)
          .in("?Tab:1")
          .beside()
          .withTip("Cargo extra"),
      rt::entry("?REP:PORCENTAJEIMPUESTO", "&Tasa:", "@N6.2", REP.PORCENTAJEIMPUESTO)
          .in("?Tab:1")
          .withTip("Porcentaje de impuesto"),
      amount(REP.IMPUESTOS, "&Impuestos:", "Importe de impuestos"),
      amount(REP.TOTAL, "&Total:", "Importe total"),
      rt::button("?OK", "Aceptar").defaultButton(),
      rt::button("?CANCEL", "Ignorar").beside().withTip("Cancela la operación"),
  });
  return d;
}

// Entries that only show a value in a change, and the controls it disables:
// a saved repair can only change its status, type and notes.
const std::vector<std::string>& changeReadOnly() {
  // Shared by lockSaved() for a change and by formSettings() for a view, so an id added here takes
  // effect in both.
  static const std::vector<std::string> ids = {"?REP:DESCRIPCION",
                                               "?REP:FECHA",
                                               "?REP:ORDEN",
                                               "?UNI:DESCRIPCION",
                                               "?ASI:NOMBRE",
                                               "?COM:NOMBRE",
                                               "?REP:TOTALREFACCIONES",
                                               "?REP:TOTALMANOOBRA",
                                               "?REP:TOTALSERVICIOS",
                                               "?REP:TOTALLLANTAS",
                                               "?REP:DESCUENTO",
                                               "?REP:IMPORTECARGOEXTRA",
                                               "?REP:CARGOEXTRA",
                                               "?REP:IMPUESTOS",
                                               "?REP:PORCENTAJEIMPUESTO",
                                               "?REP:TOTAL"};
  return ids;
}

cl::FormSettings formSettings() {
  cl::FormSettings s;
  s.historyControls = {"?REP:DESCRIPCION",
                       "?REP:FECHA",
                       "?REP:ORDEN",
                       "?REP:UNIDAD",
                       "?REP:ASIGNADO",
                       "?REP:EMPRESA",
                       "?REP:ESTATUS",
                       "?REP:TIPO",
                       "?REP:NOTAS",
                       "?REP:TOTALREFACCIONES",
                       "?REP:TOTALMANOOBRA",
                       "?REP:TOTALSERVICIOS",
                       "?REP:TOTALLLANTAS",
                       "?REP:DESCUENTO",
                       "?REP:IMPORTECARGOEXTRA",
                       "?REP:CARGOEXTRA",
                       "?REP:IMPUESTOS",
                       "?REP:PORCENTAJEIMPUESTO",
                       "?REP:TOTAL",
                       "?REP:FOLIO"};
  s.refuseDelete = true;
  s.viewLock = cl::FormSettings::ViewLock::Listed;
  s.viewReadOnly = changeReadOnly();
  // A view closes status and type as well, which lockSaved() leaves open in a change.
  s.viewDisabled = {"?CALENDAR",    "?REP:UNIDAD",  "?REP:ASIGNADO",
                    "?REP:EMPRESA", "?REP:ESTATUS", "?REP:TIPO"};
  return s;
}

// The repair's lists; the part lines work out their amount, quantity by
// price, as each row is read. Lines are entered only while the repair is
// new.
shell::DocumentSettings documentSettings(LocRecord& LOC) {
  // The pair in braces is the row's amount and the list's sum. The two part lists compute the
  // amount into LOC from the quantity and price given last, so 3 at 25.50 shows 76.50; the other
  // three take the stored amount. The column texts repeat the headings, pictures and fields that
  // setupLists() gives, so a column changed in one place has to change in the other.
  shell::DocumentSettings s;
  s.link = &REP.FOLIO;
  s.linesOnChange = false;
  s.lines = {
      {"?ListRefacciones",
       "Refacciones",
       &dict::refRepara,
       &RERE.KeyReparacion,
       {&LOC.IMPORTEREFACCION, &LOC.SUMAREFACCIONES},
       linked::UpdateRefaccionReparacion,
       "Codigo|@s16|rere:Codigo|Descripción|@s40|ref:Descripcion|Cantidad|@n12.2|"
       "rere:Cantidad|Costo|@n12.2|rere:Precio|Importe|@n12.2|loc:ImporteRefaccion|",
       &RERE.CANTIDAD,
       &RERE.PRECIO},
      {"?ListPartes",
       "Partes",
       &dict::parRepara,
       &PARE.KeyReparacion,
       {&LOC.IMPORTEPARTE, &LOC.SUMAPARTES},
       linked::UpdateParteAutoReparacion,
       "Codigo|@N_10|pare:Codigo|Descripción|@s40|pts:Descripcion|Cantidad|@n12.2|"
       "pare:Cantidad|Precio|@n12.2|pare:Precio|Importe|@n12.2|loc:ImporteParte|",
       &PARE.CANTIDAD,
       &PARE.PRECIO},
      {"?ListManoObra",
       "ManoObra",
       &dict::moRepara,
       &MOR.KeyReparacion,
       {&MOR.IMPORTE, &LOC.SUMAMANOOBRA},
       linked::UpdateManoObraReparacion,
       "Descripción|@s50|mor:Descripcion|Importe|@n14.2|mor:Importe|"},
      {"?ListServicios",
       "Servicios",
       &dict::spRepara,
       &SPR.KeyReparacion,
       {&SPR.IMPORTE, &LOC.SUMASERVICIOS},
       linked::UpdateServiciosReparacion,
       "Servicio|@s10|spr:Servicio|Descripción|@s40|sep:Descripcion|Importe|@n14.2|"
       "spr:Importe|"},
      {"?ListLlantas",
       "Llantas",
       &dict::llantasRepara,
       &LLR.KeyReparacion,
       {&LLR.PRECIO, &LOC.SUMALLANTAS},
       linked::UpdateLlantasReparacion,
       "Serie|@s20|llr:Serie|Descripción|@s40|llr:Descripcion|Costo|@n12.2|llr:Precio|"},
  };
  return s;
}

// The lists in the order of the declaration above.
enum List { kRefacciones, kPartes, kManoObra, kServicios, kLlantas };

// The work orders by folio, each with the description of its vehicle.
class OrdenCombo : public cl::StripedDropCombo {
 protected:
  // The third column belongs to the vehicle and not to the work order. The base fills the row
  // first, then the vehicle is looked up by the order's code and its description written over that
  // cell.
  void RowRead(int row, rt::ListRow& cells) override {
    cl::StripedDropCombo::RowRead(row, cells);
    if (cells.size() < 3) return;
    cl::FileManager& uni = cl::access(dict::unidades);
    // The form keeps the repair's own vehicle in this same UNI buffer, where the window shows it
    // and CompleteInsert() compares it. Without the restore below, filling the list would leave
    // the vehicle of the last order read.
    const cl::FileManager::Snapshot keptVehicle = uni.SaveBuffer();
    UNI.CODIGO = OTP.UNIDAD.get();
    // A vehicle that is not found gives an empty text, so the row does not show a description left
    // over in the buffer.
    cells[2].text =
        uni.TryFetch(UNI.KeyCodigo) == cl::LevelBenign ? UNI.DESCRIPCION.get() : std::string();
    uni.RestoreBuffer(keptVehicle);
  }
};

// Built before the window, which binds its fields.
struct Locals {
  LocRecord LOC;
};

// Locals stands first because bases are built in the order listed: documentSettings(LOC) takes the
// addresses of LOC's fields while DocumentForm is being constructed, and LOC has to exist by then.
class ReparacionesForm : private Locals, public shell::DocumentForm {
 public:
  ReparacionesForm()
      : DocumentForm("UpdateReparaciones", declaration(), cl::access(dict::reparaciones), history(),
                     formSettings(), documentSettings(LOC)) {}

 protected:
  // Besides the repair and its lines, this covers the tables behind the drop lists and the joined
  // descriptions, the work order tables, and refacciones and kardex, which CompleteInsert() puts
  // into its transaction. A table used by a new list or lookup has to be added here too.
  int OpenTables() override {
    OpenTable(cl::relate(dict::AsignaReparacion), false);
    OpenTable(cl::relate(dict::TipoReparacion), false);
    OpenTable(cl::relate(dict::chtablas), false);
    OpenTable(cl::relate(dict::companias), false);
    OpenTable(cl::relate(dict::default_), false);
    OpenTable(cl::relate(dict::kardex), false);
    OpenTable(cl::relate(dict::ordenManoObra), false);
    OpenTable(cl::relate(dict::unidades), false);
    OpenTable(cl::relate(dict::otparent), false);
    for (rt::TableDef* t : {&dict::otllantas, &dict::otpartes, &dict::otrefa, &dict::otservicios,
                            &dict::refacciones, &dict::partes, &dict::serviciosPreventivo})
      UseTable(cl::access(*t));
    OpenTable(cl::relate(dict::reparaciones), true);
    for (rt::TableDef* t : {&dict::refRepara, &dict::parRepara, &dict::moRepara, &dict::spRepara,
                            &dict::llantasRepara})
      OpenTable(cl::relate(*t), false);
    SetPrimary(cl::relate(dict::reparaciones));
    return cl::LevelBenign;
  }

  // A new repair takes the date and tax rate of the defaults row.
  void OpenWindow() override {
    FormWindow::OpenWindow();
    if (request != cl::InsertRecord) return;
    // Fills DEF, from which the next two lines copy. The values are set after the window was
    // opened, hence the display call at the end.
    shell::ReadDefaultsRow();
    REP.FECHA = DEF.FECHAACTUAL.get();
    REP.PORCENTAJEIMPUESTO = DEF.TASAIVA.get();
    window().display();
  }

  void SetupControls() override {
    AddCalendar("?CALENDAR", REP.FECHA, "?REP:FECHA");
    setupDrops();
    setupLists();
    if (request == cl::ChangeRecord) lockSaved();
  }

  void WindowOpened() override {
    FormWindow::WindowOpened();
    // Locks once more after the base has done its part of the opening. lockSaved() sets fixed
    // states, so the second pass leads to the same result as the first.
    if (request == cl::ChangeRecord) lockSaved();
    // In a view no field is accepted that would choose between the part lists, so the group that
    // fits the stored repair is shown here.
    if (request == cl::ViewRecord) AjustaAsignacion();
  }

  // The repair and its stock postings are written together: a failure
  // leaves neither, and OK again posts once. The vehicle the form showed,
  // deleted since at another station, refuses the repair.
  int CompleteInsert() override {
    cl::FileManager& rep = table();
    cl::FileManager& uni = cl::access(dict::unidades);
    // Asked before UNI.CODIGO is overwritten below, while the buffer still holds the vehicle the
    // form showed. If that was not the repair's vehicle, the stored row is not checked and a
    // missing vehicle does not stop the save.
    const bool vehicleFound = stock::Found(UNI.CODIGO.get(), REP.UNIDAD.get());
    cl::Transaction tx({&rep, &cl::access(dict::refacciones), &cl::access(dict::kardex), &uni});
    UNI.CODIGO = REP.UNIDAD.get();
    // The conditions run from left to right and stop at the first failure: the transaction has
    // begun, the vehicle is still stored, the stock is posted, the repair is inserted, the commit
    // succeeds. Whichever fails, the rollback covers the steps before it and the form is told that
    // the save did not happen.
    if (tx.status() != cl::LevelBenign ||
        (vehicleFound && !stock::StillStored(uni, UNI.KeyCodigo, "La unidad", REP.UNIDAD.get())) ||
        !AfectaInventario() || rep.Insert() != cl::LevelBenign || tx.Commit() != cl::LevelBenign) {
      tx.Rollback();
      FocusFirstField();
      return cl::LevelNotify;
    }
    // Reached after a successful commit alone, so a repair is not reported as done while it could
    // still be rolled back.
    Completed();
    return cl::LevelBenign;
  }

  // The form's own reactions come before the base handles the field. The assignment and the work
  // order matter while the repair is new; the three amounts are tested for whatever the request.
  int TakeAccepted() override {
    const int c = field();
    if (request == cl::InsertRecord) {
      if (c == control("?REP:ASIGNADO") || c == control("?REP:EMPRESA")) AjustaAsignacion();
      // A refused order ends the handling here, before the base takes the field as accepted. A
      // folio without a work order returns true and goes on like an ordinary value.
      if (c == control("?REP:ORDEN") && !ImportaOrden()) return cl::LevelNotify;
    }
    // These three go into the formula but not into the lists' sums, so the formula is run again
    // without reading the lines.
    if (c == control("?REP:DESCUENTO") || c == control("?REP:IMPORTECARGOEXTRA") ||
        c == control("?REP:PORCENTAJEIMPUESTO"))
      CalculaTotales();
    return FormWindow::TakeAccepted();
  }

 private:
  void setupDrops() {
    // The drop lists follow one pattern: control, field and table, then the sort key, the columns,
    // and the pair that copies the chosen row's code into the repair. Here the vehicle's
    // description has to stay the third column, because OrdenCombo writes into cells[2].
    orden_.Init(*this, control("?REP:ORDEN"), REP.ORDEN, cl::access(dict::otparent));
    orden_.AddSortOrder(OTP.KeyFolio);
    orden_.AddField(OTP.FOLIO, "Folio", "@n_10", 47);
    orden_.AddField(OTP.UNIDAD, "Unidad", "@s10", 45);
    orden_.AddField(UNI.DESCRIPCION, "Descripción", "@s30", 120);
    orden_.AddUpdateField(OTP.FOLIO, REP.ORDEN);

    unidad_.Init(*this, control("?REP:UNIDAD"), REP.UNIDAD, cl::access(dict::unidades));
    unidad_.AddSortOrder(UNI.KeyCodigo);
    unidad_.AddField(UNI.CODIGO, "Código", "@s10", 43);
    unidad_.AddField(UNI.DESCRIPCION, "Descripción", "@s30", 120);
    unidad_.AddUpdateField(UNI.CODIGO, REP.UNIDAD);

    asignado_.Init(*this, control("?REP:ASIGNADO"), REP.ASIGNADO,
                   cl::access(dict::AsignaReparacion));
    asignado_.AddSortOrder(ASI.KeyId);
    asignado_.AddField(ASI.ID, "Id", "@n3", 18);
    asignado_.AddField(ASI.NOMBRE, "Nombre", "@s40", 160);
    asignado_.AddUpdateField(ASI.ID, REP.ASIGNADO);

    empresa_.Init(*this, control("?REP:EMPRESA"), REP.EMPRESA, cl::access(dict::companias));
    empresa_.AddSortOrder(COM.KeyCodigo);
    empresa_.AddField(COM.CODIGO, "Código", "@s10", 45);
    empresa_.AddField(COM.NOMBRE, "Nombre", "@s60", 240);
    empresa_.AddUpdateField(COM.CODIGO, REP.EMPRESA);

    // The condition on tipo narrows the table to the rows meant for this list. The repair's field
    // takes the concept as text, unlike the codes copied by the four lists above.
    people::SetupCodeList(estatus_, *this, control("?REP:ESTATUS"), REP.ESTATUS, dict::chtablas,
                          &CHT.KeyConcepto, CHT.CONCEPTO, "cht:tipo = 1650", "Estatus");
    people::SetupCodeList(tipo_, *this, control("?REP:TIPO"), REP.TIPO, dict::TipoReparacion,
                          &TIP4.KeyConcepto, TIP4.CONCEPTO, "tip4:tipo = 1600", "Tipo");
  }

  void setupLists() {
    AddItem(partesHeader_);
    AddItem(manoObraHeader_);
    AddItem(serviciosHeader_);
    // The lists are configured after this call. lines() picks one by its place in
    // documentSettings(), which the values of List repeat, so a list moved there has to move in
    // the enum too.
    SetupLines();

    shell::LineList& refacciones = lines(kRefacciones);
    // The line stores the part's code; the join brings in the part's row by that code, so that
    // REF.DESCRIPCION can stand beside it.
    refacciones.AddJoin(cl::access(dict::refacciones), REF.KeyCodigo, RERE.CODIGO);
    refacciones.AddField(RERE.CODIGO, {"Codigo", 69, "@s16", 'L', 2});
    refacciones.AddField(REF.DESCRIPCION, {"Descripción", 160, "@s40", 'L', 2});
    refacciones.AddField(RERE.CANTIDAD, {"Cantidad", 32, "@n12.2", 'R', 2});
    refacciones.AddField(RERE.PRECIO, {"Costo", 44, "@n12.2", 'R', 2});
    refacciones.AddField(LOC.IMPORTEREFACCION, {"Importe", 52, "@n12.2", 'R', 2});
    // Added without a heading or width: the row carries the line's ID, but the list shows no
    // column for it. The other four lists end the same way.
    refacciones.AddField(RERE.ID);

    shell::LineList& partes = lines(kPartes);
    partes.AddJoin(cl::access(dict::partes), PTS.KeyCodigo, PARE.CODIGO);
    partes.AddField(PARE.CODIGO, {"Codigo", 44, "@N_10", 'R', 2});
    partes.AddField(PTS.DESCRIPCION, {"Descripción", 160, "@s40", 'L', 2});
    partes.AddField(PARE.CANTIDAD, {"Cantidad", 44, "@n12.2", 'R', 2});
    partes.AddField(PARE.PRECIO, {"Precio", 52, "@n12.2", 'R', 2});
    partes.AddField(LOC.IMPORTEPARTE, {"Importe", 52, "@n12.2", 'R', 2});
    partes.AddField(PARE.ID);

    shell::LineList& manoObra = lines(kManoObra);
    manoObra.AddField(MOR.DESCRIPCION, {"Descripción", 200, "@s50", 'L', 2});
    manoObra.AddField(MOR.IMPORTE, {"Importe", 52, "@n14.2", 'R', 2});
    manoObra.AddField(MOR.ID);

    shell::LineList& servicios = lines(kServicios);
    servicios.AddJoin(cl::access(dict::serviciosPreventivo), SEP.keyCodigo, SPR.SERVICIO);
    servicios.AddField(SPR.SERVICIO, {"Servicio", 44, "@s10", 'L', 2});
    servicios.AddField(SEP.DESCRIPCION, {"Descripción", 160, "@s40", 'L', 2});
    servicios.AddField(SPR.IMPORTE, {"Importe", 56, "@n14.2", 'R', 2});
    servicios.AddField(SPR.ID);

    shell::LineList& llantas = lines(kLlantas);
    llantas.AddField(LLR.SERIE, {"Serie", 80, "@s20", 'L', 2});
    llantas.AddField(LLR.DESCRIPCION, {"Descripción", 160, "@s40", 'L', 2});
    llantas.AddField(LLR.PRECIO, {"Costo", 52, "@n12.2", 'R', 2});
    llantas.AddField(LLR.ID);

    // The headers are tied to their lists once the columns exist, as they work on those columns.
    // The spare parts and tyre lists have no such header.
    partesHeader_.Init(partes, "UpdateReparaciones", "Partes");
    manoObraHeader_.Init(manoObra, "UpdateReparaciones", "ManoObra");
    serviciosHeader_.Init(servicios, "UpdateReparaciones", "Servicios");
  }

  // A saved repair keeps its lines and amounts: only its status, type and
  // notes take input, and Tab passes what only shows a value.
  void lockSaved() {
    rt::Window& w = window();
    for (const std::string& id : changeReadOnly()) {
      w.setProp(control(id), rt::Prop::ReadOnly, 1);
      w.setProp(control(id), rt::Prop::Skip, 1);
    }
    for (const char* id : {"?CALENDAR", "?REP:UNIDAD", "?REP:ASIGNADO", "?REP:EMPRESA"})
      w.disable(control(id));
  }

  // A repair done by a workshop lists vehicle parts, one done by a person of
  // the staff spare parts taken from stock; with both the workshop wins.
  void AjustaAsignacion() {
    rt::Window& w = window();
    // Setting ASIGNADO to 0 in this block is what lets the workshop win, since the test further
    // down then fails. A repair with workshop T1 and person 4 ends with T1 and 0, and with the
    // vehicle parts showing.
    if (!REP.EMPRESA.isBlank()) {
      w.hide(control("?GrupoRefacciones"));
      w.unhide(control("?GrupoPartes"));
      w.disable(control("?REP:ASIGNADO"));
      REP.ASIGNADO = 0;
      // Empties the record behind ?ASI:NOMBRE, so the name of the person dropped does not stay
      // beside the code 0.
      ASI.clear();
    }
    // Read after the block above may have cleared it. With neither a workshop nor a person both
    // tests fail and the groups keep their state, which is hidden in a form just opened.
    if (REP.ASIGNADO.get() != 0) {
      w.hide(control("?GrupoPartes"));
      w.unhide(control("?GrupoRefacciones"));
      w.disable(control("?REP:EMPRESA"));
      REP.EMPRESA = "";
      COM.clear();
    }
    // A list shown now takes the page its height holds.
    w.post(rt::EventSized);
    Reset(false);
  }

  // Fills the new repair from the work order of the folio entered, once,
  // its lines written with the repair's totals. A folio of no work order
  // copies nothing and leaves the field open for another. An order whose
  // lines would make the repair's totals too large, or a part's stock, or
  // that cannot be written, is refused: the repair stays as it was and the
  // focus on the folio (false).
  bool ImportaOrden() {
    // A second import would add the order's lines to those already copied and count them twice in
    // the totals.
    if (ordenImportada_) return true;
    // Taken before the copy changes REP, so a refused order can be taken back in the buffer. The
    // window is then displayed again to show the restored values.
    const cl::FileManager::Snapshot before = table().SaveBuffer();
    if (!BuscaOrden()) return true;
    if (!WriteLines(TablasDeLineas(), CopiaOrden, control("?REP:ORDEN"))) {
      table().RestoreBuffer(before);
      window().display();
      return false;
    }
    // The order may have brought a workshop or a person, so the part list that fits is chosen
    // before the lists are filled again.
    AjustaAsignacion();
    // The lines were written by the import and not through the lists, so the loop goes over all of
    // them and fills each from the top.
    for (std::size_t i = 0; i < lineLists(); ++i) {
      lines(i).ResetFromView();
      lines(i).ResetQueue(cl::BrowseManager::Fill::Top);
    }
    // The codes may have changed with the copy, so the records behind the names beside them are
    // fetched again. The vehicle matters for saving too, since CompleteInsert() compares
    // UNI.CODIGO with the repair's code.
    UNI.CODIGO = REP.UNIDAD.get();
    cl::access(dict::unidades).FetchOrClear(UNI.KeyCodigo);
    COM.CODIGO = REP.EMPRESA.get();
    // A blank code is not looked up at all. Blank or not found, the record is cleared, so no
    // earlier workshop's name stays on screen; the person below is treated the same way, with 0 as
    // the empty code.
    if (REP.EMPRESA.isBlank() ||
        cl::access(dict::companias).TryFetch(COM.KeyCodigo) != cl::LevelBenign)
      COM.clear();
    ASI.ID = REP.ASIGNADO.get();
    if (REP.ASIGNADO.get() == 0 ||
        cl::access(dict::AsignaReparacion).TryFetch(ASI.KeyId) != cl::LevelBenign)
      ASI.clear();
    // The control and the flag are closed here, after the writing has succeeded, so a refused
    // order leaves both open for another try.
    window().disable(control("?REP:ORDEN"));
    ordenImportada_ = true;
    // Comes last because it also displays the window, which brings the copied fields and the names
    // fetched above onto the screen.
    CalculaTotales();
    return true;
  }

  // The header's line totals from the lists' sums, then its formula.
  void TotalsFromSums() override {
    // Spare parts and vehicle parts share one total in the repair: sums of 300.00 and 45.50 make
    // 345.50. The other three lists have a total each.
    REP.TOTALREFACCIONES = LOC.SUMAREFACCIONES.get() + LOC.SUMAPARTES.get();
    REP.TOTALMANOOBRA = LOC.SUMAMANOOBRA.get();
    REP.TOTALSERVICIOS = LOC.SUMASERVICIOS.get();
    REP.TOTALLLANTAS = LOC.SUMALLANTAS.get();
    formula();
  }

  // Works from the REP fields alone and draws nothing. CalculaTotales() adds the display for the
  // places that need the screen brought up to date; TotalsFromSums() leaves it out.
  void formula() {
    const Totales t = calculaTotales(REP.TOTALREFACCIONES, REP.TOTALMANOOBRA, REP.TOTALSERVICIOS,
                                     REP.TOTALLLANTAS, REP.DESCUENTO, REP.IMPORTECARGOEXTRA,
                                     REP.PORCENTAJEIMPUESTO);
    REP.SUBTOTAL = t.subtotal;
    REP.IMPUESTOS = t.impuestos;
    REP.TOTAL = t.total;
  }

  void CalculaTotales() {
    formula();
    window().display();
  }

  OrdenCombo orden_;
  cl::StripedDropCombo unidad_, asignado_, empresa_, estatus_, tipo_;
  cl::SortHeader partesHeader_, manoObraHeader_, serviciosHeader_;
  // Belongs to the form object, so the next repair opened starts with the import allowed again.
  bool ordenImportada_ = false;
};

}  // namespace

void UpdateReparaciones() {
  // A new form is built per call, so the lists, the lock and the import flag start afresh. The
  // result of the run goes into the shared ResponseCode, since the function itself returns
  // nothing.
  ReparacionesForm w;
  cl::ResponseCode = w.Run();
}

}  // namespace repairs
