#pragma once
// The layout of a window's containers (the window, a tab, a group): rows of a
// prompt beside its control, or of one item across both, top to bottom. When
// the rows would pass the height a column may take, they flow into further
// columns side by side. Extra room goes to the rows whose controls grow
// (lists, regions); the others keep their size.

#include <QLayout>
#include <vector>

namespace rt {

class FlowForm : public QLayout {
 public:
  explicit FlowForm(QWidget* parent = nullptr);
  ~FlowForm() override;

  // label may be null; with span the field also takes the label's column. A
  // caption row stays in the column of the row after it.
  void addRow(QWidget* label, QLayout* field, bool span, bool caption = false);
  // Pixels one column may hold; 0: one column, however high.
  void setColumnHeight(int pixels);
  int columnHeight() const { return limit_; }
  // Columns the visible rows take at the present limit.
  int columnCount() const;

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
    bool caption = false;
  };
  struct Column {
    std::vector<std::size_t> rows;
    int labelWidth = 0, fieldWidth = 0, spanWidth = 0, height = 0;
    int width(int gap) const;
  };
  bool visible(const Row& r) const;
  // The visible rows by column, measured by the items' hints.
  std::vector<Column> arrange() const;
  // The same rows measured again, by hints or by minimums.
  Column measured(const Column& rows, bool minimum) const;
  int rowHeight(const Row& r, bool minimum) const;
  QSize total(const std::vector<Column>& columns) const;
  int labelGap() const;
  int rowSpacing() const;
  int columnGap() const;

  std::vector<Row> rows_;
  int limit_ = 0;
};

// The directions in which an item has a control that grows (spacers and
// hidden controls do not count).
Qt::Orientations growingDirections(QLayoutItem* item);

}  // namespace rt
