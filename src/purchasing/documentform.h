#pragma once
// What the purchasing documents (purchase orders and purchases) share: the
// spare-part line form with its part code and picker, the code-list boxes
// of the tyre lines, the defaults of a new document and the amount
// arithmetic. The documents and their lists are of the document family
// (shell/documentform.h).
//
//   // A spare-part line form.
//   const purchasing::PartLineMember& member() {
//     static const purchasing::PartLineMember m{"UpdateRefaccionOrden", &dict::ordComChild,
//         declaration, settings(), &ORR.REFACCION, &ORR.CANTIDAD, &ORR.PRECIOUNITARIO,
//         &ORR.IMPORTE, "?ORR:REFACCION", "?LOOKUP", "?ORR:CANTIDAD", "?ORR:PRECIOUNITARIO",
//         &OCO.FOLIO, &ORR.ORDEN};
//     return m;
//   }
//   void UpdateRefaccionOrden() { purchasing::RunPartLine(member(), nullptr); }

#include <functional>
#include <string>

#include "classlib/filedrop.h"
#include "classlib/formfamily.h"
#include "runtime/decimal.h"
#include "runtime/field.h"
#include "runtime/table.h"

namespace shell {
class DocumentForm;
}

namespace purchasing {

// quantity x price into `amount`, rounded half away from zero to its
// places; false (the amount left as it was) when the product does not fit.
bool SetLineAmount(rt::DecimalField& amount, const rt::Decimal& quantity, const rt::Decimal& price);

// `rate` percent of `base`, rounded once to 2 places.
rt::Decimal TaxOf(const rt::Decimal& base, const rt::Decimal& rate);

// The working date and the tax rate of the defaults row (its first row in
// record order); both 0 when the table has no row.
void ReadDefaults(rt::DateField& date, rt::DecimalField& rate);

// A drop box over one code list (chtablas or one of its aliases). With
// `defaultFill` (the family's default) a value no entry holds takes the
// first entry; without it such a value is cleared. `striped`: odd rows
// E7F2D5.
class CodeListBox : public cl::FileDropCombo {
 public:
  bool striped = false;
  void ResetQueue() override;
};

// Sets the box up over the entries of `source` that pass `filter`, in
// `order` (text order), one column `header` showing `concepto`, whose text
// a choice copies into `target`.
void SetupCodeListBox(CodeListBox& box, cl::WindowManager& w, int control, rt::Field& target,
                      rt::TableDef& source, rt::Key& order, rt::Field& concepto,
                      const std::string& filter, const std::string& header, bool firstRow);

// What one spare-part line form declares: its procedure, its line table,
// the window and the form's settings, the line's code, quantity, price and
// amount, and the controls that edit them (the lookup button beside the
// code). `header`/`link`: the document's folio and the line's field that
// holds it.
struct PartLineMember {
  const char* name;
  rt::TableDef* table;
  rt::WindowDecl (*declaration)();
  cl::FormSettings settings;
  rt::StringField* code;
  rt::DecimalField* quantity;
  rt::DecimalField* price;
  rt::DecimalField* amount;
  const char* codeControl;
  const char* lookupControl;
  const char* quantityControl;
  const char* priceControl;
  rt::LongField* header;
  rt::LongField* link;
  // The amount follows every event of the price entry too (else only its
  // acceptance).
  bool amountOnPriceEvents = false;
  // The lines by their document (`link`), when the document's save enters
  // them into the stock: a part or quantity whose entry the part's counters
  // could not take, beside the document's other lines of the part, is
  // refused where it is typed (stock::Fits).
  rt::Key* stockEntries = nullptr;
};

// Runs the line form (for `document`, which writes the line with its
// totals; nullptr: by name) and leaves its answer in ResponseCode. A blank code is
// accepted; a code no part has opens the part picker (the spare-parts
// catalogue with request 4): a choice replaces it, closing the picker
// keeps the focus on the code (OK then does not complete). The description
// shows the part of the code, or nothing.
void RunPartLine(const PartLineMember& member, shell::DocumentForm* document);

}  // namespace purchasing
