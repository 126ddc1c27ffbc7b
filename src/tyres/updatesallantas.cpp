/*
 * Records the exit of a tyre and removes it from the stock. UpdatesalLantas runs one window and
 * passes its result to ResponseCode. The three combos write the chosen serial, reason and person
 * id into the SLA buffer, and CompleteInsert saves that buffer after taking the tyre's details
 * from its stock row. The combos and the save work on the tables opened in OpenTables, so a table
 * needed by a new combo has to be opened there too.
 */
#include "tyres/updatesallantas.h"

#include "classlib/filedrop.h"
#include "classlib/formfamily.h"
#include "classlib/registry.h"
#include "dictionary/codelists.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/shelltables.h"
#include "shell/users.h"

namespace tyres {

namespace {

using dict::CHT;
using dict::LLA;
using dict::PERS;
using dict::SLA;

// The static outlives the window, so the next run of the form in the same process is handed the
// same history.
cl::HistoryRecord& history() {
  static cl::HistoryRecord h;
  return h;
}

rt::WindowDecl declaration() {
  rt::WindowDecl d;
  d.procedure = "UpdatesalLantas";
  d.id = "P50$QUICKWINDOW";
  d.caption = "Salida de llantas";
  d.controls = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Datos").in("?CurrentTab"),
      rt::staticText("?Titulo", "Salida de llanta del inventario").in("?Tab:1").transparent(),
      rt::entry("?SLA:FECHA", "&Fecha:", "@d6", SLA.FECHA)
          .in("?Tab:1")
          .withTip("Fecha de la salida"),
      rt::button("?CALENDAR", "...").in("?Tab:1").beside().withTip("Buscar fecha"),
      rt::dropCombo("?SLA:SERIE", "&Llanta:", "@n_10", SLA.SERIE)
          .in("?Tab:1")
          .withTip("Número de serie"),
      rt::dropCombo("?SLA:MOTIVO", "&Motivo:", "@s40", SLA.MOTIVO)
          .in("?Tab:1")
          .withTip("Motivo de la salida"),
      rt::group("?GROUP1", "Autoriza:").in("?Tab:1"),
      rt::entry("?PERS:NOMBRE", "Nombre:", "@s40", PERS.NOMBRE)
          .in("?GROUP1")
          .readOnly()
          .skip()
          .withTip("Nombre de la persona"),
      rt::dropCombo("?SLA:AUTORIZA", "&Id:", "@n3", SLA.AUTORIZA)
          .in("?GROUP1")
          .withTip("Id de quien autoriza"),
      rt::button("?OK", "Aceptar").withTip("Acepta y guarda los datos"),
      rt::button("?CANCEL", "Ignorar").withTip("Ignora los datos capturados"),
  };
  return d;
}

cl::FormSettings formSettings() {
  cl::FormSettings s;
  s.insertCaption = "Nuevo registro";
  s.historyKey = rt::KeyCtrlH;
  // Only the controls the user fills are listed. ?PERS:NOMBRE is left out because it is read-only
  // and bound to the person's record, not to a field of the exit.
  s.historyControls = {"?SLA:FECHA", "?SLA:SERIE", "?SLA:MOTIVO", "?SLA:AUTORIZA"};
  s.cancelAction = cl::action::CancelAsk;
  s.enterPressesButtons = false;
  // With change and delete refused, an insert is the only request that saves, so CompleteInsert is
  // the only completion step the class overrides.
  s.refuseChange = true;
  s.refuseDelete = true;
  s.whiteControls = {"?SLA:FECHA", "?PERS:NOMBRE", "?SLA:SERIE", "?SLA:MOTIVO", "?SLA:AUTORIZA"};
  return s;
}

class SalidaWindow : public cl::FormWindow {
 public:
  SalidaWindow()
      : FormWindow("UpdatesalLantas", declaration(), cl::access(dict::salLantas), history(),
                   formSettings()) {}

 protected:
  int OpenTables() override {
    OpenTable(cl::relate(dict::chtablas), true);
    OpenTable(cl::relate(dict::default_), false);
    OpenTable(cl::relate(dict::llantas), false);
    OpenTable(cl::relate(dict::personas), false);
    OpenTable(cl::relate(dict::salLantas), false);
    SetPrimary(cl::relate(dict::salLantas));
    return cl::LevelBenign;
  }

  // A new exit starts on the shell's working date; the entry stays editable, so another date can
  // be typed.
  void PrimeDefaults() override { SLA.FECHA = shell::ReadWorkingDate(); }

  // A typed value that no row holds is cleared, and the focus stays.
  void SetupControls() override {
    AddCalendar("?CALENDAR", SLA.FECHA, "?SLA:FECHA");

    llanta_.Init(*this, control("?SLA:SERIE"), SLA.SERIE, cl::access(dict::llantas));
    llanta_.AddSortOrder(LLA.keySerie);
    llanta_.AddField(LLA.SERIE, "Serie", "@n_10", 47);
    llanta_.AddField(LLA.MARCA, "Marca", "@s40", 165);
    llanta_.AddField(LLA.MEDIDA, "Medida", "@s40", 160);
    // Only the serial goes from the chosen row to the exit. Brand and size are list columns here
    // and reach the exit in CompleteInsert.
    llanta_.AddUpdateField(LLA.SERIE, SLA.SERIE);

    motivo_.Init(*this, control("?SLA:MOTIVO"), SLA.MOTIVO, cl::access(dict::chtablas));
    motivo_.AddSortOrder(CHT.KeyConcepto);
    // The combo offers only the rows of chtablas whose tipo is 2310.
    motivo_.SetFilter("CHT:tipo = 2310");
    motivo_.AddField(CHT.CONCEPTO, "Concepto", "@s40", 160);
    motivo_.AddUpdateField(CHT.CONCEPTO, SLA.MOTIVO);

    persona_.Init(*this, control("?SLA:AUTORIZA"), SLA.AUTORIZA, cl::access(dict::personas));
    persona_.AddSortOrder(PERS.KeyId);
    persona_.AddField(PERS.ID, "Id", "@n3", 12);
    persona_.AddField(PERS.NOMBRE, "Nombre", "@s40", 160);
    persona_.AddUpdateField(PERS.ID, SLA.AUTORIZA);

    for (cl::FileDropCombo* c : {&llanta_, &motivo_, &persona_})
      c->unmatched = cl::FileDropCombo::Unmatched::Clear;
  }

  // The tyre's removal and the exit are one transaction: a failure writes
  // neither, and OK again removes the tyre once. The tyre is read as it is
  // stored when the exit is saved; a serial no tyre has is stored with a
  // blank brand, size and type.
  int CompleteInsert() override {
    cl::FileManager& sla = cl::access(dict::salLantas);
    cl::FileManager& lla = cl::access(dict::llantas);
    cl::Transaction tx({&sla, &lla});
    if (tx.status() != cl::LevelBenign) return failed(tx);
    // The lookup by keySerie takes its value from the LLA buffer, so the serial has to be copied
    // there first.
    LLA.SERIE = SLA.SERIE.get();
    // With serial 1200 in stock, its details are copied, its row is deleted and the exit is
    // inserted. Without such a row the block is skipped and only the exit is written.
    if (lla.FetchOrClear(LLA.keySerie) == cl::LevelBenign) {
      // The copies come before Delete because afterwards the stock row is no longer there to
      // supply them.
      SLA.MARCA = LLA.MARCA.get();
      SLA.MEDIDA = LLA.MEDIDA.get();
      SLA.TIPO = LLA.TIPO.get();
      if (lla.Delete() != cl::LevelBenign) return failed(tx);
    }
    if (sla.Insert() != cl::LevelBenign) return failed(tx);
    if (tx.Commit() != cl::LevelBenign) return failed(tx);
    // Reached only after a successful commit; each earlier way out goes through failed().
    Completed();
    return cl::LevelBenign;
  }

 private:
  // Undoes the writes, puts the focus back on the first field and returns LevelNotify, which tells
  // the caller that the save did not complete.
  int failed(cl::Transaction& tx) {
    tx.Rollback();
    FocusFirstField();
    return cl::LevelNotify;
  }

  cl::StripedDropCombo llanta_, motivo_, persona_;
};

}  // namespace

void UpdatesalLantas() {
  SalidaWindow w;
  cl::ResponseCode = w.Run();
}

}  // namespace tyres
