/*
 * Lists, edits and prints insurance payments, with the global PSE buffer carrying the chosen
 * payment from the list to the form and the printout. In the form the two combos are linked: the
 * vehicle code in PSE.UNIDAD decides which policies the policy combo offers. The printout reaches
 * the insurer in two steps, from the payment to its policy and from the policy to the company. The
 * list and the form leave their outcome in cl::ResponseCode.
 */
#include "insurance/pagoseguros.h"

#include "classlib/filedrop.h"
#include "classlib/registry.h"
#include "dictionary/people.h"
#include "dictionary/purchasing.h"
#include "dictionary/shelltables.h"
#include "dictionary/vehicles.h"
#include "runtime/text.h"
#include "shell/listwindow.h"
#include "shell/printout.h"
#include "shell/recordframe.h"
#include "shell/users.h"

namespace insurance {

namespace frame = shell::frame;

namespace {

using dict::ASE;
using dict::POL;
using dict::PSE;
using dict::UNI;

// --- The list ------------------------------------------------------------------------

void columns(shell::ListBrowse& b) {
  b.AddField(PSE.FECHA, {"Fecha", 46, "@d6", 'R', 2});
  b.AddField(PSE.UNIDAD, {"Unidad", 44, "@s10", 'L', 2, true, "Unidad"});
  b.AddField(UNI.DESCRIPCION, {"Descripción", 123, "@s30", 'L', 2, true, "Unidad"});
  b.AddField(PSE.POLIZA, {"Póliza", 85, "@s20", 'L', 2});
  b.AddField(PSE.TIPO, {"Tipo", 44, "@s10", 'L', 2});
  // The form and the printout use the same picture for the amount; change them together, along
  // with the one in the settings text of browsePagoSeguros.
  b.AddField(PSE.IMPORTE, {"Importe", 64, "@n-14.2", 'R', 2});
  b.AddField(PSE.ID);
  b.AddField(UNI.CODIGO);
}

// --- The form ------------------------------------------------------------------------

cl::HistoryRecord& history() {
  // The function of the same name for the tax payments sits in the unnamed namespace of another
  // file, so the two forms keep separate recalled values.
  static cl::HistoryRecord h;
  return h;
}

// The payment type is chosen from the two words written here, Prima and Deducible, so it needs no
// table in OpenTables and no setup in SetupControls. The other two lists get their rows from
// tables.
rt::WindowDecl formDeclaration() {
  rt::WindowDecl d;
  d.procedure = "UpdatepagoSeguros";
  d.caption = "Form pagoSeguros";
  d.controls = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Datos").in("?CurrentTab"),
      rt::staticText("?Titulo", "Pago de póliza").in("?Tab:1"),
      rt::entry("?PSE:FECHA", "&Fecha:", "@d6", PSE.FECHA).in("?Tab:1").withTip("Fecha del pago"),
      rt::button("?CALENDAR", "...").in("?Tab:1").beside().withTip("Buscar fecha"),
      rt::group("?GROUP1", "Unidad:").in("?Tab:1"),
      rt::dropCombo("?PSE:UNIDAD", "&Código:", "@s10", PSE.UNIDAD)
          .in("?GROUP1")
          .withTip("Código de la unidad"),
      rt::entry("?UNI:DESCRIPCION", "Descripción:", "@s30", UNI.DESCRIPCION)
          .in("?GROUP1")
          .withTip("Descripción general"),
      rt::dropCombo("?PSE:POLIZA", "&Póliza:", "@s20", PSE.POLIZA)
          .in("?Tab:1")
          .withTip("Número de póliza"),
      rt::dropList("?PSE:TIPO", "&Tipo:", PSE.TIPO)
          .in("?Tab:1")
          .withFrom("Prima|Deducible")
          .withTip("Tipo de pago"),
      rt::entry("?PSE:IMPORTE", "&Importe:", "@n-14.2", PSE.IMPORTE)
          .in("?Tab:1")
          .withTip("Importe pagado"),
      rt::button("?OK", "Aceptar").withTip("Acepta y guarda los datos"),
      rt::button("?CANCEL", "Ignorar").beside().withTip("Cancela la operación"),
  };
  return d;
}

cl::FormSettings formSettings() {
  cl::FormSettings s =
      frame::formSettings({"?PSE:FECHA", "?UNI:DESCRIPCION", "?PSE:IMPORTE"},
                          {"?CALENDAR", "?PSE:UNIDAD", "?PSE:POLIZA", "?PSE:TIPO"});
  // The recalled fields are those of the payment; the vehicle description belongs to UNI and stays
  // out.
  s.historyControls = {"?PSE:FECHA", "?PSE:UNIDAD", "?PSE:POLIZA", "?PSE:TIPO", "?PSE:IMPORTE"};
  return s;
}

// The policies of the payment's vehicle: the rows follow the vehicle code.
class PolicyCombo : public cl::StripedDropCombo {
 public:
  // Builds the filter from the vehicle code now in the buffer and compares it with the one last
  // set. When the vehicle goes from A1 to B2 the texts differ, so the new filter is set and the
  // reload forced; a further reset with B2 leaves the filter alone. The first call finds filter_
  // still empty, so it sets the filter in any case.
  void Reset(bool force) override {
    // The code goes in as a quoted literal, so its characters are not read as part of the
    // expression. A blank vehicle does not lift the filter: it asks for policies with a blank
    // code.
    const std::string filter = "POL:UNIDAD = " + rt::quoteForExpression(PSE.UNIDAD.get());
    if (filter != filter_) {
      filter_ = filter;
      SetFilter(filter);
      // The rows loaded so far belong to the previous vehicle, so they are read again even if the
      // caller did not ask for it.
      force = true;
    }
    StripedDropCombo::Reset(force);
  }

 private:
  // The filter text last handed to SetFilter, kept only for the comparison in Reset.
  std::string filter_;
};

class Form : public cl::FormWindow {
 public:
  Form()
      : FormWindow("UpdatepagoSeguros", formDeclaration(), cl::access(dict::pagoSeguros), history(),
                   formSettings()) {}

 protected:
  // Vehicles and policies are needed for the rows of the two combos; the payments are the primary
  // table, whose record the form edits.
  int OpenTables() override {
    OpenTable(cl::relate(dict::default_), false);
    OpenTable(cl::relate(dict::pagoSeguros), true);
    UseTable(cl::access(dict::unidades));
    UseTable(cl::access(dict::polizas));
    SetPrimary(cl::relate(dict::pagoSeguros));
    return cl::LevelBenign;
  }

  // The user can still replace this date in the entry or through the calendar.
  void PrimeDefaults() override { PSE.FECHA = shell::ReadWorkingDate(); }

  void SetupControls() override {
    AddCalendar("?CALENDAR", PSE.FECHA, "?PSE:FECHA");
    unidad_.Init(*this, control("?PSE:UNIDAD"), PSE.UNIDAD, cl::access(dict::unidades));
    unidad_.AddSortOrder(UNI.KeyCodigo);
    unidad_.AddField(UNI.CODIGO, "Código", "@s10", 45);
    unidad_.AddField(UNI.DESCRIPCION, "Descripción", "@s30", 120);
    unidad_.AddUpdateField(UNI.CODIGO, PSE.UNIDAD);
    AddItem(unidad_);
    // No filter is set here, because PolicyCombo::Reset derives it from the vehicle.
    poliza_.Init(*this, control("?PSE:POLIZA"), PSE.POLIZA, cl::access(dict::polizas));
    poliza_.AddSortOrder(POL.keyUnidad);
    poliza_.AddField(POL.NUMERO, "Número", "@s20", 80);
    // Only the number is copied, so the payment's link to its policy rests on the number alone;
    // reporteFormaPS finds the policy again by that number.
    poliza_.AddUpdateField(POL.NUMERO, PSE.POLIZA);
    AddItem(poliza_);
  }

 private:
  cl::StripedDropCombo unidad_;
  PolicyCombo poliza_;
};

// --- The printout ------------------------------------------------------------------

cl::ReportStructure printoutStructure() {
  // The insurer's name is not a field of the payment: it is filled by the joins listed in
  // reporteFormaPS, so this row depends on them.
  return frame::recordPrintoutStructure({"pagoSeguros Report",
                                         "Pago de seguros",
                                         {{"Fecha:", &PSE.FECHA, "@d6"},
                                          {"Unidad:", &UNI.DESCRIPCION, "@s30"},
                                          {"Póliza:", &PSE.POLIZA, "@s20"},
                                          {"Tipo:", &PSE.TIPO, "@s10"},
                                          {"Importe:", &PSE.IMPORTE, "@n-14.2"},
                                          {"Aseguradora:", &ASE.NOMBRE, "@s60"}}});
}

}  // namespace

// The list joins the vehicles but not the policies, so the insurer shows only on the printout. The
// settings text repeats the visible fields of columns() as heading, picture and field, and has to
// be kept in step with them.
void browsePagoSeguros() {
  frame::DateList w(
      {"browsePagoSeguros", "Pago de pólizas", "Pagos registrados", "Imprime los datos del pago"},
      dict::pagoSeguros,
      frame::recordListSettings("Fecha|@d6|pse:Fecha|Unidad|@s10|pse:Unidad|Descripción|@s30|"
                                "UNI:Descripcion|Póliza|@s20|pse:Poliza|Tipo|@s10|pse:Tipo|Importe|"
                                "@n-14.2|pse:Importe|",
                                UpdatepagoSeguros, reporteFormaPS),
      {&PSE.keyFecha, &PSE.FECHA, {{&dict::unidades, &UNI.KeyCodigo, &PSE.UNIDAD}}, columns});
  cl::ResponseCode = w.Run();
}

void UpdatepagoSeguros() {
  Form w;
  cl::ResponseCode = w.Run();
}

// The order of the joins matters. The first finds the policy by the payment's number and so fills
// POL.ASEGURADORA, which the second uses to find the insurer; turned round, the insurer would be
// looked up with the code of an earlier policy. For a payment on policy P-100 whose insurer code
// is GN, the company printed is GN's.
void reporteFormaPS() {
  shell::report::RunPrintout({"reporteFormaPS",
                              &dict::pagoSeguros,
                              &PSE.keyId,
                              rt::Value(static_cast<long long>(PSE.ID.get())),
                              &PSE.ID,
                              {{&dict::polizas, &POL.keyPoliza, &PSE.POLIZA},
                               {&dict::Aseguradoras, &ASE.KeyCodigo, &POL.ASEGURADORA},
                               {&dict::unidades, &UNI.KeyCodigo, &PSE.UNIDAD}},
                              {},
                              "MarvestaQuendralix",
                              {}},
                             printoutStructure());
}

}  // namespace insurance
