// One picture of every window's picture, small, by kind, for a person to
// look at the whole program at once.

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <string>
#include <vector>

#include "windows_fixture.h"

namespace apptest {

namespace {

// The kind of a window by its procedure's name, as the program names them.
int kindOf(const std::string& procedure) {
  // Lower case makes the prefix tests below ignore case, so "BrowseCias" and "browsecias" fall in
  // the same kind.
  QString n = QString::fromStdString(procedure).toLower();
  // Tested first and anywhere in the name, so a browse or update procedure with "consulta" in its
  // name counts as a query.
  if (n.contains("consulta")) return 3;
  if (n.startsWith("browse") || n.startsWith("elij") || n.startsWith("elige") ||
      n.startsWith("select"))
    return 0;
  if (n.startsWith("update")) return 1;
  if (n.startsWith("filtro")) return 2;
  return 4;
}

}  // namespace

// Expects each window's picture to be in the folder already, as its name plus ".png"; the sheet is
// written beside them.
void writeContactSheet(const std::string& folder, const std::vector<std::string>& windows) {
  // In the order of kindOf's numbers; a new kind needs a heading here and the count of five raised
  // both below and in the drawing loop.
  const char* headings[] = {"Listas", "Formularios", "Ventanas de filtro", "Consultas", "Otras"};
  std::vector<std::string> kinds[5];
  for (const std::string& w : windows) kinds[kindOf(w)].push_back(w);
  for (auto& k : kinds)
    std::sort(k.begin(), k.end(), [](const std::string& a, const std::string& b) {
      return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) < 0;
    });

  const int columns = 8, thumbW = 240, thumbH = 135, pad = 12, heading = 34;
  QFont nameFont(QStringLiteral("Liberation Sans"));
  nameFont.setPixelSize(12);
  QFont headingFont(QStringLiteral("Liberation Sans"));
  headingFont.setPixelSize(20);
  headingFont.setBold(true);
  const int nameH = QFontMetrics(nameFont).height() + 4;
  const int cellW = thumbW + pad, cellH = thumbH + nameH + pad;

  int height = pad;
  // The image needs its height before anything is drawn, so this sum must match how y advances
  // below. Rows round up: 17 windows give (17 + 7) / 8 = 3.
  for (const auto& k : kinds)
    if (!k.empty())
      height += heading + static_cast<int>((k.size() + columns - 1) / columns) * cellH;
  QImage sheet(pad + columns * cellW, height, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter p(&sheet);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  int y = pad;
  for (int kind = 0; kind < 5; ++kind) {
    if (kinds[kind].empty()) continue;
    p.setFont(headingFont);
    p.setPen(Qt::black);
    p.drawText(QRect(pad, y, sheet.width() - 2 * pad, heading), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("%1 (%2)").arg(headings[kind]).arg(kinds[kind].size()));
    y += heading;
    for (std::size_t i = 0; i < kinds[kind].size(); ++i) {
      const std::string& w = kinds[kind][i];
      // Window 10 stands in column 2 of row 1, at x = 12 + 2 * 252 = 516.
      const int x = pad + static_cast<int>(i % columns) * cellW;
      const int top = y + static_cast<int>(i / columns) * cellH;
      QImage shot(QString::fromStdString(folder + "/" + w + ".png"));
      // A picture that can't be loaded leaves its cell blank, but the name is still drawn.
      if (!shot.isNull()) {
        QImage small = shot.scaled(thumbW, thumbH, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QRect at(x + (thumbW - small.width()) / 2, top + (thumbH - small.height()) / 2,
                 small.width(), small.height());
        p.drawImage(at, small);
        p.setPen(QColor(160, 160, 160));
        // drawRect reaches one pixel past the rectangle's width and height, so this puts the frame
        // just outside the picture on all four sides.
        p.drawRect(at.adjusted(-1, -1, 0, 0));
      }
      p.setFont(nameFont);
      p.setPen(Qt::black);
      QString label =
          QFontMetrics(nameFont).elidedText(QString::fromStdString(w), Qt::ElideRight, thumbW);
      p.drawText(QRect(x, top + thumbH + 2, thumbW, nameH), Qt::AlignHCenter | Qt::AlignTop, label);
    }
    y += static_cast<int>((kinds[kind].size() + columns - 1) / columns) * cellH;
  }
  // The painter must let go of the image before it is saved.
  p.end();
  sheet.save(QString::fromStdString(folder + "/hoja-de-contactos.png"));
}

}  // namespace apptest
