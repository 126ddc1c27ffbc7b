/*
 * Runs the five line forms of a work order from one window class driven by a table. Each form is
 * described once by a static LineMember (table, window, settings, catalogue and amount fields),
 * and run() builds a LineForm from it, runs it and leaves its result in cl::ResponseCode. The form
 * works directly on the dictionary's record buffers, so the order in OTP has to be in place before
 * a form is called. Code choices go through the catalogue lookup in Reset, and quantity and price
 * through amount(). The plain and the linked entry points differ in the order form they hand over,
 * which is null for the plain ones.
 */
#include "workorders/lineasot.h"

#include "classlib/formfamily.h"
#include "classlib/registry.h"
#include "dictionary/catalogues.h"
#include "dictionary/operations.h"
#include "dictionary/workorders.h"
#include "people/formparts.h"
#include "runtime/message.h"
#include "shell/amounts.h"
#include "shell/documentform.h"
#include "workorders/amounts.h"

namespace workorders {

namespace {

using dict::LLA;
using dict::OMO;
using dict::ORL;
using dict::ORS;
using dict::OTP;
using dict::OTR;
using dict::PTS;
using dict::REF;
using dict::SEP;
using dict::XPA1;

// Gives the settings the line forms share, so that they differ in captions and control lists
// alone. Both lists name controls by the text used in the form's declaration, and a renamed
// control has to be renamed here too. A field shown for reading can be left out of the view list:
// "?OTR:IMPORTE" is in the history list but not in the view list, because its declaration already
// makes it read-only.
cl::FormSettings lineSettings(const char* insertCaption, const char* changeCaption,
                              std::vector<std::string> history,
                              std::vector<std::string> viewReadOnly) {
  cl::FormSettings s;
  s.insertCaption = insertCaption;
  s.changeCaption = changeCaption;
  s.historyKey = rt::KeyCtrlH;
  s.historyControls = std::move(history);
  s.viewLock = cl::FormSettings::ViewLock::Listed;
  s.viewReadOnly = std::move(viewReadOnly);
  return s;
}

// Puts a form's own fields into the common frame: sheet, tab and title first, then the fields in
// the order given, then the two buttons. The controls end up in the order of this list, so the
// order of `fields` is the order on the window.
rt::WindowDecl lineDeclaration(const char* procedure, const char* caption, const char* heading,
                               std::vector<rt::ControlDecl> fields) {
  rt::WindowDecl d;
  d.procedure = procedure;
  d.caption = caption;
  d.controls = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Datos").in("?CurrentTab"),
      rt::staticText("?Titulo", heading).in("?Tab:1"),
  };
  for (rt::ControlDecl& c : fields) {
    // A field that already names its parent keeps it. In the spare-part form "?OTR:REFACCION"
    // stays in "?GROUP1", while "?GROUP1" itself and "?OTR:CANTIDAD" name none and go to the tab.
    if (c.parent.empty()) c.in("?Tab:1");
    d.controls.push_back(std::move(c));
  }
  d.controls.push_back(rt::button("?OK", "Aceptar").defaultButton());
  d.controls.push_back(rt::button("?CANCEL", "Ignorar"));
  return d;
}

// What sets one line form apart.
struct LineMember {
  const char* name;
  rt::TableDef* table;
  // A plain function pointer, so the lambdas given below must capture nothing. It is called for
  // each form built, which gives each run a fresh declaration.
  rt::WindowDecl (*declaration)();
  cl::FormSettings settings;
  // The line's order field: it takes the order in hand.
  rt::LongField* orden;
  // The item's drop list over its catalogue: the control, the line's field,
  // the catalogue read by `key` on `code`, and the columns (the first one
  // is what a choice copies). No catalogue: the line has no item.
  const char* itemControl = nullptr;
  // The catalogue pointer is what the form tests to know whether it has an item; the item, key and
  // code pointers are followed without a test of their own and must be set whenever it is.
  rt::Field* item = nullptr;
  rt::TableDef* catalogue = nullptr;
  rt::Key* key = nullptr;
  rt::Field* code = nullptr;
  struct Column {
    rt::Field* field;
    const char* header;
    const char* picture;
    int width;
  };
  std::vector<Column> columns;
  // The amount, quantity x price, worked out when the window opens and when
  // the quantity or the price is accepted; with `followsQuantity` also at
  // every event of the quantity (its arrows). None: nothing is computed.
  rt::DecimalField* amount = nullptr;
  // Quantity, price and their two control names are used only when `amount` is set, and then all
  // four are needed.
  rt::DecimalField* quantity = nullptr;
  rt::DecimalField* price = nullptr;
  const char* quantityControl = nullptr;
  const char* priceControl = nullptr;
  bool followsQuantity = false;
};

// One history copy per line form.
cl::HistoryRecord& history(const LineMember& m) {
  // The copies are found by the address of the member, which works because the members are
  // function statics that stay where they are. Each record is held by its own pointer, so a
  // reference handed to a form stays good when the vector grows.
  static std::vector<std::pair<const LineMember*, std::unique_ptr<cl::HistoryRecord>>> all;
  for (auto& [member, h] : all)
    if (member == &m) return *h;
  all.emplace_back(&m, std::make_unique<cl::HistoryRecord>());
  return *all.back().second;
}

// A line form: the catalogue of its item is looked up again at every
// refresh, so a code no longer there shows blank.
class LineForm : public shell::LineForm {
 public:
  // The member is kept by reference and must outlive the form. A null `order` means that the form
  // runs on its own; otherwise it is the order form that called it.
  LineForm(const LineMember& m, shell::DocumentForm* order)
      : shell::LineForm(m.name, m.declaration(), cl::access(*m.table), history(m), m.settings,
                        *m.orden, OTP.ID, order),
        m_(m) {}

 protected:
  // The catalogue is opened ahead of the line's own table, and only that second table becomes the
  // primary one. Labour has no catalogue and opens just its own.
  int OpenTables() override {
    if (m_.catalogue) OpenTable(cl::relate(*m_.catalogue), false);
    OpenTable(cl::relate(*m_.table), true);
    SetPrimary(cl::relate(*m_.table));
    return cl::LevelBenign;
  }

  void SetupControls() override {
    // Without a catalogue item_ is left uninitialised; its pointers are null, so nothing below may
    // run.
    if (!m_.catalogue) return;
    item_.Init(*this, control(m_.itemControl), *m_.item, cl::access(*m_.catalogue));
    item_.AddSortOrder(*m_.key);
    for (const LineMember::Column& c : m_.columns)
      item_.AddField(*c.field, c.header, c.picture, c.width);
    // A choice copies the catalogue's code into the line's item field; the other columns are there
    // to help the user choose.
    item_.AddUpdateField(*m_.code, *m_.item);
  }

  void Reset(bool force) override {
    // The code is copied into the catalogue's key field and its row read before the base refresh,
    // so the description fields already hold the new row when the window is brought up to date.
    // The lookup is skipped while all controls are being accepted.
    if (m_.catalogue && !AcceptAll()) {
      m_.code->assign(m_.item->value());
      cl::access(*m_.catalogue).FetchOrClear(*m_.key);
    }
    FormWindow::Reset(force);
  }

  int TakeWindowEvent() override {
    int rv = FormWindow::TakeWindowEvent();
    // This gives the vehicle part its first amount when an existing line is opened, as that amount
    // is not stored. The result is not tested here: a product that does not fit is refused when
    // the quantity or price is accepted.
    if (rv == cl::LevelBenign && event().event == rt::EventOpenWindow) amount();
    return rv;
  }

  // An accepted quantity or price gives the amount; a product that does
  // not fit refuses the control (the focus stays there).
  int TakeAccepted() override {
    // The base class goes first, and any answer of its own other than benign is passed on without
    // working out the amount.
    int rv = FormWindow::TakeAccepted();
    const int c = field();
    // The test of `amount` has to stay ahead of the control lookups: the tyre, labour and service
    // forms have null control names, and the short circuit keeps those from being looked up.
    if (rv != cl::LevelBenign || !m_.amount ||
        (c != control(m_.quantityControl) && c != control(m_.priceControl)))
      return rv;
    if (amount()) return cl::LevelBenign;
    rt::message(shell::kAmountTooLarge, "Importe");
    window().select(c);
    return cl::LevelNotify;
  }

  int TakeFieldEvent() override {
    // Accepted events are left to TakeAccepted, which can refuse the value, and rejected ones give
    // no amount. For the remaining events the field is updated from the control first; otherwise
    // the product would be worked out with the quantity from before the arrow was pressed.
    if (m_.followsQuantity && field() == control(m_.quantityControl) &&
        event().event != rt::EventAccepted && event().event != rt::EventRejected) {
      window().update(field());
      amount();
    }
    return FormWindow::TakeFieldEvent();
  }

 private:
  // Returns false only when the product does not fit its field; a form without an amount answers
  // true and draws nothing. With quantity 3 and price 12.50 the amount becomes 37.50. The window
  // is redrawn in either case, so it shows what the fields now hold.
  bool amount() {
    if (!m_.amount) return true;
    bool fits = SetLineAmount(*m_.amount, *m_.quantity, *m_.price);
    window().display();
    return fits;
  }

  const LineMember& m_;
  people::StripedCombo item_;
};

// The vehicle-part form's amount, shown and never stored.
struct PartLocals : rt::Record {
  PartLocals() : rt::Record("LOC") {}
  rt::DecimalField IMPORTE{this, "IMPORTE", 11, 2};
};
// One record for the whole run of the program: the member of the vehicle-part form keeps the
// address of IMPORTE, and the window's declaration binds the same field. A record made for each
// form would leave that address dangling.
PartLocals& partLocals() {
  static PartLocals loc;
  return loc;
}

const LineMember& refaccion() {
  // The values follow the order of LineMember's fields, so a field added there in the middle
  // shifts all five lists. The amount is a field of the line itself and is stored with it.
  // `followsQuantity` keeps its default, so the amount waits until the quantity or price is
  // accepted.
  static const LineMember m{
      "updateRefaccionesOT",
      &dict::otrefa,
      [] {
        return lineDeclaration(
            "updateRefaccionesOT", "Refacción de la orden de trabajo", "Refacción ordenada",
            {rt::group("?GROUP1", "Redacción:"),
             rt::dropCombo("?OTR:REFACCION", "&Código:", "@s16", OTR.REFACCION)
                 .in("?GROUP1")
                 .withTip("Código de la refacción"),
             rt::entry("?REF:DESCRIPCION", "Descripción:", "@s40", REF.DESCRIPCION)
                 .readOnly()
                 .skip()
                 .withTip("Descripción de la refacción"),
             rt::spin("?OTR:CANTIDAD", "Can&tidad:", "@n10.2", OTR.CANTIDAD)
                 .withTip("Cantidad de refacciones"),
             rt::entry("?OTR:PRECIO", "&Precio:", "@n10.2", OTR.PRECIO)
                 .required()
                 .withTip("Precio unitario"),
             rt::entry("?OTR:IMPORTE", "Importe:", "@n10.2", OTR.IMPORTE)
                 .readOnly()
                 .skip()
                 .withTip("Importe total")});
      },
      lineSettings("Nueva refacción", "Modificaciones",
                   {"?OTR:REFACCION", "?OTR:CANTIDAD", "?OTR:PRECIO", "?OTR:IMPORTE"},
                   {"?OTR:REFACCION", "?OTR:CANTIDAD", "?OTR:PRECIO"}),
      &OTR.ORDEN,
      "?OTR:REFACCION",
      &OTR.REFACCION,
      &dict::refacciones,
      &REF.KeyCodigo,
      &REF.CODIGO,
      {{&REF.CODIGO, "Código", "@s16", 69}, {&REF.DESCRIPCION, "Descripción", "@s40", 160}},
      &OTR.IMPORTE,
      &OTR.CANTIDAD,
      &OTR.PRECIO,
      "?OTR:CANTIDAD",
      "?OTR:PRECIO"};
  return m;
}

const LineMember& parte() {
  // The amount points to the shared local field instead of to a field of otpartes, and for the
  // same reason it is absent from the history list. The closing `true` is `followsQuantity`: the
  // amount moves along with the quantity's arrows.
  static const LineMember m{
      "UpdatePartesOT",
      &dict::otpartes,
      [] {
        PartLocals& LOC = partLocals();
        return lineDeclaration(
            "UpdatePartesOT", "Parte automotriz de la orden de trabajo", "Parte automotriz",
            {rt::group("?GROUP1", "Parte:"),
             rt::dropCombo("?XPA1:CODIGO", "Código:", "@n_10", XPA1.CODIGO)
                 .in("?GROUP1")
                 .withTip("Código de la parte"),
             rt::entry("?PTS:DESCRIPCION", "Descripción:", "@s40", PTS.DESCRIPCION)
                 .in("?GROUP1")
                 .readOnly()
                 .skip()
                 .withTip("Descripción de la parte automotriz"),
             rt::entry("?PTS:UM", "UM:", "@s40", PTS.UM)
                 .in("?GROUP1")
                 .readOnly()
                 .skip()
                 .withTip("Unidad de medida"),
             rt::spin("?XPA1:CANTIDAD", "&Cantidad:", "@n10.2", XPA1.CANTIDAD)
                 .withTip("Cantidad de partes"),
             rt::entry("?XPA1:PRECIO", "&Precio:", "@n12.2", XPA1.PRECIO)
                 .withTip("Precio unitario"),
             rt::entry("?LOC:IMPORTE", "Importe:", "@n-14.2", LOC.IMPORTE)
                 .readOnly()
                 .skip()
                 .withTip("Importe total")});
      },
      lineSettings("Nueva parte automotriz", "Modificaciones",
                   {"?XPA1:CODIGO", "?XPA1:CANTIDAD", "?XPA1:PRECIO"},
                   {"?XPA1:CODIGO", "?XPA1:CANTIDAD", "?XPA1:PRECIO"}),
      &XPA1.ORDEN,
      "?XPA1:CODIGO",
      &XPA1.CODIGO,
      &dict::partes,
      &PTS.KeyCodigo,
      &PTS.CODIGO,
      {{&PTS.CODIGO, "Código", "@n_10", 45}, {&PTS.DESCRIPCION, "Descripción", "@s40", 160}},
      &partLocals().IMPORTE,
      &XPA1.CANTIDAD,
      &XPA1.PRECIO,
      "?XPA1:CANTIDAD",
      "?XPA1:PRECIO",
      true};
  return m;
}

// Every tyre, wherever it is, sorted by its serial.
const LineMember& llanta() {
  // The price is typed as the whole amount of the repair. The list stops after the columns, which
  // leaves the amount pointers null and turns off the computing in LineForm.
  static const LineMember m{
      "UpdateLlantasOrden",
      &dict::otllantas,
      [] {
        return lineDeclaration(
            "UpdateLlantasOrden", "Llanta de la orden de trabajo", "Llanta a reparar",
            {rt::group("?GROUP1", "Llanta:"),
             rt::dropCombo("?ORL:SERIE", "&Serie::", "@n_10", ORL.SERIE)
                 .in("?GROUP1")
                 .withTip("Número de serie"),
             rt::entry("?LLA:MARCA", "Marca:", "@s40", LLA.MARCA)
                 .in("?GROUP1")
                 .readOnly()
                 .skip()
                 .withTip("Marca del fabricante"),
             rt::entry("?LLA:MEDIDA", "Medida:", "@s40", LLA.MEDIDA)
                 .in("?GROUP1")
                 .readOnly()
                 .skip()
                 .withTip("Tamaño de la llanta"),
             rt::entry("?ORL:DESCRIPCION", "&Descripción:", "@s40", ORL.DESCRIPCION)
                 .withTip("Descripción de la reparación"),
             rt::entry("?ORL:PRECIO", "&Importe:", "@n12.2", ORL.PRECIO)
                 .withTip("Importe de la reparación")});
      },
      lineSettings("Altas", "Terminar", {"?ORL:SERIE", "?ORL:DESCRIPCION", "?ORL:PRECIO"},
                   {"?ORL:SERIE", "?ORL:DESCRIPCION", "?ORL:PRECIO"}),
      &ORL.ORDEN,
      "?ORL:SERIE",
      &ORL.SERIE,
      &dict::llantas,
      &LLA.keySerie,
      &LLA.SERIE,
      {{&LLA.SERIE, "Serie", "@n_10", 51},
       {&LLA.MARCA, "Marca", "@s40", 165},
       {&LLA.MEDIDA, "Medida", "@s40", 160}}};
  return m;
}

const LineMember& manoObra() {
  // The five null pointers stand for the item control, item, catalogue, key and code. With no
  // catalogue, the form opens no second table, sets up no drop list and looks nothing up; the
  // description is typed by hand.
  static const LineMember m{
      "UpdateManoObraOrden",
      &dict::ordenManoObra,
      [] {
        return lineDeclaration(
            "UpdateManoObraOrden", "Mano de obra de la orden de trabajo",
            "Mano de obra de la orden de trabajo",
            {rt::entry("?OMO:DESCRIPCION", "&Descripción:", "@s50", OMO.DESCRIPCION)
                 .required()
                 .withTip("Descripción de la mano de obra"),
             rt::entry("?OMO:IMPORTE", "&Importe:", "@n14.2", OMO.IMPORTE)
                 .withTip("Importe de la mano de obra")});
      },
      lineSettings("Altas", "Terminar", {"?OMO:DESCRIPCION", "?OMO:IMPORTE"},
                   {"?OMO:DESCRIPCION", "?OMO:IMPORTE"}),
      &OMO.ORDEN,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      {}};
  return m;
}

const LineMember& servicio() {
  // The code comes from the catalogue of services but the amount is typed; choosing a service does
  // not bring in a price.
  static const LineMember m{
      "UpdateServiciosOrden",
      &dict::otservicios,
      [] {
        return lineDeclaration(
            "UpdateServiciosOrden", "Servicio de la orden de trabajo",
            "Servicio preventivo ordenado",
            {rt::group("?GROUP1", "Servicio:"),
             rt::dropCombo("?ORS:SERVICIO", "&Código:", "@s10", ORS.SERVICIO)
                 .in("?GROUP1")
                 .withTip("Código del servicio"),
             rt::entry("?SEP:DESCRIPCION", "Descripción:", "@s40", SEP.DESCRIPCION)
                 .in("?GROUP1")
                 .readOnly()
                 .skip()
                 .withTip("Descripción del servicio"),
             rt::entry("?ORS:IMPORTE", "&Importe:", "@n14.2", ORS.IMPORTE)
                 .withTip("Importe del servicio")});
      },
      lineSettings("Altas", "Terminar", {"?ORS:SERVICIO", "?ORS:IMPORTE"},
                   {"?ORS:SERVICIO", "?ORS:IMPORTE"}),
      &ORS.ORDEN,
      "?ORS:SERVICIO",
      &ORS.SERVICIO,
      &dict::serviciosPreventivo,
      &SEP.keyCodigo,
      &SEP.CODIGO,
      {{&SEP.CODIGO, "Código", "@s10", 45}, {&SEP.DESCRIPCION, "Descripción", "@s40", 160}}};
  return m;
}

void run(const LineMember& m, shell::DocumentForm* order) {
  LineForm w(m, order);
  // The result is set after Run returns, so callers can read it as soon as the entry point comes
  // back.
  cl::ResponseCode = w.Run();
}

}  // namespace

// Run on their own, the forms get no order form and take the order from the OTP buffer.
void updateRefaccionesOT() { run(refaccion(), nullptr); }
void UpdatePartesOT() { run(parte(), nullptr); }
void UpdateLlantasOrden() { run(llanta(), nullptr); }
void UpdateManoObraOrden() { run(manoObra(), nullptr); }
void UpdateServiciosOrden() { run(servicio(), nullptr); }

namespace linked {
// Run from the order form, they use the same members as above. Settings and history copies are
// therefore shared by both ways of calling.
void updateRefaccionesOT(shell::DocumentForm& order) { run(refaccion(), &order); }
void UpdatePartesOT(shell::DocumentForm& order) { run(parte(), &order); }
void UpdateLlantasOrden(shell::DocumentForm& order) { run(llanta(), &order); }
void UpdateManoObraOrden(shell::DocumentForm& order) { run(manoObra(), &order); }
void UpdateServiciosOrden(shell::DocumentForm& order) { run(servicio(), &order); }
}  // namespace linked

}  // namespace workorders
