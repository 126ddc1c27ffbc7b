#include "workorders/lineasot.h"

#include "classlib/formfamily.h"
#include "classlib/registry.h"
#include "dictionary/catalogues.h"
#include "dictionary/operations.h"
#include "dictionary/workorders.h"
#include "people/formparts.h"
#include "runtime/message.h"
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

// What a product that does not fit its amount field shows.
constexpr const char* kTooLarge = "El importe excede el tamaño del campo";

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
    if (c.parent.empty()) c.in("?Tab:1");
    d.controls.push_back(std::move(c));
  }
  d.controls.push_back(rt::button("?OK", "Aceptar").defaultButton());
  d.controls.push_back(rt::button("?CANCEL", "Ignorar"));
  return d;
}

// A line form: its table, the catalogue its item comes from (looked up again
// at every refresh, so a code no longer there shows blank), and the item's
// drop list.
class LineForm : public cl::FormWindow {
 public:
  LineForm(std::string name, rt::WindowDecl decl, rt::TableDef& table, cl::FormSettings s,
           rt::TableDef* catalogue = nullptr, rt::Key* catalogueKey = nullptr,
           rt::Field* catalogueCode = nullptr, rt::Field* itemField = nullptr)
      : FormWindow(std::move(name), std::move(decl), cl::access(table), history(table),
                   std::move(s)),
        table_(table),
        catalogue_(catalogue),
        catalogueKey_(catalogueKey),
        catalogueCode_(catalogueCode),
        itemField_(itemField) {}

 protected:
  int OpenTables() override {
    if (catalogue_) OpenTable(cl::relate(*catalogue_), false);
    OpenTable(cl::relate(table_), true);
    SetPrimary(cl::relate(table_));
    return cl::LevelBenign;
  }

  void Reset(bool force) override {
    if (catalogue_ && !AcceptAll()) {
      catalogueCode_->assign(itemField_->value());
      cl::access(*catalogue_).FetchOrClear(*catalogueKey_);
    }
    FormWindow::Reset(force);
  }

  // Recomputes an amount; a product that does not fit refuses the control
  // being accepted (the focus stays there).
  int amountOrRefuse(bool fits) {
    window().display();
    if (fits) return cl::LevelBenign;
    rt::message(kTooLarge, "Importe");
    window().select(field());
    return cl::LevelNotify;
  }

  // A new line not prepared by its caller is prepared here; with `own`,
  // the line belongs to the order in hand whatever the request.
  int primeLine(rt::LongField& orden, bool own) {
    cl::FileManager& fm = table();
    if (request == cl::InsertRecord && !fm.hasPlaceholder()) {
      fm.record().clear();
      orden = OTP.ID.get();
      if (fm.PrimeRecord(true) != cl::LevelBenign) return cl::LevelNotify;
    }
    if (own) orden = OTP.ID.get();
    return LineForm::PrimeUpdate();
  }

  people::StripedCombo item_;

 private:
  static cl::HistoryRecord& history(rt::TableDef& table) {
    // One history copy per line table.
    static std::vector<std::pair<rt::TableDef*, std::unique_ptr<cl::HistoryRecord>>> all;
    for (auto& [t, h] : all)
      if (t == &table) return *h;
    all.emplace_back(&table, std::make_unique<cl::HistoryRecord>());
    return *all.back().second;
  }

  rt::TableDef& table_;
  rt::TableDef* catalogue_;
  rt::Key* catalogueKey_;
  rt::Field* catalogueCode_;
  rt::Field* itemField_;
};

// --- Spare part ------------------------------------------------------------------

class RefaccionForm : public LineForm {
 public:
  RefaccionForm()
      : LineForm("updateRefaccionesOT", declaration(), dict::otrefa,
                 lineSettings("Nueva refacción", "Modificaciones",
                              {"?OTR:REFACCION", "?OTR:CANTIDAD", "?OTR:PRECIO", "?OTR:IMPORTE"},
                              {"?OTR:REFACCION", "?OTR:CANTIDAD", "?OTR:PRECIO"}),
                 &dict::refacciones, &REF.KeyCodigo, &REF.CODIGO, &OTR.REFACCION) {}

 protected:
  int PrimeUpdate() override { return primeLine(OTR.ORDEN, true); }

  void SetupControls() override {
    item_.Init(*this, control("?OTR:REFACCION"), OTR.REFACCION, cl::access(dict::refacciones));
    item_.AddSortOrder(REF.KeyCodigo);
    item_.AddField(REF.CODIGO, "Código", "@s16", 69);
    item_.AddField(REF.DESCRIPCION, "Descripción", "@s40", 160);
    item_.AddUpdateField(REF.CODIGO, OTR.REFACCION);
  }

  int TakeWindowEvent() override {
    int rv = LineForm::TakeWindowEvent();
    if (rv == cl::LevelBenign && event().event == rt::EventOpenWindow) amount();
    return rv;
  }

  int TakeAccepted() override {
    int rv = LineForm::TakeAccepted();
    int c = field();
    if (rv == cl::LevelBenign && (c == control("?OTR:CANTIDAD") || c == control("?OTR:PRECIO")))
      return amountOrRefuse(amount());
    return rv;
  }

 private:
  bool amount() {
    bool fits = SetLineAmount(OTR.IMPORTE, OTR.CANTIDAD, OTR.PRECIO);
    window().display();
    return fits;
  }

  static rt::WindowDecl declaration() {
    return lineDeclaration("updateRefaccionesOT", "Refacción de la orden de trabajo",
                           "Refacción ordenada",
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
  }
};

// --- Vehicle part ----------------------------------------------------------------

struct PartLocals : rt::Record {
  PartLocals() : rt::Record("LOC") {}
  rt::DecimalField IMPORTE{this, "IMPORTE", 11, 2};
};

struct PartLocalsHolder {
  PartLocals LOC;
};

class ParteForm : private PartLocalsHolder, public LineForm {
 public:
  ParteForm()
      : LineForm("UpdatePartesOT", declaration(LOC), dict::otpartes,
                 lineSettings("Nueva parte automotriz", "Modificaciones",
                              {"?XPA1:CODIGO", "?XPA1:CANTIDAD", "?XPA1:PRECIO"},
                              {"?XPA1:CODIGO", "?XPA1:CANTIDAD", "?XPA1:PRECIO"}),
                 &dict::partes, &PTS.KeyCodigo, &PTS.CODIGO, &XPA1.CODIGO) {}

 protected:
  int PrimeUpdate() override { return primeLine(XPA1.ORDEN, true); }

  void SetupControls() override {
    item_.Init(*this, control("?XPA1:CODIGO"), XPA1.CODIGO, cl::access(dict::partes));
    item_.AddSortOrder(PTS.KeyCodigo);
    item_.AddField(PTS.CODIGO, "Código", "@n_10", 45);
    item_.AddField(PTS.DESCRIPCION, "Descripción", "@s40", 160);
    item_.AddUpdateField(PTS.CODIGO, XPA1.CODIGO);
  }

  int TakeWindowEvent() override {
    int rv = LineForm::TakeWindowEvent();
    if (rv == cl::LevelBenign && event().event == rt::EventOpenWindow) amount();
    return rv;
  }

  int TakeAccepted() override {
    int rv = LineForm::TakeAccepted();
    int c = field();
    if (rv == cl::LevelBenign && (c == control("?XPA1:CANTIDAD") || c == control("?XPA1:PRECIO")))
      return amountOrRefuse(amount());
    return rv;
  }

  // The amount follows every event of the quantity (its arrows too).
  int TakeFieldEvent() override {
    if (field() == control("?XPA1:CANTIDAD") && event().event != rt::EventAccepted &&
        event().event != rt::EventRejected) {
      window().update(field());
      amount();
    }
    return LineForm::TakeFieldEvent();
  }

 private:
  bool amount() {
    bool fits = SetLineAmount(LOC.IMPORTE, XPA1.CANTIDAD, XPA1.PRECIO);
    window().display();
    return fits;
  }

  static rt::WindowDecl declaration(PartLocals& LOC) {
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
         rt::entry("?XPA1:PRECIO", "&Precio:", "@n12.2", XPA1.PRECIO).withTip("Precio unitario"),
         rt::entry("?LOC:IMPORTE", "Importe:", "@n-14.2", LOC.IMPORTE)
             .readOnly()
             .skip()
             .withTip("Importe total")});
  }
};

// --- Tyre ------------------------------------------------------------------------

class LlantaForm : public LineForm {
 public:
  LlantaForm()
      : LineForm(
            "UpdateLlantasOrden", declaration(), dict::otllantas,
            lineSettings("Altas", "Terminar", {"?ORL:SERIE", "?ORL:DESCRIPCION", "?ORL:PRECIO"},
                         {"?ORL:SERIE", "?ORL:DESCRIPCION", "?ORL:PRECIO"}),
            &dict::llantas, &LLA.keySerie, &LLA.SERIE, &ORL.SERIE) {}

 protected:
  int PrimeUpdate() override { return primeLine(ORL.ORDEN, true); }

  // Every tyre, wherever it is, sorted by its serial.
  void SetupControls() override {
    item_.Init(*this, control("?ORL:SERIE"), ORL.SERIE, cl::access(dict::llantas));
    item_.AddSortOrder(LLA.keySerie);
    item_.AddField(LLA.SERIE, "Serie", "@n_10", 51);
    item_.AddField(LLA.MARCA, "Marca", "@s40", 165);
    item_.AddField(LLA.MEDIDA, "Medida", "@s40", 160);
    item_.AddUpdateField(LLA.SERIE, ORL.SERIE);
  }

 private:
  static rt::WindowDecl declaration() {
    return lineDeclaration("UpdateLlantasOrden", "Llanta de la orden de trabajo",
                           "Llanta a reparar",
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
  }
};

// --- Labour ----------------------------------------------------------------------

class ManoObraForm : public LineForm {
 public:
  ManoObraForm()
      : LineForm("UpdateManoObraOrden", declaration(), dict::ordenManoObra,
                 lineSettings("Altas", "Terminar", {"?OMO:DESCRIPCION", "?OMO:IMPORTE"},
                              {"?OMO:DESCRIPCION", "?OMO:IMPORTE"})) {}

 protected:
  int PrimeUpdate() override { return primeLine(OMO.ORDEN, false); }

 private:
  static rt::WindowDecl declaration() {
    return lineDeclaration("UpdateManoObraOrden", "Mano de obra de la orden de trabajo",
                           "Mano de obra de la orden de trabajo",
                           {rt::entry("?OMO:DESCRIPCION", "&Descripción:", "@s50", OMO.DESCRIPCION)
                                .required()
                                .withTip("Descripción de la mano de obra"),
                            rt::entry("?OMO:IMPORTE", "&Importe:", "@n14.2", OMO.IMPORTE)
                                .withTip("Importe de la mano de obra")});
  }
};

// --- Service ---------------------------------------------------------------------

class ServicioForm : public LineForm {
 public:
  ServicioForm()
      : LineForm("UpdateServiciosOrden", declaration(), dict::otservicios,
                 lineSettings("Altas", "Terminar", {"?ORS:SERVICIO", "?ORS:IMPORTE"},
                              {"?ORS:SERVICIO", "?ORS:IMPORTE"}),
                 &dict::serviciosPreventivo, &SEP.keyCodigo, &SEP.CODIGO, &ORS.SERVICIO) {}

 protected:
  int PrimeUpdate() override { return primeLine(ORS.ORDEN, false); }

  void SetupControls() override {
    item_.Init(*this, control("?ORS:SERVICIO"), ORS.SERVICIO,
               cl::access(dict::serviciosPreventivo));
    item_.AddSortOrder(SEP.keyCodigo);
    item_.AddField(SEP.CODIGO, "Código", "@s10", 45);
    item_.AddField(SEP.DESCRIPCION, "Descripción", "@s40", 160);
    item_.AddUpdateField(SEP.CODIGO, ORS.SERVICIO);
  }

 private:
  static rt::WindowDecl declaration() {
    return lineDeclaration("UpdateServiciosOrden", "Servicio de la orden de trabajo",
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
  }
};

template <class Form>
void run() {
  Form w;
  cl::ResponseCode = w.Run();
}

}  // namespace

void updateRefaccionesOT() { run<RefaccionForm>(); }
void UpdatePartesOT() { run<ParteForm>(); }
void UpdateLlantasOrden() { run<LlantaForm>(); }
void UpdateManoObraOrden() { run<ManoObraForm>(); }
void UpdateServiciosOrden() { run<ServicioForm>(); }

}  // namespace workorders
