#include "classlib/reportpage.h"

#include <QFont>
#include <QPainter>

#include "runtime/text.h"

namespace cl {

PageItem textItem(int x, int y, int w, int h, std::string text, ReportFont font, HAlign align) {
  PageItem it;
  it.kind = PageItem::Kind::Text;
  it.x = x;
  it.y = y;
  it.w = w;
  it.h = h;
  it.text = std::move(text);
  it.font = std::move(font);
  it.align = align;
  return it;
}

PageItem lineItem(int x1, int y1, int x2, int y2, int width) {
  PageItem it;
  it.kind = PageItem::Kind::Line;
  it.x = x1;
  it.y = y1;
  it.w = x2 - x1;
  it.h = y2 - y1;
  it.lineWidth = width;
  return it;
}

PageItem boxItem(int x, int y, int w, int h, int fill) {
  PageItem it;
  it.kind = PageItem::Kind::Box;
  it.x = x;
  it.y = y;
  it.w = w;
  it.h = h;
  it.fill = fill;
  return it;
}

std::string drawnFace(const std::string& face) {
  std::string f = rt::toLower(face);
  if (f.find("courier") != std::string::npos) return "Liberation Mono";
  if (f.find("times") != std::string::npos) return "Liberation Serif";
  return "Liberation Sans";
}

static QColor qcolor(unsigned bgr) {
  return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

void paintPage(QPainter& p, const ReportPage& page, double scale) {
  p.save();
  p.fillRect(QRectF(0, 0, page.width * scale, page.height * scale), Qt::white);
  for (const PageItem& it : page.items) {
    QRectF r(it.x * scale, it.y * scale, it.w * scale, it.h * scale);
    switch (it.kind) {
      case PageItem::Kind::Text:
      case PageItem::Kind::Check:
      case PageItem::Kind::Radio: {
        QFont f(QString::fromStdString(drawnFace(it.font.face)));
        // Points are 1/72 inch; the page is in thousandths of an inch.
        f.setPixelSize(std::max(1, static_cast<int>(it.font.points * 1000.0 / 72.0 * scale)));
        // Widths as the page measures them, not as the screen's hinting does.
        f.setHintingPreference(QFont::PreferNoHinting);
        f.setBold(it.font.bold);
        f.setItalic(it.font.italic);
        f.setUnderline(it.font.underline);
        p.setFont(f);
        p.setPen(qcolor(it.color));
        QString text = QString::fromStdString(it.text);
        if (it.kind != PageItem::Kind::Text) {
          double box = r.height() * 0.8;
          QRectF mark(r.left(), r.top() + (r.height() - box) / 2, box, box);
          p.setBrush(Qt::NoBrush);
          if (it.kind == PageItem::Kind::Check) {
            p.drawRect(mark);
            if (it.checked) {
              p.drawLine(mark.topLeft(), mark.bottomRight());
              p.drawLine(mark.topRight(), mark.bottomLeft());
            }
          } else {
            p.drawEllipse(mark);
            if (it.checked) {
              p.setBrush(qcolor(it.color));
              p.drawEllipse(mark.adjusted(box / 4, box / 4, -box / 4, -box / 4));
              p.setBrush(Qt::NoBrush);
            }
          }
          r.setLeft(r.left() + box * 1.5);
        }
        // Text wider than its box shows whole, as the file writers put it.
        int flags = Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;
        flags |= it.align == HAlign::Right    ? Qt::AlignRight
                 : it.align == HAlign::Center ? Qt::AlignHCenter
                                              : Qt::AlignLeft;
        if (r.width() <= 0) r.setWidth(page.width * scale);
        if (r.height() <= 0) r.setHeight(it.font.points * 1000.0 / 72.0 * scale * 1.3);
        p.drawText(r, flags, text);
        break;
      }
      case PageItem::Kind::Line: {
        QPen pen(qcolor(it.color));
        pen.setWidthF(std::max(1.0, it.lineWidth * scale));
        p.setPen(pen);
        p.drawLine(QPointF(it.x * scale, it.y * scale),
                   QPointF((it.x + it.w) * scale, (it.y + it.h) * scale));
        break;
      }
      case PageItem::Kind::Box: {
        QPen pen(qcolor(it.color));
        pen.setWidthF(std::max(1.0, it.lineWidth * scale));
        p.setPen(pen);
        if (it.fill >= 0)
          p.setBrush(qcolor(static_cast<unsigned>(it.fill)));
        else
          p.setBrush(Qt::NoBrush);
        p.drawRect(r);
        p.setBrush(Qt::NoBrush);
        break;
      }
      case PageItem::Kind::Image:
        if (!it.image.isNull()) p.drawImage(r, it.image);
        break;
    }
  }
  p.restore();
}

}  // namespace cl
