/*
 * Runs the form of a whole work order: its header, its five lists of lines and its amounts. The
 * header controls are bound to the OTP buffer, while the sums of the lists and a few values for
 * display live in a local record. DocumentForm handles the lists from the settings given here,
 * TotalsFromSums carries their sums into the header, and ComputeHeaderAmounts derives the
 * remaining amounts. Whether a person or a workshop is entered decides which of the two part lists
 * is shown. Accepted controls come in through TakeAccepted, and Reset looks the names up again.
 */
#include "workorders/updateot.h"

#include <functional>

#include "classlib/formfamily.h"
#include "classlib/registry.h"
#include "dictionary/catalogues.h"
#include "dictionary/codelists.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/shelltables.h"
#include "dictionary/vehicles.h"
#include "dictionary/workorders.h"
#include "people/formparts.h"
#include "shell/amounts.h"
#include "shell/documentform.h"
#include "shell/listwindow.h"
#include "shell/users.h"
#include "workorders/amounts.h"
#include "workorders/lineasot.h"

namespace workorders {

namespace {

using dict::AUO;
using dict::COM;
using dict::DEF;
using dict::EST2;
using dict::LLA;
using dict::OMO;
using dict::ORL;
using dict::ORS;
using dict::OTP;
using dict::OTR;
using dict::PERS;
using dict::PTS;
using dict::REF;
using dict::SEP;
using dict::TIP3;
using dict::UNI;
using dict::XPA1;

// Values the window and lists need but the order's row does not hold under these names. The lists
// write their sums here, and TotalsFromSums reads them.
struct LocRecord : rt::Record {
  LocRecord() : rt::Record("LOC") {}
  // The unit shown beside the odometer reading, taken from the vehicle.
  rt::CStringField MEDICION{this, "MEDICION", 13};
  // The amount of the vehicle-part row in hand; otpartes does not store it, so it is worked out
  // from quantity and price for the list and its sum.
  rt::DecimalField importeParte{this, "importeParte", 11, 2};
  // Each line list's sum.
  rt::DecimalField SUMAREFACCIONES{this, "SUMAREFACCIONES", 11, 2};
  rt::DecimalField SUMAPARTES{this, "SUMAPARTES", 11, 2};
  rt::DecimalField SUMASERVICIOS{this, "SUMASERVICIOS", 11, 2};
  rt::DecimalField SUMAMANOOBRA{this, "SUMAMANOOBRA", 11, 2};
  rt::DecimalField SUMALLANTAS{this, "SUMALLANTAS", 11, 2};
};

// Static, so that the copy outlasts the window and is there for the next order opened.
cl::HistoryRecord& history() {
  static cl::HistoryRecord h;
  return h;
}

// A line list with its buttons, and a label above it.
std::vector<rt::ControlDecl> lineList(const char* id, const char* label, const char* tip,
                                      const char* parent, const char* prefix, const char* insertTip,
                                      const char* changeTip, const char* deleteTip) {
  // The prefix makes the control names: "Parte" gives "?TextoParte", "?InsertParte",
  // "?ChangeParte" and "?DeleteParte". The same prefix is given in documentSettings and has to
  // agree with the one used here.
  const std::string p = prefix;
  return {rt::staticText("?Texto" + p, label).in(parent),
          rt::list(id).in(parent).immediate().withTip(tip),
          rt::button("?Insert" + p, "Agregar").in(parent).withTip(insertTip),
          rt::button("?Change" + p, "Cambiar").in(parent).beside().withTip(changeTip),
          rt::button("?Delete" + p, "Borrar").in(parent).beside().withTip(deleteTip)};
}

// Builds the window around the OTP fields, the catalogue fields that show names, and the local
// unit of measure, so LOC must outlive the window. Controls are found by their text elsewhere in
// this file; a new name has to be carried into formSettings, documentSettings, SetupControls and
// TakeAccepted.
rt::WindowDecl declaration(LocRecord& LOC) {
  rt::WindowDecl d;
  d.procedure = "updateOT";
  d.caption = "Orden de trabajo";
  d.controls = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Datos").in("?CurrentTab"),
      rt::staticText("?Titulo", "Orden de trabajo").in("?Tab:1"),
      rt::entry("?OTP:DESCRIPCION", "&Descripción:", "@s60", OTP.DESCRIPCION)
          .in("?Tab:1")
          .withTip("Descripción general"),
      rt::entry("?OTP:EXPEDICION", "E&xpedición:", "@d6", OTP.EXPEDICION)
          .in("?Tab:1")
          .required()
          .withTip("Fecha de expedición"),
      rt::button("?CALENDAR", "...").in("?Tab:1").beside().withTip("Buscar fecha"),
      rt::dropCombo("?OTP:UNIDAD", "&Unidad:", "@s10", OTP.UNIDAD)
          .in("?Tab:1")
          .withTip("Código de la unidad"),
      rt::entry("?UNI:DESCRIPCION", "Descripción:", "@s30", UNI.DESCRIPCION)
          .in("?Tab:1")
          .readOnly()
          .skip()
          .withTip("Descripción de la unidad"),
      rt::entry("?OTP:INICIO", "&Inicio:", "@d6", OTP.INICIO)
          .in("?Tab:1")
          .withTip("Fecha de inicio"),
      rt::button("?CALENDAR:2", "...").in("?Tab:1").beside().withTip("Buscar fecha"),
      rt::entry("?OTP:TERMINO", "&Término:", "@d6", OTP.TERMINO)
          .in("?Tab:1")
          .withTip("Fecha de término"),
      rt::button("?CALENDAR:3", "...").in("?Tab:1").beside().withTip("Buscar fecha"),
      rt::entry("?OTP:KILOMETRAJE", "Recorrido:", "@n10", OTP.KILOMETRAJE)
          .in("?Tab:1")
          .readOnly()
          .skip()
          .withTip("Kilometraje de la unidad"),
      rt::staticText("?LOC:MEDICION", "", "@s10", LOC.MEDICION).in("?Tab:1").beside(),
      rt::dropCombo("?OTP:ASIGNADO", "&Persona:", "@n_3", OTP.ASIGNADO)
          .in("?Tab:1")
          .withTip("Id de la persona a quien se le asigna"),
      rt::entry("?PERS:NOMBRE", "Nombre:", "@s40", PERS.NOMBRE)
          .in("?Tab:1")
          .readOnly()
          .skip()
          .withTip("Nombre de la persona"),
      rt::dropCombo("?OTP:EMPRESA", "&Taller:", "@s10", OTP.EMPRESA)
          .in("?Tab:1")
          .withTip("Código del taller"),
      rt::entry("?COM:NOMBRE", "", "@s60", COM.NOMBRE)
          .in("?Tab:1")
          .readOnly()
          .skip()
          .withTip("Nombre del taller"),
      rt::dropList("?OTP:PRIORIDAD", "&Prioridad:", OTP.PRIORIDAD)
          .in("?Tab:1")
          .withFrom("NORMAL|ALTA|MEDIA|BAJA")
          .withTip("Prioridad de la orden"),
      rt::dropCombo("?OTP:TIPO", "Tip&o:", "@s40", OTP.TIPO)
          .in("?Tab:1")
          .withTip("Tipo de orden de trabajo"),
      rt::dropCombo("?OTP:ESTATUS", "E&status:", "@s40", OTP.ESTATUS)
          .in("?Tab:1")
          .withTip("Estatus de la orden de trabajo"),
      rt::dropCombo("?OTP:AUTORIZA", "Autori&za:", "@n_3", OTP.AUTORIZA)
          .in("?Tab:1")
          .withTip("Código de la persona que autoriza"),
      rt::entry("?AUO:NOMBRE", "Nombre:", "@s40", AUO.NOMBRE)
          .in("?Tab:1")
          .readOnly()
          .skip()
          .withTip("Nombre de quien autoriza"),
      rt::textBox("?OTP:NOTAS", "N&otas:", OTP.NOTAS).in("?Tab:1").withTip("Notas adicionales"),
  };
  auto add = [&d](std::vector<rt::ControlDecl> controls) {
    for (rt::ControlDecl& c : controls) d.controls.push_back(std::move(c));
  };
  // The spare parts (in-house orders) and the vehicle parts (workshop
  // orders) share one place; both are hidden until the order says who does
  // the work.
  d.controls.push_back(rt::group("?GROUPREFACCIONES", "").in("?Tab:1").hidden());
  add(lineList("?ListRefacciones", "Refacciones:", "Refacciones de la orden", "?GROUPREFACCIONES",
               "Refaccion", "Agregar nueva refacción", "Modificar refacción",
               "Eliminar refacción"));
  d.controls.push_back(rt::group("?GROUPPARTES", "").in("?Tab:1").hidden().samePlace());
  add(lineList("?ListPartes", "Partes automotrices:", "Partes utilizadas por el taller",
               "?GROUPPARTES", "Parte", "Agregar parte automotriz", "Modificar parte automotriz",
               "Eliminar parte automotriz"));
  add(lineList("?ListServicios", "Servicios:", "Servicios de la orden de trabajo", "?Tab:1",
               "Servicio", "Agregar servicio preventivo", "Modificar servicio preventivo",
               "Eliminar servicio preventivo"));
  add(lineList("?ListManoObra", "Mano de obra:", "Mano de obra de la orden", "?Tab:1", "ManoObra",
               "Agregar mano de obra", "Modificar mano de obra", "Eliminar mano de obra"));
  add(lineList("?ListLlantas", "Llantas:", "Llantas de la orden", "?Tab:1", "Llanta",
               "Agregar reparación de llanta", "Modificar reparación de llanta",
               "Eliminar reparación de llanta"));
  d.controls.push_back(rt::group("?GROUPTOTALES", "").in("?Tab:1"));
  // Of these amounts the user enters only the ones marked `typed`, the other charges and the
  // discount; the rest come from the lists or are computed.
  struct Amount {
    const char* id;
    const char* prompt;
    const char* picture;
    rt::Field& field;
    bool typed;
  };
  for (const Amount& a :
       {Amount{"?OTP:TOTALREFACCIONES", "Refacciones:", "@n-14.2", OTP.TOTALREFACCIONES, false},
        Amount{"?OTP:TOTALMANOOBRA", "Mano de obra:", "@n-14.2", OTP.TOTALMANOOBRA, false},
        Amount{"?OTP:TOTALSERVICIOS", "Servicios:", "@n-14.2", OTP.TOTALSERVICIOS, false},
        Amount{"?OTP:LLANTAS", "Llantas:", "@n-14.2", OTP.LLANTAS, false},
        Amount{"?OTP:SUBTOTAL", "Subtotal:", "@n12.2", OTP.SUBTOTAL, false},
        Amount{"?OTP:OTROSCARGOS", "Ot&ros cargos:", "@n12.2", OTP.OTROSCARGOS, true},
        Amount{"?OTP:DESCUENTO", "Desc&uento:", "@n12.2", OTP.DESCUENTO, true},
        Amount{"?OTP:IMPUESTOS", "Impuestos:", "@n-14.2", OTP.IMPUESTOS, false}}) {
    rt::ControlDecl c = rt::entry(a.id, a.prompt, a.picture, a.field).in("?GROUPTOTALES");
    if (!a.typed) c.readOnly().skip();
    d.controls.push_back(c);
  }
  // Kept out of the loop because it has a tip of its own, and added right after the taxes because
  // it is placed beside the control before it.
  d.controls.push_back(rt::entry("?OTP:TASAIMPUESTOS", "&Tasa:", "@n-7.2", OTP.TASAIMPUESTOS)
                           .in("?GROUPTOTALES")
                           .beside()
                           .withTip("Tasa de impuestos"));
  d.controls.push_back(
      rt::entry("?OTP:TOTAL", "Total:", "@n12.2", OTP.TOTAL).in("?GROUPTOTALES").readOnly().skip());
  d.controls.push_back(rt::button("?OK", "Aceptar").defaultButton());
  d.controls.push_back(rt::button("?CANCEL", "Ignorar"));
  return d;
}

cl::FormSettings formSettings() {
  cl::FormSettings s;
  // In view mode the controls of the first list can still be looked at but not edited, while those
  // of the second, the choice lists and calendar buttons, are disabled outright. A new control
  // that can be edited has to be added to one of the two.
  s.viewLock = cl::FormSettings::ViewLock::Listed;
  s.viewReadOnly = {"?OTP:DESCRIPCION", "?OTP:EXPEDICION",  "?OTP:UNIDAD",    "?OTP:INICIO",
                    "?OTP:TERMINO",     "?OTP:ASIGNADO",    "?OTP:EMPRESA",   "?OTP:AUTORIZA",
                    "?OTP:NOTAS",       "?OTP:OTROSCARGOS", "?OTP:DESCUENTO", "?OTP:TASAIMPUESTOS"};
  s.viewDisabled = {"?OTP:PRIORIDAD", "?OTP:TIPO",   "?OTP:ESTATUS",
                    "?CALENDAR",      "?CALENDAR:2", "?CALENDAR:3"};
  s.firstField = "?Titulo";
  return s;
}

// The order's lists: the spare parts and the vehicle parts (quantity by
// price, not stored) both feed the parts' total.
shell::DocumentSettings documentSettings(LocRecord& LOC) {
  shell::DocumentSettings s;
  // The order's id ties the lines to it, matching the order field that each line form fills.
  s.link = &OTP.ID;
  // Each entry names the list, its button prefix, the table and its key by order, the amount to
  // add up with the sum that receives it, the form that edits a line, and the columns. The entries
  // must stay in the order of the enum List, which is used as an index. The vehicle parts also
  // give quantity and price, because their amount has to be worked out for each row: 2 x 150.00
  // puts 300.00 in importeParte.
  s.lines = {
      {"?ListRefacciones",
       "Refaccion",
       &dict::otrefa,
       &OTR.KeyOrden,
       {&OTR.IMPORTE, &LOC.SUMAREFACCIONES},
       linked::updateRefaccionesOT,
       "Refaccion|@s16|otr:Refaccion|Descripción|@s40|ref:Descripcion|Cantidad|@n10.2|"
       "otr:Cantidad|Precio|@n10.2|otr:Precio|Importe|@n10.2|otr:Importe|"},
      {"?ListPartes",
       "Parte",
       &dict::otpartes,
       &XPA1.KeyOrden,
       {&LOC.importeParte, &LOC.SUMAPARTES},
       linked::UpdatePartesOT,
       "Codigo|@n_10|xpa1:Codigo|Descripción|@s40|pts:Descripcion|Cantidad|@n10.2|"
       "xpa1:Cantidad|Precio|@n12.2|xpa1:Precio|Importe|@n-14.2|loc:importeParte|",
       &XPA1.CANTIDAD,
       &XPA1.PRECIO},
      {"?ListServicios",
       "Servicio",
       &dict::otservicios,
       &ORS.KeyOrden,
       {&ORS.IMPORTE, &LOC.SUMASERVICIOS},
       linked::UpdateServiciosOrden,
       "Código|@s10|ors:Servicio|Descripción|@s40|sep:Descripcion|Importe|@n14.2|"
       "ors:Importe|"},
      {"?ListManoObra",
       "ManoObra",
       &dict::ordenManoObra,
       &OMO.KeyOrden,
       {&OMO.IMPORTE, &LOC.SUMAMANOOBRA},
       linked::UpdateManoObraOrden,
       "Descripción|@s50|omo:Descripcion|Importe|@n14.2|omo:Importe|"},
      {"?ListLlantas",
       "Llanta",
       &dict::otllantas,
       &ORL.KeyOrden,
       {&ORL.PRECIO, &LOC.SUMALLANTAS},
       linked::UpdateLlantasOrden,
       "Serie|@n_14|orl:Serie|Descripción|@s40|orl:Descripcion|Precio|@n12.2|orl:Precio|"},
  };
  return s;
}

// The lists in the order of the declaration above.
enum List { kRefacciones, kPartes, kServicios, kManoObra, kLlantas };

// Built before the window, which binds its fields.
struct Locals {
  LocRecord LOC;
};

// Locals must stay the first base. Bases are built in the order listed, so LOC exists when
// declaration(LOC) and documentSettings(LOC) run to build DocumentForm; as an ordinary member it
// would be built after them. It is also destroyed after the window that uses it.
class OrdenForm : private Locals, public shell::DocumentForm {
 public:
  OrdenForm()
      : DocumentForm("updateOT", declaration(LOC), cl::access(dict::otparent), history(),
                     formSettings(), documentSettings(LOC)) {}

 protected:
  int OpenTables() override {
    // These are the tables that are looked up and chosen from, among them the catalogues of the
    // line lists. The order's own table follows as the primary one.
    for (rt::TableDef* t :
         {&dict::default_, &dict::unidades, &dict::personas, &dict::autorizaorden, &dict::companias,
          &dict::TipoOrdenTrabajo, &dict::EstatusOrdenTrabajo, &dict::refacciones, &dict::partes,
          &dict::llantas, &dict::serviciosPreventivo})
      OpenTable(cl::relate(*t), false);
    OpenTable(cl::relate(dict::otparent), true);
    SetPrimary(cl::relate(dict::otparent));
    return cl::LevelBenign;
  }

  // A new order: the working date and the tax rate of the defaults; a
  // vehicle already set (from a query) gives its odometer and unit.
  void PrimeDefaults() override {
    // The defaults have to be read before DEF is used in the next lines.
    shell::ReadDefaultsRow();
    OTP.EXPEDICION = DEF.FECHAACTUAL.get();
    OTP.TASAIMPUESTOS = DEF.TASAIVA.get();
    // The unit for an order without a vehicle; takeVehicle replaces it once a vehicle is found.
    LOC.MEDICION = "KILOMETROS";
    if (!OTP.UNIDAD.isBlank()) {
      UNI.CODIGO = OTP.UNIDAD.get();
      // The return value of takeVehicle is not needed: when the reading does not fit, it has
      // already emptied the vehicle fields. A code that is not in the table leaves the defaults
      // above.
      if (cl::access(dict::unidades).TryFetch(UNI.KeyCodigo) == cl::LevelBenign) takeVehicle();
    }
  }

  void SetupControls() override {
    // Each button is tied to the date field it fills and to the entry that shows it.
    AddCalendar("?CALENDAR", OTP.EXPEDICION, "?OTP:EXPEDICION");
    AddCalendar("?CALENDAR:2", OTP.INICIO, "?OTP:INICIO");
    AddCalendar("?CALENDAR:3", OTP.TERMINO, "?OTP:TERMINO");

    // The drop lists below follow one pattern: bind the control to the order's field, set the sort
    // key, add the columns, and name the catalogue field that a choice copies into the order.
    unidad_.Init(*this, control("?OTP:UNIDAD"), OTP.UNIDAD, cl::access(dict::unidades));
    unidad_.AddSortOrder(UNI.KeyCodigo);
    unidad_.AddField(UNI.CODIGO, "Código", "@s10", 45);
    unidad_.AddField(UNI.DESCRIPCION, "Descripción", "@s30", 120);
    unidad_.AddUpdateField(UNI.CODIGO, OTP.UNIDAD);

    persona_.Init(*this, control("?OTP:ASIGNADO"), OTP.ASIGNADO, cl::access(dict::personas));
    persona_.AddSortOrder(PERS.KeyId);
    persona_.AddField(PERS.ID, "Id", "@n3", 20);
    persona_.AddField(PERS.NOMBRE, "Nombre", "@s40", 160);
    persona_.AddUpdateField(PERS.ID, OTP.ASIGNADO);

    taller_.Init(*this, control("?OTP:EMPRESA"), OTP.EMPRESA, cl::access(dict::companias));
    taller_.AddSortOrder(COM.KeyCodigo);
    // Companies of other types are kept off the list, since this field stands for the workshop
    // that does the work.
    taller_.SetFilter("com:tipo = 'TALLER'");
    taller_.AddField(COM.CODIGO, "Código", "@s10", 44);
    taller_.AddField(COM.NOMBRE, "Nombre", "@s60", 240);
    taller_.AddUpdateField(COM.CODIGO, OTP.EMPRESA);

    // Types and statuses come from code lists, each held to its own number by the filter. The
    // status filter is the same one the query by status gets when it is registered by name; change
    // both together.
    people::SetupCodeList(tipo_, *this, control("?OTP:TIPO"), OTP.TIPO, dict::TipoOrdenTrabajo,
                          &TIP3.KeyConcepto, TIP3.CONCEPTO, "TIP3:Tipo = 3000", "Tipo");
    people::SetupCodeList(estatus_, *this, control("?OTP:ESTATUS"), OTP.ESTATUS,
                          dict::EstatusOrdenTrabajo, &EST2.KeyConcepto, EST2.CONCEPTO,
                          "est2:Tipo = 3100", "Estatus");

    autoriza_.Init(*this, control("?OTP:AUTORIZA"), OTP.AUTORIZA, cl::access(dict::autorizaorden));
    autoriza_.AddSortOrder(AUO.KeyId);
    autoriza_.AddField(AUO.ID, "Id", "@n3", 20);
    autoriza_.AddField(AUO.NOMBRE, "Nombre", "@s40", 160);
    autoriza_.AddUpdateField(AUO.ID, OTP.AUTORIZA);

    // The lists must be set up before whoDoesTheWork is called below, as that ends in a Reset that
    // refreshes them.
    setupLines();
    // An order already stored takes just the unit from its vehicle. The odometer reading stays the
    // one saved with the order, even if the vehicle has travelled since. The part list that
    // belongs to the order is then shown. A new order skips this: PrimeDefaults sets its unit, and
    // both part lists stay hidden until a person or workshop is accepted.
    if (request != cl::InsertRecord) {
      UNI.CODIGO = OTP.UNIDAD.get();
      cl::access(dict::unidades).FetchOrClear(UNI.KeyCodigo);
      LOC.MEDICION = UNI.MEDICION.get();
      whoDoesTheWork();
    }
  }

  int TakeAccepted() override {
    const int c = field();
    // The base class handles the event first; if it does not answer benign, its answer is returned
    // and nothing here reacts to the control.
    int rv = FormWindow::TakeAccepted();
    if (rv != cl::LevelBenign) return rv;
    if (c == control("?OTP:UNIDAD")) {
      // The short circuit matters: takeVehicle is called for a new order alone, so changing the
      // vehicle of a stored order leaves its odometer reading as it was.
      const bool taken = request != cl::InsertRecord || takeVehicle();
      // Redrawn before the result is tested, because a refused vehicle has been emptied and the
      // window has to show it. The focus then goes back to the vehicle.
      window().display();
      if (!taken) {
        window().select(c);
        return cl::LevelNotify;
      }
    } else if (c == control("?OTP:ASIGNADO") || c == control("?OTP:EMPRESA")) {
      whoDoesTheWork();
    } else if (c == control("?OTP:OTROSCARGOS") || c == control("?OTP:DESCUENTO") ||
               c == control("?OTP:TASAIMPUESTOS")) {
      // Only the header amounts depend on these three fields, so the lists need no refresh.
      headerAmounts();
    }
    return rv;
  }

  // The names of the vehicle, person, workshop and authoriser, then the
  // lists and the header amounts.
  void Reset(bool force) override {
    // Each code is copied into its catalogue's key field and the row fetched; a code that is
    // missing clears the buffer, so the name shows blank instead of that of the row read before.
    // All this is skipped while every control is being accepted.
    if (!AcceptAll()) {
      AUO.ID = OTP.AUTORIZA.get();
      cl::access(dict::autorizaorden).FetchOrClear(AUO.KeyId);
      COM.CODIGO = OTP.EMPRESA.get();
      cl::access(dict::companias).FetchOrClear(COM.KeyCodigo);
      PERS.ID = OTP.ASIGNADO.get();
      cl::access(dict::personas).FetchOrClear(PERS.KeyId);
      UNI.CODIGO = OTP.UNIDAD.get();
      cl::access(dict::unidades).FetchOrClear(UNI.KeyCodigo);
    }
    FormWindow::Reset(force);
    // Comes after the base refresh so that the amounts are worked out from the totals as the lists
    // have left them.
    if (!AcceptAll()) headerAmounts();
  }

 private:
  void setupLines() {
    // Has to come first: it sets up the lists that lines() returns below.
    SetupLines();
    lines(kPartes).oddBackground = -1;

    shell::LineList& refacciones = lines(kRefacciones);
    // The line stores just the code; the join brings the description in from the catalogue for
    // each row.
    refacciones.AddJoin(cl::access(dict::refacciones), REF.KeyCodigo, OTR.REFACCION);
    refacciones.AddField(OTR.REFACCION, {"Refaccion", 69, "@s16", 'L', 2});
    refacciones.AddField(REF.DESCRIPCION, {"Descripción", 160, "@s40", 'L', 2});
    refacciones.AddField(OTR.CANTIDAD, {"Cantidad", 44, "@n10.2", 'R', 2});
    refacciones.AddField(OTR.PRECIO, {"Precio", 44, "@n10.2", 'R', 2});
    refacciones.AddField(OTR.IMPORTE, {"Importe", 44, "@n10.2", 'R', 2});
    // Added without a column description: the id travels with the row to identify the line and is
    // not shown.
    refacciones.AddField(OTR.ID);

    // The amount column shows the local importeParte, the same field that documentSettings names
    // for the sum, so the column and the sum cannot differ.
    shell::LineList& partes = lines(kPartes);
    partes.AddJoin(cl::access(dict::partes), PTS.KeyCodigo, XPA1.CODIGO);
    partes.AddField(XPA1.CODIGO, {"Codigo", 45, "@n_10", 'R', 2});
    partes.AddField(PTS.DESCRIPCION, {"Descripción", 160, "@s40", 'L', 2});
    partes.AddField(XPA1.CANTIDAD, {"Cantidad", 44, "@n10.2", 'R', 2});
    partes.AddField(XPA1.PRECIO, {"Precio", 52, "@n12.2", 'R', 2});
    partes.AddField(LOC.importeParte, {"Importe", 60, "@n-14.2", 'R', 2});
    partes.AddField(XPA1.ID);

    shell::LineList& servicios = lines(kServicios);
    servicios.AddJoin(cl::access(dict::serviciosPreventivo), SEP.keyCodigo, ORS.SERVICIO);
    servicios.AddField(ORS.SERVICIO, {"Código", 45, "@s10", 'L', 2});
    servicios.AddField(SEP.DESCRIPCION, {"Descripción", 160, "@s40", 'L', 2});
    servicios.AddField(ORS.IMPORTE, {"Importe", 60, "@n14.2", 'R', 2});
    servicios.AddField(ORS.ID);

    // No join here: labour has no catalogue, and its description is written on the line itself.
    shell::LineList& manoObra = lines(kManoObra);
    manoObra.AddField(OMO.DESCRIPCION, {"Descripción", 200, "@s50", 'L', 2});
    manoObra.AddField(OMO.IMPORTE, {"Importe", 60, "@n14.2", 'R', 2});
    manoObra.AddField(OMO.ID);

    shell::LineList& llantas = lines(kLlantas);
    llantas.AddJoin(cl::access(dict::llantas), LLA.keySerie, ORL.SERIE);
    llantas.AddField(ORL.SERIE, {"Serie", 56, "@n_14", 'R', 2});
    llantas.AddField(ORL.DESCRIPCION, {"Descripción", 160, "@s40", 'L', 2});
    llantas.AddField(ORL.PRECIO, {"Precio", 52, "@n12.2", 'R', 2});
    llantas.AddField(ORL.ID);
  }

  // The vehicle's odometer and unit into a new order. An odometer too large
  // for the order's field refuses the vehicle (never a reading of 0): the
  // amounts' message, and the order is left without a vehicle.
  bool takeVehicle() {
    // set() reports whether the reading fits, and the unit is taken only if it does, so reading
    // and unit belong to the same vehicle. The UNI buffer must already hold the vehicle's row.
    if (OTP.KILOMETRAJE.set(UNI.KILOMETRAJE.get())) {
      LOC.MEDICION = UNI.MEDICION.get();
      return true;
    }
    rt::message(shell::kAmountTooLarge, "Recorrido", rt::MessageIcon::Exclamation);
    // All traces of the refused vehicle are removed together: its code, the reading, the buffer
    // behind the description on the window, and the unit, which goes back to the value
    // PrimeDefaults gives.
    OTP.UNIDAD = "";
    OTP.KILOMETRAJE.clear();
    UNI.clear();
    LOC.MEDICION = "KILOMETROS";
    return false;
  }

  // A workshop's order uses the vehicle-part lines, an in-house order the
  // spare-part lines; once chosen, the other is not offered again.
  void whoDoesTheWork() {
    rt::Window& w = window();
    // The workshop is tested first and wins. With a workshop entered and ASIGNADO at 5, ASIGNADO
    // becomes 0, the test below fails, and the vehicle parts are shown. With neither entered, both
    // groups keep their present state.
    if (!OTP.EMPRESA.isBlank()) {
      w.hide(control("?GROUPREFACCIONES"));
      w.unhide(control("?GROUPPARTES"));
      // Nothing in this form enables the control again, so the choice holds until the window is
      // closed. The same goes for the workshop below.
      w.disable(control("?OTP:ASIGNADO"));
      // Must happen before the next test, or that branch would hide the vehicle parts again and
      // clear the workshop.
      OTP.ASIGNADO = 0;
    }
    if (OTP.ASIGNADO.get() != 0) {
      w.hide(control("?GROUPPARTES"));
      w.unhide(control("?GROUPREFACCIONES"));
      w.disable(control("?OTP:EMPRESA"));
      OTP.EMPRESA = "";
    }
    // Looks the names up again, so the name of the person or workshop just cleared disappears.
    // Reset does not call back here, so there is no loop.
    Reset(false);
  }

  // The lists' sums into the header (spare parts and vehicle parts
  // together), and the amounts from them.
  void TotalsFromSums() override {
    // Both part sums are added whichever group is visible: spare parts of 0.00 and vehicle parts
    // of 345.50 give a total of 345.50. The header keeps a single parts total, so the split
    // between the two lists is known from the lines alone.
    OTP.TOTALREFACCIONES = LOC.SUMAREFACCIONES.get() + LOC.SUMAPARTES.get();
    OTP.TOTALMANOOBRA = LOC.SUMAMANOOBRA.get();
    OTP.TOTALSERVICIOS = LOC.SUMASERVICIOS.get();
    // An amount of money, the sum of the tyre repairs, and not a number of tyres.
    OTP.LLANTAS = LOC.SUMALLANTAS.get();
    // Comes last, because the amounts are derived from the totals set above.
    ComputeHeaderAmounts(OTP);
  }

  // Works from the totals already in the order, without adding up the lists again, and redraws the
  // window. It serves Reset and the fields for charges, discount and tax rate.
  void headerAmounts() {
    ComputeHeaderAmounts(OTP);
    window().display();
  }

  // Members of the form, so that they last as long as the controls they are bound to in
  // SetupControls.
  people::StripedCombo unidad_, persona_, taller_, tipo_, estatus_, autoriza_;
};

}  // namespace

void updateOT() {
  OrdenForm w;
  // The line forms opened from this window set cl::ResponseCode as well. Assigning it after Run
  // returns leaves the caller with the order's own result and not that of the last line edited.
  cl::ResponseCode = w.Run();
}

}  // namespace workorders
