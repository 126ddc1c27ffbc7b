// The lists of a window as a user reads them: a list on a tab with its
// locator and find hint there, every heading whole in the part of the list
// that shows rows (the vertical scroll bar's room taken off, also before
// rows make it appear), no sideways scroll bar (every column shows), and no
// empty strip after the last column. Then: the sums under their columns,
// and the selection's colour following the focus.

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>
#include <cstdlib>

#include "runtime/datetime.h"
#include "runtime/picture.h"
#include "runtime/qtwidgets.h"
#include "runtime/qtwindow.h"
#include "runtime/testdriver.h"
#include "windows_fixture.h"

namespace apptest {

namespace {

// The widest text a column's picture writes: the largest number that fits
// (negative where it may be), a date, a time; empty for texts.
std::string widestOf(const std::string& picture) {
  std::optional<rt::Picture> p = rt::Picture::parse(picture);
  if (!p || !p->isNumeric()) return {};
  switch (p->kind()) {
    case rt::Picture::Kind::Date:
      return rt::format(rt::Value(*rt::dateFromYmd(2088, 12, 28)), picture);
    case rt::Picture::Kind::Time:
      return rt::format(rt::Value(*rt::timeFromHms(23, 58)), picture);
    default:
      break;
  }
  std::string widest;
  const std::string sign = p->signedNumber() ? "-" : "";
  const std::string places = p->places() ? "." + std::string(p->places(), '8') : "";
  for (int digits = 1; digits < 30; ++digits) {
    std::string shown = rt::format(
        rt::Value(*rt::Decimal::parse(sign + std::string(digits, '8') + places)), picture);
    if (shown.find('#') != std::string::npos) break;
    widest = shown;
  }
  return widest;
}

}  // namespace

namespace {

// A window's only list, standing on a tab, has the window's other controls
// but the buttons there with it: its locator and its find hint stand on its
// tab, not under the sheet.
void lookAtTheListsTab(rt::Window& w, int list, std::vector<std::string>& out) {
  int tab = 0, sheet = 0;
  for (int p = w.parentOf(list); p; p = w.parentOf(p))
    if (w.kind(p) == rt::ControlKind::Tab && w.parentOf(p) &&
        w.kind(w.parentOf(p)) == rt::ControlKind::Sheet) {
      tab = p;
      sheet = w.parentOf(p);
      break;
    }
  if (!tab) return;
  auto in = [&w](int c, int container) {
    for (int p = w.parentOf(c); p; p = w.parentOf(p))
      if (p == container) return true;
    return false;
  };
  for (int o = 1; o <= w.controlCount(); ++o)
    if (o != list && w.kind(o) == rt::ControlKind::List) return;
  for (int o = 1; o <= w.controlCount(); ++o) {
    const rt::ControlKind k = w.kind(o);
    if (w.parentOf(o) || o == sheet || in(sheet, o) || w.isHidden(o) ||
        k == rt::ControlKind::Button || k == rt::ControlKind::Prompt)
      continue;
    out.push_back(w.controlId(o) + " stands outside " + w.controlId(tab) + ", the tab of " +
                  w.controlId(list));
  }
}

}  // namespace

std::vector<std::string> listFaults(rt::Window& w) {
  std::vector<std::string> out;
  QWidget* top = rt::qtWindowWidget(w);
  if (!top) return out;
  for (int c = 1; c <= w.controlCount(); ++c)
    if (w.kind(c) == rt::ControlKind::List && !w.isHidden(c)) lookAtTheListsTab(w, c, out);
  for (int c = 1; c <= w.controlCount(); ++c) {
    auto* t = qobject_cast<QTreeWidget*>(rt::qtControlWidget(w, c));
    if (!t || !t->isVisibleTo(top) || t->isHeaderHidden()) continue;
    const std::string name = w.controlId(c);
    QHeaderView* h = t->header();
    QFontMetrics hm(h->font());
    QScrollBar* bar = t->verticalScrollBar();
    const int room =
        t->viewport()->width() -
        (bar->isVisibleTo(t) ? 0 : t->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    // The columns fit when each can show its heading and, a number or a
    // date, its digits (no more than its declared width).
    int least = 0;
    const std::vector<rt::ListColumn>& cols = w.listColumns(c);
    for (std::size_t i = 0; i < cols.size(); ++i) {
      QString heading = t->headerItem()->text(static_cast<int>(i));
      heading = heading.mid(heading.indexOf('\n') + 1);
      int need = hm.horizontalAdvance(heading) + 12;
      int declared = std::max(static_cast<int>(cols[i].width * w.dluX() + 0.5), need);
      need = std::max(need, t->fontMetrics().horizontalAdvance(
                                QString::fromStdString(widestOf(cols[i].picture))) +
                                8);
      least += std::max(need, std::min(need, declared));
    }
    // Whether it has room for every column at its picture's widest text
    // (a text's as widestText() gives it): where it has not, its longer
    // texts share what is left.
    int widest = 0;
    for (std::size_t i = 0; i < cols.size(); ++i) {
      QString heading = t->headerItem()->text(static_cast<int>(i));
      heading = heading.mid(heading.indexOf('\n') + 1);
      const int indent = cols[i].align == 'L' && cols[i].indent > 0
                             ? t->fontMetrics().horizontalAdvance(QString(cols[i].indent / 2, ' '))
                             : 0;
      const bool number = rt::qtw::numericPicture(cols[i].picture);
      widest += std::max(
          hm.horizontalAdvance(heading) + 12,
          rt::qtw::widestText(cols[i].picture, t->fontMetrics()) + indent + (number ? 12 : 8));
    }
    const bool roomy = widest <= room;
    // What a list holds is shown whole: no column behind a sideways bar.
    const bool sideways = t->horizontalScrollBar()->maximum() > 0;
    if (sideways)
      out.push_back(name + " scrolls sideways: its columns need " + std::to_string(least) +
                    " pixels, it has " + std::to_string(room));
    if (h->length() < t->viewport()->width())
      out.push_back(name + " leaves " + std::to_string(t->viewport()->width() - h->length()) +
                    " pixels empty after its last column");
    if (sideways) continue;
    for (int i = 0; i < t->columnCount(); ++i) {
      if (h->isSectionHidden(i)) continue;
      QString heading = t->headerItem()->text(i);
      heading = heading.mid(heading.indexOf('\n') + 1);
      // A number, date or time shows whole, its indent taken.
      if (static_cast<std::size_t>(i) < cols.size()) {
        QString widest =
            QString::fromStdString(widestOf(cols[static_cast<std::size_t>(i)].picture));
        if (cols[static_cast<std::size_t>(i)].align == 'L')
          widest.prepend(QString(cols[static_cast<std::size_t>(i)].indent / 2, ' '));
        if (!widest.trimmed().isEmpty() &&
            h->sectionSize(i) < t->fontMetrics().horizontalAdvance(widest) + 8)
          out.push_back(name + " column \"" + heading.toStdString() + "\" (" +
                        cols[static_cast<std::size_t>(i)].picture + ") is " +
                        std::to_string(h->sectionSize(i)) + " pixels, narrower than \"" +
                        widest.trimmed().toStdString() + "\"");
      }
      // What the rows show in it, whole (a value of a code or a fixed set
      // wider than the column its Part gives it).
      const int margins =
          2 * (t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1);
      for (int r = 0; r < t->topLevelItemCount(); ++r) {
        const QString text = t->topLevelItem(r)->text(i);
        // A number shows whole.
        if (static_cast<std::size_t>(i) < cols.size() && text.contains('#') &&
            rt::Picture::parse(cols[static_cast<std::size_t>(i)].picture) &&
            rt::Picture::parse(cols[static_cast<std::size_t>(i)].picture)->isNumeric()) {
          out.push_back(name + " column \"" + heading.toStdString() + "\" (" +
                        cols[static_cast<std::size_t>(i)].picture + ") shows \"" +
                        text.trimmed().toStdString() + "\"");
          break;
        }
        QString shown = text;
        while (shown.endsWith(' ')) shown.chop(1);
        if (t->fontMetrics().horizontalAdvance(shown) + margins <= h->sectionSize(i)) continue;
        // A long text in a list narrower than its columns' widest.
        std::optional<rt::Picture> p =
            static_cast<std::size_t>(i) < cols.size()
                ? rt::Picture::parse(cols[static_cast<std::size_t>(i)].picture)
                : std::nullopt;
        if (!roomy && p && !p->isNumeric() && p->width() > rt::qtw::kCodeLength) continue;
        out.push_back(name + " column \"" + heading.toStdString() + "\" cuts \"" +
                      shown.trimmed().toStdString() + "\" at " + std::to_string(h->sectionSize(i)) +
                      " pixels");
        break;
      }
      int end =
          h->sectionPosition(i) + std::min(h->sectionSize(i), hm.horizontalAdvance(heading) + 6);
      if (end > room)
        out.push_back(name + " heading \"" + heading.toStdString() + "\" is cut at the list's " +
                      std::to_string(room) + " pixels");
    }
  }
  return out;
}

namespace {

QTreeWidget* listOf(rt::Window& w, const std::string& id) {
  return qobject_cast<QTreeWidget*>(rt::qtControlWidget(w, w.control(id)));
}

// The span of the list's column headed `heading` across the window.
std::pair<int, int> columnSpan(QTreeWidget* t, const QString& heading) {
  for (int i = 0; i < t->columnCount(); ++i) {
    QString own = t->headerItem()->text(i);
    if (own.mid(own.indexOf('\n') + 1) != heading) continue;
    int left =
        t->viewport()->mapTo(t->window(), QPoint(t->header()->sectionViewportPosition(i), 0)).x();
    return {left, left + t->header()->sectionSize(i)};
  }
  return {0, 0};
}

// Pixels of the selected row in the selection's colour.
int selectedPixels(QTreeWidget* t) {
  QTreeWidgetItem* item = t->currentItem();
  if (!item) return 0;
  QRect row = t->visualItemRect(item);
  QImage shot = t->viewport()->grab().toImage();
  const QColor active = t->palette().color(QPalette::Active, QPalette::Highlight);
  const QColor inactive = t->palette().color(QPalette::Inactive, QPalette::Highlight);
  int n = 0;
  for (int x = 0; x < shot.width(); ++x) {
    QColor c = shot.pixelColor(x, row.center().y());
    auto near = [&c](const QColor& h) {
      return std::abs(c.red() - h.red()) + std::abs(c.green() - h.green()) +
                 std::abs(c.blue() - h.blue()) <
             12;
    };
    n += near(active) || near(inactive);
  }
  return n;
}

// Each total of a query stands under the column it adds up, wherever the
// window declares it.
TEST_F(WindowsTest, SumsStandUnderTheColumnsTheyAddUp) {
  struct Case {
    const char* procedure;
    const char* list;
    std::vector<std::pair<const char*, const char*>> sums;  // entry, heading
  };
  const Case cases[] = {
      {"consultaCargasEstacion",
       "?Lower",
       {{"?LOC:TOTAL1", "Cantidad"}, {"?LOC:TOTAL2", "Importe"}}},
      {"consultaSiniestrosUnidad",
       "?LIST",
       {{"?LOC:TOTALDANOS", "Daños"},
        {"?LOC:TOTALCUBIERTO", "Cubierto"},
        {"?LOC:TOTALDEDUCIBLE", "Deducible"}}},
      {"consultaGeneralGastos",
       "?Browse:1",
       {{"?LOC:TREP", "Reparaciones"},
        {"?LOC:TCAR", "Combustibles"},
        {"?LOC:TDIV", "Diversos"},
        {"?LOC:ZTOTAL", "Total"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.procedure);
    int looked = 0;
    ASSERT_TRUE(visit(c.procedure, 0, [&](rt::Window& w) {
      if (w.procedure() != c.procedure) return;
      ++looked;
      QTreeWidget* list = listOf(w, c.list);
      ASSERT_NE(list, nullptr);
      for (const auto& [entry, heading] : c.sums) {
        QWidget* e = rt::qtControlWidget(w, w.control(entry));
        ASSERT_NE(e, nullptr) << entry;
        auto [left, right] = columnSpan(list, QString::fromUtf8(heading));
        int centre = e->mapTo(e->window(), QPoint(e->width() / 2, 0)).x();
        EXPECT_TRUE(left < centre && centre < right)
            << entry << " centred at " << centre << ", its column " << heading << " at " << left
            << ".." << right;
      }
    })) << error;
    EXPECT_EQ(looked, 1);
  }
}

// Of the two lists of a query, the one with the focus shows its selected
// row in the selection's colour, the other not.
TEST_F(WindowsTest, OnlyTheFocusedListShowsItsSelectionInTheActiveColour) {
  int upperFocused = -1, lowerUnfocused = -1, upperUnfocused = -1, lowerFocused = -1;
  rt::TestDriver d;
  d.wait("consultaCargasEstacion")
      .select("?Upper")
      .check([&](rt::Window& w) {
        upperFocused = selectedPixels(listOf(w, "?Upper"));
        lowerUnfocused = selectedPixels(listOf(w, "?Lower"));
      })
      .select("?Lower")
      .check([&](rt::Window& w) {
        upperUnfocused = selectedPixels(listOf(w, "?Upper"));
        lowerFocused = selectedPixels(listOf(w, "?Lower"));
      })
      .close();
  ASSERT_TRUE(d.run([] { rt::callProcedure("consultaCargasEstacion", 0); })) << d.error();
  EXPECT_GT(upperFocused, 50);
  EXPECT_GT(lowerFocused, 50);
  EXPECT_EQ(upperUnfocused, 0);
  EXPECT_EQ(lowerUnfocused, 0);
}

}  // namespace

}  // namespace apptest
