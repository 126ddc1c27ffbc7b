/*
 * Runs the two forms for repair programmes: the programme itself with a list of its lines, and a
 * single line. The programme form's list is limited to the lines of the PRE record and opens the
 * line form to add, change or delete one. The forms communicate through the shared record buffers,
 * chiefly PRE.ID, which the line form copies into DPR.REPARACION. Each form takes its controls,
 * settings and history from small functions, and its outcome is left in cl::ResponseCode.
 */
#include "planning/updateprogramacion.h"

#include <string>

#include "classlib/filedrop.h"
#include "classlib/formfamily.h"
#include "classlib/registry.h"
#include "dictionary/codelists.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "dictionary/workorders.h"
#include "people/formparts.h"
#include "shell/listwindow.h"

namespace planning {

namespace {

using dict::CHT;
using dict::DPR;
using dict::PERS;
using dict::PRE;
using dict::UNI;

// Ties the list's askProcedure to the form registered with AddProcedure; both must use the same
// number for the list's buttons to reach the line form.
constexpr int kLineForm = 1;

// --- The programme --------------------------------------------------------------

cl::HistoryRecord& programmeHistory() {
  // Static so that the remembered values outlive the window, which is destroyed each time the form
  // closes.
  static cl::HistoryRecord h;
  return h;
}

// The "?" names are the link to the rest of the form: the settings lists and the control() calls
// find controls by these strings, so a rename has to be made there too.
rt::WindowDecl programmeDeclaration() {
  rt::WindowDecl d;
  d.procedure = "UpdateProgramacionReparaciones";
  d.caption = "Form prorep";
  d.controls = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Datos").in("?CurrentTab"),
      rt::staticText("?Titulo", "Programación de reparación").in("?Tab:1"),
      rt::group("?GrupoUnidad", "Unidad:").in("?Tab:1"),
      rt::dropCombo("?PRE:UNIDAD", "&Código:", "@s10", PRE.UNIDAD)
          .in("?GrupoUnidad")
          .withTip("Código de la unidad"),
      rt::entry("?UNI:DESCRIPCION", "Descripción:", "@s30", UNI.DESCRIPCION)
          .in("?GrupoUnidad")
          .readOnly()
          .skip()
          .withTip("Descripción general"),
      rt::entry("?PRE:FECHA", "&Fecha:", "@d6", PRE.FECHA)
          .in("?Tab:1")
          .withTip("Fecha de la reparación"),
      rt::button("?CALENDAR", "...").in("?Tab:1").beside().withTip("Buscar fecha"),
      rt::group("?GrupoSolicita", "Solicita:").in("?Tab:1"),
      rt::dropCombo("?PRE:SOLICITA", "&Código:", "@n_3", PRE.SOLICITA)
          .in("?GrupoSolicita")
          .withTip("Nombre de quien solicita la reparación"),
      rt::entry("?PERS:NOMBRE", "Nombre:", "@s40", PERS.NOMBRE)
          .in("?GrupoSolicita")
          .readOnly()
          .skip()
          .withTip("Nombre de la persona"),
      rt::staticText("?TextoDetalles", "Detalles de la reparación:").in("?Tab:1"),
      rt::list("?ListDetalles").in("?Tab:1").immediate().withTip("Detalles de la reparación"),
      rt::button("?Insert", "&Agregar").in("?Tab:1"),
      rt::button("?Change", "&Cambiar").in("?Tab:1").beside(),
      rt::button("?Delete", "&Eliminar").in("?Tab:1").beside(),
      rt::button("?OK", "Aceptar").defaultButton(),
      rt::button("?CANCEL", "Ignorar").beside().withTip("Cancela la operación"),
  };
  return d;
}

cl::FormSettings programmeSettings() {
  cl::FormSettings s;
  s.historyControls = {"?PRE:UNIDAD", "?PRE:FECHA", "?PRE:SOLICITA"};
  s.enterButtons = {"?Insert", "?Change", "?Delete"};
  // With the Listed lock, viewing goes by the two lists that follow, so a new input control must
  // be named in one of them. ?ListDetalles is in neither, which leaves the lines open to browsing.
  s.viewLock = cl::FormSettings::ViewLock::Listed;
  s.viewReadOnly = {"?PRE:UNIDAD", "?UNI:DESCRIPCION", "?PRE:FECHA", "?PRE:SOLICITA",
                    "?PERS:NOMBRE"};
  s.viewDisabled = {"?CALENDAR", "?Insert", "?Change", "?Delete"};
  s.whiteControls = {"?PRE:UNIDAD",   "?UNI:DESCRIPCION", "?PRE:FECHA",
                     "?PRE:SOLICITA", "?PERS:NOMBRE",     "?ListDetalles"};
  return s;
}

// Edits a prorep record. Its members are attached to the window in SetupControls, after the tables
// they read have been opened.
class ProgramacionForm : public cl::FormWindow {
 public:
  ProgramacionForm()
      : FormWindow("UpdateProgramacionReparaciones", programmeDeclaration(),
                   cl::access(dict::prorep), programmeHistory(), programmeSettings()),
        lines_(cl::access(dict::deprorep)) {}

 protected:
  // All four tables are needed: personas and unidades feed the drop lists and the names shown,
  // deprorep the list of lines. Only prorep, the table being edited, is opened with true and made
  // primary.
  int OpenTables() override {
    OpenTable(cl::relate(dict::deprorep), false);
    OpenTable(cl::relate(dict::personas), false);
    OpenTable(cl::relate(dict::unidades), false);
    OpenTable(cl::relate(dict::prorep), true);
    SetPrimary(cl::relate(dict::prorep));
    return cl::LevelBenign;
  }

  void SetupControls() override {
    AddCalendar("?CALENDAR", PRE.FECHA, "?PRE:FECHA");

    unidad_.Init(*this, control("?PRE:UNIDAD"), PRE.UNIDAD, cl::access(dict::unidades));
    unidad_.AddSortOrder(UNI.KeyCodigo);
    unidad_.AddField(UNI.CODIGO, "Código", "@s10", 44);
    unidad_.AddField(UNI.DESCRIPCION, "Descripción", "@s30", 120);
    // Choosing a row copies the vehicle's code into the programme; the description is only
    // displayed.
    unidad_.AddUpdateField(UNI.CODIGO, PRE.UNIDAD);
    AddItem(unidad_);

    // The drop list shows number and name, but the programme stores just the number.
    solicita_.Init(*this, control("?PRE:SOLICITA"), PRE.SOLICITA, cl::access(dict::personas));
    solicita_.AddSortOrder(PERS.KeyId);
    solicita_.AddField(PERS.ID, "Id", "@n3", 19);
    solicita_.AddField(PERS.NOMBRE, "Nombre", "@s40", 160);
    solicita_.AddUpdateField(PERS.ID, PRE.SOLICITA);
    AddItem(solicita_);

    shell::ListBrowse& b = lines_;
    b.Init(*this, control("?ListDetalles"), &cl::relate(dict::deprorep));
    b.AddSortOrder(nullptr, &DPR.KeyReparacion);
    // Keeps the list to lines whose REPARACION equals PRE.ID. The range works on the same key that
    // the sort order uses.
    b.AddRange(DPR.KeyReparacion, PRE.ID);
    b.AddField(DPR.DESCRIPCION, {"Descripción", 243, "@s60", 'L', 2});
    b.AddField(DPR.TIPO, {"Tipo", 120, "@s30", 'L', 2});
    // Given without a column description: ID and REPARACION travel with each row but get no
    // heading of their own.
    b.AddField(DPR.ID);
    b.AddField(DPR.REPARACION);
    b.oddBackground = cl::kStripeColour;
    b.findDescriptor = "Descripción|@s60|dpr:Descripcion|Tipo|@s30|dpr:Tipo|";
    // When the record is only viewed, the list is given no buttons and no form to call, so it
    // cannot start an edit; the buttons are only styled to match.
    if (request != cl::ViewRecord) {
      b.insertControl = control("?Insert");
      b.changeControl = control("?Change");
      b.deleteControl = control("?Delete");
      b.askProcedure = kLineForm;
    } else {
      // Disabled, dressed as where the lines are entered.
      shell::DressRecordButtons(window(), control("?Insert"), control("?Change"),
                                control("?Delete"));
    }
    AddProcedure(kLineForm, UpdateDetallesProgramacionReparaciones);
  }

  // The requester's name and the vehicle's description, blank when their
  // codes find none.
  void Reset(bool force) override {
    // The codes are copied into the lookup records' key fields and fetched before the base Reset,
    // so that it works with names matching the current codes. The lookups are skipped while
    // AcceptAll() is true.
    if (!AcceptAll()) {
      PERS.ID = PRE.SOLICITA.get();
      cl::access(dict::personas).FetchOrClear(PERS.KeyId);
      UNI.CODIGO = PRE.UNIDAD.get();
      cl::access(dict::unidades).FetchOrClear(UNI.KeyCodigo);
    }
    FormWindow::Reset(force);
  }

 private:
  cl::StripedDropCombo unidad_, solicita_;
  shell::ListBrowse lines_;
};

// --- One line -----------------------------------------------------------------------

cl::HistoryRecord& lineHistory() {
  // Separate from the programme's history, so the two forms do not recall each other's values.
  static cl::HistoryRecord h;
  return h;
}

rt::WindowDecl lineDeclaration() {
  rt::WindowDecl d;
  d.procedure = "UpdateDetallesProgramacionReparaciones";
  d.caption = "Form deprorep";
  d.controls = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Datos").in("?CurrentTab"),
      rt::staticText("?Titulo", "Detalle de la programación de reparación").in("?Tab:1"),
      rt::entry("?DPR:DESCRIPCION", "&Descripción:", "@s40", DPR.DESCRIPCION)
          .in("?Tab:1")
          .withTip("Descripción de la reparación"),
      rt::dropCombo("?DPR:TIPO", "&Tipo:", "@s40", DPR.TIPO)
          .in("?Tab:1")
          .withTip("Tipo de reparación"),
      rt::textBox("?DPR:NOTAS", "&Notas:", DPR.NOTAS).in("?Tab:1").withTip("Notas adicionales"),
      rt::button("?OK", "Aceptar").defaultButton(),
      rt::button("?CANCEL", "Ignorar").beside().withTip("Cancela la operación"),
  };
  return d;
}

cl::FormSettings lineSettings() {
  cl::FormSettings s;
  s.historyControls = {"?DPR:DESCRIPCION", "?DPR:TIPO", "?DPR:NOTAS"};
  s.whiteControls = {"?DPR:DESCRIPCION", "?DPR:TIPO", "?DPR:NOTAS"};
  return s;
}

// Edits one deprorep line. It relies on the PRE buffer holding the programme the line belongs to.
class DetalleForm : public cl::FormWindow {
 public:
  DetalleForm()
      : FormWindow("UpdateDetallesProgramacionReparaciones", lineDeclaration(),
                   cl::access(dict::deprorep), lineHistory(), lineSettings()) {}

 protected:
  int OpenTables() override {
    // Source of the repair types offered by the drop list; deprorep is the table being edited.
    OpenTable(cl::relate(dict::chtablas), false);
    OpenTable(cl::relate(dict::deprorep), true);
    SetPrimary(cl::relate(dict::deprorep));
    return cl::LevelBenign;
  }

  // The line belongs to the programme on the programme form, whatever the
  // request; a new one the form primes itself is linked to it first.
  int PrimeUpdate() override {
    cl::FileManager& fm = table();
    // A new record that already has a placeholder skips this block, since clearing it would lose
    // what was primed. Otherwise the order counts: clear() would wipe the link if it came after
    // it. If priming fails, LevelNotify is returned and the base step does not run.
    if (request == cl::InsertRecord && !fm.hasPlaceholder()) {
      fm.record().clear();
      DPR.REPARACION = PRE.ID.get();
      if (fm.PrimeRecord(true) != cl::LevelBenign) return cl::LevelNotify;
    }
    // Reached by changes and inserts alike. With PRE.ID 12, the line gets REPARACION 12 whatever
    // it held before, and the base class then continues with the link in place.
    DPR.REPARACION = PRE.ID.get();
    return FormWindow::PrimeUpdate();
  }

  void SetupControls() override {
    // The types come from the chtablas rows with tipo 1600, ordered by CHT.KeyConcepto; the drop
    // list is tied to CHT.CONCEPTO and DPR.TIPO.
    people::SetupCodeList(tipo_, *this, control("?DPR:TIPO"), DPR.TIPO, dict::chtablas,
                          &CHT.KeyConcepto, CHT.CONCEPTO, "cht:tipo = 1600", "Tipo");
    AddItem(tipo_);
  }

 private:
  cl::StripedDropCombo tipo_;
};

}  // namespace

void UpdateProgramacionReparaciones() {
  ProgramacionForm w;
  // ResponseCode is shared by all forms. A line form opened from the list sets it too, so the
  // programme's own result is stored after Run returns.
  cl::ResponseCode = w.Run();
}

// Called from the programme form's list or by its registered name; PRE must hold the owning
// programme before it opens.
void UpdateDetallesProgramacionReparaciones() {
  DetalleForm w;
  cl::ResponseCode = w.Run();
}

}  // namespace planning
