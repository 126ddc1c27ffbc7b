#include "platform/chart.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <map>

#include "classlib/printer.h"
#include "classlib/reportpage.h"

namespace pf {

namespace {

// The chart's child window: paints the chart it belongs to.
class ChartView : public QWidget {
 public:
  ChartView(QWidget* parent, int chart) : QWidget(parent), chart_(chart) {
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const ChartState* c = chartState(chart_);
    if (c && c->drawn)
      p.drawImage(0, 0, renderChart(*c, width(), height()));
    else
      p.fillRect(rect(), Qt::white);
  }

 private:
  int chart_;
};

struct Chart {
  ChartState state;
  QPointer<ChartView> view;
  const double* values = nullptr;
  int count = 0;
};

std::map<int, Chart>& charts() {
  static std::map<int, Chart> c;
  return c;
}

Chart* find(int chart) {
  auto it = charts().find(chart);
  return it == charts().end() ? nullptr : &it->second;
}

constexpr int kOk = 1;
constexpr int kNoChart = -1;
constexpr int kFailed = -2;

void readValues(Chart& c) {
  if (!c.values || c.count <= 0) return;
  c.state.values.assign(c.values, c.values + c.count);
}

std::vector<std::string> split(const char* labels) {
  std::vector<std::string> out;
  if (!labels) return out;
  std::string s(labels);
  for (std::size_t from = 0;;) {
    const std::size_t bar = s.find('|', from);
    out.push_back(s.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
    if (bar == std::string::npos) break;
    from = bar + 1;
  }
  return out;
}

// A step of 1, 2 or 5 times a power of ten that divides the range into at
// most `lines` parts.
double niceStep(double range, int lines) {
  if (range <= 0) return 1;
  const double raw = range / lines;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (m * power >= raw) return m * power;
  return 10 * power;
}

QString number(double v, int decimals) {
  return QLocale(QLocale::C).toString(v, 'f', std::clamp(decimals, 0, 6));
}

}  // namespace

WindowHandle windowHandle(QWidget* widget) { return reinterpret_cast<WindowHandle>(widget); }

int RMC_CREATECHART(WindowHandle parent, int chart, int left, int top, int width, int height, int,
                    int, int, const char*, const char*) {
  RMC_DELETECHART(chart);
  Chart& c = charts()[chart];
  auto* host = reinterpret_cast<QWidget*>(parent);
  if (host) {
    c.view = new ChartView(host, chart);
    // Within the host, whatever room its layout gave it.
    const int w = std::max(1, std::min(width, host->width() - left));
    const int h = std::max(1, std::min(height, host->height() - top));
    c.view->setGeometry(left, top, w, h);
    c.view->show();
  }
  return kOk;
}

int RMC_ADDREGION(int chart, int, int, int, int, const char*, int) {
  return find(chart) ? kOk : kNoChart;
}

int RMC_ADDGRID(int chart, int, int, int, int, int, int, int) {
  return find(chart) ? kOk : kNoChart;
}

int RMC_ADDLABELAXIS(int chart, int, const char* labels, int, int, int, int, int, int, int, int,
                     const char* title) {
  Chart* c = find(chart);
  if (!c) return kNoChart;
  c->state.labels = split(labels);
  c->state.title = title ? title : "";
  return kOk;
}

int RMC_ADDDATAAXIS(int chart, int, int, double, double, int, int, int, int, int, int decimals,
                    const char*, const char*) {
  Chart* c = find(chart);
  if (!c) return kNoChart;
  c->state.decimals = decimals;
  return kOk;
}

int RMC_ADDBARSERIES(int chart, int, const double* values, int count, int, int, int, int, int, int,
                     int, int, int) {
  Chart* c = find(chart);
  if (!c) return kNoChart;
  c->values = values;
  c->count = count;
  readValues(*c);
  return kOk;
}

int RMC_DRAW(int chart) {
  Chart* c = find(chart);
  if (!c) return kNoChart;
  readValues(*c);
  // The totals may not outlive the window that owns them.
  c->values = nullptr;
  c->state.drawn = true;
  if (c->view) c->view->update();
  return kOk;
}

int RMC_DELETECHART(int chart) {
  auto it = charts().find(chart);
  if (it == charts().end()) return kNoChart;
  if (it->second.view) delete it->second.view.data();
  charts().erase(it);
  return kOk;
}

int RMC_DRAW2FILE(int chart, const char* fileName, int width, int height, int) {
  const ChartState* c = chartState(chart);
  if (!c || !fileName || width <= 0 || height <= 0) return kNoChart;
  const QImage picture = renderChart(*c, width, height);
  return picture.save(QString::fromUtf8(fileName), "JPG") ? kOk : kFailed;
}

int RMC_DRAW2CLIPBOARD(int chart, int) {
  const ChartState* c = chartState(chart);
  if (!c) return kNoChart;
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return kFailed;
  const QImage picture = renderChart(*c, 800, 600);
  clipboard->setImage(picture);
  // The clipboard holds the picture only when it took it.
  return clipboard->image().size() == picture.size() ? kOk : kFailed;
}

int RMC_DRAW2PRINTER(int chart, int, int, int, int, int) {
  const ChartState* c = chartState(chart);
  if (!c) return kNoChart;
  cl::ReportDocument doc;
  doc.jobName = c->title;
  doc.landscape = true;
  cl::ReportPage page;
  page.width = 11000;
  page.height = 8500;
  cl::PageItem picture;
  picture.kind = cl::PageItem::Kind::Image;
  picture.x = 500;
  picture.y = 500;
  picture.w = 10000;
  picture.h = 7500;
  picture.image = renderChart(*c, 2000, 1500);
  page.items.push_back(std::move(picture));
  doc.pages.push_back(std::move(page));
  return cl::printDocument(doc) == cl::PrintResult::Printed ? kOk : kFailed;
}

const ChartState* chartState(int chart) {
  const Chart* c = find(chart);
  return c ? &c->state : nullptr;
}

QImage renderChart(const ChartState& chart, int width, int height) {
  QImage image(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(std::max(9, height / 45));
  QFont titleFont = font;
  titleFont.setPixelSize(std::max(11, height / 30));
  titleFont.setBold(true);
  const QFontMetrics fm(font), tm(titleFont);

  const int margin = std::max(8, width / 60);
  const QRect titleBox(0, margin / 2, width, tm.height() + margin / 2);
  p.setFont(titleFont);
  p.setPen(Qt::black);
  p.drawText(titleBox, Qt::AlignCenter, QString::fromStdString(chart.title));

  // The value axis runs from 0 (or the lowest negative total) to the highest
  // total, in round steps.
  const std::vector<double>& v = chart.values;
  double low = 0, high = 0;
  for (double x : v) {
    low = std::min(low, x);
    high = std::max(high, x);
  }
  if (high - low <= 0) high = low + 1;
  const double step = niceStep(high - low, 8);
  low = std::floor(low / step) * step;
  high = std::ceil(high / step) * step;

  int axisWidth = 0;
  for (double y = low; y <= high + step / 2; y += step)
    axisWidth = std::max(axisWidth, fm.horizontalAdvance(number(y, chart.decimals)));
  const QRect plot(margin + axisWidth + margin / 2, titleBox.bottom() + margin,
                   width - (margin + axisWidth + margin / 2) - margin,
                   height - titleBox.bottom() - 2 * margin - fm.height() - margin / 2);
  if (plot.width() <= 0 || plot.height() <= 0) return image;
  auto yOf = [&](double value) {
    return plot.bottom() - static_cast<int>((value - low) / (high - low) * plot.height());
  };

  p.setFont(font);
  for (double y = low; y <= high + step / 2; y += step) {
    const int py = yOf(y);
    p.setPen(QColor(210, 210, 210));
    p.drawLine(plot.left(), py, plot.right(), py);
    p.setPen(Qt::black);
    p.drawText(QRect(margin, py - fm.height() / 2, axisWidth, fm.height()),
               Qt::AlignRight | Qt::AlignVCenter, number(y, chart.decimals));
  }
  p.setPen(Qt::black);
  p.drawLine(plot.bottomLeft(), plot.bottomRight());
  p.drawLine(plot.topLeft(), plot.bottomLeft());

  const int n = static_cast<int>(std::max(v.size(), chart.labels.size()));
  if (n == 0) return image;
  const double slot = static_cast<double>(plot.width()) / n;
  const int zero = yOf(0);
  for (int i = 0; i < n; ++i) {
    const int x = plot.left() + static_cast<int>(i * slot);
    const int w = std::max(1, static_cast<int>(slot * 0.6));
    const int bx = x + static_cast<int>((slot - w) / 2);
    if (i < static_cast<int>(v.size()) && v[i] != 0) {
      const int top = yOf(v[i]);
      const QRect bar(bx, std::min(top, zero), w, std::max(1, std::abs(zero - top)));
      p.fillRect(bar, QColor(70, 110, 180));
      p.setPen(QColor(40, 60, 110));
      p.drawRect(bar.adjusted(0, 0, -1, -1));
    }
    if (i < static_cast<int>(chart.labels.size())) {
      p.setPen(Qt::black);
      p.drawText(QRect(x, plot.bottom() + margin / 4, static_cast<int>(slot), fm.height()),
                 Qt::AlignHCenter | Qt::AlignTop, QString::fromStdString(chart.labels[i]));
    }
  }
  return image;
}

}  // namespace pf
