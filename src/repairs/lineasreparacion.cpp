/*
 * Provides the five forms that edit one line of a repair: spare part, vehicle part, service, tyre
 * and labour. Each form works on its table's global record buffer and ties the line to the repair
 * whose folio is in REP, so that buffer must hold the repair before a form opens. The local
 * LineForm opens the tables and sets up the catalogue combos, and AmountForm adds the product of
 * quantity and price. The spare-part form goes further and tests each entry against the part's
 * stock. The functions at the end run a form alone or on behalf of an open repair form.
 */
#include "repairs/lineasreparacion.h"

#include <string>
#include <vector>

#include "classlib/filedrop.h"
#include "classlib/formfamily.h"
#include "classlib/registry.h"
#include "dictionary/catalogues.h"
#include "dictionary/operations.h"
#include "dictionary/workorders.h"
#include "shell/amounts.h"
#include "shell/documentform.h"
#include "stock/stockposting.h"

namespace repairs {

namespace {

using dict::LLA;
using dict::LLR;
using dict::MOR;
using dict::PARE;
using dict::PTS;
using dict::REF;
using dict::REP;
using dict::RERE;
using dict::SEP;
using dict::SPR;

// The amount is worked out for display and is not a field of the line. It has eleven digits, two
// of them decimals, so the largest value is 999999999.99.
struct LocRecord : rt::Record {
  LocRecord() : rt::Record("LOC") {}
  rt::DecimalField IMPORTE{this, "IMPORTE", 11, 2};
};

// Built before the window, which binds its fields.
struct Locals {
  LocRecord LOC;
};

// A line form's window: its title on the one tab, its own controls, OK and
// Cancel.
rt::WindowDecl lineWindow(const char* procedure, const char* caption, const char* title,
                          std::vector<std::vector<rt::ControlDecl>> parts) {
  rt::WindowDecl d;
  d.procedure = procedure;
  d.caption = caption;
  d.controls = {rt::sheet("?CurrentTab"), rt::tab("?Tab:1", "Datos").in("?CurrentTab"),
                rt::staticText("?Titulo", title).in("?Tab:1")};
  // The parts go in after the title and before the buttons, in the order given. They were passed
  // by value, so their controls can be moved out.
  for (std::vector<rt::ControlDecl>& part : parts)
    for (rt::ControlDecl& c : part) d.controls.push_back(std::move(c));
  d.controls.push_back(rt::button("?OK", "Aceptar").defaultButton());
  d.controls.push_back(rt::button("?CANCEL", "Ignorar").withTip("Cancela la operación"));
  return d;
}

// The group of the line's catalogue row: the code's drop combo and what the
// row shows of itself, read-only.
std::vector<rt::ControlDecl> catalogueGroup(const char* caption, rt::ControlDecl code,
                                            std::vector<rt::ControlDecl> shown) {
  // The group has a fixed name, so a window can hold one such group.
  std::vector<rt::ControlDecl> out = {rt::group("?Grupo", caption).in("?Tab:1")};
  out.push_back(std::move(code.in("?Grupo")));
  // Read-only fields are also skipped, so the keyboard goes from the code straight to the line's
  // own entries.
  for (rt::ControlDecl& c : shown) out.push_back(std::move(c.in("?Grupo").readOnly().skip()));
  return out;
}

// The entry is bound to the catalogue's own buffer, so it shows whichever row was last read there.
rt::ControlDecl shown(const char* id, const char* prompt, rt::Field& field, const char* tip) {
  return rt::entry(id, prompt, "@s40", field).withTip(tip);
}

// The quantity, the unit price and their amount (LOC:IMPORTE, read-only).
// A line taken out of stock needs a quantity above zero.
std::vector<rt::ControlDecl> amounts(rt::DecimalField& quantity, const char* quantityPrompt,
                                     const char* quantityTip, rt::DecimalField& price,
                                     const char* pricePrompt, const char* amountPicture,
                                     LocRecord& LOC, bool fromStock) {
  // The control's name is made from the field's name: the field RERE:CANTIDAD gives
  // "?RERE:CANTIDAD". AmountForm builds its names in the same way to find these controls.
  rt::ControlDecl spin =
      rt::spin("?" + quantity.qualifiedName(), quantityPrompt, "@n10.2", quantity)
          .in("?Tab:1")
          .withTip(quantityTip);
  if (fromStock) spin.positive();
  return {std::move(spin),
          rt::entry("?" + price.qualifiedName(), pricePrompt, "@n12.2", price)
              .in("?Tab:1")
              .withTip("Precio unitario"),
          rt::entry("?LOC:IMPORTE", "Importe:", amountPicture, LOC.IMPORTE)
              .in("?Tab:1")
              .readOnly()
              .skip()
              .withTip("Importe total")};
}

// Gathers the control names that a form's settings need. With the Listed lock, viewing a line
// locks the controls named here, so a new control must be added to the lists by hand.
cl::FormSettings settingsFor(std::vector<std::string> history, std::vector<std::string> readOnly,
                             std::vector<std::string> disabled = {}) {
  cl::FormSettings s;
  s.historyControls = std::move(history);
  s.viewLock = cl::FormSettings::ViewLock::Listed;
  s.viewReadOnly = std::move(readOnly);
  s.viewDisabled = std::move(disabled);
  return s;
}

// One line of the repair in its buffer: the line belongs to the repair the
// repair form holds, also when the form primes it itself.
class LineForm : public shell::LineForm {
 public:
  // `link` is the line's field that holds the repair's folio, and it is paired with REP.FOLIO.
  // `repair` is null when the form is opened without a repair form.
  LineForm(std::string name, rt::WindowDecl decl, rt::TableDef& table, cl::HistoryRecord& history,
           cl::FormSettings settings, rt::LongField& link, shell::DocumentForm* repair)
      : shell::LineForm(std::move(name), std::move(decl), cl::access(table), history,
                        std::move(settings), link, REP.FOLIO, repair),
        table_(table) {}

 protected:
  // The line's own table with its related tables, then the catalogues.
  int OpenTables() override {
    // The line's table comes first because it is the form's primary table. The result is that of
    // OpenCatalogues, which each form with a catalogue overrides.
    OpenTable(cl::relate(table_), true);
    SetPrimary(cl::relate(table_));
    return OpenCatalogues();
  }
  // A form without a catalogue, such as labour, keeps this and opens nothing more.
  virtual int OpenCatalogues() { return cl::LevelBenign; }

  // A drop list over a catalogue whose choice copies its code into the
  // line's field.
  void catalogue(cl::StripedDropCombo& combo, const char* id, rt::Field& target,
                 rt::TableDef& source, rt::Key* order, rt::Field& code) {
    // `order` may be null, and then no sort order is added. The columns are left to the caller,
    // which adds them after this call.
    combo.Init(*this, control(id), target, cl::access(source));
    if (order) combo.AddSortOrder(*order);
    combo.AddUpdateField(code, target);
  }

 private:
  rt::TableDef& table_;
};

// --- Spare part ---------------------------------------------------------------------

cl::HistoryRecord& refaccionHistory() {
  // A local static is built at first use and lasts until the program ends, so each opening of the
  // form shares the same history. The other forms have one of their own.
  static cl::HistoryRecord h;
  return h;
}

// The last argument of amounts() is true because these lines leave the stock, so the quantity must
// be above zero.
rt::WindowDecl refaccionDeclaration(LocRecord& LOC) {
  return lineWindow("UpdateRefaccionReparacion", "Form xRefRepara", "Refacción de la reparación",
                    {catalogueGroup("Refacción:",
                                    rt::dropCombo("?RERE:CODIGO", "&Código:", "@s16", RERE.CODIGO)
                                        .withTip("Código de la refacción"),
                                    {shown("?REF:UNIDAD_DE_MEDIDA", "UM:", REF.UNIDAD_DE_MEDIDA,
                                           "Unidad de medida"),
                                     shown("?REF:DESCRIPCION", "Descripción:", REF.DESCRIPCION,
                                           "Descripción de la refacción")}),
                     amounts(RERE.CANTIDAD, "Ca&ntidad:", "Cantidad de refacciones", RERE.PRECIO,
                             "C&osto:", "@n12.2", LOC, true)});
}

// The amount of a line, quantity by price, as the form shows it.
class AmountForm : private Locals, public LineForm {
 public:
  // Takes the function that builds the window, not a finished window, because the declaration is
  // bound to LOC, and LOC exists only inside this object. Locals is listed first among the bases,
  // so LOC is ready when decl(LOC) runs. The quantity and price are references into the line's
  // global buffer, so they follow what the user types.
  AmountForm(std::string name, rt::WindowDecl (*decl)(LocRecord&), rt::TableDef& table,
             cl::HistoryRecord& history, cl::FormSettings settings, rt::LongField& link,
             rt::DecimalField& quantity, rt::DecimalField& price, shell::DocumentForm* repair)
      : LineForm(std::move(name), decl(LOC), table, history, std::move(settings), link, repair),
        quantity_(quantity),
        price_(price) {}

 protected:
  // The amount is not stored, so it is worked out as soon as the window is open; otherwise an
  // existing line would show no amount until a field changed.
  void OpenWindow() override {
    LineForm::OpenWindow();
    CalculaImporte();
  }

  // A quantity or price whose product does not fit the amount is refused.
  int TakeAccepted() override {
    // SetAmount puts the product in LOC:IMPORTE when it fits. A quantity of 2.5 at 40.00 gives
    // 100.00. A quantity of 1000 at 1000000.00 gives 1000000000.00, which needs ten digits before
    // the point where the field has nine, so the entry is refused and the base class does not see
    // it.
    const int c = field();
    if ((c == control(quantityId()) || c == control(priceId())) &&
        !shell::SetAmount(window(), c, LOC.IMPORTE, quantity_.get() * price_.get()))
      return cl::LevelNotify;
    return LineForm::TakeAccepted();
  }

  // The spin's steps show the amount; its accepted value is checked.
  int TakeFieldEvent() override {
    // An accepted value is left to TakeAccepted, which checks that the product fits, and a
    // rejected one is not used for the amount.
    if (field() == control(quantityId()) && event().event != rt::EventRejected &&
        event().event != rt::EventAccepted)
      CalculaImporte();
    return LineForm::TakeFieldEvent();
  }

  // Works out the amount from the buffer and redraws the window, without the test on its size that
  // TakeAccepted makes.
  void CalculaImporte() {
    LOC.IMPORTE = quantity_.get() * price_.get();
    window().display();
  }

 private:
  std::string quantityId() const { return "?" + quantity_.qualifiedName(); }
  std::string priceId() const { return "?" + price_.qualifiedName(); }

  rt::DecimalField& quantity_;
  rt::DecimalField& price_;
};

// Adds two things to the amount form: the catalogue row of the part, and the test of the line
// against the part's stock.
class RefaccionForm : public AmountForm {
 public:
  explicit RefaccionForm(shell::DocumentForm* repair)
      : AmountForm("UpdateRefaccionReparacion", refaccionDeclaration, dict::refRepara,
                   refaccionHistory(),
                   settingsFor({"?RERE:CODIGO", "?RERE:CANTIDAD", "?RERE:PRECIO"},
                               {"?RERE:CODIGO", "?REF:UNIDAD_DE_MEDIDA", "?REF:DESCRIPCION",
                                "?RERE:PRECIO", "?LOC:IMPORTE"}),
                   RERE.REPARACION, RERE.CANTIDAD, RERE.PRECIO, repair) {}

 protected:
  // The result goes back through OpenTables, so the form learns whether the parts catalogue could
  // be opened.
  int OpenCatalogues() override { return OpenTable(cl::relate(dict::refacciones), true); }

  // The list is ordered by code and shows the code and the description.
  void SetupControls() override {
    catalogue(codigo_, "?RERE:CODIGO", RERE.CODIGO, dict::refacciones, &REF.KeyCodigo, REF.CODIGO);
    codigo_.AddField(REF.CODIGO, "Código", "@s16", 69);
    codigo_.AddField(REF.DESCRIPCION, "Descripción", "@s40", 160);
  }

  // The catalogue row of the typed code, found again at every refresh.
  void Reset(bool force) override {
    // The lookup is left out during OK's pass over the fields. Otherwise the typed code is set as
    // the key and the row is read. FetchOrClear empties the buffer when the code is unknown, so
    // the unit and description of the previous part do not stay on the screen. This comes before
    // the base's Reset, which then works with the new row.
    if (!AcceptAll()) {
      REF.CODIGO = RERE.CODIGO.get();
      cl::access(dict::refacciones).FetchOrClear(REF.KeyCodigo);
    }
    AmountForm::Reset(force);
  }

  // The repair's save takes the line out of stock: a part or quantity
  // whose exit the part's counters could not take, beside the repair's
  // other lines of the part, is refused where it is typed. OK's pass
  // checks it at the quantity, which comes after the part.
  int TakeAccepted() override {
    // The base goes first, so a product that does not fit is refused before the stock is looked
    // at. Viewing a line changes nothing and skips the test, as do fields other than the part and
    // the quantity.
    const int rv = AmountForm::TakeAccepted();
    const int c = field();
    const bool quantity = c == control("?RERE:CANTIDAD");
    if (rv != cl::LevelBenign || request == cl::ViewRecord ||
        !(quantity || (c == control("?RERE:CODIGO") && !AcceptAll())))
      return rv;
    cl::FileManager& lines = table();
    // Describes the line as an exit from stock, with the unit price as its cost. CopiaOrden builds
    // the same movement for copied lines, so a change here belongs there too.
    stock::StockMovement m;
    m.part = RERE.CODIGO.get();
    m.direction = stock::StockMovement::Direction::Exit;
    m.quantity = RERE.CANTIDAD.get();
    m.cost = RERE.PRECIO.get();
    // Adds up the repair's other lines of this part and leaves out the line being edited, known by
    // its placeholder when there is one and otherwise by its position. If a line goes from 3 to 5
    // and another line has 4, the test is 5 beside 4. Counting the line's own stored 3 would make
    // it 5 beside 7.
    const rt::Decimal others = stock::OtherLines(
        lines, RERE.KeyReparacion, rt::Value(static_cast<long long>(REP.FOLIO.get())), RERE.CODIGO,
        m.part, RERE.CANTIDAD, lines.hasPlaceholder() ? lines.placeholder() : lines.position());
    // When the movement is refused, the form gets LevelNotify in place of the base's result.
    return stock::TakeMovement(window(), c, m, others) ? rv : cl::LevelNotify;
  }

 private:
  cl::StripedDropCombo codigo_;
};

// --- Vehicle part -------------------------------------------------------------------

cl::HistoryRecord& parteHistory() {
  static cl::HistoryRecord h;
  return h;
}

// The false at the end leaves the quantity free of the above-zero rule, since this form makes no
// exit from stock.
rt::WindowDecl parteDeclaration(LocRecord& LOC) {
  return lineWindow("UpdateParteAutoReparacion", "Form xParfRepara",
                    "Parte automotriz de la reparación",
                    {catalogueGroup("Parte automotriz:",
                                    rt::dropCombo("?PARE:CODIGO", "&Código:", "@n_10", PARE.CODIGO)
                                        .withTip("Código de la parte automotriz"),
                                    {shown("?PTS:DESCRIPCION", "Descripción:", PTS.DESCRIPCION,
                                           "Descripción de la parte automotriz"),
                                     shown("?PTS:UM", "&UM:", PTS.UM, "Unidad de medida")}),
                     amounts(PARE.CANTIDAD, "&Cantidad:", "Cantidad de partes", PARE.PRECIO,
                             "&Precio:", "@n-14.2", LOC, false)});
}

// Relies on AmountForm for the amount and adds its catalogue. While a line is viewed, the code's
// combo is disabled, and the other listed controls are read-only.
class ParteForm : public AmountForm {
 public:
  explicit ParteForm(shell::DocumentForm* repair)
      : AmountForm("UpdateParteAutoReparacion", parteDeclaration, dict::parRepara, parteHistory(),
                   settingsFor({"?PARE:CODIGO", "?PARE:CANTIDAD", "?PARE:PRECIO"},
                               {"?PTS:DESCRIPCION", "?PTS:UM", "?PARE:PRECIO", "?LOC:IMPORTE"},
                               {"?PARE:CODIGO"}),
                   PARE.REPARACION, PARE.CANTIDAD, PARE.PRECIO, repair) {}

 protected:
  int OpenCatalogues() override {
    OpenTable(cl::relate(dict::partes), false);
    return UseTable(cl::access(dict::reparaciones));
  }

  // The list is ordered by code. The code column uses the numeric picture @n_10, the same as the
  // entry.
  void SetupControls() override {
    catalogue(codigo_, "?PARE:CODIGO", PARE.CODIGO, dict::partes, &PTS.KeyCodigo, PTS.CODIGO);
    codigo_.AddField(PTS.CODIGO, "Código", "@n_10", 45);
    codigo_.AddField(PTS.DESCRIPCION, "Descripción", "@s40", 160);
  }

 private:
  cl::StripedDropCombo codigo_;
};

// --- Preventive service -------------------------------------------------------------

cl::HistoryRecord& servicioHistory() {
  static cl::HistoryRecord h;
  return h;
}

// The amount of a service is typed and stored in the line itself, so this window needs no LOC.
rt::WindowDecl servicioDeclaration() {
  return lineWindow("UpdateServiciosReparacion", "Form xSpRepara", "Servicio de la reparación",
                    {catalogueGroup("Servicio:",
                                    rt::dropCombo("?SPR:SERVICIO", "&Código:", "@s10", SPR.SERVICIO)
                                        .withTip("Código del servicio"),
                                    {shown("?SEP:DESCRIPCION", "Descripción:", SEP.DESCRIPCION,
                                           "Descripción del servicio")}),
                     {rt::entry("?SPR:IMPORTE", "&Importe:", "@n14.2", SPR.IMPORTE)
                          .in("?Tab:1")
                          .withTip("Importe del servicio")}});
}

// Derives from LineForm directly, as there is no quantity or price to multiply.
class ServicioForm : public LineForm {
 public:
  explicit ServicioForm(shell::DocumentForm* repair)
      : LineForm("UpdateServiciosReparacion", servicioDeclaration(), dict::spRepara,
                 servicioHistory(),
                 settingsFor({"?SPR:SERVICIO", "?SPR:IMPORTE"},
                             {"?SPR:SERVICIO", "?SEP:DESCRIPCION", "?SPR:IMPORTE"}),
                 SPR.REPARACION, repair) {}

 protected:
  int OpenCatalogues() override { return OpenTable(cl::relate(dict::serviciosPreventivo), false); }

  // The catalogue in the order its rows were stored.
  void SetupControls() override {
    catalogue(codigo_, "?SPR:SERVICIO", SPR.SERVICIO, dict::serviciosPreventivo, &SEP.keyId,
              SEP.CODIGO);
    codigo_.AddField(SEP.CODIGO, "Código", "@s10", 45);
    codigo_.AddField(SEP.DESCRIPCION, "Descripción", "@s40", 160);
  }

 private:
  cl::StripedDropCombo codigo_;
};

// --- Tyre -----------------------------------------------------------------------

cl::HistoryRecord& llantaHistory() {
  static cl::HistoryRecord h;
  return h;
}

// A tyre line has a price but no quantity: each line stands for one serial number. The brand, size
// and type come from the tyre's own row and are not part of the line.
rt::WindowDecl llantaDeclaration() {
  return lineWindow(
      "UpdateLlantasReparacion", "Form xLlantasRepara", "Llanta reparada",
      {catalogueGroup(
           "Llanta:",
           rt::dropCombo("?LLR:SERIE", "&Serie:", "@N_10", LLR.SERIE).withTip("Serie de la llanta"),
           {shown("?LLA:MARCA", "Marca:", LLA.MARCA, "Marca del fabricante"),
            shown("?LLA:MEDIDA", "Medida:", LLA.MEDIDA, "Tamaño de la llanta"),
            shown("?LLA:TIPO", "Tipo:", LLA.TIPO, "Tipo de llanta")}),
       {rt::entry("?LLR:DESCRIPCION", "&Descripción:", "@s40", LLR.DESCRIPCION)
            .in("?Tab:1")
            .withTip("Descripción de refacciones"),
        rt::entry("?LLR:PRECIO", "Cos&to:", "@n12.2", LLR.PRECIO)
            .in("?Tab:1")
            .withTip("Precio unitario")}});
}

// Adds to the line form a list of tyres and the lookup that shows the data of the chosen one.
class LlantaForm : public LineForm {
 public:
  explicit LlantaForm(shell::DocumentForm* repair)
      : LineForm("UpdateLlantasReparacion", llantaDeclaration(), dict::llantasRepara,
                 llantaHistory(),
                 settingsFor({"?LLR:SERIE", "?LLR:DESCRIPCION", "?LLR:PRECIO"},
                             {"?LLR:SERIE", "?LLA:MARCA", "?LLA:MEDIDA", "?LLA:TIPO",
                              "?LLR:DESCRIPCION", "?LLR:PRECIO"}),
                 LLR.REPARACION, repair) {}

 protected:
  int OpenCatalogues() override { return OpenTable(cl::relate(dict::llantas), false); }

  // Every tyre, wherever it is, in the order its rows were stored.
  void SetupControls() override {
    // The list runs by keyId, while Reset searches by keySerie; changing the order of the list
    // does not affect the search.
    catalogue(serie_, "?LLR:SERIE", LLR.SERIE, dict::llantas, &LLA.keyId, LLA.SERIE);
    serie_.AddField(LLA.SERIE, "Serie", "@n_10", 40);
    serie_.AddField(LLA.MARCA, "Marca", "@s40", 80);
    serie_.AddField(LLA.MEDIDA, "Medida", "@s40", 80);
    serie_.AddField(LLA.TIPO, "Tipo", "@s40", 80);
  }

  // The tyre of the typed serial, found again at every refresh.
  void Reset(bool force) override {
    // Works as in the spare-part form: not during OK's pass, and an unknown serial empties the
    // brand, size and type instead of leaving those of the tyre before.
    if (!AcceptAll()) {
      LLA.SERIE = LLR.SERIE.get();
      cl::access(dict::llantas).FetchOrClear(LLA.keySerie);
    }
    LineForm::Reset(force);
  }

 private:
  cl::StripedDropCombo serie_;
};

// --- Labour ---------------------------------------------------------------------

cl::HistoryRecord& manoObraHistory() {
  static cl::HistoryRecord h;
  return h;
}

// There is no catalogue group: the description is free text and the amount is typed.
rt::WindowDecl manoObraDeclaration() {
  return lineWindow("UpdateManoObraReparacion", "Form xMoRepara", "Mano de obra de la reparación",
                    {{rt::entry("?MOR:DESCRIPCION", "&Descripción:", "@s50", MOR.DESCRIPCION)
                          .in("?Tab:1")
                          .withTip("Descripción de la mano de obra"),
                      rt::entry("?MOR:IMPORTE", "&Importe:", "@n14.2", MOR.IMPORTE)
                          .in("?Tab:1")
                          .withTip("Importe de la mano de obra")}});
}

// The plain line form is enough here: there is no catalogue to open, no combo to set up and no
// amount to work out.
class ManoObraForm : public LineForm {
 public:
  explicit ManoObraForm(shell::DocumentForm* repair)
      : LineForm(
            "UpdateManoObraReparacion", manoObraDeclaration(), dict::moRepara, manoObraHistory(),
            settingsFor({"?MOR:DESCRIPCION", "?MOR:IMPORTE"}, {"?MOR:DESCRIPCION", "?MOR:IMPORTE"}),
            MOR.REPARACION, repair) {}
};

// The form lives only for this call. Its result is left in the shared cl::ResponseCode, where the
// caller reads whether the line was kept, so it must be read before another form runs.
template <class Form>
void run(shell::DocumentForm* repair) {
  Form f(repair);
  cl::ResponseCode = f.Run();
}

}  // namespace

// These five open a form without a repair form behind it. The line still takes its folio from REP,
// so the repair must already be in that buffer.
void UpdateRefaccionReparacion() { run<RefaccionForm>(nullptr); }
void UpdateParteAutoReparacion() { run<ParteForm>(nullptr); }
void UpdateServiciosReparacion() { run<ServicioForm>(nullptr); }
void UpdateLlantasReparacion() { run<LlantaForm>(nullptr); }
void UpdateManoObraReparacion() { run<ManoObraForm>(nullptr); }

namespace linked {
// The same five forms, opened from a repair form. The reference guarantees that a repair form is
// given, and its address reaches the base line form through each constructor.
void UpdateRefaccionReparacion(shell::DocumentForm& repair) { run<RefaccionForm>(&repair); }
void UpdateParteAutoReparacion(shell::DocumentForm& repair) { run<ParteForm>(&repair); }
void UpdateServiciosReparacion(shell::DocumentForm& repair) { run<ServicioForm>(&repair); }
void UpdateLlantasReparacion(shell::DocumentForm& repair) { run<LlantaForm>(&repair); }
void UpdateManoObraReparacion(shell::DocumentForm& repair) { run<ManoObraForm>(&repair); }
}  // namespace linked

}  // namespace repairs
