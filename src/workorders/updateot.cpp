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

// The line forms by the number each list runs.
enum LineProcedure { kServicios = 1, kManoObra = 2, kLlantas = 3, kRefacciones = 4, kPartes = 5 };

struct LocRecord : rt::Record {
  LocRecord() : rt::Record("LOC") {}
  rt::CStringField MEDICION{this, "MEDICION", 13};
  rt::DecimalField importeParte{this, "importeParte", 11, 2};
  // Each line list's sum.
  rt::DecimalField SUMAREFACCIONES{this, "SUMAREFACCIONES", 11, 2};
  rt::DecimalField SUMAPARTES{this, "SUMAPARTES", 11, 2};
  rt::DecimalField SUMASERVICIOS{this, "SUMASERVICIOS", 11, 2};
  rt::DecimalField SUMAMANOOBRA{this, "SUMAMANOOBRA", 11, 2};
  rt::DecimalField SUMALLANTAS{this, "SUMALLANTAS", 11, 2};
};

cl::HistoryRecord& history() {
  static cl::HistoryRecord h;
  return h;
}

// A line list with its buttons, and a label above it.
std::vector<rt::ControlDecl> lineList(const char* id, const char* label, const char* tip,
                                      const char* parent, const char* prefix, const char* insertTip,
                                      const char* changeTip, const char* deleteTip) {
  const std::string p = prefix;
  return {rt::staticText("?Texto" + p, label).in(parent),
          rt::list(id).in(parent).immediate().withTip(tip),
          rt::button("?Insert" + p, "Agregar").in(parent).withTip(insertTip),
          rt::button("?Change" + p, "Cambiar").in(parent).beside().withTip(changeTip),
          rt::button("?Delete" + p, "Borrar").in(parent).beside().withTip(deleteTip)};
}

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
      rt::entry("?OTP:KILOMETRAJE", "Recorrido:", "@n11", OTP.KILOMETRAJE)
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
        Amount{"?OTP:SUBTOTAL", "Subtotal:", "@n14.2", OTP.SUBTOTAL, false},
        Amount{"?OTP:OTROSCARGOS", "Ot&ros cargos:", "@n14.2", OTP.OTROSCARGOS, true},
        Amount{"?OTP:DESCUENTO", "Desc&uento:", "@n14.2", OTP.DESCUENTO, true},
        Amount{"?OTP:IMPUESTOS", "Impuestos:", "@n-14.2", OTP.IMPUESTOS, false}}) {
    rt::ControlDecl c = rt::entry(a.id, a.prompt, a.picture, a.field).in("?GROUPTOTALES");
    if (!a.typed) c.readOnly().skip();
    d.controls.push_back(c);
  }
  d.controls.push_back(rt::entry("?OTP:TASAIMPUESTOS", "&Tasa:", "@n-7.2", OTP.TASAIMPUESTOS)
                           .in("?GROUPTOTALES")
                           .beside()
                           .withTip("Tasa de impuestos"));
  d.controls.push_back(
      rt::entry("?OTP:TOTAL", "Total:", "@n14.2", OTP.TOTAL).in("?GROUPTOTALES").readOnly().skip());
  d.controls.push_back(rt::button("?OK", "Aceptar").defaultButton());
  d.controls.push_back(rt::button("?CANCEL", "Ignorar"));
  return d;
}

const char* const kLineButtons[] = {"?InsertRefaccion", "?ChangeRefaccion", "?DeleteRefaccion",
                                    "?InsertParte",     "?ChangeParte",     "?DeleteParte",
                                    "?InsertServicio",  "?ChangeServicio",  "?DeleteServicio",
                                    "?InsertManoObra",  "?ChangeManoObra",  "?DeleteManoObra",
                                    "?InsertLlanta",    "?ChangeLlanta",    "?DeleteLlanta"};

cl::FormSettings formSettings() {
  cl::FormSettings s;
  s.viewLock = cl::FormSettings::ViewLock::Listed;
  s.viewReadOnly = {"?OTP:DESCRIPCION", "?OTP:EXPEDICION",  "?OTP:UNIDAD",    "?OTP:INICIO",
                    "?OTP:TERMINO",     "?OTP:ASIGNADO",    "?OTP:EMPRESA",   "?OTP:AUTORIZA",
                    "?OTP:NOTAS",       "?OTP:OTROSCARGOS", "?OTP:DESCUENTO", "?OTP:TASAIMPUESTOS"};
  s.viewDisabled = {"?OTP:PRIORIDAD", "?OTP:TIPO",   "?OTP:ESTATUS",
                    "?CALENDAR",      "?CALENDAR:2", "?CALENDAR:3"};
  for (const char* b : kLineButtons) s.viewDisabled.push_back(b);
  s.firstField = "?Titulo";
  return s;
}

// A line list of the order: its sum feeds the header, and every return of
// a line form works the header's amounts out again.
class LineList : public shell::ListBrowse {
 public:
  using ListBrowse::ListBrowse;

  std::function<void()> summed;
  std::function<void()> linesChanged;

  void SumsStored() override {
    if (summed) summed();
  }

  void ResetAfterAsk(int request, int response) override {
    ListBrowse::ResetAfterAsk(request, response);
    if (linesChanged) linesChanged();
  }
};

// The vehicle-part list: each row's amount is quantity x price, not stored.
class PartesList : public LineList {
 public:
  explicit PartesList(LocRecord& loc) : LineList(cl::access(dict::otpartes)), loc_(loc) {}

  bool RowsComputed() const override { return true; }
  void SetQueueRecord() override {
    // A product too large shows as such, never as the row before's amount.
    loc_.importeParte = XPA1.CANTIDAD.get() * XPA1.PRECIO.get();
    LineList::SetQueueRecord();
  }

 private:
  LocRecord& loc_;
};

// Built before the window, which binds its fields.
struct Locals {
  LocRecord LOC;
};

class OrdenForm : private Locals, public cl::FormWindow {
 public:
  OrdenForm()
      : FormWindow("updateOT", declaration(LOC), cl::access(dict::otparent), history(),
                   formSettings()),
        refacciones_(cl::access(dict::otrefa)),
        partes_(LOC),
        servicios_(cl::access(dict::otservicios)),
        manoObra_(cl::access(dict::ordenManoObra)),
        llantas_(cl::access(dict::otllantas)) {}

 protected:
  int OpenTables() override {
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
    shell::ReadDefaultsRow();
    OTP.EXPEDICION = DEF.FECHAACTUAL.get();
    OTP.TASAIMPUESTOS = DEF.TASAIVA.get();
    LOC.MEDICION = "KILOMETROS";
    if (!OTP.UNIDAD.isBlank()) {
      UNI.CODIGO = OTP.UNIDAD.get();
      if (cl::access(dict::unidades).TryFetch(UNI.KeyCodigo) == cl::LevelBenign) takeVehicle();
    }
  }

  void SetupControls() override {
    AddCalendar("?CALENDAR", OTP.EXPEDICION, "?OTP:EXPEDICION");
    AddCalendar("?CALENDAR:2", OTP.INICIO, "?OTP:INICIO");
    AddCalendar("?CALENDAR:3", OTP.TERMINO, "?OTP:TERMINO");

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
    taller_.SetFilter("com:tipo = 'TALLER'");
    taller_.AddField(COM.CODIGO, "Código", "@s10", 44);
    taller_.AddField(COM.NOMBRE, "Nombre", "@s60", 240);
    taller_.AddUpdateField(COM.CODIGO, OTP.EMPRESA);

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

    setupLines();
    AddProcedure(kServicios, UpdateServiciosOrden);
    AddProcedure(kManoObra, UpdateManoObraOrden);
    AddProcedure(kLlantas, UpdateLlantasOrden);
    AddProcedure(kRefacciones, updateRefaccionesOT);
    AddProcedure(kPartes, UpdatePartesOT);
    KeepTotals({kServicios, kManoObra, kLlantas, kRefacciones, kPartes}, [this] {
      for (LineList* l : lists())
        if (!l->TakeSums()) return false;
      lineSums();
      ComputeHeaderAmounts(OTP);
      return true;
    });
    if (request != cl::InsertRecord) {
      UNI.CODIGO = OTP.UNIDAD.get();
      cl::access(dict::unidades).FetchOrClear(UNI.KeyCodigo);
      LOC.MEDICION = UNI.MEDICION.get();
      whoDoesTheWork();
    }
  }

  int TakeAccepted() override {
    const int c = field();
    int rv = FormWindow::TakeAccepted();
    if (rv != cl::LevelBenign) return rv;
    if (c == control("?OTP:UNIDAD")) {
      const bool taken = request != cl::InsertRecord || takeVehicle();
      window().display();
      if (!taken) {
        window().select(c);
        return cl::LevelNotify;
      }
    } else if (c == control("?OTP:ASIGNADO") || c == control("?OTP:EMPRESA")) {
      whoDoesTheWork();
    } else if (c == control("?OTP:OTROSCARGOS") || c == control("?OTP:DESCUENTO") ||
               c == control("?OTP:TASAIMPUESTOS")) {
      headerAmounts();
    }
    return rv;
  }

  // The names of the vehicle, person, workshop and authoriser, then the
  // lists and the header amounts.
  void Reset(bool force) override {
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
    if (!AcceptAll()) headerAmounts();
  }

 private:
  void setupLines() {
    const bool editing = request != cl::ViewRecord;
    struct Line {
      LineList& list;
      const char* control;
      rt::TableDef& table;
      rt::Key& key;
      shell::ListSum sum;
      const char* suffix;
      int procedure;
      const char* find;
    };
    const Line lines[] = {
        {refacciones_,
         "?ListRefacciones",
         dict::otrefa,
         OTR.KeyOrden,
         {&OTR.IMPORTE, &LOC.SUMAREFACCIONES},
         "Refaccion",
         kRefacciones,
         "Refaccion|@s16|otr:Refaccion|Descripción|@s40|ref:Descripcion|Cantidad|@n12.2|"
         "otr:Cantidad|Precio|@n12.2|otr:Precio|Importe|@n12.2|otr:Importe|"},
        {partes_,
         "?ListPartes",
         dict::otpartes,
         XPA1.KeyOrden,
         {&LOC.importeParte, &LOC.SUMAPARTES, true},
         "Parte",
         kPartes,
         "Codigo|@n_10|xpa1:Codigo|Descripción|@s40|pts:Descripcion|Cantidad|@n12.2|"
         "xpa1:Cantidad|Precio|@n12.2|xpa1:Precio|Importe|@n-14.2|loc:importeParte|"},
        {servicios_,
         "?ListServicios",
         dict::otservicios,
         ORS.KeyOrden,
         {&ORS.IMPORTE, &LOC.SUMASERVICIOS},
         "Servicio",
         kServicios,
         "Código|@s10|ors:Servicio|Descripción|@s40|sep:Descripcion|Importe|@n14.2|"
         "ors:Importe|"},
        {manoObra_,
         "?ListManoObra",
         dict::ordenManoObra,
         OMO.KeyOrden,
         {&OMO.IMPORTE, &LOC.SUMAMANOOBRA},
         "ManoObra",
         kManoObra,
         "Descripción|@s50|omo:Descripcion|Importe|@n14.2|omo:Importe|"},
        {llantas_,
         "?ListLlantas",
         dict::otllantas,
         ORL.KeyOrden,
         {&ORL.PRECIO, &LOC.SUMALLANTAS},
         "Llanta",
         kLlantas,
         "Serie|@n_14|orl:Serie|Descripción|@s40|orl:Descripcion|Precio|@n12.2|orl:Precio|"},
    };
    for (const Line& l : lines) {
      LineList& b = l.list;
      b.Init(*this, control(l.control), &cl::relate(l.table));
      b.AddSortOrder(nullptr, &l.key);
      b.AddRange(l.key, OTP.ID);
      b.AddSum(l.sum);
      const std::string s = l.suffix;
      if (editing) {
        b.insertControl = control("?Insert" + s);
        b.changeControl = control("?Change" + s);
        b.deleteControl = control("?Delete" + s);
      }
      b.askProcedure = l.procedure;
      b.oddBackground = cl::kStripeColour;
      b.findDescriptor = l.find;
      b.summed = [this] { lineSums(); };
      b.linesChanged = [this] { headerAmounts(); };
    }
    partes_.oddBackground = -1;
    partes_.view().bindings().bindRecord(LOC);

    refacciones_.AddJoin(cl::access(dict::refacciones), REF.KeyCodigo, OTR.REFACCION);
    refacciones_.AddField(OTR.REFACCION, {"Refaccion", 69, "@s16", 'L', 2});
    refacciones_.AddField(REF.DESCRIPCION, {"Descripción", 160, "@s40", 'L', 2});
    refacciones_.AddField(OTR.CANTIDAD, {"Cantidad", 44, "@n12.2", 'R', 2});
    refacciones_.AddField(OTR.PRECIO, {"Precio", 44, "@n12.2", 'R', 2});
    refacciones_.AddField(OTR.IMPORTE, {"Importe", 44, "@n12.2", 'R', 2});
    refacciones_.AddField(OTR.ID);

    partes_.AddJoin(cl::access(dict::partes), PTS.KeyCodigo, XPA1.CODIGO);
    partes_.AddField(XPA1.CODIGO, {"Codigo", 45, "@n_10", 'R', 2});
    partes_.AddField(PTS.DESCRIPCION, {"Descripción", 160, "@s40", 'L', 2});
    partes_.AddField(XPA1.CANTIDAD, {"Cantidad", 44, "@n12.2", 'R', 2});
    partes_.AddField(XPA1.PRECIO, {"Precio", 52, "@n12.2", 'R', 2});
    partes_.AddField(LOC.importeParte, {"Importe", 60, "@n-14.2", 'R', 2});
    partes_.AddField(XPA1.ID);

    servicios_.AddJoin(cl::access(dict::serviciosPreventivo), SEP.keyCodigo, ORS.SERVICIO);
    servicios_.AddField(ORS.SERVICIO, {"Código", 45, "@s10", 'L', 2});
    servicios_.AddField(SEP.DESCRIPCION, {"Descripción", 160, "@s40", 'L', 2});
    servicios_.AddField(ORS.IMPORTE, {"Importe", 60, "@n14.2", 'R', 2});
    servicios_.AddField(ORS.ID);

    manoObra_.AddField(OMO.DESCRIPCION, {"Descripción", 200, "@s50", 'L', 2});
    manoObra_.AddField(OMO.IMPORTE, {"Importe", 60, "@n14.2", 'R', 2});
    manoObra_.AddField(OMO.ID);

    llantas_.AddJoin(cl::access(dict::llantas), LLA.keySerie, ORL.SERIE);
    llantas_.AddField(ORL.SERIE, {"Serie", 56, "@n_14", 'R', 2});
    llantas_.AddField(ORL.DESCRIPCION, {"Descripción", 160, "@s40", 'L', 2});
    llantas_.AddField(ORL.PRECIO, {"Precio", 52, "@n12.2", 'R', 2});
    llantas_.AddField(ORL.ID);
  }

  // The vehicle's odometer and unit into a new order. An odometer too large
  // for the order's field refuses the vehicle (never a reading of 0): the
  // amounts' message, and the order is left without a vehicle.
  bool takeVehicle() {
    if (OTP.KILOMETRAJE.set(UNI.KILOMETRAJE.get())) {
      LOC.MEDICION = UNI.MEDICION.get();
      return true;
    }
    rt::message(shell::kAmountTooLarge, "Recorrido", rt::MessageIcon::Exclamation);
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
    if (!OTP.EMPRESA.isBlank()) {
      w.hide(control("?GROUPREFACCIONES"));
      w.unhide(control("?GROUPPARTES"));
      w.disable(control("?OTP:ASIGNADO"));
      OTP.ASIGNADO = 0;
    }
    if (OTP.ASIGNADO.get() != 0) {
      w.hide(control("?GROUPPARTES"));
      w.unhide(control("?GROUPREFACCIONES"));
      w.disable(control("?OTP:EMPRESA"));
      OTP.EMPRESA = "";
    }
    Reset(false);
  }

  // The lists' sums into the header: spare parts and vehicle parts together.
  void lineSums() {
    OTP.TOTALREFACCIONES = LOC.SUMAREFACCIONES.get() + LOC.SUMAPARTES.get();
    OTP.TOTALMANOOBRA = LOC.SUMAMANOOBRA.get();
    OTP.TOTALSERVICIOS = LOC.SUMASERVICIOS.get();
    OTP.LLANTAS = LOC.SUMALLANTAS.get();
  }

  void headerAmounts() {
    ComputeHeaderAmounts(OTP);
    window().display();
  }

  std::vector<LineList*> lists() {
    return {&refacciones_, &partes_, &servicios_, &manoObra_, &llantas_};
  }

  people::StripedCombo unidad_, persona_, taller_, tipo_, estatus_, autoriza_;
  LineList refacciones_;
  PartesList partes_;
  LineList servicios_, manoObra_, llantas_;
};

}  // namespace

void updateOT() {
  OrdenForm w;
  cl::ResponseCode = w.Run();
}

}  // namespace workorders
