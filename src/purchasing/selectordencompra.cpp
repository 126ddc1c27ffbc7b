/*
 * Lets the user pick a purchase order from a list by folio, and checks whether a folio exists. The
 * functions pass their data through shared globals: the order travels in the OCO buffer, the
 * request in RequestCode and the outcome in ResponseCode. EligeOrdenCompra wraps the window for
 * callers that want just a folio: it puts the starting folio in the buffer, runs the lookup and
 * reads the chosen one back.
 */
#include "purchasing/selectordencompra.h"

#include "classlib/locator.h"
#include "classlib/procframe.h"
#include "classlib/registry.h"
#include "classlib/scrollstep.h"
#include "dictionary/people.h"
#include "dictionary/purchasing.h"
#include "shell/listwindow.h"

namespace purchasing {

namespace {

using dict::COM;
using dict::OCO;

rt::WindowDecl declaration() {
  rt::WindowDecl d;
  d.procedure = "SelectOrdenCompra";
  d.caption = "Elija una orden de compra";
  d.dialog = false;
  d.controls = {
      rt::list("?Browse:1").immediate().withTip("Ordenes de compra registradas"),
      rt::staticText("?String1", "Control - F: Buscar"),
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Por folio").in("?CurrentTab"),
      rt::button("?Select:2", "&Elegir").defaultButton(),
      rt::button("?Close", "Volver").beside(),
  };
  return d;
}

shell::ListSettings listSettings() {
  shell::ListSettings s;
  s.selectButton = "?Select:2";
  // Three parts per search field: caption, picture and field name. A field added to the list is
  // not searchable until it is added here too.
  s.findDescriptor =
      "Folio|@n_10|oco:Folio|Fecha|@d6|oco:Fecha|Acreedor|@s10|oco:Acreedor|Nombre|@s60|"
      "com:Nombre|";
  s.sortHeader = false;
  return s;
}

class OrdenLookup : public shell::ListWindow {
 public:
  OrdenLookup()
      : ListWindow("SelectOrdenCompra", declaration(), cl::relate(dict::ordComParent),
                   listSettings()) {}

  // Enter chooses the selected order while the select button is enabled
  // (the list has rows); on "Volver" it leaves.
  int TakeWindowEvent() override {
    const rt::Event& e = event();
    if (e.event == rt::EventAlertKey && e.keyCode == rt::KeyEnter &&
        window().focus() != control("?Close")) {
      // Enter is turned into a press of the select button, so both ways of choosing run the same
      // code. With the button disabled nothing is posted, yet the key is still consumed and does
      // not reach the base class.
      const int select = control("?Select:2");
      if (!window().isDisabled(select)) window().post(rt::EventAccepted, select);
      return cl::LevelNotify;
    }
    return ListWindow::TakeWindowEvent();
  }

 protected:
  // The companies table is needed by the join in SetupBrowse that supplies the creditor's name.
  int OpenTables() override { return UseTable(cl::access(dict::companias)); }

  void SetupBrowse() override {
    shell::ListBrowse& b = browse();
    b.AddJoin(cl::access(dict::companias), COM.KeyCodigo, OCO.ACREEDOR);
    step_.Init();
    b.AddSortOrder(&step_, &OCO.KeyFolio);
    locator_.Init(0, OCO.FOLIO);
    b.AddLocator(&locator_);
    b.AddField(OCO.FOLIO, {"Folio", 45, "@n_10", 'R', 2});
    b.AddField(OCO.FECHA, {"Fecha", 49, "@d6", 'R', 2});
    b.AddField(OCO.ACREEDOR, {"Acreedor", 44, "@s10", 'L', 2});
    b.AddField(COM.NOMBRE, {"Nombre", 240, "@s60", 'L', 2});
    // These two have no column description: they belong to the row without being shown as columns.
    b.AddField(OCO.ID);
    b.AddField(COM.CODIGO);
  }

 private:
  cl::LongScrollStep step_;
  cl::StepLocator locator_;
};

}  // namespace

void SelectOrdenCompra() {
  cl::TraceCall("SelectOrdenCompra");
  OrdenLookup w;
  cl::ResponseCode = w.Run();
}

// Overwrites the folio in the shared OCO buffer, and a successful fetch replaces the row there, so
// a caller that still needs its current order must keep it first.
bool OrdenCompraExiste(std::int32_t folio) {
  OCO.FOLIO = folio;
  return cl::access(dict::ordComParent).TryFetch(OCO.KeyFolio) == cl::LevelBenign;
}

bool EligeOrdenCompra(std::int32_t& folio) {
  OCO.FOLIO = folio;
  cl::RequestCode = cl::SelectRecord;
  SelectOrdenCompra();
  // On a closed lookup the caller's folio keeps its value, although the OCO buffer has been
  // written to.
  if (cl::ResponseCode != cl::RequestCompleted) return false;
  folio = OCO.FOLIO.get();
  return true;
}

}  // namespace purchasing
