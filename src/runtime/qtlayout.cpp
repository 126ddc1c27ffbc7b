#include "runtime/qtlayout.h"

#include <QAbstractItemView>
#include <QGroupBox>
#include <QWidget>
#include <algorithm>
#include <map>

namespace rt {

Qt::Orientations growingDirections(QLayoutItem* item) {
  if (!item || item->isEmpty() || item->spacerItem()) return {};
  if (item->widget()) return item->expandingDirections();
  Qt::Orientations out;
  if (QLayout* l = item->layout())
    for (int i = 0; i < l->count(); ++i) out |= growingDirections(l->itemAt(i));
  return out;
}

FlowForm::FlowForm(QWidget* parent) : QLayout(parent) {}

FlowForm::~FlowForm() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

namespace {
// The widgets of an item, its nested rows' included (not a group's own).
void widgetsOf(QLayoutItem* item, std::vector<QWidget*>& out) {
  if (!item) return;
  if (QWidget* w = item->widget()) out.push_back(w);
  if (QLayout* l = item->layout())
    for (int i = 0; i < l->count(); ++i) widgetsOf(l->itemAt(i), out);
}

// A row of a list's sums (each under the column it adds up).
bool underColumns(QLayoutItem* item) {
  std::vector<QWidget*> all;
  widgetsOf(item, all);
  return std::any_of(all.begin(), all.end(),
                     [](QWidget* w) { return w->property("underColumn").toBool(); });
}
}  // namespace

void FlowForm::addRow(QWidget* label, QLayout* field, bool span, RowKind kind) {
  Row r;
  r.kind = kind;
  if (label) {
    addChildWidget(label);
    r.label = new QWidgetItem(label);
  }
  addChildLayout(field);
  r.field = field;
  r.span = span;
  rows_.push_back(r);
  invalidate();
}

void FlowForm::addRowUnder(QWidget* list, QLayout* field, RowKind kind) {
  addChildLayout(field);
  Row r;
  r.kind = kind;
  r.field = field;
  r.span = true;
  r.under = list;
  rows_.push_back(r);
  settle();
  invalidate();
}

void FlowForm::settle() const {
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (!rows_[i].under) continue;
    // Its place: after the list's row and the sums under it.
    std::size_t list = rows_.size();
    for (std::size_t j = 0; j < rows_.size() && list == rows_.size(); ++j) {
      std::vector<QWidget*> all;
      widgetsOf(rows_[j].field, all);
      if (j != i && std::find(all.begin(), all.end(), rows_[i].under) != all.end()) list = j;
    }
    if (list == rows_.size()) continue;
    std::size_t at = list + 1;
    while (at < rows_.size() && (at == i || underColumns(rows_[at].field))) ++at;
    // The place among the others once it is taken out.
    if (at > i) --at;
    if (at == i) continue;
    Row r = rows_[i];
    rows_.erase(rows_.begin() + static_cast<long>(i));
    rows_.insert(rows_.begin() + static_cast<long>(at), r);
  }
}

QWidget* FlowForm::releaseLabel(QLayout* field) {
  for (Row& r : rows_) {
    if (r.field != field || !r.label) continue;
    QWidget* label = r.label->widget();
    delete r.label;
    r.label = nullptr;
    r.span = true;
    invalidate();
    return label;
  }
  return nullptr;
}

void FlowForm::addItem(QLayoutItem* item) {
  rows_.push_back({nullptr, item, true, {}});
  invalidate();
}

int FlowForm::count() const {
  int n = 0;
  for (const Row& r : rows_) n += (r.label ? 1 : 0) + (r.field ? 1 : 0);
  return n;
}

QLayoutItem* FlowForm::itemAt(int index) const {
  for (const Row& r : rows_) {
    if (r.label && index-- == 0) return r.label;
    if (r.field && index-- == 0) return r.field;
  }
  return nullptr;
}

QLayoutItem* FlowForm::takeAt(int index) {
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    Row& r = rows_[i];
    QLayoutItem* out = nullptr;
    if (r.label && index-- == 0) {
      out = r.label;
      r.label = nullptr;
    } else if (r.field && index-- == 0) {
      out = r.field;
      r.field = nullptr;
    }
    if (!out) continue;
    if (!r.label && !r.field) rows_.erase(rows_.begin() + static_cast<long>(i));
    invalidate();
    return out;
  }
  return nullptr;
}

void FlowForm::setColumnHeight(int pixels) {
  if (pixels == limit_) return;
  limit_ = std::max(0, pixels);
  invalidate();
}

int FlowForm::labelGap() const { return 6; }
int FlowForm::rowSpacing() const { return spacing() >= 0 ? spacing() : 6; }
int FlowForm::columnGap() const { return 12; }

bool FlowForm::visible(const Row& r) const {
  return (r.field && !r.field->isEmpty()) || (r.label && !r.label->isEmpty());
}

int FlowForm::Column::width(int gap) const {
  int paired = fieldWidth + (labelWidth > 0 ? labelWidth + gap : 0);
  return std::max(spanWidth, paired);
}

bool FlowForm::overlays(std::size_t i) const {
  return rows_[i].kind.samePlace && i > 0 && visible(rows_[i - 1]);
}

int FlowForm::slotHeight(std::size_t i, bool minimum) const {
  int h = rowHeight(rows_[i], minimum);
  for (std::size_t j = i + 1; j < rows_.size() && overlays(j); ++j)
    h = std::max(h, rowHeight(rows_[j], minimum));
  return h;
}

namespace {
QWidget* lastList(QLayoutItem* item) {
  std::vector<QWidget*> all;
  widgetsOf(item, all);
  for (auto it = all.rbegin(); it != all.rend(); ++it)
    if (qobject_cast<QAbstractItemView*>(*it)) return *it;
  return nullptr;
}
}  // namespace

int FlowForm::ownerRow(std::size_t i) const {
  if (!rows_[i].kind.buttons && !underColumns(rows_[i].field)) return -1;
  // Back over the list's sums to the list.
  for (std::size_t j = i; j-- > 0;) {
    const Row& r = rows_[j];
    if (!visible(r)) continue;
    if (lastList(r.field)) return static_cast<int>(j);
    if (!underColumns(r.field)) return -1;
  }
  return -1;
}

QWidget* FlowForm::ownerList(std::size_t i) const {
  int j = ownerRow(i);
  return j < 0 ? nullptr : lastList(rows_[static_cast<std::size_t>(j)].field);
}

bool FlowForm::glued(std::size_t i) const { return overlays(i) || ownerList(i); }

bool FlowForm::headsList(std::size_t i) const {
  const Row& r = rows_[i];
  if (!r.kind.caption || r.label) return false;
  for (std::size_t j = i + 1; j < rows_.size(); ++j)
    if (visible(rows_[j])) return rows_[j].span && !rows_[j].label && lastList(rows_[j].field);
  return false;
}

std::vector<FlowForm::Column> FlowForm::split(int limit) const {
  // Columns break where the hints pass the limit, never inside a block: a
  // caption and its row, a list with its sums and its own buttons, rows in
  // one place.
  std::vector<Column> out;
  Column cur;
  auto stacked = [this](const std::vector<std::size_t>& rows) {
    int h = 0;
    bool first = true;
    for (std::size_t k : rows) {
      if (overlays(k)) continue;
      h += (first ? 0 : rowSpacing()) + slotHeight(k, false);
      first = false;
    }
    return h;
  };
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const Row& r = rows_[i];
    if (!visible(r)) continue;
    int h = overlays(i) ? 0 : slotHeight(i, false);
    if (limit > 0 && !cur.rows.empty() && h > 0 && cur.height + rowSpacing() + h > limit) {
      std::size_t cut = cur.rows.size(), next = i;
      while (cut > 0) {
        std::size_t prev = cur.rows[cut - 1];
        if (!rows_[prev].kind.caption && !glued(next)) break;
        --cut;
        next = prev;
      }
      // A block as high as the column stays whole where it stands.
      if (cut > 0) {
        Column moved;
        moved.rows.assign(cur.rows.begin() + static_cast<long>(cut), cur.rows.end());
        cur.rows.resize(cut);
        moved.height = stacked(moved.rows);
        out.push_back(measured(cur, false));
        cur = moved;
      }
    }
    if (h > 0) cur.height += (cur.rows.empty() ? 0 : rowSpacing()) + h;
    cur.rows.push_back(i);
  }
  if (!cur.rows.empty()) out.push_back(measured(cur, false));
  return out;
}

std::vector<FlowForm::Column> FlowForm::arrange() const {
  settle();
  int limit = limit_ > 0 ? limit_ - contentsMargins().top() - contentsMargins().bottom() : 0;
  std::vector<Column> out = split(limit);
  if (out.size() < 2) return out;
  // The lowest limit that needs no more columns: the columns come out of
  // about one height instead of full ones and a short last one.
  int low = 0, high = limit, total = 0;
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (visible(rows_[i])) low = std::max(low, slotHeight(i, false));
  for (const Column& c : out) total += c.height;
  low = std::max(low, total / static_cast<int>(out.size())) - 1;
  while (high - low > 1) {
    int mid = (low + high) / 2;
    if (split(mid).size() <= out.size())
      high = mid;
    else
      low = mid;
  }
  return high < limit ? split(high) : out;
}

int FlowForm::rowHeight(const Row& r, bool minimum) const {
  int label = r.label && !r.label->isEmpty() ? r.label->sizeHint().height() : 0;
  int field = 0;
  if (r.field && !r.field->isEmpty())
    field = minimum ? r.field->minimumSize().height() : r.field->sizeHint().height();
  return std::max(label, field);
}

int FlowForm::ownButtonsWidth(std::size_t list, bool minimum) const {
  for (std::size_t j = list + 1; j < rows_.size(); ++j) {
    if (!visible(rows_[j])) continue;
    if (ownerRow(j) != static_cast<int>(list)) return 0;
    if (rows_[j].kind.buttons && rows_[j].field)
      return minimum ? rows_[j].field->minimumSize().width() : rows_[j].field->sizeHint().width();
  }
  return 0;
}

FlowForm::Column FlowForm::measured(const Column& rows, bool minimum) const {
  Column c;
  c.rows = rows.rows;
  for (std::size_t i : c.rows) {
    const Row& r = rows_[i];
    if (!overlays(i)) c.height += (i != c.rows.front() ? rowSpacing() : 0) + slotHeight(i, minimum);
    QSize field;
    if (r.field && !r.field->isEmpty())
      field = minimum ? r.field->minimumSize() : r.field->sizeHint();
    // A list is as wide as its own buttons' row.
    if (lastList(r.field)) field.setWidth(std::max(field.width(), ownButtonsWidth(i, minimum)));
    if ((r.span && !r.label) || headsList(i)) {
      c.spanWidth = std::max(c.spanWidth, field.width());
    } else {
      if (r.label && !r.label->isEmpty())
        c.labelWidth = std::max(c.labelWidth, r.label->sizeHint().width());
      c.labelWidth = std::max(c.labelWidth, promptWidth_);
      c.fieldWidth = std::max(c.fieldWidth, field.width());
    }
  }
  return c;
}

FlowForm* FlowForm::nested(const Row& r) {
  if (!r.span || r.label || !r.field || !r.field->layout()) return nullptr;
  QLayout* row = r.field->layout();
  QWidget* first = row->count() > 0 ? row->itemAt(0)->widget() : nullptr;
  if (!qobject_cast<QGroupBox*>(first)) return nullptr;
  return dynamic_cast<FlowForm*>(first->layout());
}

int FlowForm::indent() const {
  QWidget* box = parentWidget();
  return (box ? box->contentsMargins().left() : 0) + contentsMargins().left();
}

int FlowForm::promptReach() const {
  int reach = 0;
  for (const Row& r : rows_) {
    if (!visible(r)) continue;
    if (r.label && !r.label->isEmpty()) reach = std::max(reach, r.label->sizeHint().width());
    if (FlowForm* inner = nested(r))
      if (int within = inner->promptReach()) reach = std::max(reach, inner->indent() + within);
  }
  return reach;
}

void FlowForm::alignPrompts(int width) {
  for (const Row& r : rows_)
    if (FlowForm* inner = nested(r)) inner->alignPrompts(std::max(0, width - inner->indent()));
  alignBesides();
  if (width == promptWidth_) return;
  promptWidth_ = width;
  invalidate();
}

namespace {
// The least width a prompt has of its own, before alignBesides() widened it.
int ownWidth(QWidget* prompt) {
  QVariant own = prompt->property("ownMinimumWidth");
  if (!own.isValid()) {
    own = prompt->minimumWidth();
    prompt->setProperty("ownMinimumWidth", own);
  }
  return own.toInt();
}

// The widths alignBesides() gives the gaps before prompts and the prompts;
// one it has not given yet: a gap none, a prompt its own.
using BesideWidths = std::map<const void*, int>;

int promptWidth(QWidget* prompt, const BesideWidths& given) {
  auto it = given.find(prompt);
  return std::max(ownWidth(prompt), it != given.end() ? it->second : prompt->sizeHint().width());
}

// A prompt beside a row's first field: the gap before it, the prompt, and
// the x it takes from the field column's edge with the items before it at
// their given widths and its own gap empty; -1 past a field that grows with
// the row.
struct Beside {
  BesideGap* gap;
  QWidget* prompt;
  int x;
};

std::vector<Beside> besides(QLayout* field, const BesideWidths& given) {
  std::vector<Beside> out;
  auto* row = qobject_cast<QBoxLayout*>(field);
  if (!row) return out;
  int x = 0;
  bool fixed = true, any = false;
  QWidget* prompt = nullptr;  // the item after a gap
  for (int i = 0; i < row->count(); ++i) {
    QLayoutItem* item = row->itemAt(i);
    if (auto* gap = dynamic_cast<BesideGap*>(item)) {
      prompt = i + 1 < row->count() ? row->itemAt(i + 1)->widget() : nullptr;
      out.push_back({gap, prompt, fixed ? x + (any ? row->spacing() : 0) : -1});
      auto it = given.find(gap);
      x += it != given.end() ? it->second : 0;
      continue;
    }
    const bool isPrompt = prompt && item->widget() == prompt;
    prompt = nullptr;
    if (item->isEmpty()) continue;
    if (row->stretch(i) > 0 || (item->expandingDirections() & Qt::Horizontal)) fixed = false;
    const int width = isPrompt ? promptWidth(item->widget(), given) : item->sizeHint().width();
    x += (any ? row->spacing() : 0) + width;
    any = true;
  }
  return out;
}
}  // namespace

void FlowForm::alignBesides() {
  settle();
  const int near = parentWidget() ? 10 * parentWidget()->fontMetrics().averageCharWidth() : 60;
  bool changed = false;
  for (const Column& c : arrange()) {
    std::vector<QLayout*> fields;
    for (std::size_t i : c.rows)
      if (QLayout* f = rows_[i].field ? rows_[i].field->layout() : nullptr) fields.push_back(f);
    // Left to right: of the next prompt of each row, those that stand near
    // each other from the leftmost on start at the rightmost one's x, and
    // their fields after them at one x too, their prompts as wide as the
    // widest. A prompt past a field that grows keeps its place.
    BesideWidths given;
    std::vector<std::size_t> next(fields.size(), 0);
    for (;;) {
      struct At {
        std::size_t row;
        Beside beside;
      };
      std::vector<At> at;
      for (std::size_t r = 0; r < fields.size(); ++r) {
        const std::vector<Beside> bs = besides(fields[r], given);
        while (next[r] < bs.size() && bs[next[r]].x < 0) ++next[r];
        if (next[r] < bs.size()) at.push_back({r, bs[next[r]]});
      }
      if (at.empty()) break;
      std::sort(at.begin(), at.end(),
                [](const At& a, const At& b) { return a.beside.x < b.beside.x; });
      std::size_t to = 1;
      while (to < at.size() && at[to].beside.x - at[to - 1].beside.x <= near) ++to;
      int widest = 0;
      for (std::size_t j = 0; j < to; ++j)
        if (QWidget* p = at[j].beside.prompt;
            p && (!p->isHidden() || p->sizePolicy().retainSizeWhenHidden()))
          widest = std::max(widest, promptWidth(p, given));
      for (std::size_t j = 0; j < to; ++j) {
        const Beside& b = at[j].beside;
        given[b.gap] = at[to - 1].beside.x - b.x;
        if (b.prompt) given[b.prompt] = widest;
        ++next[at[j].row];
      }
    }
    // Only what changed is set: the layouts are asked again only then.
    for (QLayout* f : fields) {
      bool row = false;
      for (const Beside& b : besides(f, given)) {
        auto gap = given.find(b.gap);
        const int width = gap != given.end() ? gap->second : 0;
        if (b.gap->sizeHint().width() != width) {
          b.gap->changeSize(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
          row = true;
        }
        if (!b.prompt) continue;
        const int least = given.count(b.prompt) ? promptWidth(b.prompt, given) : ownWidth(b.prompt);
        if (b.prompt->minimumWidth() != least) {
          b.prompt->setMinimumWidth(least);
          row = true;
        }
      }
      if (row) f->invalidate();
      changed = changed || row;
    }
  }
  if (changed) invalidate();
}

namespace {
// Where a prompt stands from the top of a control `line` pixels high: beside
// a one-line control, centred on it; beside a taller one, on its first line.
int promptOffset(int line, int prompt) {
  if (line > 2 * prompt) line = prompt + 6;
  return std::max(0, (line - prompt) / 2);
}

// The prompts beside the fields of a laid-out row, by the same rule.
void promptsOnFirstLines(QLayout* field) {
  auto* row = qobject_cast<QBoxLayout*>(field);
  if (!row) return;
  for (int i = 0; i + 2 < row->count(); ++i) {
    if (!dynamic_cast<BesideGap*>(row->itemAt(i))) continue;
    QWidget* prompt = row->itemAt(i + 1)->widget();
    QWidget* beside = nullptr;
    for (int j = i + 2; j < row->count() && !beside; ++j)
      if (!row->itemAt(j)->isEmpty()) beside = row->itemAt(j)->widget();
    if (!prompt || !beside || prompt->isHidden()) continue;
    const int h = prompt->sizeHint().height();
    const QRect at = beside->geometry();
    prompt->setGeometry(
        QRect(prompt->x(), at.y() + promptOffset(at.height(), h), prompt->width(), h));
  }
}
}  // namespace

QSize FlowForm::total(const std::vector<Column>& columns) const {
  int w = 0, h = 0;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    w += (i ? columnGap() : 0) + columns[i].width(labelGap());
    h = std::max(h, columns[i].height);
  }
  QMargins m = contentsMargins();
  return {w + m.left() + m.right(), h + m.top() + m.bottom()};
}

int FlowForm::columnCount() const { return static_cast<int>(arrange().size()); }

QSize FlowForm::sizeHint() const { return total(arrange()); }

QSize FlowForm::minimumSize() const {
  std::vector<Column> columns = arrange();
  for (Column& c : columns) c = measured(c, true);
  return total(columns);
}

Qt::Orientations FlowForm::expandingDirections() const {
  Qt::Orientations out;
  for (const Row& r : rows_)
    if (visible(r)) out |= growingDirections(r.field);
  return out;
}

void FlowForm::setGeometry(const QRect& rect) {
  settle();
  QLayout::setGeometry(rect);
  QRect area = rect.marginsRemoved(contentsMargins());
  // One arrangement, measured twice: the hints and the minimums.
  std::vector<Column> columns = arrange();
  std::vector<Column> least;
  for (const Column& c : columns) least.push_back(measured(c, true));
  if (columns.empty()) return;
  const int gap = labelGap();

  // Widths: the room beyond the hints goes to the columns whose rows grow
  // sideways; less room takes from every column down to its minimum.
  std::vector<int> widths;
  std::vector<bool> grows;
  int hintWidth = 0, growing = 0;
  for (const Column& c : columns) {
    widths.push_back(c.width(gap));
    bool g = false;
    for (std::size_t i : c.rows) g = g || (growingDirections(rows_[i].field) & Qt::Horizontal);
    grows.push_back(g);
    growing += g ? 1 : 0;
    hintWidth += widths.back();
  }
  hintWidth += columnGap() * static_cast<int>(columns.size() - 1);
  int extra = area.width() - hintWidth;
  if (extra > 0) {
    // Where no column grows, each takes a share: rows of several fields
    // reach the edge.
    for (std::size_t k = 0; k < widths.size(); ++k)
      if (grows[k] || growing == 0)
        widths[k] += extra / (growing > 0 ? growing : static_cast<int>(widths.size()));
  } else if (extra < 0) {
    int room = 0;
    for (std::size_t k = 0; k < widths.size(); ++k) room += widths[k] - least[k].width(gap);
    for (std::size_t k = 0; k < widths.size() && room > 0; ++k) {
      int give = (widths[k] - least[k].width(gap)) * std::min(-extra, room) / room;
      widths[k] -= give;
    }
  }

  int x = area.x();
  for (std::size_t k = 0; k < columns.size(); ++k) {
    const Column& c = columns[k];
    // Heights: the same, over the rows that grow downwards.
    // A row in the place of the one before it takes no height of its own.
    std::vector<int> heights;
    std::vector<int> mins;
    int used = 0, down = 0, placed = 0;
    for (std::size_t i : c.rows) {
      const bool over = overlays(i);
      heights.push_back(over ? 0 : slotHeight(i, false));
      mins.push_back(over ? 0 : slotHeight(i, true));
      used += heights.back();
      placed += over ? 0 : 1;
      if (!over && (growingDirections(rows_[i].field) & Qt::Vertical)) ++down;
    }
    used += rowSpacing() * std::max(0, placed - 1);
    int spare = area.height() - used;
    if (spare > 0 && down > 0) {
      int each = spare / down, rest = spare % down;
      for (std::size_t j = 0; j < c.rows.size(); ++j)
        if (!overlays(c.rows[j]) && (growingDirections(rows_[c.rows[j]].field) & Qt::Vertical)) {
          heights[j] += each + (rest > 0 ? 1 : 0);
          --rest;
        }
    } else if (spare < 0) {
      int room = 0;
      for (std::size_t j = 0; j < heights.size(); ++j) room += heights[j] - mins[j];
      int take = std::min(-spare, room);
      for (std::size_t j = 0; j < heights.size() && room > 0; ++j)
        heights[j] -= (heights[j] - mins[j]) * take / room;
    }

    int labelWidth = c.labelWidth;
    int y = area.y(), slotY = y, slotH = 0;
    for (std::size_t j = 0; j < c.rows.size(); ++j) {
      const Row& r = rows_[c.rows[j]];
      const bool over = overlays(c.rows[j]);
      if (over) {
        y = slotY;
      } else {
        slotY = y;
        slotH = heights[j];
      }
      int h = slotH;
      // A list's own buttons start at the list's left edge (the lower one of
      // lists side by side), as far as the column holds them.
      int left = x;
      if (r.kind.buttons && r.field)
        if (QWidget* list = ownerList(c.rows[j]))
          left = std::max(
              x, std::min(list->geometry().x(), x + widths[k] - r.field->sizeHint().width()));
      if ((r.span && !r.label) || headsList(c.rows[j])) {
        if (r.field) r.field->setGeometry(QRect(left, y, x + widths[k] - left, h));
      } else {
        int fieldX = x + (labelWidth > 0 ? labelWidth + gap : 0);
        if (r.label) {
          QSize lh = r.label->sizeHint();
          int line = r.field && !r.field->isEmpty()
                         ? std::min(h, std::max(lh.height(), r.field->minimumSize().height()))
                         : lh.height();
          r.label->setGeometry(
              QRect(x, y + promptOffset(line, lh.height()), std::max(labelWidth, 1), lh.height()));
        }
        if (r.field) r.field->setGeometry(QRect(fieldX, y, x + widths[k] - fieldX, h));
      }
      if (r.field) promptsOnFirstLines(r.field->layout());
      y += h + rowSpacing();
    }
    x += widths[k] + columnGap();
  }
}

}  // namespace rt
