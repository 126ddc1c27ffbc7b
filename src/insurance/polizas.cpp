/*
 * Edits an insurance policy together with its coverages and keeps the policy's amount equal to the
 * sum of their premiums. The policy form opens the coverage form for one line at a time, and a
 * completed line comes back through LineReturned. Coverages hang on the policy's number and not on
 * its identity, so the new sum is also written to the other stored policies of that number. The
 * forms work on the shared POL, COB, UNI and ASE buffers: UNI gives the vehicle on entry, and
 * POL.NUMERO ties a coverage to its policy. Reads made on the side therefore have to put back what
 * they overwrite.
 */
#include "insurance/polizas.h"

#include <cstdint>
#include <vector>

#include "classlib/errors.h"
#include "classlib/filedrop.h"
#include "classlib/formfamily.h"
#include "classlib/registry.h"
#include "classlib/relationmanager.h"
#include "dictionary/codelists.h"
#include "dictionary/people.h"
#include "dictionary/purchasing.h"
#include "dictionary/vehicles.h"
#include "runtime/message.h"
#include "runtime/text.h"
#include "shell/documentform.h"
#include "shell/filterwindow.h"
#include "shell/listwindow.h"
#include "shell/recordframe.h"
#include "vehicles/selectunidad.h"

namespace insurance {

namespace frame = shell::frame;

namespace {

using dict::ASE;
using dict::CHT;
using dict::COB;
using dict::POL;
using dict::UNI;

// Reset tests a typed code against this word, while the combo's filter in SetupControls spells it
// out again; the two have to stay the same.
constexpr const char* kInsurerKind = "ASEGURADORA";

// --- The policy form ------------------------------------------------------------------

// Every stored policy of `number` but the one whose identity is `own` gets
// `amount`, the sum of the number's coverages, in one transaction. Written
// through the table's handle, so that the form's own record stays the one
// its manager read; the buffer keeps what it held.
void storeSharedAmount(const std::string& number, std::int32_t own, const rt::Decimal& amount) {
  // Without this return, the stored policies that have no number would count as sharing one and
  // would all get the same amount.
  if (rt::clipRight(number).empty()) return;
  cl::FileManager& pol = cl::access(dict::polizas);
  rt::TableFile* h = pol.handle();
  if (!h) return;
  // Taken before the first read, because the walk and the writes below overwrite the buffer with
  // other policies.
  const cl::FileManager::Snapshot screen = pol.SaveBuffer();
  cl::Transaction tx({&pol});
  if (tx.status() == cl::LevelBenign) {
    // The positions are gathered first and the records written afterwards, so that no write falls
    // in the middle of the walk along the key.
    std::vector<rt::Position> others;
    POL.NUMERO = number;
    h->setOrderFrom(POL.keyPoliza, POL.NUMERO.value());
    // Equal numbers lie together in the key, so the walk ends at the first other number. Policies
    // that already have the amount are passed over. With number P-7 stored under identities 3, 5
    // and 9 with amounts 100, 100 and 250, own 3 and a new amount of 250, only number 5 is noted.
    while (h->next() && rt::compareKeyText(POL.NUMERO.get(), number) == 0)
      if (POL.ID.get() != own && POL.IMPORTE.get() != amount) others.push_back(h->position());
    // Running off the end is normal when the number is the last one in the key; any other error
    // means the walk may have missed policies, so nothing is written.
    bool ok = h->error() == rt::FileError::None || h->error() == rt::FileError::EndOfFile;
    for (rt::Position at : others) {
      if (!ok) break;
      // The buffer holds whatever the walk read last, so each policy has to be read again before
      // its amount is changed.
      ok = h->fetch(at);
      if (ok) {
        // Taken between the read and the change, so that put gets the record's earlier state next
        // to the changed buffer.
        const cl::FileManager::Snapshot read = pol.SaveBuffer();
        POL.IMPORTE = amount;
        ok = h->put(at, read);
      }
    }
    // All or nothing: a single failed read or write also takes back the amounts already written.
    if (ok) {
      tx.Commit();
    } else {
      // The status text is fetched before the rollback, while the handle still tells of the call
      // that failed.
      cl::errors().throwFile(cl::msg::PutFailed, pol.label(), cl::fileStatusText(h->status()));
      tx.Rollback();
    }
  }
  // Stands outside the test of the transaction, so the form gets its record back after a commit,
  // after a rollback and when the transaction did not start.
  pol.RestoreBuffer(screen);
}

cl::HistoryRecord& policyHistory() {
  static cl::HistoryRecord h;
  return h;
}

// A record of the form's own rather than of a table: it gives the list's total a field whose
// address can go into the line settings.
struct LocRecord : rt::Record {
  LocRecord() : rt::Record("LOC") {}
  rt::DecimalField SUMA{this, "SUMA", 11, 2};
};

// The amount is read-only and skipped because the user does not enter it: TotalsFromSums fills it
// from the coverages.
rt::WindowDecl policyDeclaration() {
  rt::WindowDecl d;
  d.procedure = "UpdatePolizas";
  d.caption = "Form polizas";
  d.controls = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Datos").in("?CurrentTab"),
      rt::staticText("?Titulo", "Póliza de seguros").in("?Tab:1"),
      // Only for a new policy whose caller has no vehicle for it.
      rt::dropCombo("?POL:UNIDAD", "&Unidad:", "@s10", POL.UNIDAD)
          .in("?Tab:1")
          .hidden()
          .withTip("Código de la unidad"),
      rt::group("?GROUP1", "Aseguradora:").in("?Tab:1"),
      rt::dropCombo("?POL:ASEGURADORA", "&Código:", "@s10", POL.ASEGURADORA)
          .in("?GROUP1")
          .withTip("Código de la aseguradora"),
      rt::entry("?ASE:NOMBRE", "Nombre:", "@s30", ASE.NOMBRE)
          .in("?GROUP1")
          .withTip("Nombre de la compañía aseguradora"),
      rt::entry("?POL:NUMERO", "&Número:", "@s20", POL.NUMERO)
          .in("?Tab:1")
          .withTip("Número de póliza"),
      rt::entry("?POL:INICIA", "&Inicia:", "@d6", POL.INICIA)
          .in("?Tab:1")
          .withTip("Fecha de inicio de la cobertura"),
      rt::button("?CALENDAR", "...").in("?Tab:1").beside().withTip("Buscar fecha"),
      rt::entry("?POL:VENCE", "&Vence:", "@d6", POL.VENCE)
          .in("?Tab:1")
          .withTip("Fecha de vencimiento de la cobertura"),
      rt::button("?CALENDAR:2", "...").in("?Tab:1").beside().withTip("Buscar fecha"),
      rt::dropCombo("?POL:FORMAPAGO", "&Forma de pago:", "@s40", POL.FORMAPAGO)
          .in("?Tab:1")
          .withTip("Forma de pago"),
      rt::entry("?POL:IMPORTE", "Importe:", "@n-14.2", POL.IMPORTE)
          .in("?Tab:1")
          .readOnly()
          .skip()
          .withTip("Importe total"),
      rt::staticText("?Coberturas", "Coberturas:").in("?Tab:1"),
      rt::list("?ListCoberturas").in("?Tab:1").immediate().withTip("Coberturas de la póliza"),
      rt::button("?InsertCobertura", "Agregar").in("?Tab:1").withTip("Agregar nueva cobertura"),
      rt::button("?ChangeCobertura", "Cambiar")
          .in("?Tab:1")
          .beside()
          .withTip("Modificar cobertura"),
      rt::button("?DeleteCobertura", "Eliminar")
          .in("?Tab:1")
          .beside()
          .withTip("Eliminar cobertura"),
      rt::button("?OK", "Aceptar").withTip("Acepta y guarda los datos"),
      rt::button("?CANCEL", "Cancelar").beside().withTip("Cancela la operación"),
  };
  return d;
}

cl::FormSettings policySettings() {
  const std::vector<std::string> coverageButtons = {"?InsertCobertura", "?ChangeCobertura",
                                                    "?DeleteCobertura"};
  std::vector<std::string> disabled = {"?CALENDAR", "?CALENDAR:2", "?POL:FORMAPAGO"};
  // The coverage buttons go in with the disabled controls and also as an argument of their own; a
  // new button added to coverageButtons gets both.
  disabled.insert(disabled.end(), coverageButtons.begin(), coverageButtons.end());
  cl::FormSettings s = frame::formSettings({"?POL:ASEGURADORA", "?ASE:NOMBRE", "?POL:NUMERO",
                                            "?POL:INICIA", "?POL:VENCE", "?POL:IMPORTE"},
                                           disabled, coverageButtons);
  s.historyControls = {"?POL:ASEGURADORA", "?POL:NUMERO",    "?POL:INICIA",
                       "?POL:VENCE",       "?POL:FORMAPAGO", "?POL:IMPORTE"};
  return s;
}

// Declared ahead because policyLines takes its address, while the form it opens is defined further
// down.
void UpdateCoberturasOf(shell::DocumentForm& policy);

// The coverage list: its sum is the policy's amount. Its coverages are
// filed under the policy's number: its buttons wait for one.
shell::DocumentSettings policyLines(LocRecord& LOC) {
  shell::DocumentSettings s;
  s.link = &POL.NUMERO;
  // The pair of addresses says what is added up and where the total goes: premiums of 1,200.00 and
  // 300.50 leave 1,500.50 in LOC.SUMA. Since the address is kept, LOC has to live as long as the
  // form.
  s.lines = {{"?ListCoberturas",
              "Cobertura",
              &dict::coberturas,
              &COB.KeyPoliza,
              {&COB.PRIMA, &LOC.SUMA},
              UpdateCoberturasOf,
              "Cobertura|@s20|Cob:Cobertura|Deducible|@n6.2|Cob:Deducible|Límite máximo|@n-15.2|"
              "Cob:LimiteMaximo|Prima|@n-15.2|Cob:Prima|"}};
  return s;
}

// Holds LOC in a base class because bases are built before members: as a member of PolicyForm it
// would not exist yet when the DocumentForm constructor is given its address.
struct Locals {
  LocRecord LOC;
};

// Locals has to stay first in the list of bases, as bases are built in the order written here. The
// class adds the vehicle rules and the insurer's name to what DocumentForm does with the lines.
class PolicyForm : private Locals, public shell::DocumentForm {
 public:
  // The vehicle code is copied at once, since later lookups may refill the unidades buffer.
  // Members are set in the order of their declaration, so vehicle_ has to stay declared before
  // askVehicle_, which tests it. With askVehicle true, a buffer holding B2 gives false and a blank
  // one gives true.
  explicit PolicyForm(bool askVehicle)
      : DocumentForm("UpdatePolizas", policyDeclaration(), cl::access(dict::polizas),
                     policyHistory(), policySettings(), policyLines(LOC)),
        vehicle_(UNI.CODIGO.get()),
        askVehicle_(askVehicle && rt::clipRight(vehicle_).empty()) {}

 protected:
  // The policy belongs to the vehicle the calling list holds.
  int OpenTables() override {
    POL.UNIDAD = vehicle_;
    OpenTable(cl::relate(dict::Aseguradoras), false);
    OpenTable(cl::relate(dict::chtablas), false);
    OpenTable(cl::relate(dict::coberturas), false);
    UseTable(cl::access(dict::unidades));
    OpenTable(cl::relate(dict::polizas), false);
    SetPrimary(cl::relate(dict::polizas));
    return cl::LevelBenign;
  }

  // When the vehicle is to be asked for, the code is blank here and the entry starts empty.
  void PrimeDefaults() override { POL.UNIDAD = vehicle_; }

  void SetupControls() override {
    // A changed policy is filed under the vehicle held on entry, whatever code its record had.
    if (request == cl::ChangeRecord) POL.UNIDAD = vehicle_;
    // In every other case unidad_ is not attached to the window and the control stays hidden.
    if (request == cl::InsertRecord && askVehicle_) {
      // The vehicle is chosen here: one that exists (see TakeAccepted).
      shell::VehicleDrop(unidad_, *this, "?POL:UNIDAD", POL.UNIDAD, dict::unidades, UNI);
      window().unhide(control("?POL:UNIDAD"));
    }
    AddCalendar("?CALENDAR", POL.INICIA, "?POL:INICIA");
    AddCalendar("?CALENDAR:2", POL.VENCE, "?POL:VENCE");

    aseguradora_.Init(*this, control("?POL:ASEGURADORA"), POL.ASEGURADORA,
                      cl::access(dict::Aseguradoras));
    aseguradora_.AddSortOrder(ASE.KeyCodigo);
    // The filter limits the rows offered; a code typed by hand is tested again in Reset.
    aseguradora_.SetFilter("ASE:TIPO = 'ASEGURADORA'");
    aseguradora_.AddField(ASE.CODIGO, "Código", "@s10", 45);
    aseguradora_.AddField(ASE.NOMBRE, "Nombre", "@s60", 240);
    aseguradora_.AddUpdateField(ASE.CODIGO, POL.ASEGURADORA);
    AddItem(aseguradora_);

    formaPago_.Init(*this, control("?POL:FORMAPAGO"), POL.FORMAPAGO, cl::access(dict::chtablas));
    formaPago_.AddSortOrder(CHT.KeyConcepto);
    // One table holds several lists told apart by tipo: 1500 gives the payment forms here, 1510
    // the coverages in CoverageForm. The policy stores the chosen text.
    formaPago_.SetFilter("cht:tipo = 1500");
    formaPago_.AddField(CHT.CONCEPTO, "Forma de pago", "@s40", 160);
    formaPago_.AddUpdateField(CHT.CONCEPTO, POL.FORMAPAGO);
    AddItem(formaPago_);

    // Sets up the lists described by policyLines, so it comes before lines(0), the one list there,
    // is used.
    SetupLines();
    shell::LineList& b = lines(0);
    b.AddField(COB.COBERTURA, {"Cobertura", 95, "@s20", 'L', 2});
    b.AddField(COB.DEDUCIBLE, {"Deducible", 40, "@n6.2", 'R', 2});
    b.AddField(COB.LIMITEMAXIMO, {"Límite máximo", 60, "@n-15.2", 'R', 2});
    b.AddField(COB.PRIMA, {"Prima", 60, "@n-15.2", 'R', 2});
    b.AddField(COB.ID);
    if (request == cl::ViewRecord) b.PrepareListControl(false, false);
  }

  // The stored policy's amount is the sum of its number's coverages.
  void TotalsFromSums() override { POL.IMPORTE = LOC.SUMA.get(); }

  // A coverage form stores its coverage at once, with the stored policy's
  // amount; the other policies of the number on screen share its
  // coverages: their amounts follow.
  void LineReturned(shell::LineList&, int response) override {
    // A cancelled coverage form has changed no sum, and a policy that is only being viewed must
    // not write to others.
    if (response == cl::RequestCompleted && request != cl::ViewRecord) shareAmount();
  }

  int TakeAccepted() override {
    const int c = field();
    // The vehicle is checked before the base class sees the entry; a refused one ends here, with
    // the focus already put back.
    if (askVehicle_ && c == control("?POL:UNIDAD") && !vehicleTaken(c)) return cl::LevelNotify;
    const int rv = FormWindow::TakeAccepted();
    // The coverages are found by this number, so the list is brought up to date as soon as the
    // number is accepted.
    if (c == control("?POL:NUMERO")) lines(0).UpdateWindow();
    return rv;
  }

  // The insurer's name beside its code: blank for a code of no insurer.
  void Reset(bool force) override {
    if (!AcceptAll()) {
      ASE.CODIGO = POL.ASEGURADORA.get();
      // An unknown code is already blanked by FetchOrClear. The second test catches a company that
      // exists but is of another kind: code T9 with TALLER as its kind is found and then cleared.
      if (cl::access(dict::Aseguradoras).FetchOrClear(ASE.KeyCodigo) == cl::LevelBenign &&
          rt::compareText(ASE.TIPO.get(), kInsurerKind) != 0)
        ASE.clear();
    }
    // Comes last, so that the base class works with the insurer's name already looked up.
    FormWindow::Reset(force);
  }

 private:
  // The vehicle entry of a new policy: a code of no vehicle opens the
  // vehicle lookup, and OK's pass stops on an empty entry with a message.
  // False when the entry keeps the focus.
  bool vehicleTaken(int c) {
    // Trailing spaces are cut first, so an entry of nothing but spaces counts as empty.
    if (rt::clipRight(POL.UNIDAD.get()).empty()) {
      if (!AcceptAll()) return true;
      rt::message("Elija la unidad de la póliza.", window().caption(),
                  rt::MessageIcon::Exclamation);
      window().select(c);
      return false;
    }
    if (vehicles::UnidadExiste(POL.UNIDAD.get())) return true;
    // The lookup works on a copy, so POL.UNIDAD changes only when a vehicle was really chosen.
    std::string code = POL.UNIDAD.get();
    if (vehicles::EligeUnidad(code)) {
      POL.UNIDAD = code;
      Reset(true);
      return true;
    }
    // The lookup was left without a choice: the unknown code is wiped so that it cannot be saved,
    // and the false result makes TakeAccepted stop.
    POL.UNIDAD = std::string();
    window().display(c);
    window().select(c);
    return false;
  }

  // Takes the sum from LOC.SUMA and not from POL.IMPORTE, so it does not matter whether
  // TotalsFromSums has already run. The form's own policy is excluded by its identity.
  void shareAmount() {
    const std::string number = POL.NUMERO.get();  // the reads fill the buffer
    storeSharedAmount(number, POL.ID.get(), LOC.SUMA.get());
  }

  // The vehicle code as it was on entry; it is set in the constructor and not changed afterwards.
  std::string vehicle_;
  bool askVehicle_;
  cl::StripedDropCombo aseguradora_, formaPago_, unidad_;
};

// --- The coverage form ------------------------------------------------------------------

cl::HistoryRecord& coverageHistory() {
  static cl::HistoryRecord h;
  return h;
}

// There is no control for the policy number, so a coverage cannot be moved to another policy here:
// CoverageForm passes that link to LineForm.
rt::WindowDecl coverageDeclaration() {
  rt::WindowDecl d;
  d.procedure = "UpdateCoberturas";
  d.caption = "Form coberturas";
  d.controls = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Datos").in("?CurrentTab"),
      rt::staticText("?Titulo", "Cobertura de la póliza de seguros").in("?Tab:1"),
      rt::dropCombo("?COB:COBERTURA", "&Cobertura:", "@s40", COB.COBERTURA)
          .in("?Tab:1")
          .withTip("Descripción de la cobertura"),
      rt::entry("?COB:DEDUCIBLE", "&Deducible:", "@n6.2", COB.DEDUCIBLE)
          .in("?Tab:1")
          .withTip("Porcentaje deducible"),
      rt::entry("?COB:LIMITEMAXIMO", "&Límite máximo:", "@n-15.2", COB.LIMITEMAXIMO)
          .in("?Tab:1")
          .withTip("Importe máximo cubierto"),
      rt::entry("?COB:PRIMA", "&Prima:", "@n-15.2", COB.PRIMA)
          .in("?Tab:1")
          .withTip("Importe de la prima"),
      rt::button("?OK", "Aceptar").withTip("Acepta y guarda los datos"),
      rt::button("?CANCEL", "Cancelar").beside().withTip("Cancela la operación"),
  };
  return d;
}

cl::FormSettings coverageSettings() {
  cl::FormSettings s =
      frame::formSettings({"?COB:COBERTURA", "?COB:DEDUCIBLE", "?COB:LIMITEMAXIMO", "?COB:PRIMA"},
                          {"?COB:COBERTURA"}, {"?OK", "?CANCEL"});
  s.historyControls = {"?COB:COBERTURA", "?COB:DEDUCIBLE", "?COB:LIMITEMAXIMO", "?COB:PRIMA"};
  return s;
}

// The coverage belongs to the policy on the policy form.
class CoverageForm : public shell::LineForm {
 public:
  // COB.POLIZA is paired with POL.NUMERO as the link to the policy. The pointer is null when the
  // coverage form is opened without a policy form behind it.
  explicit CoverageForm(shell::DocumentForm* policy)
      : LineForm("UpdateCoberturas", coverageDeclaration(), cl::access(dict::coberturas),
                 coverageHistory(), coverageSettings(), COB.POLIZA, POL.NUMERO, policy) {}

 protected:
  // The polizas table is not opened here, since the number comes from the POL buffer.
  int OpenTables() override {
    OpenTable(cl::relate(dict::chtablas), false);
    OpenTable(cl::relate(dict::coberturas), false);
    SetPrimary(cl::relate(dict::coberturas));
    return cl::LevelBenign;
  }

  void SetupControls() override {
    cobertura_.Init(*this, control("?COB:COBERTURA"), COB.COBERTURA, cl::access(dict::chtablas));
    cobertura_.AddSortOrder(CHT.KeyConcepto);
    cobertura_.SetFilter("cht:tipo = 1510");
    cobertura_.AddField(CHT.CONCEPTO, "Cobertura", "@s40", 160);
    // The coverage keeps the text of the chosen concept, not a code.
    cobertura_.AddUpdateField(CHT.CONCEPTO, COB.COBERTURA);
    AddItem(cobertura_);
  }

 private:
  cl::StripedDropCombo cobertura_;
};

// Has the shape policyLines needs for its callback: it gets the open policy form and passes it on,
// with a new window for each coverage.
void UpdateCoberturasOf(shell::DocumentForm& policy) {
  CoverageForm w(&policy);
  cl::ResponseCode = w.Run();
}

}  // namespace

// With false the form does not ask for a vehicle, even if the unidades buffer is blank.
void UpdatePolizas() {
  PolicyForm w(false);
  cl::ResponseCode = w.Run();
}

// True alone does not show the vehicle entry: the code held on entry must also be blank and the
// request an insert.
void UpdatePolizasAskingVehicle() {
  PolicyForm w(true);
  cl::ResponseCode = w.Run();
}

void UpdateCoberturas() {
  CoverageForm w(nullptr);
  cl::ResponseCode = w.Run();
}

}  // namespace insurance
