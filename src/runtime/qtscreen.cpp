// What a built window shows and reads back: its controls' values, lists,
// the cell editor, images, properties and geometry; and the desktop's
// cursor, popup menus and icons.

#include "runtime/qtscreen.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyle>
#include <QTreeView>
#include <algorithm>
#include <memory>

#include "runtime/datafolders.h"
#include "runtime/files.h"
#include "runtime/picture.h"
#include "runtime/qtlayout.h"
#include "runtime/qtwidgets.h"
#include "runtime/text.h"

namespace rt {

using namespace qtw;

std::unique_ptr<Screen> makeScreen(Window& model) { return std::make_unique<QtScreen>(model); }

QtScreen::QtScreen(Window& model) : QtWindow(model) {}

QtScreen::~QtScreen() {
  // qApp lives longer than this window, and the base class is destroyed after this body. Dropping
  // the connection first keeps a focus change during that teardown from calling into an object
  // already partly gone.
  if (focusConnection_) disconnect(focusConnection_);
  // A focus mark that has a parent is deleted with it by Qt's ownership; only one left without a
  // parent has to be deleted here.
  if (focusMark_ && !focusMark_->parent()) delete focusMark_.data();
}

void QtScreen::build() {
  // The widgets have to exist before anything below, since each later step looks its control up
  // through controlWidget and does nothing for one it does not find.
  buildWidgets();
  // Lists and drop lists show the model's columns, rows and choice.
  for (int c = 1; c <= model_.controlCount(); ++c) {
    ControlKind k = model_.kind(c);
    if (k == ControlKind::List) {
      auto* l = static_cast<ListBox*>(controlWidget(c));
      // The cell editor is a separate widget laid over a cell, so a resized section or a scroll
      // moves the cell away from under it; both signals put it back, but only for the list being
      // edited.
      connect(l->header(), &QHeaderView::sectionResized, this, [this, c] {
        if (editorList_ == c) placeCellEditor();
      });
      connect(l->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, c] {
        if (editorList_ == c) placeCellEditor();
      });
      if (!model_.listColumns(c).empty()) setColumns(c);
      setSortMark(c);
      if (model_.listRowCount(c) > 0) setRows(c);
      // Filling the rows leaves nothing chosen, so the model's choice is applied last.
      setSelectedRow(c, model_.selectedRow(c));
    } else if (k == ControlKind::DropList || k == ControlKind::DropCombo ||
               k == ControlKind::Combo) {
      setRows(c);
      setSelectedRow(c, model_.selectedRow(c));
    }
  }
  // Some properties stand for several here: FontName makes applyFont read size and style too,
  // Color covers Trn, and RangeLow sets both ends. RangeLow has to come before Progress, because
  // the progress value is clamped to the range the bar has at that moment.
  for (int c = 1; c <= model_.controlCount(); ++c) {
    for (Prop p : {Prop::Color, Prop::FontColor, Prop::FontName, Prop::Tip, Prop::Msg, Prop::Icon,
                   Prop::ReadOnly, Prop::Disable, Prop::Hide, Prop::Skip, Prop::Default,
                   Prop::RangeLow, Prop::Progress})
      apply(c, p);
    // Sizes only where the declaration gives them: the layout sizes the rest.
    if (model_.controlDecl(c).width > 0) apply(c, Prop::Width);
    if (model_.controlDecl(c).height > 0) apply(c, Prop::Height);
  }
  finishBuild();
  // Control number 0 means the window itself; the controls are numbered from 1.
  applyWindow(Prop::Text, model_.prop(0, Prop::Text));
  applyWindow(Prop::Color, model_.prop(0, Prop::Color));
  if (!model_.decl().icon.empty()) applyWindow(Prop::Icon, Value(model_.decl().icon));

  // Connected last, so that focus moves caused by building and applying properties do not reach
  // focusChanged.
  focusConnection_ = connect(qApp, &QApplication::focusChanged, this,
                             [this](QWidget* old, QWidget* now) { focusChanged(old, now); });
}

// ---------------------------------------------------------------------------
// Values

std::string QtScreen::text(int c) const {
  // Reads what the widget shows now, not what the model holds. A spin box gives the raw text of
  // its inner line, so half-typed input comes back as it stands; kinds without text of their own
  // give an empty string.
  QWidget* w = controlWidget(c);
  if (!w) return {};
  switch (model_.kind(c)) {
    case ControlKind::Entry:
      return ss(static_cast<QLineEdit*>(w)->text());
    case ControlKind::Text:
      return ss(static_cast<QPlainTextEdit*>(w)->toPlainText());
    case ControlKind::Spin:
      return ss(static_cast<SpinBox*>(w)->edit()->text());
    case ControlKind::DropList:
    case ControlKind::DropCombo:
    case ControlKind::Combo:
      return ss(static_cast<QComboBox*>(w)->currentText());
    default:
      return {};
  }
}

// Shows a text in a line: the same text is left alone (its caret and
// selection with it). Whether a new text is selected is the window's rule
// (Window::keepsWholeText, over selectsWholeText), which selects it after.
static void showInLine(QLineEdit* e, const QString& t) {
  if (e && e->text() != t) e->setText(t);
}

void QtScreen::setText(int c, const std::string& t) {
  QWidget* w = controlWidget(c);
  if (!w) return;
  // quiet_ marks changes made by the program rather than the user. It is a counter and not a flag,
  // so one marked change may run inside another; each increment needs its decrement on every way
  // out, which is why the early returns stand before it.
  ++quiet_;
  switch (model_.kind(c)) {
    case ControlKind::Entry:
      showInLine(static_cast<QLineEdit*>(w), qs(t));
      break;
    case ControlKind::Text:
      static_cast<QPlainTextEdit*>(w)->setPlainText(qs(t));
      break;
    case ControlKind::Spin:
      showInLine(static_cast<SpinBox*>(w)->edit(), qs(t));
      break;
    case ControlKind::DropCombo:
    case ControlKind::Combo: {
      auto* b = static_cast<QComboBox*>(w);
      // Going through the line edit gives a combo the same treatment as an entry: an unchanged
      // text keeps its caret and selection.
      if (b->lineEdit())
        showInLine(b->lineEdit(), qs(t));
      else
        b->setEditText(qs(t));
      break;
    }
    default:
      break;
  }
  --quiet_;
}

// Puts the text in at the caret, replacing a selection, as typing would. Unlike setText it leaves
// quiet_ alone, so the change is not marked as the program's.
void QtScreen::insertText(int c, const std::string& t) {
  QWidget* w = controlWidget(c);
  if (!w) return;
  switch (model_.kind(c)) {
    case ControlKind::Entry:
      static_cast<QLineEdit*>(w)->insert(qs(t));
      break;
    case ControlKind::Text:
      static_cast<QPlainTextEdit*>(w)->insertPlainText(qs(t));
      break;
    case ControlKind::Spin:
      static_cast<SpinBox*>(w)->edit()->insert(qs(t));
      break;
    case ControlKind::DropCombo:
    case ControlKind::Combo:
      static_cast<QComboBox*>(w)->lineEdit()->insert(qs(t));
      break;
    default:
      break;
  }
}

void QtScreen::backspace(int c) {
  QWidget* w = controlWidget(c);
  if (!w) return;
  switch (model_.kind(c)) {
    case ControlKind::Entry:
      static_cast<QLineEdit*>(w)->backspace();
      break;
    case ControlKind::Text: {
      auto* t = static_cast<QPlainTextEdit*>(w);
      // textCursor() returns a copy. Deleting through it changes the document, and handing it back
      // makes the visible caret follow. A selection, if there is one, is deleted instead of the
      // single character.
      QTextCursor cur = t->textCursor();
      cur.deletePreviousChar();
      t->setTextCursor(cur);
      break;
    }
    case ControlKind::Spin:
      static_cast<SpinBox*>(w)->edit()->backspace();
      break;
    case ControlKind::DropCombo:
    case ControlKind::Combo:
      static_cast<QComboBox*>(w)->lineEdit()->backspace();
      break;
    default:
      break;
  }
}

bool QtScreen::checked(int c) const {
  QWidget* w = controlWidget(c);
  // The cast covers whatever is built on a Qt button; another kind of widget, or none, counts as
  // unchecked.
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->isChecked();
  return false;
}

void QtScreen::setChecked(int c, bool on) {
  auto* b = qobject_cast<QAbstractButton*>(controlWidget(c));
  if (!b) return;
  ++quiet_;
  // Qt refuses to uncheck the checked button of an exclusive group. Exclusivity is lifted for the
  // one call, which can leave the group with no button checked, and is then restored so that the
  // next choice again clears the others.
  if (!on && b->group() && b->group()->exclusive()) {
    QButtonGroup* g = b->group();
    g->setExclusive(false);
    b->setChecked(false);
    g->setExclusive(true);
  } else {
    b->setChecked(on);
  }
  --quiet_;
}

// Tabs count from 1 for callers and from 0 in Qt. The result is 0 when there is no tab widget, and
// also when no tab is current, as Qt's -1 plus 1 gives 0.
int QtScreen::currentTab(int sheet) const {
  auto* t = tabsOf(controlWidget(sheet));
  return t ? t->currentIndex() + 1 : 0;
}

void QtScreen::setCurrentTab(int sheet, int index) {
  auto* t = tabsOf(controlWidget(sheet));
  if (!t || index < 1 || index > t->count()) return;
  ++quiet_;
  t->setCurrentIndex(index - 1);
  --quiet_;
}

// Gives a list its headings and works out three widths a column: least, the narrowest it may get;
// wanted, the width it asks for; and whole, the room its longest text needs. spread() is called
// once all three are filled. A drop box needs none of this, as setRows sets up its columns along
// with its rows.
void QtScreen::setColumns(int c) {
  const auto& cols = model_.listColumns(c);
  QWidget* w = controlWidget(c);
  if (auto* l = dynamic_cast<ListBox*>(w)) {
    ++quiet_;
    // A list without declared columns still gets one, so that its rows have somewhere to go.
    l->setColumnCount(std::max<int>(1, static_cast<int>(cols.size())));
    QStringList headers;
    bool anyHeader = false;
    bool grouped = false;
    // Found in a pass of its own, because one group anywhere gives every heading two lines: with a
    // group "Totals" over "Net", an ungrouped "Qty" becomes "\nQty" and stays level with "Net".
    for (const auto& col : cols) grouped = grouped || !col.group.empty();
    // Group headings stand on a line of their own above the columns' own.
    for (const auto& col : cols) {
      headers << (grouped ? qs(col.group + "\n" + col.header) : qs(col.header));
      anyHeader = anyHeader || !col.header.empty();
    }
    l->setHeaderLabels(headers);
    l->setHeaderHidden(!anyHeader);
    int total = 0;
    QFontMetrics fm(l->header()->font());
    // These three run parallel to the columns, one entry each, so they are emptied together and
    // filled together in the loop below.
    l->wanted.clear();
    l->least.clear();
    l->whole.clear();
    l->stretch = cols.empty() ? 0 : static_cast<int>(cols.size()) - 1;
    int widestColumn = 0;
    for (std::size_t i = 0; i < cols.size(); ++i) {
      // A column is never narrower than its own heading, nor one of
      // numbers, dates or times than the widest its picture writes.
      int heading =
          fm.horizontalAdvance(GroupHeader::split(headers[static_cast<int>(i)]).second) + 12;
      int least = heading;
      if (numericPicture(cols[i].picture)) {
        const QFontMetrics cells = l->fontMetrics();
        // Half the indent, rounded down, is written as leading spaces: an indent of 4 makes two
        // spaces. setRows puts the same spaces before a left-aligned cell's text, so the two
        // calculations have to stay alike or the text will not fit its measured width.
        const int indent = cols[i].align == 'L' && cols[i].indent > 0
                               ? cells.horizontalAdvance(QString(cols[i].indent / 2, ' '))
                               : 0;
        least = std::max(least, widestText(cols[i].picture, cells) + indent + 12);
      }
      // A text column asks for the room of the longest text its picture
      // writes; a code's (a short text's) it keeps as numbers keep theirs,
      // a longer text gives it up, in proportion, where the list has less.
      int text = 0;
      if (cols[i].width > 0 && !numericPicture(cols[i].picture)) {
        const QFontMetrics cells = l->fontMetrics();
        const int indent = cols[i].align == 'L' && cols[i].indent > 0
                               ? cells.horizontalAdvance(QString(cols[i].indent / 2, ' '))
                               : 0;
        text = widestText(cols[i].picture, cells) + indent + 8;
        if (std::optional<Picture> p = Picture::parse(cols[i].picture);
            p && p->width() <= kCodeLength)
          least = std::max(least, text);
      }
      // With a declared width of 60 pixels, a least of 45 and a text of 80, the column asks for
      // 80. A text longer than kCodeLength leaves least at 45, so the column may shrink; a short
      // code has already raised least to 80. Without a declared width, text is 0 and the column
      // asks for least alone.
      int width = cols[i].width > 0 ? std::max(px(cols[i].width, false), least) : least;
      width = std::max(width, text);
      l->wanted.push_back(width);
      l->least.push_back(least);
      l->whole.push_back(std::max(least, text));
      // The widest text column takes the room beyond the columns; with no
      // text column, the last.
      if (cols[i].align == 'L' && width > widestColumn) {
        widestColumn = width;
        l->stretch = static_cast<int>(i);
      }
      total += width;
      // A heading without an alignment of its own takes that of its column's cells.
      char h = cols[i].headerAlign ? cols[i].headerAlign : cols[i].align;
      Qt::Alignment a = h == 'R' ? Qt::AlignRight : h == 'C' ? Qt::AlignHCenter : Qt::AlignLeft;
      l->headerItem()->setTextAlignment(static_cast<int>(i), a | Qt::AlignVCenter);
    }
    l->header()->setSectionsMovable(false);
    l->columnsWidth = total;
    l->spread();
    l->changed();
    --quiet_;
    refit();
    // Cells carry their column's alignment and indent, so the rows are written again whenever the
    // columns change.
    setRows(c);
  } else if (qobject_cast<QComboBox*>(w)) {
    setRows(c);
  }
}

namespace {

// A drop box's rows as its source gives them, each read when the box's
// list draws it.
class SourceModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  // Takes a new source and tells the attached views to forget what they knew. The source is not
  // owned and has to stay alive while the model holds it. The row count is read once here and
  // kept, so a source that gains or loses rows needs another reset; a null source gives an empty
  // model.
  void reset(ListSource* source, std::vector<ListColumn> columns) {
    beginResetModel();
    source_ = source;
    columns_ = std::move(columns);
    rows_ = source ? source->rowCount() : 0;
    endResetModel();
  }

  // The model is a flat table: only the invisible root has rows and columns, and a real cell has
  // no children.
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows_; }
  int columnCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : std::max<int>(1, static_cast<int>(columns_.size()));
  }
  // Rows can be chosen but not edited in place, since ItemIsEditable is left out.
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
  }
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= static_cast<int>(columns_.size()))
      return {};
    return qs(columns_[static_cast<std::size_t>(section)].header);
  }
  // Asked by the view for each cell and role it draws. Alignment is answered from the columns
  // alone, before the source is touched, so that question costs no row read.
  QVariant data(const QModelIndex& index, int role) const override {
    if (!source_ || !index.isValid() || index.row() >= rows_) return {};
    const auto col = static_cast<std::size_t>(index.column());
    if (role == Qt::TextAlignmentRole) {
      char a = col < columns_.size() ? columns_[col].align : 'L';
      return static_cast<int>((a == 'R'   ? Qt::AlignRight
                               : a == 'C' ? Qt::AlignHCenter
                                          : Qt::AlignLeft) |
                              Qt::AlignVCenter);
    }
    // Qt counts rows from 0 and the source from 1.
    const ListRow& row = source_->row(index.row() + 1);
    // A row may have fewer cells than there are columns; the missing ones show as blank text with
    // no colours.
    if (col >= row.size()) return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    const ListCell& cell = row[col];
    // A negative colour means none was given. The empty QVariant returned then leaves the choice
    // to whoever draws the cell.
    auto colour = [](std::int64_t v) { return v >= 0 ? QVariant(bgr(v)) : QVariant(); };
    switch (role) {
      case Qt::DisplayRole:
      case Qt::EditRole:
        return qs(cell.text);
      case Qt::ForegroundRole:
        return cell.color >= 0 ? QVariant(QBrush(bgr(cell.color))) : QVariant();
      case Qt::BackgroundRole:
        return cell.background >= 0 ? QVariant(QBrush(bgr(cell.background))) : QVariant();
      case kSelectedForeground:
        return colour(cell.selectedColor);
      case kSelectedBackground:
        return colour(cell.selectedBackground);
      default:
        return {};
    }
  }

 private:
  ListSource* source_ = nullptr;
  std::vector<ListColumn> columns_;
  int rows_ = 0;
};

}  // namespace

// Replaces everything a list or drop box shows with the model's rows. It leaves no row chosen, so
// a caller that wants the choice kept has to follow it with setSelectedRow, as build does.
void QtScreen::setRows(int c) {
  QWidget* w = controlWidget(c);
  // A source's rows are read as they are drawn, never all at once.
  static const std::vector<ListRow> none;
  const auto& rows = model_.listSource(c) ? none : model_.listRows(c);
  const auto& cols = model_.listColumns(c);
  auto alignOf = [&](std::size_t col) -> Qt::Alignment {
    char a = col < cols.size() ? cols[col].align : 'L';
    return (a == 'R'   ? Qt::AlignRight
            : a == 'C' ? Qt::AlignHCenter
                       : Qt::AlignLeft) |
           Qt::AlignVCenter;
  };
  auto indentOf = [&](std::size_t col) {
    return col < cols.size() && cols[col].indent > 0 ? QString(cols[col].indent / 2, ' ')
                                                     : QString();
  };
  ++quiet_;
  if (auto* l = dynamic_cast<ListBox*>(w)) {
    int columns = std::max<int>(1, static_cast<int>(cols.size()));
    // Columns are only added here. Taking them away is left to setColumns, which sets the count
    // exactly.
    if (l->columnCount() < columns) l->setColumnCount(columns);
    if (cols.empty()) l->setHeaderHidden(true);
    l->clear();
    QList<QTreeWidgetItem*> items;
    // The items are gathered first and handed over in one call, which spares the tree an update
    // for each row. From then on the tree owns them, and the next clear() deletes them.
    for (const ListRow& row : rows) {
      auto* item = new QTreeWidgetItem;
      for (std::size_t i = 0; i < row.size(); ++i) {
        const ListCell& cell = row[i];
        int col = static_cast<int>(i);
        QString t = qs(cell.text);
        // The indent is part of the displayed text, so it applies to left-aligned columns only;
        // elsewhere it would push the text off its edge.
        if (alignOf(i) & Qt::AlignLeft) t = indentOf(i) + t;
        item->setText(col, t);
        item->setTextAlignment(col, alignOf(i));
        if (cell.color >= 0) item->setForeground(col, bgr(cell.color));
        if (cell.background >= 0) item->setBackground(col, bgr(cell.background));
        // The colours for a selected cell travel under roles of their own, because Qt's standard
        // roles have no place for them.
        if (cell.selectedColor >= 0)
          item->setData(col, kSelectedForeground, bgr(cell.selectedColor));
        if (cell.selectedBackground >= 0)
          item->setData(col, kSelectedBackground, bgr(cell.selectedBackground));
      }
      items << item;
    }
    l->addTopLevelItems(items);
    // The rows were just rebuilt, so an open editor is laid over its cell again.
    if (editorList_ == c) placeCellEditor();
  } else if (auto* b = qobject_cast<QComboBox*>(w)) {
    // Changing the model or the current index can overwrite the line of an editable box, so what
    // it shows is remembered here and put back at the end.
    QString keep = b->currentText();
    int columns = std::max<int>(1, static_cast<int>(cols.size()));
    ListSource* source = model_.listSource(c);
    if (source) {
      // A box over a whole table: rows are read as they are drawn, so that
      // nothing walks them all (the box keeps the width of its picture, and
      // typed text is completed by the program).
      auto* m = dynamic_cast<SourceModel*>(b->model());
      // Installed on the first call only; later calls find the same model and just reset it. The
      // completer goes because it would search the model's rows, reading the whole source.
      if (!m) {
        m = new SourceModel(b);
        b->setModel(m);
        if (b->isEditable()) b->setCompleter(nullptr);
        b->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        b->setMinimumContentsLength(0);
        b->setIconSize(QSize(0, 0));
      }
      m->reset(source, cols);
    } else if (!qobject_cast<QStandardItemModel*>(b->model())) {
      b->setModel(new QStandardItemModel(b));
    }
    auto* m = qobject_cast<QStandardItemModel*>(b->model());
    if (m) {
      // clear() drops the columns along with the rows, so the count has to be set again after it.
      m->clear();
      m->setColumnCount(columns);
    }
    // With a source there is no standard model, m is null and the loop runs over an empty vector:
    // the SourceModel already answers for the rows.
    for (const ListRow& row : m ? rows : std::vector<ListRow>{}) {
      QList<QStandardItem*> items;
      // A row without cells still gets one blank item, so the rows after it keep their numbers and
      // the index stays in step with the model's.
      for (std::size_t i = 0; i < std::max<std::size_t>(row.size(), 1); ++i) {
        auto* item = new QStandardItem(i < row.size() ? qs(row[i].text) : QString());
        item->setEditable(false);
        item->setTextAlignment(alignOf(i));
        if (i < row.size()) {
          if (row[i].color >= 0) item->setForeground(bgr(row[i].color));
          if (row[i].background >= 0) item->setBackground(bgr(row[i].background));
          if (row[i].selectedColor >= 0)
            item->setData(bgr(row[i].selectedColor), kSelectedForeground);
          if (row[i].selectedBackground >= 0)
            item->setData(bgr(row[i].selectedBackground), kSelectedBackground);
        }
        items << item;
      }
      m->appendRow(items);
    }
    if (m && cols.size() > 1) {
      QStringList headers;
      for (const auto& col : cols) headers << qs(col.header);
      m->setHorizontalHeaderLabels(headers);
    }
    if (columns > 1) {
      // Several columns drop down as a table with its headers.
      auto* view = qobject_cast<QTreeView*>(b->view());
      // The table view is made once and kept by the box, which owns it after setView. A later call
      // finds it through the cast and only adjusts its widths.
      if (!view) {
        view = new QTreeView(b);
        view->setRootIsDecorated(false);
        view->setItemDelegate(new CellDelegate(view));
        b->setView(view);
      }
      // Uniform heights let the view measure a single row for all. Without that, opening the list
      // over a source would have to read every row to find its height.
      view->setUniformRowHeights(source != nullptr);
      // Each column as wide as its heading and the widest text its picture
      // writes (the declared width at least), and the list dropped down as
      // wide as its columns within the screen, so that every column shows
      // whole beside the others.
      const QFontMetrics cells = view->fontMetrics(), heads = view->header()->fontMetrics();
      // The delegate's text margin on both sides plus 6 pixels of slack; without it a text exactly
      // as wide as its column would be cut short.
      const int margin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1) + 6;
      int total = 0;
      for (std::size_t i = 0; i < cols.size(); ++i) {
        int width = std::max(heads.horizontalAdvance(qs(cols[i].header)) + 12,
                             widestText(cols[i].picture, cells) + margin);
        if (cols[i].width > 0) width = std::max(width, px(cols[i].width, false));
        view->setColumnWidth(static_cast<int>(i), width);
        total += width;
      }
      // The frame and a vertical scroll bar take their room from inside the view, so they are
      // added to the columns; otherwise the last column would be partly covered.
      total += 2 * view->frameWidth() +
               view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
      // A box whose screen is not known is measured against the primary one. Columns adding up to
      // 2500 pixels on a screen 1920 wide give a list of 1920.
      if (QScreen* screen = b->screen() ? b->screen() : QGuiApplication::primaryScreen())
        total = std::min(total, screen->availableGeometry().width());
      view->setMinimumWidth(total);
    } else {
      b->view()->setItemDelegate(new CellDelegate(b->view()));
      // The source pointer serves as a yes or no here: uniform sizes are turned on just for a box
      // that reads its rows from a source.
      if (auto* view = qobject_cast<QListView*>(b->view())) view->setUniformItemSizes(source);
    }
    if (b->isEditable()) {
      // Index -1 chooses nothing but also empties the edit line, so the remembered text has to go
      // in after it, not before.
      b->setCurrentIndex(-1);
      b->setEditText(keep);
    } else {
      b->setCurrentIndex(-1);
    }
  }
  --quiet_;
}

void QtScreen::setSortMark(int c) {
  auto* l = dynamic_cast<ListBox*>(controlWidget(c));
  if (!l) return;
  // The sort column counts from 1, and 0 or less means the list shows no sort mark.
  auto [column, descending] = model_.sortMark(c);
  QHeaderView* h = l->header();
  h->setSortIndicatorShown(column > 0);
  // Qt draws its ascending order as an arrow pointing down: an ascending
  // sort shows the one that points up.
  if (column > 0)
    h->setSortIndicator(column - 1, descending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

// Rows count from 1. Row 0, or for a list a row past the end, leaves nothing chosen.
void QtScreen::setSelectedRow(int c, int row) {
  QWidget* w = controlWidget(c);
  ++quiet_;
  if (auto* l = dynamic_cast<ListBox*>(w)) {
    QTreeWidgetItem* item = row >= 1 ? l->topLevelItem(row - 1) : nullptr;
    l->setCurrentItem(item);
    if (item) l->scrollToItem(item);
  } else if (auto* b = qobject_cast<QComboBox*>(w)) {
    if (b->isEditable()) {
      // Choosing an index copies that row's text into the line of an editable box, so what stood
      // there is put back: the marked row and the typed text may differ.
      QString keep = b->currentText();
      b->setCurrentIndex(row - 1);
      b->setEditText(keep);
    } else {
      b->setCurrentIndex(row - 1);
    }
  }
  --quiet_;
}

// ---------------------------------------------------------------------------
// Cell editor

void QtScreen::openCellEditor(int list, int row, int column, const std::string& text,
                              bool alignRight) {
  // One line edit serves all cells. It is a child of the list's viewport, so it is clipped with
  // the rows and shares the coordinates visualRect gives; opening a cell in another list therefore
  // means making a new one.
  auto* l = dynamic_cast<ListBox*>(controlWidget(list));
  if (!l) return;
  ++quiet_;
  if (!cellEditor_ || cellEditor_->parentWidget() != l->viewport()) {
    delete cellEditor_.data();
    cellEditor_ = new QLineEdit(l->viewport());
    cellEditor_->setObjectName(QStringLiteral("cellEditor"));
    cellEditor_->setFont(l->font());
    cellEditor_->setAutoFillBackground(true);
  }
  // Recorded before anything moves, because placeCellEditor finds the cell through these three,
  // and the scrolling below may already call it by way of the scroll bar's signal.
  editorList_ = list;
  editorRow_ = row;
  editorColumn_ = column;
  cellEditor_->setAlignment((alignRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  cellEditor_->setText(qs(text));
  cellEditor_->selectAll();
  // Scrolling comes before placing: a cell's rectangle depends on the scroll position, so one
  // measured earlier would be out of date.
  l->scrollTo(l->model()->index(row - 1, column - 1));
  placeCellEditor();
  cellEditor_->show();
  cellEditor_->raise();
  cellEditor_->setFocus(Qt::OtherFocusReason);
  --quiet_;
}

void QtScreen::closeCellEditor() {
  if (!cellEditor_) return;
  ++quiet_;
  // The focus goes back to the list, not to the next control.
  if (cellEditor_->hasFocus())
    if (QWidget* l = controlWidget(editorList_)) l->setFocus(Qt::OtherFocusReason);
  cellEditor_->hide();
  // A zero editorList_ means that no editor is open. The widget itself is only hidden and kept for
  // the next cell, so the other methods have to test this number and not just the pointer.
  editorList_ = editorRow_ = editorColumn_ = 0;
  --quiet_;
}

void QtScreen::placeCellEditor() {
  auto* l = dynamic_cast<ListBox*>(controlWidget(editorList_));
  if (!l || !cellEditor_) return;
  // Row and column count from 1, the index from 0. If the cell has no valid rectangle the editor
  // stays where it was.
  QRect r = l->visualRect(l->model()->index(editorRow_ - 1, editorColumn_ - 1));
  if (r.isValid()) cellEditor_->setGeometry(r);
}

std::string QtScreen::cellEditorText() const {
  return cellEditor_ && editorList_ ? ss(cellEditor_->text()) : std::string();
}

void QtScreen::setCellEditorText(const std::string& text) {
  if (!cellEditor_ || !editorList_) return;
  ++quiet_;
  cellEditor_->setText(qs(text));
  --quiet_;
}

// Acts at the caret without raising quiet_, like insertText; setCellEditorText replaces the whole
// text and does raise it.
void QtScreen::cellEditorInsert(const std::string& text) {
  if (cellEditor_ && editorList_) cellEditor_->insert(qs(text));
}

void QtScreen::cellEditorBackspace() {
  if (cellEditor_ && editorList_) cellEditor_->backspace();
}

Rect QtScreen::cellEditorGeometry() const {
  // Carries out layouts still waiting in the event queue, so that the position read below is the
  // final one and not that of a moment before. The result is in pixels from the window's top left
  // corner, and empty when no editor is open.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  if (!cellEditor_ || !editorList_ || !top_ || !cellEditor_->isVisibleTo(top_)) return {};
  QPoint p = cellEditor_->mapTo(top_.data(), QPoint(0, 0));
  return {p.x(), p.y(), cellEditor_->width(), cellEditor_->height()};
}

int QtScreen::visibleRows(int c) const {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  auto* l = dynamic_cast<ListBox*>(controlWidget(c));
  if (!l) return 1;
  // The first row stands for all of them. An empty list has none to measure, so a line of text
  // plus 4 pixels is used instead.
  int rowHeight = l->topLevelItemCount() > 0 ? l->sizeHintForRow(0) : 0;
  if (rowHeight <= 0) rowHeight = l->fontMetrics().height() + 4;
  // A list out of sight (a hidden box, a tab behind) has no height of its
  // own yet: it shows what it opens with once it comes into sight.
  int height = l->viewport()->height();
  if (top_ && !l->isVisibleTo(top_))
    height = l->sizeHint().height() - l->headerHeight() - 2 * l->frameWidth();
  // Only whole rows count: 200 pixels with rows of 18 give 11. The result is at least 1, even for
  // a list lower than one row.
  return std::max(1, height / rowHeight);
}

bool QtScreen::setImageFile(int c, const std::string& path) {
  auto* l = dynamic_cast<ImageBox*>(controlWidget(c));
  if (!l) return false;
  // Read here, never by the decoder: a name that is no picture file shows
  // nothing and holds nothing up.
  std::optional<std::string> bytes = readRegularFile(path, kMaxPictureBytes);
  QPixmap pm;
  bool ok = bytes && !bytes->empty() &&
            pm.loadFromData(reinterpret_cast<const uchar*>(bytes->data()),
                            static_cast<uint>(bytes->size()));
  // A file that cannot be read or decoded clears the picture shown before; it does not stay on
  // display.
  l->showPicture(ok ? pm : QPixmap());
  return ok;
}

bool QtScreen::setImageData(int c, const std::string& bytes) {
  auto* l = dynamic_cast<ImageBox*>(controlWidget(c));
  if (!l) return false;
  QPixmap pm;
  // Empty data is a failure, so it returns false, and it also serves to clear the box.
  bool ok = !bytes.empty() && pm.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                                              static_cast<uint>(bytes.size()));
  l->showPicture(ok ? pm : QPixmap());
  return ok;
}

// Gives the size of the picture as held by the label, in pixels; without a label or a picture both
// numbers are 0.
std::pair<int, int> QtScreen::imageSize(int c) const {
  auto* l = qobject_cast<QLabel*>(controlWidget(c));
  if (!l) return {0, 0};
  QPixmap pm = l->pixmap();
  return {pm.width(), pm.height()};
}

// ---------------------------------------------------------------------------
// Properties

void QtScreen::applyColor(int c) {
  QWidget* w = controlWidget(c);
  if (!w) return;
  ControlKind k = model_.kind(c);
  // The tabs of a sheet that shows shared controls colour its one pane.
  if (int sheet = k == ControlKind::Tab ? model_.parentOf(c) : 0; sheet && slots_[sheet - 1].shared)
    w = slots_[sheet - 1].shared;
  std::int64_t v = model_.prop(c, Prop::Color).toInt();
  std::int64_t fg = model_.prop(c, Prop::FontColor).toInt();
  bool trn = model_.prop(c, Prop::Trn).truthy();
  // The role decides which part of the widget takes the background: the field for controls one
  // types or chooses in, the face for a button, the plain area for the rest.
  QPalette::ColorRole role = QPalette::Window;
  switch (k) {
    case ControlKind::Entry:
    case ControlKind::Text:
    case ControlKind::Spin:
    case ControlKind::Combo:
    case ControlKind::DropCombo:
    case ControlKind::DropList:
    case ControlKind::List:
      role = QPalette::Base;
      break;
    case ControlKind::Button:
      role = QPalette::Button;
      break;
    default:
      break;
  }
  // Only the colours given are set, for the active window: the rest comes
  // from the box around, and a disabled control keeps the disabled colours.
  QPalette pal;
  auto set = [&](QPalette::ColorRole r, const QColor& colour, bool disabledToo) {
    pal.setColor(QPalette::Active, r, colour);
    pal.setColor(QPalette::Inactive, r, colour);
    if (disabledToo) pal.setColor(QPalette::Disabled, r, colour);
  };
  if (v >= 0) {
    set(role, bgr(v), role == QPalette::Window);
    if (k == ControlKind::DropList) set(QPalette::Button, bgr(v), false);
  }
  if (fg >= 0)
    for (QPalette::ColorRole r : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
      set(r, bgr(fg), false);
  // A read-only entry shows its value on the window's grey, whatever colour
  // the program gave it.
  if (role == QPalette::Base && k != ControlKind::List && k != ControlKind::DropList &&
      model_.prop(c, Prop::ReadOnly).truthy())
    set(QPalette::Base, QApplication::palette().color(QPalette::Window), true);
  w->setPalette(pal);
  // Most plain widgets do not paint their own background, so a colour shows only with auto fill
  // on. A transparent control, or one without a colour, lets the box behind it show through.
  if (role == QPalette::Window) w->setAutoFillBackground(v >= 0 && !trn);
}

void QtScreen::applyFont(int c) {
  QWidget* w = controlWidget(c);
  if (!w) return;
  // Starts from the window's font, so a size of 0 or less keeps the window's size. The style is
  // read as a weight: 400 gives normal, 700 and above bold.
  QFont f = top_->font();
  std::string name = model_.prop(c, Prop::FontName).toText();
  f.setFamily(fontFamily(name));
  int size = static_cast<int>(model_.prop(c, Prop::FontSize).toInt());
  if (size > 0) f.setPointSize(size);
  int style = static_cast<int>(model_.prop(c, Prop::FontStyle).toInt());
  f.setBold(style >= 700);
  w->setFont(f);
}

void QtScreen::applyPicture(int c) {
  auto* e = qobject_cast<QLineEdit*>(controlWidget(c));
  if (!e || model_.kind(c) != ControlKind::Entry) return;
  // Numbers stand at the right and everything else at the left, judged by the declared picture and
  // not by the current value.
  e->setAlignment((numericPicture(model_.controlDecl(c).picture) ? Qt::AlignRight : Qt::AlignLeft) |
                  Qt::AlignVCenter);
}

// Shows one property of one control. The value is read from the model and not passed in, so the
// model has to be changed before this is called. For a tab, the caption, tip, enabling and hiding
// go to the tab widget of its sheet, by the index kept in its slot.
void QtScreen::apply(int c, Prop p) {
  QWidget* w = controlWidget(c);
  if (!w) return;
  const ControlDecl& d = model_.controlDecl(c);
  ControlKind k = d.kind;
  const Slot& slot = slots_[c - 1];
  int sheet = k == ControlKind::Tab ? model_.parentOf(c) : 0;
  auto* tabs = sheet ? tabsOf(controlWidget(sheet)) : nullptr;
  Value v = model_.prop(c, p);
  bool on = v.truthy();
  // The control a prompt was declared with.
  int owner = k == ControlKind::Prompt && model_.promptOf(c + 1) == c ? c + 1 : 0;
  switch (p) {
    case Prop::Text: {
      QString t = qs(v.toText());
      if (tabs && slot.tabIndex >= 0)
        tabs->setTabText(slot.tabIndex, t);
      else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        b->setText(t);
        sizeIcon(b);
        evenRows();
      } else if (auto* g = qobject_cast<QGroupBox*>(w))
        g->setTitle(groupTitle(t));
      else if (k == ControlKind::Image)
        setImageFile(c, v.toText());
      else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(t);
      break;
    }
    case Prop::Color:
    case Prop::FontColor:
    case Prop::Trn:
      applyColor(c);
      break;
    case Prop::FontName:
    case Prop::FontSize:
    case Prop::FontStyle:
      applyFont(c);
      break;
    case Prop::Icon: {
      std::string icon = v.toText();
      if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        std::string path = icon.empty() ? std::string() : iconPath(icon);
        b->setIcon(path.empty() ? QIcon() : QIcon(qs(path)));
        sizeIcon(b);
        evenRows();
      }
      break;
    }
    case Prop::Tip:
      if (tabs && slot.tabIndex >= 0)
        tabs->setTabToolTip(slot.tabIndex, qs(v.toText()));
      else
        w->setToolTip(qs(v.toText()));
      break;
    case Prop::Msg:
      w->setStatusTip(qs(v.toText()));
      break;
    case Prop::Width:
    case Prop::Height: {
      int dlu = static_cast<int>(v.toInt());
      bool across = p == Prop::Width;
      // A size of 0 or less leaves the control to the layout, and a tab takes its size from its
      // sheet.
      if (dlu <= 0 || k == ControlKind::Tab) break;
      int size = px(dlu, !across);
      // What grows with the window takes its size as the one it opens with.
      if (auto* l = dynamic_cast<ListBox*>(w)) {
        if (across)
          l->declared.setWidth(size);
        else
          l->declared.setHeight(size);
        l->changed();
      } else if (auto* image = dynamic_cast<ImageBox*>(w)) {
        if (across)
          image->box.setWidth(size);
        else
          image->box.setHeight(size);
        image->applyBox();
      } else if (k == ControlKind::Sheet || k == ControlKind::Region) {
        if (across)
          w->setMinimumWidth(size);
        else
          w->setMinimumHeight(size);
      } else if (auto* b = qobject_cast<QAbstractButton*>(w);
                 across && b &&
                 ((w->parentWidget() == top_ && !b->text().isEmpty()) || ellipsis(b))) {
        // The window's row and the "..." buttons size their buttons alike
        // (a button of a picture keeps its size).
        break;
      } else if (across) {
        w->setProperty("sized", true);
        w->setFixedWidth(size);
      } else {
        w->setFixedHeight(size);
      }
      break;
    }
    case Prop::ReadOnly:
      // The background depends on this property too, as applyColor turns a read-only field grey,
      // so both change together.
      applyColor(c);
      if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setReadOnly(on);
      else if (auto* t = qobject_cast<QPlainTextEdit*>(w))
        t->setReadOnly(on);
      else if (auto* s = dynamic_cast<SpinBox*>(w))
        s->setReadOnly(on);
      else if (auto* b = qobject_cast<QComboBox*>(w); b && b->lineEdit())
        b->lineEdit()->setReadOnly(on);
      break;
    case Prop::Disable:
      // A prompt follows its control; both follow their box through Qt.
      if (tabs && slot.tabIndex >= 0)
        tabs->setTabEnabled(slot.tabIndex, !on);
      else if (k == ControlKind::Prompt)
        w->setEnabled(!on && !(owner && model_.prop(owner, Prop::Disable).truthy()));
      else
        w->setEnabled(!on);
      break;
    case Prop::Hide:
      if (tabs && slot.tabIndex >= 0) {
        tabs->setTabVisible(slot.tabIndex, !on);
      } else if (k == ControlKind::Prompt) {
        w->setVisible(!on && !(owner && model_.prop(owner, Prop::Hide).truthy()));
      } else {
        w->setVisible(!on);
      }
      if (k == ControlKind::Button) evenRows();
      // A control shown or hidden changes the room the window needs. A prompt does not ask for
      // that itself.
      if (k != ControlKind::Prompt) refit();
      break;
    case Prop::Skip:
      // A skipped control is passed over by the Tab key but still takes the focus from a click.
      // One that never takes the focus is left so, or this would make it reachable.
      if (w->focusPolicy() != Qt::NoFocus && k != ControlKind::Tab && k != ControlKind::Option &&
          k != ControlKind::Group && k != ControlKind::Prompt && k != ControlKind::String)
        w->setFocusPolicy(on ? Qt::ClickFocus : Qt::StrongFocus);
      break;
    case Prop::Default:
      if (auto* b = qobject_cast<QPushButton*>(w)) b->setDefault(on);
      break;
    case Prop::RangeLow:
    case Prop::RangeHigh:
      if (auto* b = qobject_cast<QProgressBar*>(w)) {
        int low = static_cast<int>(model_.prop(c, Prop::RangeLow).toInt());
        int high = static_cast<int>(model_.prop(c, Prop::RangeHigh).toInt());
        // An empty or reversed range is ignored. This also holds off while only one end is set: a
        // low of 50 against an old high of 20 waits for the new high.
        if (high > low) b->setRange(low, high);
      }
      break;
    case Prop::Progress:
      // Painted with the window's other changes (its percentage's text), not
      // at once as the bar would by itself.
      if (auto* b = qobject_cast<QProgressBar*>(w)) {
        b->setUpdatesEnabled(false);
        // The bar ignores a value outside its range, so it is clamped: 120 in a range of 0 to 100
        // shows as full and does not leave the old value standing.
        b->setValue(std::clamp(static_cast<int>(v.toInt()), b->minimum(), b->maximum()));
        b->setUpdatesEnabled(true);
      }
      break;
    default:
      break;
  }
}

// The window's counterpart of apply. Here the value is passed in, and only properties that mean
// something for a whole window are handled.
void QtScreen::applyWindow(Prop p, const Value& v) {
  if (!top_) return;
  switch (p) {
    case Prop::Text:
      top_->setWindowTitle(qs(v.toText()));
      // A longer caption widens the window to show it whole.
      if (shownOnce_ && top_->width() < std::min(captionWidth(), windowRoom().width())) refit();
      break;
    case Prop::Color: {
      std::int64_t c = v.toInt();
      QPalette pal = top_->palette();
      // A negative colour returns to the application's own window colour, since the palette
      // changed here is the window's present one and still holds the last colour set.
      pal.setColor(QPalette::Window,
                   c >= 0 ? bgr(c) : QApplication::palette(top_.data()).color(QPalette::Window));
      top_->setPalette(pal);
      top_->setAutoFillBackground(c >= 0);
      break;
    }
    case Prop::Timer:
      setTimer(static_cast<int>(v.toInt()));
      break;
    case Prop::Iconize:
      // Switching off restores the window only if it is minimized; calling showNormal regardless
      // would also undo a maximized one. Maximize below keeps the same rule.
      if (v.truthy())
        top_->showMinimized();
      else if (top_->isMinimized())
        top_->showNormal();
      break;
    case Prop::Maximize:
      if (v.truthy())
        top_->showMaximized();
      else if (top_->isMaximized())
        top_->showNormal();
      break;
    case Prop::Active:
      if (v.truthy()) {
        top_->raise();
        top_->activateWindow();
      }
      break;
    case Prop::Width:
      // The value is turned into pixels and held to the window's minimum, while the other side
      // keeps its present size.
      placement_.resizeTo(
          {std::max(px(static_cast<int>(v.toInt()), false), top_->minimumWidth()), top_->height()});
      break;
    case Prop::Height:
      placement_.resizeTo(
          {top_->width(), std::max(px(static_cast<int>(v.toInt()), true), top_->minimumHeight())});
      break;
    case Prop::Icon: {
      std::string path = iconPath(v.toText());
      top_->setWindowIcon(path.empty() ? QIcon() : QIcon(qs(path)));
      break;
    }
    default:
      break;
  }
}

// ---------------------------------------------------------------------------
// Geometry

bool QtScreen::shown(int c) const {
  QWidget* w = controlWidget(c);
  // isVisibleTo asks whether the control would show if the window did, so the answer also holds
  // before the window is on the screen.
  return w && top_ && w->isVisibleTo(top_);
}

Rect QtScreen::geometry(int c) const {
  // Waiting layouts are carried out first, so a control just shown or resized reports its new
  // place. A control out of sight gives an empty rectangle.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  QWidget* w = controlWidget(c);
  if (!w || !top_ || !w->isVisibleTo(top_)) return {};
  QPoint p = w->mapTo(top_.data(), QPoint(0, 0));
  return {p.x(), p.y(), w->width(), w->height()};
}

bool QtScreen::grab(const std::string& path) const {
  if (!top_) return false;
  return top_->grab().save(qs(path), "PNG");
}

bool QtScreen::minimized() const { return top_ && top_->isMinimized(); }
bool QtScreen::maximized() const { return top_ && top_->isMaximized(); }
bool QtScreen::activeWindow() const { return top_ && top_->isActiveWindow(); }

std::pair<int, int> QtScreen::windowSize() const {
  if (!top_) return {0, 0};
  // Turns pixels back into dialog units. Adding 0.5 before the cut rounds to the nearest: 400
  // pixels at 1.5 a unit make 266.67, which becomes 267.
  return {static_cast<int>(top_->width() / dluX() + 0.5),
          static_cast<int>(top_->height() / dluY() + 0.5)};
}

// ---------------------------------------------------------------------------
// Cursors, popups, icons

namespace {
// A static inside a function is built on first use, so the setting is ready even for code that
// runs while the program is still starting. The two functions below do the same.
Cursor& cursorState() {
  static Cursor c = Cursor::Arrow;
  return c;
}
PopupResponder& popupResponder() {
  static PopupResponder r;
  return r;
}
std::string& iconFolderSetting() {
  static std::string f;
  return f;
}
}  // namespace

void setCursor(Cursor cursor) {
  if (cursor == cursorState()) return;
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
    // Qt keeps override cursors on a stack. The last one is taken off before another is put on, so
    // at most one from here is in place and the arrow is simply the state with none.
    if (cursorState() != Cursor::Arrow) QApplication::restoreOverrideCursor();
    if (cursor == Cursor::Wait) QApplication::setOverrideCursor(Qt::WaitCursor);
    if (cursor == Cursor::Cross) QApplication::setOverrideCursor(Qt::CrossCursor);
  }
  cursorState() = cursor;
}

Cursor currentCursor() { return cursorState(); }

// Hands back the responder it replaces, so a caller can install its own for a while and restore
// the old one afterwards.
PopupResponder setPopupResponder(PopupResponder responder) {
  PopupResponder old = std::move(popupResponder());
  popupResponder() = std::move(responder);
  return old;
}

// Splits the items at the bars and returns the position of the chosen one, counted from 1, or 0
// for none. Separators count as well: in "Open|-|~Save|Exit", Exit is 4.
int popupMenu(const std::string& items) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t bar = items.find('|', start);
    // The text after the last bar is an item too, so even an empty string gives one part, with an
    // empty caption.
    parts.push_back(items.substr(start, bar == std::string::npos ? bar : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  // A responder answers in place of the menu, so nothing is shown and no QApplication is needed.
  // An answer outside the list counts as no choice.
  if (popupResponder()) {
    int r = popupResponder()(parts);
    return r >= 0 && r <= static_cast<int>(parts.size()) ? r : 0;
  }
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return 0;
  QMenu menu;
  std::vector<QAction*> actions;
  for (const std::string& p : parts) {
    if (p == "-") {
      actions.push_back(menu.addSeparator());
      continue;
    }
    // A leading "~" greys the item out and is not shown: "~Save" appears as a disabled "Save".
    bool grey = !p.empty() && p[0] == '~';
    QAction* a = menu.addAction(qs(grey ? p.substr(1) : p));
    a->setEnabled(!grey);
    actions.push_back(a);
  }
  // exec waits until the menu closes and gives null if it was dismissed. No stored action is null,
  // so the search below finds nothing and the result is 0.
  QAction* chosen = menu.exec(QCursor::pos());
  for (std::size_t i = 0; i < actions.size(); ++i)
    if (actions[i] == chosen) return static_cast<int>(i) + 1;
  return 0;
}

void processPendingEvents() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

void setIconFolder(std::string folder) { iconFolderSetting() = std::move(folder); }

std::string iconPath(const std::string& name) {
  if (name.empty()) return {};
  QFileInfo direct(qs(name));
  // An absolute path is taken as given or not at all; the folders are searched for relative names
  // only.
  if (direct.isAbsolute()) return direct.exists() ? name : std::string();
  // The order decides which file wins when several folders have one: the set folder first, then
  // the data folders, the program's own folders and last the current directory.
  QStringList folders;
  if (!iconFolderSetting().empty()) folders << qs(iconFolderSetting());
  for (const std::string& f : dataFolders()) folders << qs(f) + "/icons";
  if (QCoreApplication::instance()) {
    QString app = QCoreApplication::applicationDirPath();
    folders << app + "/icons" << app;
  }
  folders << QDir::currentPath();
  for (const QString& f : folders) {
    QDir dir(f);
    // The exact name is tried first in each folder, then one differing only in case, so "Open.ICO"
    // finds "open.ico". Such a match in an earlier folder wins over an exact one in a later
    // folder.
    if (dir.exists(qs(name))) return ss(dir.filePath(qs(name)));
    // Names as the windows spell them, files as they lie.
    const QStringList entries = dir.entryList(QDir::Files);
    for (const QString& e : entries)
      if (e.compare(qs(name), Qt::CaseInsensitive) == 0) return ss(dir.filePath(e));
  }
  return {};
}

}  // namespace rt
