#pragma once
// The flat-query family: a list window (shell::ListWindow) over the rows
// that pass a filter text it receives, the filter held for the window's
// life; in its tab's key order or, given an order name, sorted by the sort
// header on that name's column with the tab reading "Por " + the name; with
// any sums under the list (ListSettings::sums, over the whole filtered
// view, taken again at every refill and after the form). Insert, change and
// delete need the user's right on the option that owns the rows; the
// buttons without one stay disabled, and a window opened to view
// (request 6) offers only "Ver".
//
//   class Consulta : private Locals, public shell::FlatQuery {
//    public:
//     explicit Consulta(std::string filter)
//         : FlatQuery("consultaOTFecha", declaration(LOC), cl::relate(dict::otparent),
//                     settings(LOC), std::move(filter)) {}
//    protected:
//     int OpenTables() override { return UseTable(cl::access(dict::unidades)); }
//     void SetupBrowse() override {
//       browse().AddJoin(cl::access(dict::unidades), UNI.KeyCodigo, OTP.UNIDAD);
//       browse().AddSortOrder(&step_, &OTP.KeyExpedicion);
//       locator_.Init(0, OTP.EXPEDICION);
//       browse().AddLocator(&locator_);
//       browse().AddField(OTP.FOLIO, {"Folio", 45, "@n_10", 'R', 2});
//       ...
//     }
//   };
//   // settings: the buttons' ids, form = updateOT, option = 10,
//   //           sums = {{&OTP.TOTAL, &LOC.TOTAL}}
//   void consultaOTFecha(std::string filter) { Consulta w(filter); cl::ResponseCode = w.Run(); }

#include <string>
#include <vector>

#include "shell/listwindow.h"

namespace shell {

// An order name and the sort header's text it starts with ("car:Fecha").
struct OrderSort {
  std::string name;
  std::string sortText;
};

struct FlatQuerySettings : ListSettings {
  // The option that owns the rows: insert, change and delete need its
  // rights.
  int option = 0;
  // A query that takes an order name: the tab that reads "Por " + the
  // name. Empty: the tab keeps its text.
  std::string tab;
  // The header sort of each order name (compared exactly); an order name
  // not listed keeps the key order.
  std::vector<OrderSort> orders;
};

class FlatQuery : public ListWindow {
 public:
  // `order`: the order name (empty: none).
  FlatQuery(std::string name, rt::WindowDecl decl, cl::RelationManager& primary,
            FlatQuerySettings settings, std::string filter, std::string order = {});

  const std::string& filter() const { return filter_; }
  const std::string& order() const { return order_; }

  int Init() override;
  void WindowOpened() override;
  // The buttons left without an action stay disabled whatever the rows.
  void Reset(bool force) override;

 private:
  FlatQuerySettings query_;
  std::string filter_;
  std::string order_;
  std::vector<int> disabled_;
};

}  // namespace shell
