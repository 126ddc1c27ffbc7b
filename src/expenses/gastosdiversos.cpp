/*
 * Lists, edits and prints miscellaneous expenses, with the list, the form and the printout sharing
 * the record buffers GDI, UNI and COM. The list receives the form and the printout as procedures,
 * and the printout finds its expense by the number then in the GDI buffer. In the form, the drop
 * combos write the chosen codes into GDI, and Reset reads the vehicle and creditor rows again so
 * that the names beside them follow. List and printout reach the same names by joining both tables
 * on the codes.
 */
#include "expenses/gastosdiversos.h"

#include "classlib/filedrop.h"
#include "classlib/registry.h"
#include "dictionary/codelists.h"
#include "dictionary/people.h"
#include "dictionary/purchasing.h"
#include "dictionary/shelltables.h"
#include "dictionary/vehicles.h"
#include "shell/listwindow.h"
#include "shell/printout.h"
#include "shell/recordframe.h"

namespace expenses {

namespace frame = shell::frame;

namespace {

using dict::CHT;
using dict::COM;
using dict::GDI;
using dict::UNI;

// --- The list ------------------------------------------------------------------------

void columns(shell::ListBrowse& b) {
  // The nine fields with a heading stand in the same order as the nine columns of the format text
  // in BrowseGastosDiversos, so a column added, dropped or moved here has to change there too.
  b.AddField(GDI.FECHA, {"Fecha", 47, "@d6", 'R', 2});
  b.AddField(GDI.UNIDAD, {"Código", 44, "@s10", 'L', 2, true, "Unidad"});
  b.AddField(UNI.DESCRIPCION, {"Descripción", 164, "@s40", 'L', 2, true, "Unidad"});
  b.AddField(GDI.FACTURA, {"Factura", 44, "@s10", 'L', 2});
  b.AddField(GDI.ACREEDOR, {"Código", 44, "@s10", 'L', 2, true, "Acreedor"});
  b.AddField(COM.NOMBRE, {"Nombre", 240, "@s60", 'L', 2, true, "Acreedor"});
  b.AddField(GDI.CONCEPTO, {"Concepto", 127, "@s60", 'L', 2});
  // Shows ten characters at most, while the form and the printout give the type forty.
  b.AddField(GDI.TIPO, {"Tipo", 44, "@s10", 'L', 2});
  b.AddField(GDI.IMPORTE, {"Importe", 44, "@n12.2", 'R', 2});
  // These last three have no heading or width: they come along with the row without a column of
  // their own. The number is what reporteFormaGD reads from the buffer.
  b.AddField(GDI.ID);
  b.AddField(UNI.CODIGO);
  b.AddField(COM.CODIGO);
}

// The record list with its own hint.
class Lista : public frame::DateList {
 public:
  using DateList::DateList;

 protected:
  void WindowReady() override {
    window().setProp(control("?String1"), rt::Prop::Text, rt::Value("Control F: Buscar"));
  }
};

// --- The form ------------------------------------------------------------------------

cl::HistoryRecord& history() {
  // Static, so one history serves each form opened during the program's run; a record inside Form
  // would be lost when Updategasdiv returns.
  static cl::HistoryRecord h;
  return h;
}

rt::WindowDecl formDeclaration() {
  rt::WindowDecl d;
  d.procedure = "Updategasdiv";
  d.caption = "Form gasdiv";
  // The control names are repeated as text in formSettings and SetupControls, so a renamed control
  // has to change there as well. The letters after the ampersands (F, C, A, D, O, T, I, N) are all
  // different, which is why the two code prompts mark different letters.
  d.controls = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Datos").in("?CurrentTab"),
      rt::staticText("?Titulo", "Gasto diverso").in("?Tab:1"),
      rt::entry("?GDI:FECHA", "&Fecha:", "@d6", GDI.FECHA).in("?Tab:1").withTip("Fecha del gasto"),
      rt::button("?CALENDAR", "...").in("?Tab:1").beside().withTip("Buscar fecha"),
      rt::group("?GROUP1", "Unidad:").in("?Tab:1"),
      rt::dropCombo("?GDI:UNIDAD", "&Código:", "@s10", GDI.UNIDAD)
          .in("?GROUP1")
          .withTip("Código de la unidad"),
      rt::entry("?UNI:DESCRIPCION", "Descripción:", "@s30", UNI.DESCRIPCION)
          .in("?GROUP1")
          .withTip("Descripción general"),
      rt::entry("?GDI:FACTURA", "F&actura:", "@s10", GDI.FACTURA)
          .in("?Tab:1")
          .withTip("Número de factura"),
      rt::group("?GROUP2", "Acreedor:").in("?Tab:1"),
      rt::dropCombo("?GDI:ACREEDOR", "Có&digo:", "@s10", GDI.ACREEDOR)
          .in("?GROUP2")
          .withTip("Código del acreedor"),
      rt::entry("?COM:NOMBRE", "Nombre:", "@s60", COM.NOMBRE)
          .in("?GROUP2")
          .withTip("Nombre de la compañía"),
      rt::entry("?GDI:CONCEPTO", "C&oncepto:", "@s60", GDI.CONCEPTO)
          .in("?Tab:1")
          .withTip("Concepto del gasto"),
      rt::dropCombo("?GDI:TIPO", "&Tipo:", "@s40", GDI.TIPO).in("?Tab:1").withTip("Tipo de gasto"),
      rt::entry("?GDI:IMPORTE", "&Importe:", "@n12.2", GDI.IMPORTE)
          .in("?Tab:1")
          .withTip("Monto del gasto"),
      rt::textBox("?GDI:NOTAS", "&Notas:", GDI.NOTAS).in("?Tab:1").withTip("Notas adicionales"),
      rt::button("?OK", "Aceptar").withTip("Acepta y guarda los datos"),
      rt::button("?CANCEL", "Cancelar").beside().withTip("Cancela la operación"),
  };
  return d;
}

cl::FormSettings formSettings() {
  cl::FormSettings s =
      frame::formSettings({"?GDI:FECHA", "?GDI:UNIDAD", "?UNI:DESCRIPCION", "?GDI:FACTURA",
                           "?GDI:ACREEDOR", "?COM:NOMBRE", "?GDI:CONCEPTO", "?GDI:IMPORTE"},
                          {"?CALENDAR", "?GDI:TIPO"});
  // The vehicle's description and the creditor's name are left out: they belong to UNI and COM,
  // and readNames derives them from the codes.
  s.historyControls = {"?GDI:FECHA",    "?GDI:UNIDAD", "?GDI:FACTURA", "?GDI:ACREEDOR",
                       "?GDI:CONCEPTO", "?GDI:TIPO",   "?GDI:IMPORTE", "?GDI:NOTAS"};
  return s;
}

// The creditor and the vehicle of the codes in the record; a code of no
// row leaves its name blank.
void readNames() {
  // The code goes into the key field first, because the fetch looks up whatever that field holds.
  // With creditor "A12" in the expense, COM.CODIGO becomes "A12" and KeyCodigo finds its company,
  // or clears the COM buffer if there is none.
  COM.CODIGO = GDI.ACREEDOR.get();
  cl::access(dict::companias).FetchOrClear(COM.KeyCodigo);
  UNI.CODIGO = GDI.UNIDAD.get();
  cl::access(dict::unidades).FetchOrClear(UNI.KeyCodigo);
}

// The form of one expense, built on the gasdiv buffer. It adds the lookups of vehicle, creditor
// and type, and keeps the two names in step with their codes.
class Form : public cl::FormWindow {
 public:
  Form()
      : FormWindow("Updategasdiv", formDeclaration(), cl::access(dict::gasdiv), history(),
                   formSettings()) {}

 protected:
  int OpenTables() override {
    OpenTable(cl::relate(dict::chtablas), false);
    OpenTable(cl::relate(dict::companias), false);
    OpenTable(cl::relate(dict::default_), false);
    OpenTable(cl::relate(dict::gasdiv), false);
    OpenTable(cl::relate(dict::unidades), false);
    // The expense table is the one the form saves; the others only serve lookups and settings.
    SetPrimary(cl::relate(dict::gasdiv));
    return cl::LevelBenign;
  }

  // A new expense starts on the working date, which need not be today's.
  void PrimeDefaults() override { GDI.FECHA = frame::WorkingDate(); }

  void SetupControls() override {
    AddCalendar("?CALENDAR", GDI.FECHA, "?GDI:FECHA");
    // Each combo is set up alike: the control and the field it edits, the table it looks in, its
    // order, the columns it drops down, and last the update field that copies the chosen row's
    // code into the expense.
    unidad_.Init(*this, control("?GDI:UNIDAD"), GDI.UNIDAD, cl::access(dict::unidades));
    unidad_.AddSortOrder(UNI.KeyCodigo);
    unidad_.AddField(UNI.CODIGO, "Código", "@s10", 45);
    unidad_.AddField(UNI.DESCRIPCION, "Descripción", "@s30", 120);
    unidad_.AddUpdateField(UNI.CODIGO, GDI.UNIDAD);
    AddItem(unidad_);
    acreedor_.Init(*this, control("?GDI:ACREEDOR"), GDI.ACREEDOR, cl::access(dict::companias));
    acreedor_.AddSortOrder(COM.KeyCodigo);
    // Offers creditors only, since the companies table also has a kind field that tells others
    // apart. The filter limits the dropped list; readNames looks up a code without regard to its
    // kind.
    acreedor_.SetFilter("com:tipo= 'ACREEDOR'");
    acreedor_.AddField(COM.CODIGO, "Código", "@s10", 44);
    acreedor_.AddField(COM.NOMBRE, "Nombre", "@s60", 240);
    acreedor_.AddUpdateField(COM.CODIGO, GDI.ACREEDOR);
    AddItem(acreedor_);
    tipo_.Init(*this, control("?GDI:TIPO"), GDI.TIPO, cl::access(dict::chtablas));
    tipo_.AddSortOrder(CHT.KeyConcepto);
    tipo_.SetFilter("cht:tipo = 3300");
    tipo_.AddField(CHT.CONCEPTO, "Tipo", "@s40", 160);
    // The type is stored as its text and not as a code, so readNames has nothing to look up for
    // it, and the report by type groups on this same text.
    tipo_.AddUpdateField(CHT.CONCEPTO, GDI.TIPO);
    AddItem(tipo_);
  }

  void Reset(bool force) override {
    // The names are read before the base class resets the window, so that it works with the rows
    // of the current codes. During an accept-all pass the lookups are skipped and the buffers stay
    // as they are.
    if (!AcceptAll()) readNames();
    FormWindow::Reset(force);
  }

 private:
  // Members, because AddItem hands them to the form and they have to last as long as its window
  // runs.
  cl::StripedDropCombo unidad_, acreedor_, tipo_;
};

// --- The printout ------------------------------------------------------------------

cl::ReportStructure printoutStructure() {
  // Takes addresses of fields, not values: the structure is built before RunPrintout starts, and
  // the lines print what the buffers hold once the record and its joined rows are read.
  return frame::recordPrintoutStructure({"gasdiv Report",
                                         "Gastos diversos",
                                         {{"Fecha:", &GDI.FECHA, "@d6"},
                                          {"Unidad:", &UNI.DESCRIPCION, "@s30"},
                                          {"Factura:", &GDI.FACTURA, "@s10"},
                                          {"Acreedor:", &COM.NOMBRE, "@s60"},
                                          {"Concepto:", &GDI.CONCEPTO, "@s60"},
                                          {"Tipo:", &GDI.TIPO, "@s40"},
                                          {"Importe:", &GDI.IMPORTE, "@n12.2"}},
                                         true});
}

}  // namespace

void BrowseGastosDiversos() {
  // Ordered by KeyFecha, with vehicle and creditor joined through the codes of each expense. The
  // format text names its fields by their prefixes, in the order that columns adds them.
  Lista w({"BrowseGastosDiversos", "Gastos diversos", "Gastos diversos registrados",
           "Imprime los datos del gasto", "Por Fecha", "Eliminar"},
          dict::gasdiv,
          frame::recordListSettings(
              "Fecha|@d6|gdi:Fecha|Código|@s10|gdi:Unidad|Descripción|@s40|UNI:Descripcion|"
              "Factura|@s10|gdi:Factura|Código|@s10|gdi:Acreedor|Nombre|@s60|com:Nombre|Concepto|"
              "@s60|gdi:Concepto|Tipo|@s10|gdi:Tipo|Importe|@n12.2|gdi:Importe|",
              Updategasdiv, reporteFormaGD),
          {&GDI.KeyFecha,
           &GDI.FECHA,
           {{&dict::unidades, &UNI.KeyCodigo, &GDI.UNIDAD},
            {&dict::companias, &COM.KeyCodigo, &GDI.ACREEDOR}},
           columns});
  cl::ResponseCode = w.Run();
}

void Updategasdiv() {
  Form w;
  cl::ResponseCode = w.Run();
}

void reporteFormaGD() {
  // The number is copied into a value before RunPrintout begins, so later reads into the GDI
  // buffer cannot change which expense was asked for. With 57 in GDI.ID, KeyId is searched for 57.
  shell::report::RunPrintout({"reporteFormaGD",
                              &dict::gasdiv,
                              &GDI.KeyId,
                              rt::Value(static_cast<long long>(GDI.ID.get())),
                              &GDI.ID,
                              {{&dict::unidades, &UNI.KeyCodigo, &GDI.UNIDAD},
                               {&dict::companias, &COM.KeyCodigo, &GDI.ACREEDOR}},
                              {{&dict::companias, &COM.KeyCodigo, &GDI.ACREEDOR},
                               {&dict::unidades, &UNI.KeyCodigo, &GDI.UNIDAD}},
                              "MarvestaQuendralix",
                              {}},
                             printoutStructure());
}

}  // namespace expenses
