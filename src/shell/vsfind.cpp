/*
 * Runs a small dialog that turns a column and a typed value into a match expression. vsFind parses
 * the descriptor into columns, runs a FindWindow over them and returns the expression it holds.
 * Inside the window each accepted entry updates column_ or value_, findPattern turns the value
 * into working_, and build() joins that pattern to the column's field. The caller's last column
 * and last value are held by reference: they are read at opening and written only when one of the
 * two search buttons is accepted.
 */
#include "shell/vsfind.h"

#include <vector>

#include "classlib/procframe.h"
#include "runtime/message.h"
#include "runtime/picture.h"
#include "runtime/text.h"
#include "shell/helpers.h"

namespace shell {

namespace {

// Limit for the remembered heading and for the value, in step with the "@s60" picture the entry
// falls back to.
constexpr std::size_t kTextChars = 60;
constexpr std::size_t kExpressionChars = 1024;

class FindWindow : public cl::ProcedureWindow {
 public:
  // The base is initialised before the members, so the declaration reads the parameter while it
  // still holds the columns; only then does columns_ take them by move. entryPicture_ is computed
  // from columns_ and so must stay declared after it.
  FindWindow(std::vector<FindColumn> columns, std::string& lastColumn, std::string& lastValue,
             int& findNext)
      : ProcedureWindow("vsFind", declaration(columns, entryPicture(columns, lastColumn), this)),
        columns_(std::move(columns)),
        entryPicture_(entryPicture(columns_, lastColumn)),
        lastColumn_(lastColumn),
        lastValue_(lastValue),
        findNext_(findNext) {}

  const std::string& expression() const { return expression_; }

  int Init() override {
    int rc = ProcedureWindow::Init();
    if (rc != cl::LevelBenign) return rc;
    // Enter moves on everywhere, the buttons included.
    enterAsTab = true;
    enterPressesButtons = false;
    focusColour = true;
    // Columns count from 1, as the drop list's selection does, and 0 means there are none. With
    // the headings Id and Nombre, a remembered "Nombre" is found at index 1 and gives 2; an
    // unknown heading leaves the first column.
    column_ = columns_.empty() ? 0 : 1;
    std::string_view last = rt::clipRight(lastColumn_);
    if (!last.empty()) {
      for (std::size_t i = 0; i < columns_.size(); ++i)
        if (rt::clipRight(columns_[i].header) == last) {
          column_ = static_cast<int>(i) + 1;
          break;
        }
    }
    value_ = lastValue_;
    // The pattern depends on the column's picture, so column_ must be settled first. A blank
    // remembered value leaves the pattern empty.
    if (!rt::clipRight(lastValue_).empty()) working_ = findPattern(value_, picture());
    typed_ = value_;
    // Built before the window opens, so ?Expresion shows the remembered search from the start.
    build();
    firstField = control("?Dato");
    OpenWindow();
    if (column_) window().setProp(control("?Columna"), rt::Prop::Selected, column_);
    AlertEnter();
    SetAlerts();
    return cl::LevelBenign;
  }

  int TakeAccepted() override {
    const int c = field();
    if (c == control("?Columna")) {
      column_ = static_cast<int>(window().prop(c, rt::Prop::Selected).toInt());
      // The value entry takes the chosen column's picture.
      entryPicture_ = shownPicture(picture());
      // The value's binding formats and reads through entryPicture_, so the member and the
      // control's picture have to change together.
      window().setPicture(control("?Dato"), entryPicture_);
      build();
      window().display();
    } else if (c == control("?Dato")) {
      // Passing through the entry without changing it keeps the pattern already made; typed_
      // records which value that pattern came from.
      if (value_ != typed_) {
        working_ = findPattern(value_, picture());
        typed_ = value_;
      }
      build();
      window().display();
    } else if (c == control("?Encontrar") || c == control("?Siguiente")) {
      // Checked before the caller's variables are touched, so a press without a column changes
      // nothing and the window stays open.
      if (column_ < 1 || column_ > static_cast<int>(columns_.size())) {
        rt::message("Select a field first.", "Error");
        return cl::LevelNotify;
      }
      lastColumn_ =
          rt::cutToChars(columns_[static_cast<std::size_t>(column_ - 1)].header, kTextChars);
      lastValue_ = rt::cutToChars(value_, kTextChars);
      // Only ever set to 1 here. "&Encontrar" leaves the variable as it was, so the caller has to
      // reset it before the call.
      if (c == control("?Siguiente")) findNext_ = 1;
      SetResponse(cl::RequestCompleted);
      return cl::LevelBenign;
    } else if (c == control("?Cancelar")) {
      expression_.clear();
      cancelled_ = true;
      Update();
      SetResponse(cl::RequestCancelled);
      return cl::LevelBenign;
    }
    return ProcedureWindow::TakeAccepted();
  }

  // The close box and Esc are "Cancelar": no expression.
  int TakeCloseEvent() override {
    // A search button has already set RequestCompleted when its closing arrives here, and its
    // expression must survive; any other way of closing empties it.
    if (response() != cl::RequestCompleted) {
      expression_.clear();
      cancelled_ = true;
    }
    return ProcedureWindow::TakeCloseEvent();
  }

  bool cancelled() const { return cancelled_; }

 private:
  // The picture the value entry shows a column's value through.
  static std::string shownPicture(const std::string& columnPicture) {
    return rt::Picture::parse(columnPicture) ? columnPicture : "@s60";
  }

  // The value entry opens with the remembered column's picture.
  static std::string entryPicture(const std::vector<FindColumn>& columns,
                                  const std::string& lastColumn) {
    std::string_view last = rt::clipRight(lastColumn);
    if (!last.empty())
      for (const FindColumn& c : columns)
        if (rt::clipRight(c.header) == last) return shownPicture(c.picture);
    return "@s60";
  }

  bool numericEntry() const {
    auto parsed = rt::Picture::parse(entryPicture_);
    return parsed && parsed->isNumeric();
  }

  // The bindings read the window's members only while it runs.
  static rt::WindowDecl declaration(const std::vector<FindColumn>& columns,
                                    const std::string& entryPicture, FindWindow* self) {
    std::string headers;
    // Joins the headings with "|", giving "Id|Nombre" for two columns. The order is that of
    // columns_, which is what lets the selected row serve as an index plus one.
    for (std::size_t i = 0; i < columns.size(); ++i) headers += (i ? "|" : "") + columns[i].header;
    rt::Binding value(
        [self] {
          if (self->numericEntry()) {
            // Under a numeric picture the stored text is turned back into a number for the entry.
            // Text that cannot be converted is handed over as it stands.
            rt::Deformatted d = rt::deformat(self->value_, self->entryPicture_);
            if (d) return d.value;
          }
          return rt::Value(self->value_);
        },
        [self](const rt::Value& v) {
          // A number or date is kept as its column shows it.
          self->value_ = self->numericEntry() ? rt::format(v, self->entryPicture_) : v.toText();
          self->value_ = rt::cutToChars(self->value_, kTextChars);
          return true;
        });
    // The expression is for display only: the setter accepts a write and drops it.
    rt::Binding shown([self] { return rt::Value(self->expression_); },
                      [](const rt::Value&) { return true; });
    rt::WindowDecl d;
    d.procedure = "vsFind";
    d.caption = "Buscar:";
    d.fontName = "MS Sans Serif";
    d.controls = {
        rt::dropList("?Columna", "&Buscar en la columna:")
            .withFrom(headers)
            .withTip("Columna donde se busca el dato"),
        rt::entry("?Dato", "&Dato:", entryPicture, value)
            .withTip("Buscar este dato (se aceptan comodines)"),
        rt::staticText("?Ejemplo", "(Ejemplo: *mendoza*, Computer, men??za)"),
        rt::staticText("?Expresion", "", "@s128", shown),
        rt::button("?Encontrar", "&Encontrar").withTip("Encontrar el dato"),
        rt::button("?Siguiente", "&Siguiente").beside().withTip("Encontrar el siguiente dato"),
        rt::button("?Cancelar", "Cancelar").beside().withTip("Cancelar la búsqueda"),
    };
    return d;
  }

  std::string picture() const {
    if (column_ < 1 || column_ > static_cast<int>(columns_.size())) return {};
    return columns_[static_cast<std::size_t>(column_ - 1)].picture;
  }

  // Has to run after each change of column_ or working_, since expression_ is what the window
  // shows and vsFind returns. Without a valid column the expression is empty.
  void build() {
    if (column_ < 1 || column_ > static_cast<int>(columns_.size())) {
      expression_.clear();
      return;
    }
    expression_ = rt::cutToChars(
        findExpression(columns_[static_cast<std::size_t>(column_ - 1)].field, working_),
        kExpressionChars);
  }

  std::vector<FindColumn> columns_;
  std::string entryPicture_;  // the value entry's picture
  std::string& lastColumn_;
  std::string& lastValue_;
  int& findNext_;
  std::string value_;    // what the entry holds
  std::string typed_;    // the value the working value was made from
  std::string working_;  // the pattern searched for
  std::string expression_;
  int column_ = 0;
  bool cancelled_ = false;
};

}  // namespace

std::string vsFind(std::string_view descriptor, std::string& lastColumn, std::string& lastValue,
                   int& findNext) {
  FindWindow w(parseFindDescriptor(descriptor), lastColumn, lastValue, findNext);
  cl::ResponseCode = w.Run();
  // Returned as a copy, so the text outlives the window, which is destroyed on return.
  return w.expression();
}

}  // namespace shell
