#pragma once
// A list of fuel loads whose sums of quantity and amount cover every load
// of its view, not only the rows on screen, recomputed at every refill.

#include "dictionary/operations.h"
#include "runtime/field.h"
#include "runtime/window.h"
#include "shell/listwindow.h"

namespace fuel {

class LoadSumsBrowse : public shell::ListBrowse {
 public:
  // The sums go to quantity and amount; without them (nullptr) the list
  // keeps none.
  LoadSumsBrowse(cl::FileManager& primary, rt::DecimalField* quantity, rt::DecimalField* amount)
      : ListBrowse(primary), quantity_(quantity), amount_(amount) {}

  bool keepsSums() const { return quantity_ && amount_; }

  void ResetFromView() override {
    if (!keepsSums()) return;
    rt::setCursor(rt::Cursor::Wait);
    rt::Decimal quantity, amount;
    int rc = view().Restart();
    if (rc == cl::LevelBenign) {
      while ((rc = Next()) == cl::LevelBenign) {
        quantity = quantity + dict::CAR.CANTIDAD;
        amount = amount + dict::CAR.IMPORTE;
      }
    }
    rt::setCursor(rt::Cursor::Arrow);
    if (rc == cl::LevelFatal) return;
    *quantity_ = quantity;
    *amount_ = amount;
  }

 private:
  rt::DecimalField* quantity_;
  rt::DecimalField* amount_;
};

}  // namespace fuel
