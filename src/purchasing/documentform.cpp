/*
 * Provides the spare-part line form and the small helpers that purchasing documents share for
 * amounts, tax, defaults and code lists. RunPartLine builds a PartLineForm from a PartLineMember,
 * which names the table, fields and controls, so the form code refers to them only through that
 * description. An accepted control passes through the base form first, then through the code,
 * amount and stock checks. LevelNotify from one of these ends the event with the entry refused.
 */
#include "purchasing/documentform.h"

#include <memory>
#include <utility>
#include <vector>

#include "classlib/registry.h"
#include "dictionary/catalogues.h"
#include "dictionary/shelltables.h"
#include "people/formparts.h"
#include "people/refacciones.h"
#include "runtime/message.h"
#include "shell/amounts.h"
#include "shell/documentform.h"
#include "shell/users.h"
#include "stock/stockposting.h"

namespace purchasing {

using dict::DEF;
using dict::REF;

bool SetLineAmount(rt::DecimalField& amount, const rt::Decimal& quantity,
                   const rt::Decimal& price) {
  return amount.set(quantity * price);
}

// Example: base 1234.55 at rate 16.00 gives 19752.8000, divided by 100 is 197.528000, rounded to
// 197.53.
rt::Decimal TaxOf(const rt::Decimal& base, const rt::Decimal& rate) {
  // A rate of 2 places times an amount of 2 is exact in 4; / 100 in 6.
  if (auto t = rt::Decimal::divide(base * rate, rt::Decimal(100), 6)) return t->rounded(2);
  // Reached when the division yields no result; the tax is then 0.
  return rt::Decimal();
}

void ReadDefaults(rt::DateField& date, rt::DecimalField& rate) {
  // Loads the row into DEF, so it has to run before the two reads below.
  shell::ReadDefaultsRow();
  date = DEF.FECHAACTUAL.get();
  rate = DEF.TASAIVA.get();
}

void CodeListBox::ResetQueue() {
  // Set before the base refills the queue. The test below needs the refilled queue, where
  // FindTarget answers 0 when no entry holds the target's value.
  stripe = striped ? cl::kStripe : -1;
  FileDropCombo::ResetQueue();
  if (!defaultFill && FindTarget() == 0 && !target().isBlank()) {
    target().clear();
    window().display(control());
  }
}

void SetupCodeListBox(CodeListBox& box, cl::WindowManager& w, int control, rt::Field& target,
                      rt::TableDef& source, rt::Key& order, rt::Field& concepto,
                      const std::string& filter, const std::string& header, bool firstRow) {
  people::SetupCodeList(box, w, control, target, source, &order, concepto, filter, header);
  box.defaultFill = firstRow;
}

namespace {

// The line form's one procedure.
constexpr int kPicker = 1;

// Keeps one record per member, found by the member's address, for as long as the program runs. The
// unique_ptr keeps a record in place when the vector grows, so references given out earlier stay
// valid.
cl::HistoryRecord& history(const PartLineMember& m) {
  static std::vector<std::pair<const PartLineMember*, std::unique_ptr<cl::HistoryRecord>>> all;
  for (auto& [member, h] : all)
    if (member == &m) return *h;
  all.emplace_back(&m, std::make_unique<cl::HistoryRecord>());
  return *all.back().second;
}

class PartLineForm : public shell::LineForm {
 public:
  PartLineForm(const PartLineMember& m, shell::DocumentForm* document)
      : LineForm(m.name, m.declaration(), cl::access(*m.table), history(m), m.settings, *m.link,
                 *m.header, document),
        m_(m) {}

 protected:
  int OpenTables() override {
    OpenTable(cl::relate(*m_.table), true);
    SetPrimary(cl::relate(*m_.table));
    return UseTable(cl::access(dict::refacciones));
  }

  void SetupControls() override {
    AddProcedure(kPicker, people::BrowseCatalogoRefacciones);
    // Brings the amount in line with quantity and price on opening; when viewing, the stored
    // amount stays.
    amount();
  }

  // The part's description.
  void Reset(bool force) override {
    // No lookup during OK's pass. Otherwise an unknown code empties REF, so the previous part's
    // description does not linger.
    if (!AcceptAll()) {
      REF.CODIGO = m_.code->get();
      cl::access(dict::refacciones).FetchOrClear(REF.KeyCodigo);
    }
    FormWindow::Reset(force);
  }

  int TakeAccepted() override {
    const int c = field();
    if (c == control(m_.lookupControl)) {
      // Takes in what was typed before the picker opens; a cancelled picker leaves the code
      // unchanged.
      Update();
      REF.CODIGO = m_.code->get();
      if (RunProcedure(kPicker, cl::SelectRecord) == cl::RequestCompleted)
        *m_.code = REF.CODIGO.get();
      Reset(true);
      return cl::LevelBenign;
    }
    int rv = FormWindow::TakeAccepted();
    if (rv != cl::LevelBenign) return rv;
    if (c == control(m_.codeControl)) {
      rv = takeCode(c);
      // OK's pass checks the stock at the quantity, which comes later.
      if (rv == cl::LevelBenign && !AcceptAll() && !stockTakes(c)) return cl::LevelNotify;
      return rv;
    }
    if (c == control(m_.priceControl)) return takeAmount(c);
    if (c == control(m_.quantityControl)) {
      // The amount is checked before the stock, so a product that does not fit is refused first.
      rv = takeAmount(c);
      if (rv == cl::LevelBenign && !stockTakes(c)) return cl::LevelNotify;
    }
    return rv;
  }

  int TakeFieldEvent() override {
    const int c = field();
    // Recomputes the amount while the user is still in the entry. Accepted events are left to
    // takeAmount, which can refuse them.
    const bool follows = c == control(m_.quantityControl) ||
                         (m_.amountOnPriceEvents && c == control(m_.priceControl));
    if (follows && event().event != rt::EventAccepted && event().event != rt::EventRejected &&
        request != cl::ViewRecord) {
      window().update(c);
      amount();
    }
    return FormWindow::TakeFieldEvent();
  }

 private:
  // A blank code is kept; a code no part has asks the picker; cancelled,
  // the focus stays on the code and the event ends there.
  int takeCode(int c) {
    if (m_.code->isBlank()) {
      Reset(false);
      return cl::LevelBenign;
    }
    REF.CODIGO = m_.code->get();
    // A successful fetch leaves the part in REF; a failed one opens the picker, whose choice is
    // written back to the line.
    if (cl::access(dict::refacciones).TryFetch(REF.KeyCodigo) != cl::LevelBenign) {
      if (RunProcedure(kPicker, cl::SelectRecord) != cl::RequestCompleted) {
        window().select(c);
        return cl::LevelNotify;
      }
      *m_.code = REF.CODIGO.get();
    }
    Reset(false);
    return cl::LevelBenign;
  }

  // A product that does not fit the amount refuses the control.
  int takeAmount(int c) {
    if (amount()) return cl::LevelBenign;
    rt::message(shell::kAmountTooLarge, "Importe");
    window().select(c);
    return cl::LevelNotify;
  }

  // The line's entry into the stock, with the document's other lines of
  // its part, fits the part's counters; refused at `c` otherwise.
  bool stockTakes(int c) {
    // Without a stockEntries key the document's lines are not checked.
    if (!m_.stockEntries || request == cl::ViewRecord) return true;
    cl::FileManager& lines = table();
    stock::StockMovement m;
    m.part = m_.code->get();
    m.direction = stock::StockMovement::Direction::Entry;
    m.quantity = m_.quantity->get();
    m.cost = m_.price->get();
    // The last argument identifies the line being edited, by placeholder if there is one. With 5
    // on another line and 3 here, others is 5 and the movement 3.
    const rt::Decimal others = stock::OtherLines(
        lines, *m_.stockEntries, rt::Value(static_cast<long long>(m_.header->get())), *m_.code,
        m.part, *m_.quantity, lines.hasPlaceholder() ? lines.placeholder() : lines.position());
    return stock::TakeMovement(window(), c, m, others);
  }

  bool amount() {
    if (request == cl::ViewRecord) return true;
    // When the product does not fit, the earlier amount stays and is what the window shows.
    bool fits = SetLineAmount(*m_.amount, m_.quantity->get(), m_.price->get());
    window().display();
    return fits;
  }

  const PartLineMember& m_;
};

}  // namespace

void RunPartLine(const PartLineMember& member, shell::DocumentForm* document) {
  PartLineForm w(member, document);
  cl::ResponseCode = w.Run();
}

}  // namespace purchasing
