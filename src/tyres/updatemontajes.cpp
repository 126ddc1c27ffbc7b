/*
 * Records that a tyre was mounted on or taken off a vehicle's axle, and updates the tyre's place
 * and the axle counts with it. The form edits the MON buffer, and related() loads the vehicle,
 * tyre, workshop and person that its codes name into UNI, LLA, COM and PERS. Accepting a code
 * checks it and opens a lookup when a tyre, workshop or person is unknown. Saving goes through
 * CompleteInsert, which reads the stored rows afresh and writes everything in one transaction.
 * Change and delete are refused, since they would leave counts and tyre out of step with the
 * mountings.
 */
#include "tyres/updatemontajes.h"

#include <string>
#include <vector>

#include "classlib/filedrop.h"
#include "classlib/formfamily.h"
#include "classlib/registry.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/shelltables.h"
#include "dictionary/vehicles.h"
#include "people/selectcompania.h"
#include "people/selectpersonas.h"
#include "runtime/message.h"
#include "runtime/text.h"
#include "shell/filterwindow.h"
#include "shell/listwindow.h"
#include "shell/users.h"
#include "stock/stockposting.h"
#include "tyres/elijallanta.h"

namespace tyres {

namespace {

using dict::COM;
using dict::LLA;
using dict::LLU;
using dict::MON;
using dict::PERS;
using dict::UNI;

// The numbers tie AddProcedure in OpenTables to the RunProcedure calls, so they must stay
// distinct.
constexpr int kTyreLookup = 1;
constexpr int kWorkshopLookup = 2;
constexpr int kPersonLookup = 3;
constexpr int kWorkshops = 4;  // the company lookup's kind "TALLER"

// Choices are mostly tested against both of their texts, so a value that is neither, such as a
// blank, takes neither branch.
bool is(const rt::TextField& f, const char* text) { return shell::chosen(f.get(), text); }

cl::HistoryRecord& history() {
  static cl::HistoryRecord h;
  return h;
}

// The Taller and Persona groups share one place on the form, and Persona starts hidden; showGroups
// swaps them. Entries bound to UNI, LLA, COM and PERS are read-only because those buffers are only
// companions of the mounting.
rt::WindowDecl declaration() {
  rt::WindowDecl d;
  d.procedure = "UpdateMontajes";
  d.caption = "Montaje de llantas";
  d.controls = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Datos").in("?CurrentTab"),
      rt::staticText("?Titulo", "Montaje / desmontaje de llantas").in("?Tab:1"),
      rt::dropList("?MON:TIPO", "&Tipo:", MON.TIPO)
          .in("?Tab:1")
          .withFrom("Montaje|Desmontaje")
          .withTip("Montaje o desmontaje"),
      rt::group("?GROUP1", "Unidad:").in("?Tab:1"),
      rt::dropCombo("?MON:UNIDAD", "&Código:", "@s10", MON.UNIDAD)
          .in("?GROUP1")
          .withTip("Código de la unidad"),
      rt::entry("?UNI:DESCRIPCION", "Descripción:", "@s30", UNI.DESCRIPCION)
          .in("?GROUP1")
          .readOnly()
          .skip()
          .withTip("Descripción general"),
      rt::staticText("?Ejes", "Configuración de ejes:").in("?GROUP1"),
      rt::list("?LIST").in("?GROUP1").withTip("Ejes de la unidad").withMsg("Ejes de la unidad"),
      rt::group("?GROUP2", "Llanta:").in("?Tab:1"),
      rt::entry("?MON:LLANTA", "&Serie:", "@n_10", MON.LLANTA)
          .in("?GROUP2")
          .required()
          .withTip("Llanta que se monta"),
      rt::button("?BuscarLlanta", "...").in("?GROUP2").beside().withTip("Buscar llanta"),
      rt::entry("?LLA:MARCA", "Marca:", "@s40", LLA.MARCA)
          .in("?GROUP2")
          .readOnly()
          .skip()
          .withTip("Marca del fabricante"),
      rt::entry("?LLA:MEDIDA", "Medida:", "@s40", LLA.MEDIDA)
          .in("?GROUP2")
          .readOnly()
          .skip()
          .withTip("Tamaño de la llanta"),
      rt::entry("?MON:FECHA", "&Fecha:", "@d6", MON.FECHA).in("?Tab:1").withTip("Fecha de montaje"),
      rt::button("?CALENDAR", "...").in("?Tab:1").beside().withTip("Buscar fecha"),
      rt::entry("?MON:RECORRIDO", "Recorrido:", "@n10.2", MON.RECORRIDO)
          .in("?Tab:1")
          .withTip("Kilometraje de la unidad"),
      rt::staticText("?UNI:MEDICION", "", "@s10", UNI.MEDICION).in("?Tab:1").beside(),
      rt::dropList("?MON:EJE", "E&je:", MON.EJE)
          .in("?Tab:1")
          .withPicture("@n-2.0")
          .withTip("Eje donde se monta la llanta"),
      rt::entry("?MON:LADO", "&Lado:", "@s1", MON.LADO)
          .in("?Tab:1")
          .required()
          .withFlags(rt::FlagUpper)
          .withTip("Lado en que se monta la llanta"),
      rt::dropList("?MON:E_T", "Reali&za:", MON.E_T)
          .in("?Tab:1")
          .withFrom("Taller|Empresa")
          .withTip("Empresa o taller"),
      rt::group("?GROUPTALLER", "Taller:").in("?Tab:1"),
      rt::entry("?MON:TALLER", "&Taller:", "@s10", MON.TALLER)
          .in("?GROUPTALLER")
          .withTip("Clave del taller"),
      rt::button("?BuscarTaller", "...").in("?GROUPTALLER").beside().withTip("Buscar taller"),
      rt::entry("?COM:NOMBRE", "Nombre:", "@s60", COM.NOMBRE)
          .in("?GROUPTALLER")
          .readOnly()
          .skip()
          .withTip("Nombre de la compañía"),
      rt::entry("?MON:MANOOBRA", "Man&o de obra:", "@n-10.2", MON.MANOOBRA)
          .in("?GROUPTALLER")
          .withTip("Costo de la mano de obra"),
      rt::group("?GROUPPERSONA", "Persona:").in("?Tab:1").hidden().samePlace(),
      rt::entry("?MON:PERSONA", "Códi&go:", "@n3", MON.PERSONA)
          .in("?GROUPPERSONA")
          .withTip("Persona que la realiza"),
      rt::button("?BuscarPersona", "...").in("?GROUPPERSONA").beside().withTip("Buscar persona"),
      rt::entry("?PERS:NOMBRE", "Nombre:", "@s40", PERS.NOMBRE)
          .in("?GROUPPERSONA")
          .readOnly()
          .skip()
          .withTip("Nombre de la persona"),
      rt::button("?OK", "Aceptar").defaultButton(),
      rt::button("?CANCEL", "Ignorar"),
  };
  return d;
}

cl::FormSettings formSettings() {
  cl::FormSettings s;
  s.insertCaption = "Nuevo montaje";
  s.viewCaption = "Consulta del montaje";
  s.historyKey = rt::KeyCtrlH;
  s.historyControls = {"?MON:TIPO",      "?MON:UNIDAD",   "?MON:LLANTA", "?MON:FECHA",
                       "?MON:RECORRIDO", "?MON:EJE",      "?MON:LADO",   "?MON:E_T",
                       "?MON:TALLER",    "?MON:MANOOBRA", "?MON:PERSONA"};
  s.cancelAction = cl::action::CancelDiscard;
  // An insert moves axle counts and the tyre's place, and nothing in this form recomputes them for
  // an edited or removed mounting. Allowing either request would need matching postings first.
  s.refuseChange = true;
  s.refuseDelete = true;
  s.viewLock = cl::FormSettings::ViewLock::Listed;
  s.viewReadOnly = {"?MON:UNIDAD",    "?UNI:DESCRIPCION", "?MON:LLANTA", "?MON:FECHA",
                    "?MON:RECORRIDO", "?MON:EJE",         "?MON:LADO",   "?MON:TALLER",
                    "?MON:MANOOBRA",  "?MON:PERSONA",     "?PERS:NOMBRE"};
  s.viewDisabled = {"?MON:TIPO",     "?MON:E_T",       "?BuscarLlanta",
                    "?BuscarTaller", "?BuscarPersona", "?CALENDAR"};
  s.firstField = "?Titulo";
  return s;
}

class MontajesWindow : public cl::FormWindow {
 public:
  MontajesWindow()
      : FormWindow("UpdateMontajes", declaration(), cl::access(dict::montajes), history(),
                   formSettings()),
        axles_(cl::access(dict::llanUnid)) {}

 protected:
  int OpenTables() override {
    OpenTable(cl::relate(dict::montajes), true);
    OpenTable(cl::relate(dict::llanUnid), false);
    OpenTable(cl::relate(dict::default_), false);
    UseTable(cl::access(dict::unidades));
    UseTable(cl::access(dict::llantas));
    UseTable(cl::access(dict::companias));
    UseTable(cl::access(dict::personas));
    SetPrimary(cl::relate(dict::montajes));
    // A dismounting picks from the tyres on its vehicle, a mounting from
    // those in store.
    AddProcedure(kTyreLookup, [] {
      // MON.TIPO is read when the lookup runs, not when it is registered, so the list follows the
      // type chosen on the form by then. Any type other than Desmontaje, a blank one included,
      // gets the store list.
      if (is(MON.TIPO, "Desmontaje"))
        ElijaLlantaMontada(MON.UNIDAD.get());
      else
        ElijaLlanta();
    });
    AddProcedure(kWorkshopLookup, [] { people::SelectCompania(kWorkshops); });
    AddProcedure(kPersonLookup, people::SelectPersonas);
    return cl::LevelBenign;
  }

  void PrimeDefaults() override { MON.FECHA = shell::ReadWorkingDate(); }

  void SetupControls() override {
    AddCalendar("?CALENDAR", MON.FECHA, "?MON:FECHA");
    unidad_.Init(*this, control("?MON:UNIDAD"), MON.UNIDAD, cl::access(dict::unidades));
    unidad_.AddSortOrder(UNI.KeyCodigo);
    unidad_.AddField(UNI.CODIGO, "Código", "@s10", 45);
    unidad_.AddField(UNI.DESCRIPCION, "Descripción", "@s30", 120);
    unidad_.AddUpdateField(UNI.CODIGO, MON.UNIDAD);

    axles_.Init(*this, control("?LIST"), &cl::relate(dict::llanUnid));
    axles_.AddSortOrder(nullptr, &LLU.KeyUnidad);
    // The list is limited by the ID in the UNI buffer, not by the code in MON.UNIDAD. UNI must
    // therefore hold the right vehicle before the list is reset.
    axles_.AddRange(LLU.KeyUnidad, UNI.ID);
    axles_.AddField(LLU.EJE, {"Eje", 20, "@n-2.0", 'R', 2});
    axles_.AddField(LLU.CANTIDAD, {"Cantidad", 34, "@n1.0", 'R', 2});
    axles_.AddField(LLU.MEDIDA, {"Medida", 49, "@s10", 'L', 2});
    axles_.AddField(LLU.PRESION, {"Presión", 47, "@s10", 'L', 2});
    axles_.AddField(LLU.MONTADOS, {"Montadas", 36, "@n-2.0", 'R', 2});
    axles_.AddField(LLU.ID);
    axles_.findDescriptor =
        "Eje|@n-2.0|llu:Eje|Cantidad|@n1.0|llu:Cantidad|Medida|@s10|llu:Medida|Presión|@s10|"
        "llu:Presion|Montadas|@n-2.0|llu:Montados";
    axles_.oddBackground = cl::kStripeColour;
    axles_.PrepareListControl(false, false);

    // Loads UNI before fillAxleChoices below, which finds the axles through UNI.ID.
    related();
    // A stored mounting shows who did it.
    if (request == cl::ViewRecord) showGroups();
    fillAxleChoices();
  }

  int TakeAccepted() override {
    const int c = field();
    if (c == control("?MON:UNIDAD")) {
      vehicleAccepted();
    } else if (c == control("?MON:LLANTA")) {
      // A serial of 0 means no tyre yet: the lookup is skipped and refresh() updates the companion
      // entries. Workshop and person treat a blank or 0 code the same way.
      if (MON.LLANTA.get() != 0) {
        LLA.SERIE = MON.LLANTA.get();
        // The list opens only when the typed serial is not stored. If it is then cancelled, the
        // method returns before the base class sees the acceptance, and the focus is back on the
        // field.
        if (cl::access(dict::llantas).TryFetch(LLA.keySerie) != cl::LevelBenign &&
            !lookUp(kTyreLookup, c, [] { MON.LLANTA = LLA.SERIE.get(); }))
          return cl::LevelNotify;
      }
      refresh();
    } else if (c == control("?BuscarLlanta")) {
      Update();
      LLA.SERIE = MON.LLANTA.get();
      // A cancelled search leaves MON.LLANTA as it was. The lookup may still have moved the LLA
      // buffer, and the Reset that follows loads the tyre of MON.LLANTA again.
      if (RunProcedure(kTyreLookup, cl::SelectRecord) == cl::RequestCompleted)
        MON.LLANTA = LLA.SERIE.get();
      Reset(true);
    } else if (c == control("?MON:E_T")) {
      applyRealiza();
    } else if (c == control("?MON:TALLER")) {
      if (!MON.TALLER.isBlank()) {
        COM.CODIGO = MON.TALLER.get();
        if (cl::access(dict::companias).TryFetch(COM.KeyCodigo) != cl::LevelBenign &&
            !lookUp(kWorkshopLookup, c, [] { MON.TALLER = COM.CODIGO.get(); }))
          return cl::LevelNotify;
      }
      refresh();
    } else if (c == control("?BuscarTaller")) {
      Update();
      if (RunProcedure(kWorkshopLookup, cl::SelectRecord) == cl::RequestCompleted)
        MON.TALLER = COM.CODIGO.get();
      Reset(true);
    } else if (c == control("?MON:PERSONA")) {
      if (MON.PERSONA.get() != 0) {
        PERS.ID = MON.PERSONA.get();
        if (cl::access(dict::personas).TryFetch(PERS.KeyId) != cl::LevelBenign &&
            !lookUp(kPersonLookup, c, [] { MON.PERSONA = PERS.ID.get(); }))
          return cl::LevelNotify;
      }
      refresh();
    } else if (c == control("?BuscarPersona")) {
      Update();
      if (RunProcedure(kPersonLookup, cl::SelectRecord) == cl::RequestCompleted)
        MON.PERSONA = PERS.ID.get();
      Reset(true);
    }
    return FormWindow::TakeAccepted();
  }

  // The companion buffers are reloaded before the base class resets, so what it redraws belongs to
  // the current codes. While OK is accepting the controls the reload is left out.
  void Reset(bool force) override {
    if (!AcceptAll()) related();
    FormWindow::Reset(force);
  }

  // The axle counts, the tyre and the mounting are written together: a
  // failure writes none of them, and OK again posts once. The counts and
  // the tyre's place are read inside the transaction, so that a mounting
  // saved at another station meanwhile is counted, not lost: a tyre is
  // mounted only from off a vehicle and dismounted only from its vehicle.
  int CompleteInsert() override {
    cl::FileManager& mon = cl::access(dict::montajes);
    cl::FileManager& llu = cl::access(dict::llanUnid);
    cl::FileManager& lla = cl::access(dict::llantas);
    cl::FileManager& uni = cl::access(dict::unidades);
    // The four tables written or checked below are named here; a table added to the posting has to
    // join them, or its changes would not be rolled back with the rest.
    cl::Transaction tx({&mon, &llu, &lla, &uni});
    if (tx.status() != cl::LevelBenign) return failed(tx);
    // A mounting works on the vehicle's axles: its vehicle must be stored.
    UNI.CODIGO = MON.UNIDAD.get();
    if (!MON.UNIDAD.isBlank() &&
        !stock::StillStored(uni, UNI.KeyCodigo, "La unidad", MON.UNIDAD.get()))
      return failed(tx);
    // With a type that is neither text, both flags stay false and only the mounting itself is
    // inserted, without touching axles or tyre.
    const bool mounting = is(MON.TIPO, "Montaje");
    const bool dismounting = !mounting && is(MON.TIPO, "Desmontaje");
    if (mounting || dismounting) {
      // Gone since the form found it (an exit at another station).
      LLA.SERIE = MON.LLANTA.get();
      if (!stock::StillStored(lla, LLA.keySerie, "La llanta", std::to_string(MON.LLANTA.get())))
        return failed(tx);
      // Both checks read the LLA buffer, so they come after the tyre has been looked up inside the
      // transaction. An empty text lets the posting go on.
      const std::string refused = mounting ? mountRefusal() : dismountRefusal();
      if (!refused.empty()) {
        // Rolled back before the message, so that the transaction is not held open while the user
        // reads it.
        tx.Rollback();
        rt::message(refused, window().caption(), rt::MessageIcon::Exclamation);
        failed(tx);
        // Has to follow failed(), which puts the focus on the form's first field; here the serial
        // is what needs correcting.
        window().select(control("?MON:LLANTA"));
        return cl::LevelNotify;
      }
      if (!postAxles(mounting ? 1 : -1)) return failed(tx);
      // postAxles does not touch LLA, so the buffer still holds the tyre just checked and only its
      // place changes. Mounting on vehicle T12 stores UNIDAD and T12; dismounting stores BODEGA
      // and an empty vehicle.
      LLA.UBICACION = mounting ? "UNIDAD" : "BODEGA";
      LLA.UNIDAD = mounting ? MON.UNIDAD.get() : std::string();
      if (lla.Update() != cl::LevelBenign) return failed(tx);
    }
    // Last of the writes: if the insert or the commit fails, the counts and the tyre are rolled
    // back with it, and a second OK starts again from the stored values.
    if (mon.Insert() != cl::LevelBenign) return failed(tx);
    if (tx.Commit() != cl::LevelBenign) return failed(tx);
    Completed();
    return cl::LevelBenign;
  }

 private:
  // Runs a lookup for the field `c` accepts; a choice is stored by `take`,
  // a cancel gives the field the focus back (and ends OK's pass).
  template <class Take>
  bool lookUp(int number, int c, Take take) {
    // The lookup leaves its choice in the buffer of its own table, and take copies the key from
    // there into MON.
    if (RunProcedure(number, cl::SelectRecord) == cl::RequestCompleted) {
      take();
      return true;
    }
    window().select(c);
    return false;
  }

  // The distance is the vehicle's odometer; the axle choices are its axles.
  void vehicleAccepted() {
    UNI.CODIGO = MON.UNIDAD.get();
    cl::access(dict::unidades).FetchOrClear(UNI.KeyCodigo);
    // Accepting a vehicle replaces the distance on the form with that vehicle's odometer.
    // FetchOrClear has run before, so an unknown code does not bring in the figures of the vehicle
    // shown earlier.
    MON.RECORRIDO = UNI.KILOMETRAJE.get();
    fillAxleChoices();
    if (!AcceptAll()) axles_.Reset(true);
    window().display();
  }

  // The vehicle's axle numbers in key order, one per axle row.
  void fillAxleChoices() {
    std::vector<rt::ListRow> rows;
    int selected = 0;
    forEachAxle([&](cl::FileManager::Position) {
      rows.push_back({rt::ListCell{LLU.EJE.get().toString(0)}});
      // Rows count from 1 and 0 means no selection. With axles 1, 2 and 3 and MON.EJE 2, the match
      // comes when two rows are in the list, so selected becomes 2. If an axle has several rows,
      // the first one wins.
      if (!selected && LLU.EJE.get() == MON.EJE.get()) selected = static_cast<int>(rows.size());
    });
    const int c = control("?MON:EJE");
    window().setListRows(c, std::move(rows));
    window().setSelectedRow(c, selected);
  }

  // Calls `each` on every axle row of the vehicle in the buffer.
  template <class Each>
  void forEachAxle(Each each) {
    // Without a vehicle in the buffer there are no axles to walk, so callers get an empty list and
    // postAxles has nothing to post.
    if (UNI.ID.get() == 0) return;
    cl::FileManager& llu = cl::access(dict::llanUnid);
    LLU.UNIDAD = UNI.ID.get();
    llu.SetOrderFrom(LLU.KeyUnidad);
    // The key keeps a vehicle's rows together, so the walk ends at the first row of another
    // vehicle or at the end of the table. It reads through the shared LLU buffer, so the callback
    // must not move that table.
    while (llu.TryNext() == cl::LevelBenign && LLU.UNIDAD.get() == UNI.ID.get())
      each(llu.position());
  }

  // Why the tyre in the LLA buffer, as stored now, cannot be mounted or
  // dismounted on the mounting's vehicle; empty when it can. A tyre marked
  // "UNIDAD" without a vehicle that exists is in store.
  static bool onAVehicle() {
    if (rt::compareKeyText(LLA.UBICACION.get(), "UNIDAD") != 0 || LLA.UNIDAD.isBlank())
      return false;
    cl::FileManager& uni = cl::access(dict::unidades);
    // The check needs the UNI buffer for the tyre's vehicle, while it holds the mounting's
    // vehicle. That one is put back whether or not the tyre's vehicle is found.
    const cl::FileManager::Snapshot kept = uni.SaveBuffer();
    UNI.CODIGO = LLA.UNIDAD.get();
    const bool found = uni.TryFetch(UNI.KeyCodigo) == cl::LevelBenign;
    uni.RestoreBuffer(kept);
    return found;
  }
  static std::string serial() { return std::to_string(MON.LLANTA.get()); }
  std::string mountRefusal() const {
    if (!onAVehicle()) return {};
    return "La llanta " + serial() + " está montada en la unidad " +
           std::string(rt::clipRight(LLA.UNIDAD.get())) +
           ". Desmóntela antes de montarla de nuevo.";
  }
  std::string dismountRefusal() const {
    // The tyre must be on a vehicle and that vehicle must be the one on the form; a tyre in store
    // and a tyre on another vehicle get the same message.
    if (onAVehicle() && rt::compareKeyText(LLA.UNIDAD.get(), MON.UNIDAD.get()) == 0) return {};
    return "La llanta " + serial() + " no está montada en la unidad " +
           std::string(rt::clipRight(MON.UNIDAD.get())) + ".";
  }

  // Every row of the vehicle's axle `MON:EJE` gets `delta` more mounted
  // tyres, as stored now; a count never falls below 0.
  bool postAxles(int delta) {
    UNI.CODIGO = MON.UNIDAD.get();
    cl::access(dict::unidades).FetchOrClear(UNI.KeyCodigo);
    std::vector<cl::FileManager::Position> rows;
    // Positions are collected first and the rows written afterwards, so the key walk has ended
    // before the first update.
    forEachAxle([&](cl::FileManager::Position pos) {
      if (LLU.EJE.get() == MON.EJE.get()) rows.push_back(pos);
    });
    cl::FileManager& llu = cl::access(dict::llanUnid);
    for (cl::FileManager::Position pos : rows) {
      // Reads the row again just before its count changes. If that fails, the user is told and
      // false makes CompleteInsert roll back the rows already written.
      if (llu.TryReget(pos) != cl::LevelBenign) {
        errs().throwFile(cl::msg::ChangedByOther, llu.label());
        return false;
      }
      const rt::Decimal count = LLU.MONTADOS.get() + rt::Decimal(delta);
      // A row that would go below zero is skipped, not treated as an error. Dismounting from an
      // axle whose two rows count 3 and 0 gives 2 for the first; the second would be -1 and stays
      // 0.
      if (count < rt::Decimal()) continue;
      LLU.MONTADOS = count;
      if (llu.Update() != cl::LevelBenign) return false;
    }
    return true;
  }

  // Who did the work: a workshop with its labour, or a staff member.
  void applyRealiza() {
    // Clears the side that is about to be hidden, so a mounting is not saved with a workshop and
    // labour cost the user can no longer see, or with a person left over from an earlier choice.
    if (is(MON.E_T, "Empresa")) {
      MON.TALLER = std::string();
      COM.clear();
      MON.MANOOBRA = rt::Decimal(0);
    } else if (is(MON.E_T, "Taller")) {
      MON.PERSONA = 0;
      PERS.clear();
    } else {
      return;
    }
    showGroups();
    window().display();
  }

  void showGroups() {
    const bool empresa = is(MON.E_T, "Empresa");
    // With an unknown choice both groups stay as they are. Otherwise exactly one is visible:
    // Empresa hides Taller and shows Persona, and Taller does the reverse.
    if (!empresa && !is(MON.E_T, "Taller")) return;
    window().setProp(control("?GROUPTALLER"), rt::Prop::Hide, empresa ? 1 : 0);
    window().setProp(control("?GROUPPERSONA"), rt::Prop::Hide, empresa ? 0 : 1);
  }

  // The staff member, the workshop, the tyre and the vehicle of the
  // mounting, or cleared buffers.
  void related() {
    // The codes in MON are the source and the four buffers follow them. FetchOrClear keeps a code
    // without a row from showing the name found for an earlier one.
    PERS.ID = MON.PERSONA.get();
    cl::access(dict::personas).FetchOrClear(PERS.KeyId);
    COM.CODIGO = MON.TALLER.get();
    cl::access(dict::companias).FetchOrClear(COM.KeyCodigo);
    LLA.SERIE = MON.LLANTA.get();
    cl::access(dict::llantas).FetchOrClear(LLA.keySerie);
    UNI.CODIGO = MON.UNIDAD.get();
    cl::access(dict::unidades).FetchOrClear(UNI.KeyCodigo);
  }

  void refresh() {
    // While OK is accepting the controls there is no need to reload and redraw after each of them.
    if (AcceptAll()) return;
    Reset(false);
    window().display();
  }

  int failed(cl::Transaction& tx) {
    tx.Rollback();
    // The posting has changed LLA and perhaps moved the other buffers, so after the rollback they
    // are loaded again and the form shows what is stored. LevelNotify tells the caller that
    // nothing was saved.
    related();
    window().display();
    FocusFirstField();
    return cl::LevelNotify;
  }

  cl::StripedDropCombo unidad_;
  shell::ListBrowse axles_;
};

}  // namespace

void UpdateMontajes() {
  MontajesWindow w;
  cl::ResponseCode = w.Run();
}

}  // namespace tyres
