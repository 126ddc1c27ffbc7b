/*
 * Closes the inventory period: deletes the whole stock ledger and then posts an opening balance
 * for each part, dated with the program's current date. RunInventoryClosing does the work on both
 * tables and reports success only after a commit. The window around it explains the process, shows
 * a waiting text during the run, and completes its request only when the closing went through.
 * Cancel goes through the base class, while OK is handled in TakeAccepted.
 */
#include "purchasing/cierreinventario.h"

#include "classlib/procframe.h"
#include "classlib/registry.h"
#include "classlib/relationmanager.h"
#include "dictionary/catalogues.h"
#include "dictionary/purchasing.h"
#include "runtime/message.h"
#include "shell/globals.h"
#include "shell/windowparts.h"
#include "stock/stockposting.h"

namespace purchasing {

using dict::KAR;
using dict::REF;

// One transaction: a closing stopped half way would leave a ledger partly
// deleted or partly rebuilt. The parts are read inside it, so a posting at
// another station comes before the closing or after it, never in between.
bool RunInventoryClosing(rt::DayNumber date) {
  cl::FileManager& kar = cl::access(dict::kardex);
  cl::FileManager& ref = cl::access(dict::refacciones);
  if (kar.Open() != cl::LevelBenign) return false;
  // When the second file fails to open, the first is closed again, so a false result leaves
  // neither open.
  if (ref.Open() != cl::LevelBenign) {
    kar.Close();
    return false;
  }
  bool ok = false;
  {
    // The inner block ends the transaction before the files are closed. If it does not start,
    // nothing is touched and the result stays false.
    cl::Transaction tx({&ref, &kar});
    if (tx.status() == cl::LevelBenign) {
      ok = true;
      // The ledger is emptied before any balance is posted, as deleting afterwards would take the
      // new rows too. Clearing the buffer and setting record order makes Next begin at the first
      // row.
      KAR.clear();
      kar.SetRecordOrder();
      // Set by the first Next, since ok is true on reaching the loop. Once ok is false, neither
      // loop nor check reads it.
      int rc;
      while (ok && (rc = kar.Next()) == cl::LevelBenign) ok = kar.Delete() == cl::LevelBenign;
      // Next ends the loop on any result but LevelBenign. Running out of rows is the normal end;
      // only LevelFatal counts as a failed read.
      if (ok && rc == cl::LevelFatal) ok = false;
      REF.clear();
      // PostOpeningBalance is given just the date and works on the part that Next has left in REF.
      // With no parts the loop does nothing, and the closing still succeeds with an empty ledger.
      ref.SetRecordOrder();
      while (ok && (rc = ref.Next()) == cl::LevelBenign) ok = stock::PostOpeningBalance(date);
      if (ok && rc == cl::LevelFatal) ok = false;
      // Commit is tried only if every step succeeded, and a failed commit is rolled back like any
      // other failure.
      ok = ok && tx.Commit() == cl::LevelBenign;
      if (!ok) tx.Rollback();
    }
  }
  ref.Close();
  kar.Close();
  return ok;
}

namespace {

rt::WindowDecl declaration() {
  rt::WindowDecl d;
  d.procedure = "cierreInventario";
  d.caption = "Cierre de inventario";
  d.controls = {
      rt::sheet("?Sheet"),
      rt::tab("?Tab:1", "Proceso").in("?Sheet"),
      rt::staticText("?String1", "Este proceso consiste en lo siguiente:").in("?Tab:1"),
      rt::staticText("?String2", "1. Se eliminan los datos del kardex del período actual.")
          .in("?Tab:1"),
      rt::staticText("?String3", "2. La existencia actual se transfiere a la existencia inicial")
          .in("?Tab:1"),
      rt::staticText("?String4", "del siguiente período.").in("?Tab:1"),
      rt::staticText("?Espere", "Por favor espere...").in("?Tab:1").hidden(),
      rt::button("?OK", "&Aceptar").withTip("Realizar el cierre"),
      rt::button("?CANCEL", "&Cancelar").beside().withTip("Cancela la operación"),
  };
  return d;
}

class CierreWindow : public cl::ProcedureWindow {
 public:
  CierreWindow() : ProcedureWindow("cierreInventario", declaration()) {}

  int Init() override {
    int rc = ProcedureWindow::Init();
    if (rc != cl::LevelBenign) return rc;
    enterPressesButtons = false;
    AddResponseButton("?CANCEL", cl::RequestCancelled);
    OpenTable(cl::relate(dict::kardex), false);
    OpenTable(cl::relate(dict::refacciones), false);
    OpenWindow();
    ApplyColours();
    shell::DressOkCancel(window(), control("?OK"), control("?CANCEL"));
    InitResizer();
    AlertEnter();
    SetAlerts();
    return cl::LevelBenign;
  }

  int TakeAccepted() override {
    // The base class goes first, and a result other than LevelBenign ends the handling before OK
    // is looked at.
    int rc = ProcedureWindow::TakeAccepted();
    if (rc != cl::LevelBenign) return rc;
    if (field() == control("?OK")) close();
    return cl::LevelBenign;
  }

 private:
  void close() {
    rt::Window& w = window();
    w.unhide(control("?Espere"));
    // Redraws at once, because the closing runs inside this call and the waiting text would
    // otherwise not appear until it was over.
    w.display();
    rt::setCursor(rt::Cursor::Wait);
    const bool done = RunInventoryClosing(shell::GLO.FECHA.get());
    rt::setCursor(rt::Cursor::Arrow);
    w.hide(control("?Espere"));
    w.display();
    if (!done) return;
    rt::message("Cierre terminado");
    // Reached only after a committed closing; otherwise the response is left as it was.
    SetResponse(cl::RequestCompleted);
  }
};

}  // namespace

void cierreInventario() {
  CierreWindow w;
  cl::ResponseCode = w.Run();
}

}  // namespace purchasing
