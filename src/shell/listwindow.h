#pragma once
// The list family: the window that shows the rows of one table in a
// scrolling list, one sort order per tab with its locator, a column-header
// sort, the find window on Ctrl+F and F3, striped rows, and buttons that run
// the table's form with a request (or, in a lookup, choose a row). What
// differs from list to list is a setting or one of the member's overrides.
//
//   class Lista : public shell::ListWindow {
//    public:
//     Lista() : ListWindow("BrowseCias", declaration(), cl::relate(dict::companias),
//                          settings()) {}
//    protected:
//     void SetupBrowse() override {
//       browse().AddSortOrder(&step_, &COM.KeyCodigo);
//       locator_.Init(0, COM.CODIGO);
//       browse().AddLocator(&locator_);
//       browse().AddField(COM.ID, {"Id", 46, "@n_10", 'R', 2});
//     }
//   };
//   void BrowseCias() { Lista w; cl::ResponseCode = w.Run(); }
//
// Opening: the frame (name, request, one instance unless selecting), the
// close button (response 2), the list's table through its relation manager,
// the browse with its buttons (view always; insert, change and delete
// unless the window runs with request 6; select in a lookup), the window,
// the colours (the list white), Enter alerted (and given no meaning), the
// member's orders and fields, the resizer, the alerts, the sort header.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "classlib/browse.h"
#include "classlib/procframe.h"
#include "classlib/sortheader.h"
#include "runtime/field.h"
#include "runtime/message.h"

namespace shell {

// Gives a list's attached buttons (select only while selecting) and its
// close button the texts, icons, status texts and tips every list shows;
// its print button keeps its text and takes the printer's icon. With
// ownTexts every button takes its icon only.
void DressListButtons(cl::BrowseManager& browse, int closeButton, bool ownTexts = false);
// The same dress for a list's insert, change and delete buttons (0: none),
// whether or not its browse acts on them: a document's lines shown where
// they are not entered look as where they are.
void DressRecordButtons(rt::Window& w, int insert, int change, int remove);

// A sum under a list: `source` added up over every row of the list's view
// (its range and filter, not only the rows on screen) into `total`, rounded
// to its places. A `computed` source is a value the member works out per
// row in SetQueueRecord (a quantity times a price), which the walk then
// runs for each row.
struct ListSum {
  rt::Field* source;
  rt::DecimalField* total;
  bool computed = false;
};

// A browse of the list family: its buttons dressed each time its view
// opens, Ctrl+F (the find window) and F3 (find the next) on its list, and
// its sums, if any, taken again at every full refill and after its form
// returns (a failed read keeps the old sums). After the form the window
// shows the selected row's fields.
class ListBrowse : public cl::BrowseManager {
 public:
  explicit ListBrowse(cl::FileManager& primary) : BrowseManager(primary) {}
  explicit ListBrowse(cl::ViewManager& view) : BrowseManager(view) {}

  void AddSum(const ListSum& sum);
  bool keepsSums() const { return !sums_.empty(); }
  // Adds the rows up again into the sums' totals, reading the file as it
  // stands (a transaction's own writes included); false, the totals kept,
  // when a read failed.
  bool TakeSums();
  // After new sums were stored (a form works out its header totals here).
  virtual void SumsStored() {}

  // --- Settings ------------------------------------------------------------
  std::string findDescriptor;  // heading|picture|field| for each searchable column
  rt::MessageIcon noMatchIcon = rt::MessageIcon::Exclamation;
  int closeButton = 0;  // dressed with the list's buttons
  bool dressButtons = true;
  // Works out the row's computed columns before its fields are copied (the
  // find and the sums read it too).
  std::function<void()> computeRow;

  // --- The find state (lives as long as the window) ------------------------
  const std::string& findExpression() const { return expression_; }
  const std::string& lastColumn() const { return column_; }
  const std::string& lastText() const { return text_; }

  // Ctrl+F: asks the find window, then searches from the top, or after the
  // selected row when the user pressed "Siguiente".
  void AskFind();
  // F3: searches after the selected row with the kept expression.
  void FindNext();

  // How many times its form returned: a list that follows this one's
  // selected row refills then, also when the row stayed.
  int asks() const { return asks_; }

  int Open() override;
  void SetQueueRecord() override;
  bool RowsComputed() const override { return computeRow != nullptr; }
  int TakeKey() override;
  void SetAlerts() override;
  void ResetFromView() override;
  void ResetAfterAsk(int request, int response) override;

 private:
  void search(bool fromSelected);

  int asks_ = 0;

  std::string expression_;
  std::string column_;
  std::string text_;
  int next_ = 0;
  struct Sum {
    ListSum sum;
    const rt::DecimalField* decimal;  // the source as a decimal, nullptr when it is not one
  };
  std::vector<Sum> sums_;
  bool computedSums_ = false;
};

// Insert, change and delete change data: a browse keeps them only when the
// user has that right on `option` (an administrator every right). A button
// it drops is no longer reached by its keys, the popup or a double click;
// the buttons of `buttons` left without an action are disabled and
// returned, so that the window keeps them disabled.
std::vector<int> RequireRights(cl::BrowseManager& browse, int option,
                               const std::vector<int>& buttons);

struct ListSettings {
  // Controls by id; an empty id: the list has no such control.
  std::string list = "?Browse:1";
  std::string sheet = "?CurrentTab";
  std::string selectButton;
  std::string insertButton;
  std::string changeButton;
  std::string deleteButton;
  std::string viewButton;
  std::string printButton;
  std::string closeButton = "?Close";
  std::string findDescriptor;
  rt::MessageIcon noMatchIcon = rt::MessageIcon::Exclamation;
  // Row backgrounds by screen position.
  std::int64_t oddBackground = cl::kStripeColour;
  std::int64_t evenBackground = -1;
  bool sortHeader = true;
  bool actionKeys = true;            // Insert, Delete, Ctrl+Enter, Shift+Enter
  bool editViaPopup = true;          // the edit entries of the popup
  bool forceOpen = true;             // the related tables opened at once
  bool selectLoadsRecord = false;    // a choice reads the whole record
  int pageRows = 0;                  // rows of a page; 0: what the list shows
  std::function<void()> form;        // procedure 1: requests 1, 2, 3 and 6
  std::function<void()> printout;    // procedure 2: request 5
  std::vector<ListSum> sums;         // under the list
  std::function<void()> computeRow;  // the row's computed columns, before it is filled
};

class ListWindow : public cl::ProcedureWindow {
 public:
  ListWindow(std::string name, rt::WindowDecl decl, cl::RelationManager& primary,
             ListSettings settings);

  ListBrowse& browse() { return browse_; }
  cl::SortHeader& header() { return header_; }
  const ListSettings& settings() const { return settings_; }
  cl::RelationManager& primaryTable() const { return primary_; }

  int Init() override;

 protected:
  // The member's sort orders with their steps and locators, its joins,
  // filter and fields, in column order.
  virtual void SetupBrowse() = 0;
  // Further tables, opened after the list's.
  virtual int OpenTables() { return cl::LevelBenign; }
  // After the window and its colours are on screen, before the first fill.
  virtual void WindowReady() {}

 private:
  cl::RelationManager& primary_;
  ListSettings settings_;
  cl::SortHeader header_;
  ListBrowse browse_;
};

}  // namespace shell
