#include "runtime/qtwidgets.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <optional>

#include "runtime/picture.h"
#include "runtime/text.h"

namespace rt::qtw {

QColor bgr(std::int64_t v) {
  return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                static_cast<int>((v >> 16) & 0xFF));
}

QString fontFamily(const std::string& name) {
  // The metric-compatible faces of the fonts the windows name.
  if (name.empty() || equalsIgnoreCase(name, "MS Sans Serif") || equalsIgnoreCase(name, "Arial") ||
      equalsIgnoreCase(name, "Microsoft Sans Serif") || equalsIgnoreCase(name, "Tahoma"))
    return QStringLiteral("Liberation Sans");
  if (equalsIgnoreCase(name, "Times New Roman")) return QStringLiteral("Liberation Serif");
  if (equalsIgnoreCase(name, "Courier New")) return QStringLiteral("Liberation Mono");
  return qs(name);
}

bool ellipsis(const QAbstractButton* b) {
  return b->text() == QStringLiteral("...") && b->icon().isNull();
}

// A button that shows only its icon shows it at the icon's own size (within
// the button); beside a text it keeps the text's size.
void sizeIcon(QAbstractButton* b) {
  QIcon icon = b->icon();
  if (ellipsis(b)) {
    // Every "..." one width, whatever its window declares.
    b->setFixedWidth(std::max(32, b->fontMetrics().horizontalAdvance(b->text()) + 24));
  } else if (qobject_cast<QPushButton*>(b) && !b->property("sized").toBool()) {
    // A button of a few letters alone ("<") is as wide as they are.
    QString t = b->text();
    t.remove('&');
    bool small = !t.isEmpty() && t.size() <= 3 && icon.isNull();
    b->setMinimumWidth(0);
    b->setMaximumWidth(small ? std::max(32, b->fontMetrics().horizontalAdvance(t) + 24)
                             : QWIDGETSIZE_MAX);
  }
  if (icon.isNull() || !b->text().isEmpty()) {
    int side = b->style()->pixelMetric(QStyle::PM_ButtonIconSize, nullptr, b);
    b->setIconSize(QSize(side, side));
    return;
  }
  QSize own(32, 32);
  for (const QSize& s : icon.availableSizes())
    if (s.width() > own.width()) own = s;
  if (b->maximumWidth() < QWIDGETSIZE_MAX) own = own.boundedTo(b->maximumSize() - QSize(8, 8));
  b->setIconSize(own);
}

bool numericPicture(const std::string& picture) {
  auto p = Picture::parse(picture);
  return p && p->isNumeric();
}

int widestText(const std::string& picture, const QFontMetrics& fm) {
  std::optional<Picture> p = Picture::parse(picture);
  if (!p) return 0;
  std::string widest;
  switch (p->kind()) {
    case Picture::Kind::Text: {
      // Codes and names are mostly upper case: its letters' average.
      const double letter =
          fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ")) / 26.0;
      return static_cast<int>(std::ceil(p->width() * letter));
    }
    case Picture::Kind::Date:
      widest = "00/00/0000";
      break;
    case Picture::Kind::Time:
      widest = "00:00";
      break;
    case Picture::Kind::Pattern:
      // Its own characters where they stand, a digit in every place.
      widest = p->format(Value(0));
      std::replace(widest.begin(), widest.end(), ' ', '0');
      break;
    case Picture::Kind::Number:
      // The most digits that fit, negative where the picture signs.
      for (int digits = p->width(); digits > 0 && widest.empty(); --digits) {
        std::string text = p->signedNumber() ? "-" : "";
        text += std::string(static_cast<std::size_t>(digits), '9');
        if (p->places() > 0) text += "." + std::string(static_cast<std::size_t>(p->places()), '9');
        if (std::optional<Decimal> d = Decimal::parse(text)) {
          std::string shown = p->format(Value(*d));
          if (shown.find('#') == std::string::npos) widest = shown;
        }
      }
      break;
  }
  return fm.horizontalAdvance(qs(widest));
}

// A sheet's tabs: its own widget, or the strip over the pane that holds its
// own controls.
QTabWidget* tabsOf(QWidget* sheet) {
  if (auto* t = qobject_cast<QTabWidget*>(sheet)) return t;
  return sheet ? sheet->findChild<QTabWidget*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

}  // namespace rt::qtw
