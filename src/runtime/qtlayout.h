#pragma once
// The layout of a window's containers (the window, a tab, a group): rows of a
// prompt beside its control, or of one item across both, top to bottom. When
// the rows would pass the height a column may take, they flow into further
// columns side by side, of about one height; a caption with its row, and a
// list with its sums and its own buttons, stay in one column. Extra room goes to the rows
// whose controls grow (lists, regions), or to every column alike where none
// does; a control keeps its size unless it is the last field of a row of
// several (qtwindow.cpp gives it the row's room). A prompt, also one beside
// a field, is centred on a one-line control and stands on the first line of
// a taller one.

#include <QLayout>
#include <vector>

namespace rt {

// What a row of a FlowForm is to the rows about it.
struct FlowRowKind {
  bool caption = false;  // stays in the column of the row after it
  // Starts with a button: under a list (and its sums), the list's own row,
  // which stands with it, from the list's left edge.
  bool buttons = false;
  // In the place of the row before it, which it alternates with: the two
  // take the room of the larger.
  bool samePlace = false;
};

// The room before the prompt of a field beside another, which FlowForm
// widens so that such prompts of neighbouring rows start at one x (and
// widens the prompts, so that their fields do).
class BesideGap : public QSpacerItem {
 public:
  BesideGap() : QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum) {}
};

class FlowForm : public QLayout {
 public:
  explicit FlowForm(QWidget* parent = nullptr);
  ~FlowForm() override;

  // label may be null; with span the field also takes the label's column.
  using RowKind = FlowRowKind;
  void addRow(QWidget* label, QLayout* field, bool span, RowKind kind = RowKind());
  // A row across both columns that stands right after the row that holds
  // `list` and the rows of its sums, also those that become its sums later
  // (placed under its columns), wherever it was added.
  void addRowUnder(QWidget* list, QLayout* field, RowKind kind);
  // The label of the row whose field is `field`, taken out of the prompt
  // column (the row then spans both); nullptr when it has none.
  QWidget* releaseLabel(QLayout* field);
  // Pixels one column may hold; 0: one column, however high.
  void setColumnHeight(int pixels);
  int columnHeight() const { return limit_; }
  // Columns the visible rows take at the present limit.
  int columnCount() const;
  // One field column for a tab: the widest prompt of this form and of the
  // groups that open its rows (each a step further in), measured from this
  // form's left edge. alignPrompts() gives every prompt column that width,
  // less each group's step, so that all their fields start at one x.
  int promptReach() const;
  void alignPrompts(int width);
  // The prompts of fields beside others that stand near each other in one
  // column start at one x, the rightmost's, whichever field of their rows
  // they stand beside, and take the widest one's width, so that their
  // fields start at one x too. (Those after a field that grows with the row
  // keep their place.)
  void alignBesides();

  void addItem(QLayoutItem* item) override;
  int count() const override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  void setGeometry(const QRect& rect) override;
  Qt::Orientations expandingDirections() const override;

 private:
  struct Row {
    QLayoutItem* label = nullptr;
    QLayoutItem* field = nullptr;
    bool span = false;
    RowKind kind;
    QWidget* under = nullptr;  // the list it stands under
  };
  // Moves each row added under a list to its place after the list and
  // its sums.
  void settle() const;
  struct Column {
    std::vector<std::size_t> rows;
    int labelWidth = 0, fieldWidth = 0, spanWidth = 0, height = 0;
    int width(int gap) const;
  };
  bool visible(const Row& r) const;
  // The form of a group that opens the row, if any.
  static FlowForm* nested(const Row& r);
  // From the left edge of the group that holds this form to its prompts.
  int indent() const;
  // The visible rows by column, measured by the items' hints: as many
  // columns as the limit needs, filled evenly.
  std::vector<Column> arrange() const;
  std::vector<Column> split(int limit) const;
  // The same rows measured again, by hints or by minimums.
  Column measured(const Column& rows, bool minimum) const;
  int rowHeight(const Row& r, bool minimum) const;
  // A row and those that take its place, as one.
  int slotHeight(std::size_t i, bool minimum) const;
  bool overlays(std::size_t i) const;
  // Stays in the column of the row before it: sums and the own buttons of
  // the list above them.
  bool glued(std::size_t i) const;
  // A caption over a list: it stands at the list's left edge.
  bool headsList(std::size_t i) const;
  // The row of the list whose sums or own buttons row i holds; -1 when none.
  int ownerRow(std::size_t i) const;
  QWidget* ownerList(std::size_t i) const;
  // The width of the row of own buttons of the list in row i; 0: none.
  int ownButtonsWidth(std::size_t list, bool minimum) const;
  QSize total(const std::vector<Column>& columns) const;
  int labelGap() const;
  int rowSpacing() const;
  int columnGap() const;

  mutable std::vector<Row> rows_;  // settle() moves rows added under a list
  int limit_ = 0;
  int promptWidth_ = 0;  // the least width of the prompt column
};

// The directions in which an item has a control that grows (spacers and
// hidden controls do not count).
Qt::Orientations growingDirections(QLayoutItem* item);

}  // namespace rt
