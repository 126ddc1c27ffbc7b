#include "fuel/browseconsultacargas.h"

#include "classlib/locator.h"
#include "classlib/registry.h"
#include "classlib/scrollstep.h"
#include "classlib/sortheader.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "fuel/loadsums.h"
#include "fuel/updatecargas.h"
#include "runtime/text.h"
#include "shell/listwindow.h"
#include "shell/session.h"

namespace fuel {

namespace {

using dict::CAR;
using dict::COM;
using dict::UNI;

// The option that owns the fuel loads.
constexpr int kOption = 19;

struct LocRecord : rt::Record {
  LocRecord() : rt::Record("LOC") {}
  rt::DecimalField TOTAL1{this, "TOTAL1", 9, 2};
  rt::DecimalField TOTAL2{this, "TOTAL2", 9, 2};
};

// What sets the fuel-load and the efficiency queries apart.
struct FlatKind {
  const char* name;
  const char* caption;
  bool totals;      // the sums under the list
  bool actionKeys;  // the actions also by popup and keys
  const char* hint;
  const char* findDescriptor;
  void (*columns)(shell::ListBrowse&);
};

rt::WindowDecl declaration(const FlatKind& k, LocRecord& LOC) {
  rt::WindowDecl d;
  d.procedure = k.name;
  d.caption = k.caption;
  d.dialog = false;
  d.controls = {
      rt::list("?Browse:1").immediate().withTip("Cargas de combustible registrdas"),
      rt::button("?View:3", "&Ver"),
      rt::button("?Insert:4", "&Agregar").beside(),
      rt::button("?Change:4", "&Cambiar").beside(),
      rt::button("?Delete:4", "&Borrar").beside(),
  };
  if (k.hint) d.controls.push_back(rt::staticText("?String1", k.hint));
  d.controls.push_back(rt::sheet("?CurrentTab"));
  d.controls.push_back(rt::tab("?Tab:1", "Por &1) KeyFolio").in("?CurrentTab"));
  if (k.totals) {
    d.controls.push_back(rt::prompt("?Sumas", "Sumas:"));
    d.controls.push_back(rt::entry("?LOC:TOTAL1", "", "@n-11.2", LOC.TOTAL1)
                             .beside()
                             .readOnly()
                             .skip()
                             .withTip("Suma total"));
    d.controls.push_back(rt::entry("?LOC:TOTAL2", "", "@n-11.2", LOC.TOTAL2)
                             .beside()
                             .readOnly()
                             .skip()
                             .withTip("Suma total"));
  }
  d.controls.push_back(rt::button("?Close", "Cerrar").withTip("Cierra la ventana"));
  return d;
}

class ConsultaBrowse : public LoadSumsBrowse {
 public:
  using LoadSumsBrowse::LoadSumsBrowse;

  // The sums follow every change the form made; the buffers then hold the
  // selected row again.
  void ResetAfterAsk(int request, int response) override {
    ListBrowse::ResetAfterAsk(request, response);
    if (!keepsSums()) return;
    ResetFromView();
    UpdateBuffer();
    window().display();
  }
};

struct Locals {
  LocRecord LOC;
};

class FlatQuery : private Locals, public cl::ProcedureWindow {
 public:
  FlatQuery(const FlatKind& kind, std::string orden, std::string filter)
      : ProcedureWindow(kind.name, declaration(kind, LOC)),
        kind_(kind),
        orden_(std::move(orden)),
        filter_(std::move(filter)),
        browse_(cl::access(dict::cargas), kind.totals ? &LOC.TOTAL1 : nullptr,
                kind.totals ? &LOC.TOTAL2 : nullptr) {}

  int Init() override {
    int rc = ProcedureWindow::Init();
    if (rc != cl::LevelBenign) return rc;
    enterAsTab = false;
    const int close = control("?Close");
    AddResponseButton(close, cl::RequestCancelled);
    if (OpenTable(cl::relate(dict::cargas), false) != cl::LevelBenign) return cl::LevelFatal;
    if (UseTable(cl::access(dict::companias)) != cl::LevelBenign) return cl::LevelFatal;
    if (UseTable(cl::access(dict::unidades)) != cl::LevelBenign) return cl::LevelFatal;

    AddItem(header_);
    ConsultaBrowse& b = browse_;
    b.Init(*this, control("?Browse:1"), &cl::relate(dict::cargas));
    b.viewControl = control("?View:3");
    // Changes need the window's own request and the user's right on the
    // loads; a button left unwired is reached by no key, popup or click.
    struct Wired {
      int* slot;
      const char* id;
      shell::Right right;
    };
    for (Wired r : {Wired{&b.insertControl, "?Insert:4", shell::Right::Add},
                    Wired{&b.changeControl, "?Change:4", shell::Right::Change},
                    Wired{&b.deleteControl, "?Delete:4", shell::Right::Delete}}) {
      if (request != cl::ViewRecord && shell::hasRight(r.right, kOption))
        *r.slot = control(r.id);
      else
        disabled_.push_back(control(r.id));
    }
    b.closeButton = close;
    b.sheetControl = control("?CurrentTab");
    b.oddBackground = cl::kStripeColour;
    b.evenBackground = cl::kWhite;
    b.PrepareListControl(kind_.actionKeys, kind_.actionKeys);
    b.findDescriptor = kind_.findDescriptor;
    AddProcedure(1, UpdateCargas);
    b.askProcedure = 1;
    firstField = b.listControl();

    OpenWindow();
    ApplyColours();
    rt::Window& w = window();
    w.setProp(b.listControl(), rt::Prop::Color, rt::Value(static_cast<long long>(cl::kWhite)));
    w.setProp(b.listControl(), "VCR", rt::Value(1));
    for (int c : disabled_) w.disable(c);
    AlertEnter();

    b.AddJoin(cl::access(dict::companias), COM.KeyCodigo, CAR.ESTACION);
    b.AddJoin(cl::access(dict::unidades), UNI.KeyCodigo, CAR.UNIDAD);
    step_.Init();
    b.AddSortOrder(&step_, &CAR.KeyFolio);
    locator_.Init(0, CAR.FOLIO);
    b.AddLocator(&locator_);
    b.SetFilter(filter_);
    kind_.columns(b);
    b.AddField(UNI.CODIGO);
    InitResizer();
    SetAlerts();
    header_.Init(b);
    return cl::LevelBenign;
  }

  void WindowOpened() override {
    ProcedureWindow::WindowOpened();
    window().setProp(control("?Tab:1"), rt::Prop::Text, rt::Value("Por " + orden_));
    const struct {
      const char* name;
      const char* sort;
    } sorts[] = {{"Fecha", "car:Fecha"},
                 {"Unidad", "car:Unidad"},
                 {"Estación", "car:estacion"},
                 {"Combustible", "CAR:Combustible"}};
    for (const auto& s : sorts)
      if (rt::compareText(orden_, s.name) == 0) header_.SetSortText(s.sort);
  }

  // Enter has no meaning in the list.
  int TakeWindowEvent() override {
    const rt::Event& e = event();
    if (e.event == rt::EventAlertKey && e.keyCode == rt::KeyEnter) return cl::LevelNotify;
    return ProcedureWindow::TakeWindowEvent();
  }

  // The buttons that were left unwired stay disabled whatever the rows.
  void Reset(bool force) override {
    ProcedureWindow::Reset(force);
    for (int c : disabled_) window().disable(c);
  }

 private:
  const FlatKind& kind_;
  std::string orden_;
  std::string filter_;
  cl::SortHeader header_;
  ConsultaBrowse browse_;
  cl::LongScrollStep step_;
  cl::StepLocator locator_;
  std::vector<int> disabled_;
};

const FlatKind kCargas{
    "BrowseConsultaCargas",
    "Cargas de combustible",
    true,
    false,
    nullptr,
    "Fecha|@d6|CAR:Fecha|Folio|@n_10|CAR:Folio|Referencia|@s20|CAR:Referencia|Código|@s10|"
    "CAR:Unidad|Descripción|@s30|UNI:Descripcion|Código|@s10|CAR:Estacion|Nombre|@s60|"
    "com:Nombre|Combustible|@s40|CAR:Combustible|Cantidad|@n10.2|CAR:Cantidad|Precio "
    "unitario|@n10.2|CAR:Precio_Unitario|Importe|@n-11.2|CAR:Importe|",
    [](shell::ListBrowse& b) {
      b.AddField(CAR.FECHA, {"Fecha", 48, "@d6", 'R', 2});
      b.AddField(CAR.FOLIO, {"Folio", 45, "@n_10", 'R', 2});
      b.AddField(CAR.REFERENCIA, {"Referencia", 85, "@s20", 'L', 2});
      b.AddField(CAR.UNIDAD, {"Código", 44, "@s10", 'L', 2, true, "Unidad"});
      b.AddField(UNI.DESCRIPCION, {"Descripción", 124, "@s30", 'L', 2, true, "Unidad"});
      b.AddField(CAR.ESTACION, {"Código", 44, "@s10", 'L', 2, true, "Estación"});
      b.AddField(COM.NOMBRE, {"Nombre", 179, "@s60", 'L', 2, true, "Estación"});
      b.AddField(CAR.COMBUSTIBLE, {"Combustible", 80, "@s40", 'L', 2});
      b.AddField(CAR.CANTIDAD, {"Cantidad", 44, "@n10.2", 'R', 2});
      b.AddField(CAR.PRECIO_UNITARIO, {"Precio unitario", 49, "@n10.2", 'R', 2});
      b.AddField(CAR.IMPORTE, {"Importe", 52, "@n-11.2", 'R', 2});
    }};

const FlatKind kRendimiento{
    "BrowseConsultaRendimiento",
    "Rendimiento de combustible",
    false,
    true,
    "Control F: Buscar",
    "Fecha|@d6|CAR:Fecha|Folio|@n_10|CAR:Folio|Código|@s10|CAR:Unidad|Descripción|@s30|"
    "UNI:Descripcion|Referencia|@s20|CAR:Referencia|Combustible|@s40|CAR:Combustible|"
    "Rendimiento|@n12.2|CAR:Rendimiento|Cantidad|@n10.2|CAR:Cantidad|Precio|@n10.2|"
    "CAR:Precio_Unitario|Importe|@n-11.2|CAR:Importe|Código|@s10|CAR:Estacion|Nombre|@s60|"
    "com:Nombre|",
    [](shell::ListBrowse& b) {
      b.AddField(CAR.FECHA, {"Fecha", 48, "@d6", 'R', 2});
      b.AddField(CAR.FOLIO, {"Folio", 46, "@n_10", 'R', 2});
      b.AddField(CAR.UNIDAD, {"Código", 45, "@s10", 'L', 2, true, "Unidad"});
      b.AddField(UNI.DESCRIPCION, {"Descripción", 125, "@s30", 'L', 2, true, "Unidad"});
      b.AddField(CAR.REFERENCIA, {"Referencia", 85, "@s20", 'L', 2});
      b.AddField(CAR.COMBUSTIBLE, {"Combustible", 86, "@s40", 'L', 2});
      b.AddField(CAR.RENDIMIENTO, {"Rendimiento", 48, "@n12.2", 'R', 2});
      b.AddField(CAR.CANTIDAD, {"Cantidad", 44, "@n10.2", 'R', 2});
      b.AddField(CAR.PRECIO_UNITARIO, {"Precio", 45, "@n10.2", 'R', 2});
      b.AddField(CAR.IMPORTE, {"Importe", 52, "@n-11.2", 'R', 2});
      b.AddField(CAR.ESTACION, {"Código", 44, "@s10", 'L', 2, true, "Estación"});
      b.AddField(COM.NOMBRE, {"Nombre", 240, "@s60", 'L', 2, true, "Estación"});
    }};

void run(const FlatKind& kind, std::string orden, std::string filter) {
  FlatQuery w(kind, std::move(orden), std::move(filter));
  cl::ResponseCode = w.Run();
}

}  // namespace

void BrowseConsultaCargas(std::string orden, std::string filter) {
  run(kCargas, std::move(orden), std::move(filter));
}

void BrowseConsultaRendimiento(std::string orden, std::string filter) {
  run(kRendimiento, std::move(orden), std::move(filter));
}

}  // namespace fuel
