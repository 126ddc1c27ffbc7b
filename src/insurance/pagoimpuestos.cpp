/*
 * Lists, edits and prints tax payments on top of the shared frames, so most of the code is
 * declarations: columns, controls, drop combos and printout rows. The list hands the form and the
 * printout to its frame as callbacks without arguments. They find the chosen payment in the global
 * PIM buffer, which therefore has to hold it when they start. UNI is joined through the vehicle
 * code to show the description. The list and the form leave the outcome of Run in the global
 * cl::ResponseCode.
 */
#include "insurance/pagoimpuestos.h"

#include "classlib/filedrop.h"
#include "classlib/registry.h"
#include "dictionary/codelists.h"
#include "dictionary/purchasing.h"
#include "dictionary/shelltables.h"
#include "dictionary/vehicles.h"
#include "shell/listwindow.h"
#include "shell/printout.h"
#include "shell/recordframe.h"
#include "shell/users.h"

namespace insurance {

namespace frame = shell::frame;

namespace {

using dict::PIM;
using dict::TII;
using dict::UNI;

// --- The list ------------------------------------------------------------------------

void columns(shell::ListBrowse& b) {
  b.AddField(PIM.FECHA, {"Fecha", 47, "@d6", 'R', 2});
  b.AddField(PIM.UNIDAD, {"Código", 44, "@s10", 'L', 2, true, "Unidad"});
  b.AddField(UNI.DESCRIPCION, {"Descripción", 126, "@s30", 'L', 2, true, "Unidad"});
  b.AddField(PIM.TIPO, {"Tipo", 165, "@s40", 'L', 2});
  b.AddField(PIM.IMPORTE, {"Importe", 44, "@n12.2", 'R', 2});
  // These two come without heading, width or picture, unlike the fields above: the payment's
  // number, and the code of the joined vehicle.
  b.AddField(PIM.ID);
  b.AddField(UNI.CODIGO);
}

// --- The form ------------------------------------------------------------------------

cl::HistoryRecord& history() {
  // A function-local static is built on the first call and lives until the program ends, so values
  // recalled from one payment outlive the Form that entered them.
  static cl::HistoryRecord h;
  return h;
}

// The control names are plain strings that formSettings and SetupControls use again; a renamed
// control has to be changed in all three places. The entries are tied to the fields of the global
// buffers, not to copies.
rt::WindowDecl formDeclaration() {
  rt::WindowDecl d;
  d.procedure = "UpdatepagoImpuestos";
  d.caption = "Form pagoImpuestos";
  d.controls = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Datos").in("?CurrentTab"),
      rt::staticText("?Titulo", "Pago de impuestos").in("?Tab:1"),
      rt::entry("?PIM:FECHA", "&Fecha:", "@d6", PIM.FECHA).in("?Tab:1").withTip("Fecha del pago"),
      rt::button("?CALENDAR", "...").in("?Tab:1").beside().withTip("Buscar fecha"),
      rt::group("?GROUP1", "Unidad:").in("?Tab:1"),
      rt::dropCombo("?PIM:UNIDAD", "&Código:", "@s10", PIM.UNIDAD)
          .in("?GROUP1")
          .withTip("Código de la unidad"),
      rt::entry("?UNI:DESCRIPCION", "Descripción:", "@s30", UNI.DESCRIPCION)
          .in("?GROUP1")
          .withTip("Descripción general"),
      rt::dropCombo("?PIM:TIPO", "&Tipo:", "@s40", PIM.TIPO)
          .in("?Tab:1")
          .withTip("Tipo de impuesto"),
      rt::entry("?PIM:IMPORTE", "&Importe:", "@n12.2", PIM.IMPORTE)
          .in("?Tab:1")
          .withTip("Importe pagado"),
      rt::textBox("?PIM:NOTAS", "&Notas:", PIM.NOTAS).in("?Tab:1").withTip("Comentarios"),
      rt::button("?OK", "Aceptar").withTip("Acepta y guarda los datos"),
      rt::button("?CANCEL", "Ignorar").beside().withTip("Cancela la operación"),
  };
  return d;
}

cl::FormSettings formSettings() {
  cl::FormSettings s =
      frame::formSettings({"?PIM:FECHA", "?PIM:UNIDAD", "?UNI:DESCRIPCION", "?PIM:IMPORTE"},
                          {"?CALENDAR", "?PIM:TIPO"});
  // The vehicle description is left out because it is a field of UNI and not of the payment.
  s.historyControls = {"?PIM:FECHA", "?PIM:UNIDAD", "?PIM:TIPO", "?PIM:IMPORTE", "?PIM:NOTAS"};
  return s;
}

class Form : public cl::FormWindow {
 public:
  Form()
      : FormWindow("UpdatepagoImpuestos", formDeclaration(), cl::access(dict::pagoImpuestos),
                   history(), formSettings()) {}

 protected:
  // The payments are the primary table, the one whose record the form edits. The tax types and the
  // vehicles are there for the two combos.
  int OpenTables() override {
    OpenTable(cl::relate(dict::pagoImpuestos), true);
    OpenTable(cl::relate(dict::default_), false);
    OpenTable(cl::relate(dict::tipoImpuesto), false);
    UseTable(cl::access(dict::unidades));
    SetPrimary(cl::relate(dict::pagoImpuestos));
    return cl::LevelBenign;
  }

  void PrimeDefaults() override { PIM.FECHA = shell::ReadWorkingDate(); }

  // Each combo goes through the same steps: Init ties it to a control, a field and a table, then
  // come the order and the columns, and AddItem hands it to the window. The update field names
  // source and target: picking vehicle A12 puts A12 in PIM.UNIDAD.
  void SetupControls() override {
    AddCalendar("?CALENDAR", PIM.FECHA, "?PIM:FECHA");
    unidad_.Init(*this, control("?PIM:UNIDAD"), PIM.UNIDAD, cl::access(dict::unidades));
    unidad_.AddSortOrder(UNI.KeyCodigo);
    unidad_.AddField(UNI.CODIGO, "Código", "@s10", 44);
    unidad_.AddField(UNI.DESCRIPCION, "Descripción", "@s30", 120);
    unidad_.AddUpdateField(UNI.CODIGO, PIM.UNIDAD);
    AddItem(unidad_);
    tipo_.Init(*this, control("?PIM:TIPO"), PIM.TIPO, cl::access(dict::tipoImpuesto));
    tipo_.AddSortOrder(TII.KeyConcepto);
    tipo_.SetFilter("tii:tipo = 2750");
    tipo_.AddField(TII.CONCEPTO, "Tipo", "@s40", 160);
    // The payment keeps the text of the tax type itself, not a code for it.
    tipo_.AddUpdateField(TII.CONCEPTO, PIM.TIPO);
    AddItem(tipo_);
  }

 private:
  // Members, because the window goes on using them after SetupControls has returned.
  cl::StripedDropCombo unidad_, tipo_;
};

// The rows hold the addresses of the fields, so the structure can be built before the payment is
// read.
cl::ReportStructure printoutStructure() {
  return frame::recordPrintoutStructure({"pagoImpuestos Report",
                                         "Pago de impuestos",
                                         {{"Fecha:", &PIM.FECHA, "@d6"},
                                          {"Unidad:", &UNI.DESCRIPCION, "@s30"},
                                          {"Tipo:", &PIM.TIPO, "@s40"},
                                          {"Importe:", &PIM.IMPORTE, "@n12.2"},
                                          {"Notas", &PIM.NOTAS, "@s255", nullptr, nullptr, true}},
                                         true});
}

}  // namespace

// The settings text goes in groups of three, heading, picture and field, for the same visible
// fields as columns(); a column changed in one place has to be changed in the other. The vehicle
// of a row is found by matching PIM.UNIDAD with UNI.KeyCodigo.
void browsePagoImpuestos() {
  frame::DateList w(
      {"browsePagoImpuestos", "Pagos de impuestos", "Pagos registrados",
       "Imprime los datos del pago"},
      dict::pagoImpuestos,
      frame::recordListSettings("Fecha|@d6|pim:Fecha|Código|@s10|pim:Unidad|Descripción|@s30|"
                                "UNI:Descripcion|Tipo|@s40|pim:Tipo|Importe|@n12.2|pim:Importe|",
                                UpdatepagoImpuestos, reporteFormaPI),
      {&PIM.keyFecha, &PIM.FECHA, {{&dict::unidades, &UNI.KeyCodigo, &PIM.UNIDAD}}, columns});
  cl::ResponseCode = w.Run();
}

void UpdatepagoImpuestos() {
  Form w;
  cl::ResponseCode = w.Run();
}

// The payment's number is copied out of the buffer as the call is made, so the value to look for
// on keyId stays fixed while the printout reads records. With 57 in PIM.ID the printout is asked
// for payment 57.
void reporteFormaPI() {
  shell::report::RunPrintout({"reporteFormaPI",
                              &dict::pagoImpuestos,
                              &PIM.keyId,
                              rt::Value(static_cast<long long>(PIM.ID.get())),
                              &PIM.ID,
                              {{&dict::unidades, &UNI.KeyCodigo, &PIM.UNIDAD}},
                              {},
                              "MarvestaQuendralix",
                              {}},
                             printoutStructure());
}

}  // namespace insurance
