#pragma once
// The widgets a window is built of: the top-level window, the list with its
// headings and columns, the spin box, the image, the multi-line text, the
// row of sums under a list's columns and the focus mark. QtWindow builds
// them from a window's declaration; this file knows nothing of declarations.

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWheelEvent>
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/window.h"

namespace rt::qtw {

constexpr int kSelectedForeground = Qt::UserRole + 1;
constexpr int kSelectedBackground = Qt::UserRole + 2;

inline QString qs(const std::string& s) { return QString::fromStdString(s); }
inline std::string ss(const QString& s) { return s.toStdString(); }

// A colour given as 0x00BBGGRR.
QColor bgr(std::int64_t v);
// The installed face of a font a window names.
QString fontFamily(const std::string& name);
// A "..." button without an icon.
bool ellipsis(const QAbstractButton* b);
// A button that shows only its icon shows it at the icon's own size (within
// the button); beside a text it keeps the text's size.
void sizeIcon(QAbstractButton* b);
bool numericPicture(const std::string& picture);
// The widest text a picture writes, in pixels of the font: its longest
// number (sign, grouping and places), a date, a time, a pattern; a text
// picture's characters at the average width of capitals. 0 without a
// picture.
int widestText(const std::string& picture, const QFontMetrics& fm);
// The longest text picture of a code, a status, a short name: a list never
// narrows its column below the picture's widest text.
constexpr int kCodeLength = 15;
// What a group box shows as its caption: a box without one keeps the line
// of a caption the program may give it later.
inline QString groupTitle(const QString& caption) {
  return caption.isEmpty() ? QStringLiteral(" ") : caption;
}
// A sheet's tabs: its own widget, or the strip over the pane that holds its
// own controls.
QTabWidget* tabsOf(QWidget* sheet);

// The top-level widget: the close box asks the model instead of closing.
class TopWidget : public QWidget {
 public:
  TopWidget(Window& model, bool dialog)
      : QWidget(nullptr, dialog ? Qt::Dialog : Qt::Window), model_(model) {}
  bool allowClose = false;
  // The status bar under a dialog's own buttons: the status text of the
  // control under the mouse, else of the one with the focus.
  QLabel* status = nullptr;
  QString focusText;
  // Called as it moves on the screen or becomes active (the window manager
  // has framed it), and as it takes a new size.
  std::function<void()> moved;

 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::StatusTip && status) {
      QString text = static_cast<QStatusTipEvent*>(e)->tip();
      status->setText(text.isEmpty() ? focusText : text);
      return true;
    }
    if ((e->type() == QEvent::Move || e->type() == QEvent::WindowActivate) && moved) moved();
    return QWidget::event(e);
  }
  void closeEvent(QCloseEvent* e) override {
    if (allowClose) {
      QWidget::closeEvent(e);
      return;
    }
    e->ignore();
    model_.screenClose();
  }
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    model_.screenResized();
  }

 private:
  Window& model_;
};

class SpinBox : public QAbstractSpinBox {
 public:
  SpinBox(Window& model, int control, QWidget* parent)
      : QAbstractSpinBox(parent), model_(model), control_(control) {}
  QLineEdit* edit() const { return lineEdit(); }
  void stepBy(int steps) override { model_.screenSpin(control_, steps); }

 protected:
  StepEnabled stepEnabled() const override {
    return isReadOnly() ? StepNone : (StepUpEnabled | StepDownEnabled);
  }

 private:
  Window& model_;
  int control_;
};

// An image. Its box is the size given, or a share of it where the screen
// is short of room; a picture larger than the box is drawn smaller to fit.
// Without a picture the box is framed and says so.
class ImageBox : public QLabel {
 public:
  explicit ImageBox(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
    showPicture(QPixmap());
  }
  QSize box;  // pixels; empty: the picture's own size
  int percent = 100;

  void showPicture(const QPixmap& pm) {
    if (pm.isNull()) {
      clear();
      setFrameStyle(QFrame::Box | QFrame::Plain);
      setText(QStringLiteral("Sin imagen"));
      setForegroundRole(QPalette::PlaceholderText);
    } else {
      setFrameStyle(QFrame::NoFrame);
      setForegroundRole(QPalette::WindowText);
      setPixmap(pm);
    }
  }

  void applyBox() {
    if (box.width() > 0) setFixedWidth(box.width() * percent / 100);
    if (box.height() > 0) setFixedHeight(box.height() * percent / 100);
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    QPixmap pm = pixmap();
    if (pm.isNull() || (pm.width() <= width() && pm.height() <= height())) {
      QLabel::paintEvent(e);
      return;
    }
    QPainter p(this);
    QPixmap shown = pm.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    p.drawPixmap((width() - shown.width()) / 2, (height() - shown.height()) / 2, shown);
  }
};

// A multi-line text: four lines of forty letters unless told otherwise. With
// a limit, what is typed or pasted past it is taken back.
class TextBox : public QPlainTextEdit {
 public:
  explicit TextBox(QWidget* parent) : QPlainTextEdit(parent) {
    connect(this, &QPlainTextEdit::textChanged, this, &TextBox::keepWithin);
  }
  // Characters the text holds at most; 0: any number.
  void setMaxChars(int n) { maxChars_ = n; }
  QSize sizeHint() const override {
    QFontMetrics fm(font());
    int frame = 2 * frameWidth() + 8;
    return {fm.averageCharWidth() * 40 + frame, fm.lineSpacing() * 4 + frame};
  }

 private:
  // Characters as a text field counts them: code points.
  static qsizetype chars(const QString& s) {
    qsizetype n = 0;
    for (qsizetype i = 0; i < s.size(); ++i)
      if (!s[i].isLowSurrogate()) ++n;
    return n;
  }

  // The excess goes from before the caret, where it was put, then from the end.
  void keepWithin() {
    if (maxChars_ <= 0 || trimming_) return;
    const QString all = toPlainText();
    qsizetype excess = chars(all) - maxChars_;
    if (excess <= 0) return;
    QTextCursor cur = textCursor();
    int end = std::min<int>(cur.position(), static_cast<int>(all.size()));
    int start = end;
    for (; excess > 0 && start > 0; --excess) {
      --start;
      if (start > 0 && all[start].isLowSurrogate()) --start;
    }
    trimming_ = true;
    cur.setPosition(start);
    cur.setPosition(end, QTextCursor::KeepAnchor);
    cur.removeSelectedText();
    if (excess > 0) {
      const QString rest = toPlainText();
      qsizetype keep = rest.size();
      for (; excess > 0 && keep > 0; --excess) {
        --keep;
        if (keep > 0 && rest[keep].isLowSurrogate()) --keep;
      }
      cur.setPosition(static_cast<int>(keep));
      cur.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
      cur.removeSelectedText();
    }
    setTextCursor(cur);
    trimming_ = false;
  }

  int maxChars_ = 0;
  bool trimming_ = false;
};

// The window's own rows: as large as they ask, scrolling when the window is
// smaller, so that the buttons below them stay in sight.
class ContentArea : public QScrollArea {
 public:
  explicit ContentArea(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setFocusPolicy(Qt::NoFocus);
    viewport()->setAutoFillBackground(false);
  }
  QSize sizeHint() const override {
    QWidget* w = widget();
    return w ? w->sizeHint().expandedTo(w->minimumSizeHint()) : QSize(0, 0);
  }
  QSize minimumSizeHint() const override { return {0, 0}; }
};

// Per-cell colours when a row is selected.
class CellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    if (!(option->state & QStyle::State_Selected)) return;
    QVariant fg = index.data(kSelectedForeground);
    QVariant bg = index.data(kSelectedBackground);
    // Of a window's lists, the one with the focus shows its selection in the
    // active colour; the others in grey.
    if (auto* list = qobject_cast<const QTreeWidget*>(option->widget)) {
      QWidget* focus = list->window()->focusWidget();
      if (!focus || (focus != list && !list->isAncestorOf(focus))) {
        option->palette.setColor(QPalette::Highlight,
                                 QApplication::palette().color(QPalette::Window).darker(112));
        option->palette.setColor(QPalette::HighlightedText, option->palette.color(QPalette::Text));
      }
    }
    if (fg.isValid()) option->palette.setColor(QPalette::HighlightedText, fg.value<QColor>());
    if (bg.isValid()) option->palette.setColor(QPalette::Highlight, bg.value<QColor>());
  }
};

// Column headings. A heading "group\nown" stands under its group's heading,
// which is drawn once across the neighbouring columns of the same group.
class GroupHeader : public QHeaderView {
 public:
  explicit GroupHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

  static std::pair<QString, QString> split(const QString& heading) {
    int nl = heading.indexOf('\n');
    if (nl < 0) return {QString(), heading};
    return {heading.left(nl), heading.mid(nl + 1)};
  }

 protected:
  QString heading(int logical) const {
    return model() ? model()->headerData(logical, orientation()).toString() : QString();
  }
  bool grouped() const {
    for (int i = 0; i < count(); ++i)
      if (heading(i).contains('\n')) return true;
    return false;
  }
  // A group's band shows no sort arrow; a column's own heading shows its.
  void draw(QPainter* p, const QRect& rect, int logical, const QString& text, Qt::Alignment align,
            bool own = false) const {
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    if (own) initStyleOptionForIndex(&opt, logical);
    opt.rect = rect;
    opt.section = logical;
    opt.text = text;
    opt.textAlignment = align;
    opt.position = QStyleOptionHeader::Middle;
    style()->drawControl(QStyle::CE_Header, &opt, p, this);
  }
  void paintSection(QPainter* p, const QRect& rect, int logical) const override {
    QString full = heading(logical);
    if (!full.contains('\n')) {
      QHeaderView::paintSection(p, rect, logical);
      return;
    }
    auto [group, own] = split(full);
    QVariant a = model()->headerData(logical, orientation(), Qt::TextAlignmentRole);
    Qt::Alignment align =
        a.isValid() ? Qt::Alignment(a.toInt()) : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter);
    QRect r = group.isEmpty() ? rect : rect.adjusted(0, rect.height() / 2, 0, 0);
    draw(p, r, logical, own, align, true);
  }
  void paintEvent(QPaintEvent* e) override {
    QHeaderView::paintEvent(e);
    if (!grouped()) return;
    QPainter p(viewport());
    for (int v = 0; v < count();) {
      QString group = split(heading(logicalIndex(v))).first;
      int first = v;
      int width = 0;
      while (v < count() && split(heading(logicalIndex(v))).first == group) {
        if (!isSectionHidden(logicalIndex(v))) width += sectionSize(logicalIndex(v));
        ++v;
      }
      if (group.isEmpty() || width <= 0) continue;
      QRect band(sectionViewportPosition(logicalIndex(first)), 0, width, height() / 2);
      draw(&p, band, logicalIndex(first), group, Qt::AlignCenter);
    }
  }
};

class ListBox : public QTreeWidget {
 public:
  ListBox(Window& model, int control, QWidget* parent)
      : QTreeWidget(parent), model_(model), control_(control) {
    setHeader(new GroupHeader(this));
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setItemDelegate(new CellDelegate(this));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The scroll bar's room is kept whatever the rows, so that the columns
    // never pass under it.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    header()->setStretchLastSection(false);
    connect(header(), &QHeaderView::sectionResized, this, [this] {
      // Columns the user dragged keep the widths the user gave them.
      if (!spreading_ && QGuiApplication::mouseButtons() != Qt::NoButton) userSized_ = true;
    });
    verticalScrollBar()->installEventFilter(this);
  }

  // What the list asks for when it opens: its columns' width (at most
  // widthLimit) and rows rows, unless the declaration gives a size.
  int rows = 12;
  int columnsWidth = 0;
  int widthLimit = 0;
  QSize declared;

  void changed() {
    updateGeometry();
    if (parentWidget() && parentWidget()->layout()) parentWidget()->layout()->invalidate();
  }

  // The columns' widths as declared (pixels, each at least its heading's),
  // the least each may take (its heading, a number's or date's digits), and
  // the one that takes the room the list has beyond them.
  std::vector<int> wanted, least;
  // The width that shows the widest text its picture writes (a text's,
  // else its least): a list takes the room of declared widths beyond it
  // before it narrows a text.
  std::vector<int> whole;
  int stretch = -1;

  // The columns over the viewport: as declared, the stretching one widened
  // to the edge; in less room, each narrowed in proportion down to its
  // least. A sideways bar only where even those do not fit, no empty strip
  // after the last column.
  void spread() {
    if (spreading_ || userSized_) return;
    spreading_ = true;
    // A list given no columns shows its rows in one column across.
    const std::vector<int> full = wanted.empty() ? std::vector<int>{0} : wanted;
    const std::vector<int> low = wanted.empty() ? std::vector<int>{0} : least;
    const int wide = wanted.empty() ? 0 : stretch;
    const int room = viewport()->width();
    int sumFull = 0, sumLow = 0;
    for (std::size_t i = 0; i < full.size(); ++i) {
      sumFull += full[i];
      sumLow += low[i];
    }
    std::vector<int> widths = full;
    // The widths that show every text whole: what narrows first.
    std::vector<int> mid = low;
    int sumMid = 0;
    for (std::size_t i = 0; i < full.size(); ++i) {
      if (i < whole.size()) mid[i] = std::clamp(whole[i], low[i], full[i]);
      sumMid += mid[i];
    }
    if (room < sumFull) {
      const std::vector<int>& top = room >= sumMid ? full : mid;
      const std::vector<int>& bottom = room >= sumMid ? mid : low;
      const int sumTop = room >= sumMid ? sumFull : sumMid;
      const int sumBottom = room >= sumMid ? sumMid : sumLow;
      int give = std::max(0, room - sumBottom), slack = sumTop - sumBottom;
      int used = 0;
      for (std::size_t i = 0; i < full.size(); ++i) {
        widths[i] =
            bottom[i] +
            (slack > 0 ? static_cast<int>(static_cast<long long>(top[i] - bottom[i]) * give / slack)
                       : 0);
        used += widths[i];
      }
      if (give > 0 && wide >= 0) widths[wide] += std::max(0, room - used);
    } else if (wide >= 0) {
      widths[wide] += room - sumFull;
    }
    for (int i = 0; i < static_cast<int>(widths.size()) && i < columnCount(); ++i)
      if (header()->sectionSize(i) != widths[i]) header()->resizeSection(i, widths[i]);
    spreading_ = false;
  }

  int rowHeight() const { return fontMetrics().lineSpacing() + 4; }
  int headerHeight() const { return isHeaderHidden() ? 0 : header()->sizeHint().height(); }

  // Its columns with the frame and the scroll bar.
  int wholeWidth() const {
    return std::max(columnsWidth, 60) + 2 * frameWidth() +
           style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  }
  bool narrowed() const { return sizeHint().width() < wholeWidth(); }

  // The least its columns take (their headings, the digits of numbers and
  // dates, codes) with the frame and the scroll bar: past that it scrolls
  // sideways.
  int leastWidth() const {
    int low = 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    for (int w : least) low += w;
    return low;
  }

  QSize sizeHint() const override {
    int frame = 2 * frameWidth();
    int w = declared.width() > 0 ? std::max(declared.width(), leastWidth()) : wholeWidth();
    if (widthLimit > 0) w = std::min(w, widthLimit);
    int h = declared.height() > 0 ? declared.height() : headerHeight() + rows * rowHeight() + frame;
    return {w, h};
  }
  QSize minimumSizeHint() const override {
    QSize hint = sizeHint();
    int h = headerHeight() + 3 * rowHeight() + 2 * frameWidth();
    return {std::min(hint.width(), 120), std::min(hint.height(), h)};
  }

 protected:
  void updateGeometries() override {
    spread();
    QTreeWidget::updateGeometries();
  }
  // The selection's colour follows the focus.
  void focusInEvent(QFocusEvent* e) override {
    QTreeWidget::focusInEvent(e);
    viewport()->update();
  }
  void focusOutEvent(QFocusEvent* e) override {
    QTreeWidget::focusOutEvent(e);
    viewport()->update();
  }

  // A scroll bar with nothing to scroll takes no clicks: a list fed a page
  // at a time asks for the rows before or after instead.
  bool eventFilter(QObject* o, QEvent* e) override {
    QScrollBar* bar = verticalScrollBar();
    if (o != bar || e->type() != QEvent::MouseButtonPress || bar->minimum() != bar->maximum() ||
        !(model_.controlDecl(control_).flags & FlagImmediate))
      return QTreeWidget::eventFilter(o, e);
    int y = static_cast<int>(static_cast<QMouseEvent*>(e)->position().y());
    int arrow = bar->width(), h = bar->height();
    model_.post(y < arrow       ? EventScrollUp
                : y > h - arrow ? EventScrollDown
                : y < h / 2     ? EventPageUp
                                : EventPageDown,
                control_);
    return true;
  }

  void wheelEvent(QWheelEvent* e) override {
    bool imm = model_.controlDecl(control_).flags & FlagImmediate;
    QScrollBar* bar = verticalScrollBar();
    int dy = e->angleDelta().y();
    if (imm && dy > 0 && bar->value() == bar->minimum()) {
      model_.post(EventScrollUp, control_);
      e->accept();
      return;
    }
    if (imm && dy < 0 && bar->value() == bar->maximum()) {
      model_.post(EventScrollDown, control_);
      e->accept();
      return;
    }
    QTreeWidget::wheelEvent(e);
  }

 private:
  Window& model_;
  int control_;
  bool spreading_ = false;
  bool userSized_ = false;
};

// A row of controls some of which stand under columns of a list (sums under
// what they add up): each as wide as its column, at least as its text, with
// the right edges together, never over the control before it; a prompt of
// its own just before it. The others follow one another. It asks for the
// room of its controls side by side.
class UnderColumns : public QLayout {
 public:
  ~UnderColumns() override {
    for (Place& p : items_) delete p.item;
  }

  void addItem(QLayoutItem* item) override {
    items_.push_back({item});
    invalidate();
  }
  int count() const override { return static_cast<int>(items_.size()); }
  QLayoutItem* itemAt(int i) const override {
    return i >= 0 && i < count() ? items_[i].item : nullptr;
  }
  QLayoutItem* takeAt(int i) override {
    if (i < 0 || i >= count()) return nullptr;
    QLayoutItem* out = items_[i].item;
    items_.erase(items_.begin() + i);
    invalidate();
    return out;
  }
  QSize sizeHint() const override { return measured(false); }
  QSize minimumSize() const override { return measured(true); }
  Qt::Orientations expandingDirections() const override { return {}; }

  // The widget follows the list's column (0-based).
  void follow(QWidget* w, ListBox* list, int column) {
    bool followed = false;
    for (Place& p : items_)
      if (p.item->widget() == w) {
        followed = p.list;
        p.list = list;
        p.column = column;
      }
    // Told apart from the fields that line up in their tab's column.
    w->setProperty("underColumn", true);
    if (auto* e = qobject_cast<QLineEdit*>(w); e && !followed) {
      // As narrow as its column where its text allows.
      e->setMinimumWidth(0);
      connect(e, &QLineEdit::textChanged, this, [this] { replace(); });
    }
    if (std::find(lists_.begin(), lists_.end(), list) == lists_.end()) {
      lists_.push_back(list);
      list->installEventFilter(this);
      connect(list->header(), &QHeaderView::sectionResized, this, [this] { replace(); });
      connect(list->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { replace(); });
    }
    invalidate();
    replace();
  }

  void setGeometry(const QRect& rect) override {
    QLayout::setGeometry(rect);
    QWidget* box = parentWidget();
    const int gap = 6;
    int x = rect.x();
    for (std::size_t i = 0; i < items_.size(); ++i) {
      QLayoutItem* item = items_[i].item;
      if (item->isEmpty()) continue;
      int w = item->sizeHint().width();
      // A prompt of the control after it goes with that control.
      QLabel* prompt = qobject_cast<QLabel*>(item->widget());
      const Place* next = i + 1 < items_.size() ? &items_[i + 1] : nullptr;
      if (prompt && next && next->list && prompt->buddy() == next->item->widget() &&
          !next->item->isEmpty()) {
        auto [left, width] = under(*next, box);
        if (width > 0) {
          int at = std::max(left, x + w + gap);
          at = std::max(x + w + gap, std::min(at, rect.right() + 1 - width));
          item->setGeometry(QRect(at - gap - w, rect.y(), w, rect.height()));
          next->item->setGeometry(QRect(at, rect.y(), width, rect.height()));
          x = at + width + 2;
          ++i;
          continue;
        }
      }
      auto [left, width] = under(items_[i], box);
      if (width > 0) {
        left = std::max(x, std::min(left, rect.right() + 1 - width));
        item->setGeometry(QRect(left, rect.y(), width, rect.height()));
        x = left + width + 2;
      } else {
        item->setGeometry(QRect(x, rect.y(), w, rect.height()));
        x += w + gap;
      }
    }
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Move || e->type() == QEvent::Resize || e->type() == QEvent::Show)
      replace();
    return false;
  }

 private:
  struct Place {
    QLayoutItem* item;
    QPointer<ListBox> list = nullptr;
    int column = -1;
  };

  // Where a control under a column goes in its box: its left edge and
  // width (0: the column is not in sight).
  std::pair<int, int> under(const Place& p, QWidget* box) const {
    ListBox* l = p.list;
    if (!l || !box || !l->isVisible() || p.column >= l->columnCount() ||
        l->header()->isSectionHidden(p.column))
      return {0, 0};
    QHeaderView* h = l->header();
    int left = std::max(0, h->sectionViewportPosition(p.column));
    int right = std::min(l->viewport()->width(),
                         h->sectionViewportPosition(p.column) + h->sectionSize(p.column));
    if (right <= left) return {0, 0};
    QWidget* top = l->window();
    int origin = l->viewport()->mapTo(top, QPoint(0, 0)).x() - box->mapTo(top, QPoint(0, 0)).x();
    QWidget* w = p.item->widget();
    int text = 0;
    if (auto* e = qobject_cast<QLineEdit*>(w))
      text = e->fontMetrics().horizontalAdvance(e->text()) + 12;
    // A little inside its column, apart from its neighbours.
    int width = std::max(right - left - 4, text);
    return {origin + right - 2 - width, width};
  }

  QSize measured(bool minimum) const {
    int w = 0, h = 0, n = 0;
    for (const Place& p : items_) {
      if (p.item->isEmpty()) continue;
      QSize s = minimum ? p.item->minimumSize() : p.item->sizeHint();
      w += s.width() + (n++ ? 6 : 0);
      h = std::max(h, s.height());
    }
    return {w, h};
  }

  void replace() {
    if (!geometry().isEmpty()) setGeometry(geometry());
  }

  std::vector<Place> items_;
  std::vector<QPointer<ListBox>> lists_;
};

// The focused control, marked by a frame over its border whatever its kind
// and colours. It lies in the control's own box, so it scrolls with it.
class FocusMark : public QWidget {
 public:
  FocusMark() {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
  }
  void follow(QWidget* target) {
    if (target_) target_->removeEventFilter(this);
    target_ = target;
    if (!target) {
      hide();
      return;
    }
    setParent(target->parentWidget());
    target->installEventFilter(this);
    place();
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == target_ && (e->type() == QEvent::Move || e->type() == QEvent::Resize ||
                         e->type() == QEvent::Show || e->type() == QEvent::Hide))
      place();
    return false;
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QPen pen(palette().color(QPalette::Active, QPalette::Highlight), kWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.drawRect(QRectF(rect()).adjusted(kWidth / 2.0, kWidth / 2.0, -kWidth / 2.0, -kWidth / 2.0));
  }

 private:
  static constexpr int kWidth = 2;
  void place() {
    if (!target_ || !target_->isVisible()) {
      hide();
      return;
    }
    setGeometry(target_->geometry());
    show();
    raise();
  }
  QPointer<QWidget> target_;
};

}  // namespace rt::qtw
