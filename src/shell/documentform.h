#pragma once
// The document family: a form (cl::FormWindow) whose record has lists of
// lines under it, each line entered in a line form of its own that writes
// it at once. The line form (shell::LineForm) is run with a link to its
// document, which writes the line and its own totals, added up from the
// stored lines, in one transaction: a failure or a crash leaves both as
// they were, and the document then shows what was written.
//
// A document declares its lists in one table; the family sets each one up
// (its range on the document, its buttons by request, dressed in every
// request, its sum, its find and its line form):
//
//   shell::DocumentSettings documentSettings(LocRecord& LOC) {
//     shell::DocumentSettings s;
//     s.link = &OTP.ID;  // what the lines hold of the order
//     s.lines = {{"?ListManoObra", "ManoObra", &dict::ordenManoObra, &OMO.KeyOrden,
//                 {&OMO.IMPORTE, &LOC.SUMAMANOOBRA}, linked::UpdateManoObraOrden,
//                 "Descripción|@s50|omo:Descripcion|Importe|@n14.2|omo:Importe|"}};
//     return s;
//   }
//   class Orden : private Locals, public shell::DocumentForm {
//    public:
//     Orden() : DocumentForm("updateOT", declaration(LOC), cl::access(dict::otparent),
//                            history(), formSettings(), documentSettings(LOC)) {}
//    protected:
//     void SetupControls() override {
//       SetupLines();
//       lines(0).AddField(OMO.DESCRIPCION, {"Descripción", 200, "@s50", 'L', 2});
//     }
//     // The header's totals from the lists' sums, in the buffer.
//     void TotalsFromSums() override { OTP.TOTALMANOOBRA = LOC.SUMAMANOOBRA.get(); ... }
//   };
//
// and its line form, run by name (no document) or by the document:
//
//   class Linea : public shell::LineForm {
//    public:
//     explicit Linea(shell::DocumentForm* order)
//         : LineForm("UpdateManoObraOrden", declaration(), cl::access(dict::ordenManoObra),
//                    history(), settings(), OMO.ORDEN, OTP.ID, order) {}
//   };
//   void UpdateManoObraOrden() { Linea f(nullptr); cl::ResponseCode = f.Run(); }
//   void linked::UpdateManoObraOrden(shell::DocumentForm& order) {
//     Linea f(&order);
//     cl::ResponseCode = f.Run();
//   }

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "classlib/formfamily.h"
#include "classlib/viewmanager.h"
#include "shell/listwindow.h"

namespace shell {

class DocumentForm;

// A line form as a document runs it: told the document, it writes its
// line with the document's totals.
using LineFormOf = void (*)(DocumentForm& document);

// One list of a document's lines.
struct DocumentLines {
  const char* list;     // the list control
  const char* buttons;  // its buttons: "?Insert", "?Change", "?Delete" and this
  rt::TableDef* table;  // the lines
  rt::Key* key;         // the lines of one document, by the document's link
  ListSum sum;          // what the list adds up, and into which total
  LineFormOf form;      // the form of one line (requests 1, 2, 3)
  const char* find;     // the find descriptor (heading|picture|field| ...)
  // A line's amount worked out as each row is read, quantity by price,
  // into the sum's source (a local field, which the find may name).
  rt::DecimalField* quantity = nullptr;
  rt::DecimalField* price = nullptr;
};

struct DocumentSettings {
  // The document's field that its lines hold (their range).
  rt::Field* link = nullptr;
  std::vector<DocumentLines> lines;
  // Lines are entered in a new document and in a change; false: only in a
  // new one. In the other requests the buttons are disabled.
  bool linesOnChange = true;
};

// A list of a document's lines: the rows of its table that hold the
// document's link, striped, with its find, its sum and its line form. Its
// buttons wait for the document's link: disabled while it is blank.
class LineList : public ListBrowse {
 public:
  LineList(DocumentForm& document, const DocumentLines& lines);

  const DocumentLines& lines() const { return lines_; }
  // Adds the stored lines that hold `link` up into the sum's total (inside
  // a transaction, its own writes included), through a view of its own,
  // not the rows on the screen; false, the total kept, when a read failed.
  bool AddUpStored(const rt::Value& link);

  bool RowsComputed() const override;
  void SetQueueRecord() override;
  void ResetFromView() override;
  void SumsStored() override;
  void ResetAfterAsk(int request, int response) override;
  void UpdateWindow() override;
  void Kill() override;

 private:
  void amount() const;

  DocumentForm& document_;
  DocumentLines lines_;
  cl::ViewManager stored_;
};

class DocumentForm : public cl::FormWindow {
 public:
  DocumentForm(std::string name, rt::WindowDecl decl, cl::FileManager& table,
               cl::HistoryRecord& history, cl::FormSettings settings, DocumentSettings document);
  ~DocumentForm() override;

  const DocumentSettings& document() const { return document_; }
  LineList& lines(std::size_t i) { return *lists_[i]; }
  std::size_t lineLists() const { return lists_.size(); }

  // --- What a line form asks of its document ---------------------------------
  // Whether a line is written with the totals: not in a view, nor before
  // the record has its place in its file.
  bool KeepsTotals() const;
  enum class LineWrite { Written, TooLarge, Failed, Gone };
  // `write` (a line's insert, change or delete in `line`) and the
  // document's totals, added up from the stored lines, in one transaction.
  // The totals go over the document as stored (another station's change is
  // kept, and shown when it touched more than the totals); totals that do
  // not fit their fields refuse the line (TooLarge, nothing stored). A
  // document another station deleted, or a line of `stored` (a change, a
  // delete) that it deleted, is said to be gone (Gone, nothing stored):
  // the line form closes, and a document gone closes once it returns.
  LineWrite WriteLine(cl::FileManager& line, bool stored, const std::function<int()>& write);

  // Lines the form itself writes into the document (copied from another
  // document), as its line forms do: `write` writes them into `lines`
  // (false when it refused them or a write failed, having said so), and the
  // totals go with them in one transaction. Totals that do not fit refuse
  // them (kAmountTooLarge); a commit that fails says so. False when nothing
  // was written: the buffer is then as before and the focus is on `entry`.
  // Before the record has its place in its file, the lines alone.
  bool WriteLines(const std::vector<cl::FileManager*>& lines, const std::function<bool()>& write,
                  int entry);

 protected:
  // Sets up the lists of the declaration (from SetupControls, where the
  // lists stand among the other components); the member adds their joins
  // and columns after it.
  void SetupLines();
  // The header's totals from the lists' sums, worked out in the buffer
  // (its own formula over them); no display.
  virtual void TotalsFromSums() = 0;
  // After a line form returned (the list shows the lines again).
  virtual void LineReturned(LineList& list, int response) {
    (void)list;
    (void)response;
  }

 private:
  friend class LineList;
  enum class Totals { Written, TooLarge, Failed, Gone };
  // Inside the line's transaction: the totals over the document as stored.
  Totals writeTotals();
  bool addUpStoredLines(const rt::Value& link);
  void totalsEnded(bool committed);
  void reportCommitFailed();
  bool entersLines() const;

  DocumentSettings document_;
  std::vector<std::unique_ptr<LineList>> lists_;
  // The buffer as shown and the record as written while a line's
  // transaction runs; another station's change said.
  cl::FileManager::Snapshot shown_, written_;
  bool changeSaid_ = false;
  // The totals were written with a line: the list that shows it again adds
  // nothing up.
  bool linesWritten_ = false;
  // Another station deleted the document (said by a line form).
  bool gone_ = false;
};

// The form of one line of a document. A new line that nobody prepared
// (its list primes one) is prepared here; in any request but a view and a
// delete the line's `link` takes the document's `key` (the header's buffer,
// which stays loaded while the line form runs). Run by a document that
// keeps its totals, it writes its line (insert, change, delete) with them:
// a line that cannot be stored with them keeps its form open (its last
// amount entry refused when they would not fit).
class LineForm : public cl::FormWindow {
 public:
  LineForm(std::string name, rt::WindowDecl decl, cl::FileManager& table,
           cl::HistoryRecord& history, cl::FormSettings settings, rt::Field& link,
           const rt::Field& key, DocumentForm* document);

  DocumentForm* document() const { return document_; }

 protected:
  int PrimeUpdate() override;
  int CompleteInsert() override;
  int CompleteChange() override;

 private:
  // The line's write with the document's totals; false when nothing was
  // written (the form's buffer is then as before).
  bool writeLine(bool stored, const std::function<int()>& write);
  bool withTotals();

  rt::Field& link_;
  const rt::Field& key_;
  DocumentForm* document_;
  // Another station deleted the line or its document (said).
  bool gone_ = false;
};

}  // namespace shell
