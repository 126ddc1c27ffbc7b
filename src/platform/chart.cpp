/*
 * Keeps a table of bar charts by number and draws them with Qt Charts, on screen or into an image.
 * Calls that add labels, decimals or values only fill a chart's state; RMC_DRAW rereads the
 * values, rebuilds the view's chart and drops the cached picture. File, clipboard and printer
 * output all start from that picture, which is rendered when first asked for. View and picture are
 * built by the same makeChart, so they show the same bars and axis.
 */
#include "platform/chart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QImage>
#include <QLegend>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "classlib/printer.h"
#include "classlib/reportpage.h"
#include "runtime/decimal.h"
#include "runtime/picture.h"

namespace pf {

namespace {

// The size of the picture the file, the clipboard and the printer take.
constexpr int kPictureWidth = 800;
constexpr int kPictureHeight = 600;

// One chart's data with what was made from it. The view may be absent: the data and the picture do
// not depend on it.
struct Chart {
  ChartState state;
  // Becomes null by itself when Qt deletes the view along with its host window, so later calls can
  // test it instead of using a dead pointer.
  QPointer<QChartView> view;
  // The caller's array, borrowed from RMC_ADDBARSERIES until the next RMC_DRAW; null at other
  // times.
  const double* values = nullptr;
  int count = 0;
  QImage picture;  // rendered on first use after each draw
};

// Map nodes do not move when others are added or erased, so a pointer from find stays good until
// that same chart is deleted.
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

// With no array or a count of zero or less, the values already copied are kept. That lets a
// repeated RMC_DRAW redraw the last figures after the pointer has been dropped.
void readValues(Chart& c) {
  if (!c.values || c.count <= 0) return;
  c.state.values.assign(c.values, c.values + c.count);
}

// Empty parts are kept so that labels stay in step with their bars: "Ene||Mar" gives three labels,
// the second blank. An empty text gives one blank label, a null pointer none.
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
// most `parts` parts; whole numbers take a step of at least 1.
double niceStep(double range, int parts, bool whole) {
  // For a range of 12500 in 8 parts, raw is 1562.5 and power 1000; 1000 is too small, so the step
  // is 2000. When even 5 times the power falls short, the initial 10 times stands. A range of 3 in
  // whole numbers would give 0.5, raised to 1.
  if (range <= 0) return 1;
  const double raw = range / parts;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  double step = 10 * power;
  for (double m : {1.0, 2.0, 5.0})
    if (m * power >= raw) {
      step = m * power;
      break;
    }
  return whole ? std::max(1.0, step) : step;
}

// The bars of the values over the labels, the title above, no legend.
QChart* makeChart(const ChartState& s) {
  // Returned without a parent: the view or the scene that receives the chart becomes its owner.
  auto* chart = new QChart;
  chart->setAnimationOptions(QChart::NoAnimation);
  chart->legend()->hide();
  chart->setBackgroundRoundness(0);
  chart->setMargins(QMargins(4, 4, 4, 4));
  QFont titleFont(QStringLiteral("Liberation Sans"));
  titleFont.setPointSize(11);
  titleFont.setBold(true);
  chart->setTitleFont(titleFont);
  chart->setTitle(QString::fromStdString(s.title));

  auto* set = new QBarSet(QString());
  set->setColor(QColor(70, 110, 180));
  set->setBorderColor(QColor(40, 60, 110));
  // The longer of the two lists sets the number of bars. Missing values are drawn as 0 and missing
  // labels as blanks.
  const std::size_t n = std::max(s.values.size(), s.labels.size());
  for (std::size_t i = 0; i < n; ++i) *set << (i < s.values.size() ? s.values[i] : 0.0);
  auto* series = new QBarSeries;
  series->append(set);
  series->setBarWidth(0.6);
  chart->addSeries(series);

  QFont font(QStringLiteral("Liberation Sans"));
  font.setPointSize(8);
  auto* labels = new QBarCategoryAxis;
  for (std::size_t i = 0; i < n; ++i)
    labels->append(i < s.labels.size() ? QString::fromStdString(s.labels[i]) : QString());
  labels->setLabelsFont(font);
  labels->setGridLineVisible(false);
  chart->addAxis(labels, Qt::AlignBottom);
  // A series can be attached only to an axis the chart already has, so addAxis comes first here
  // and for the value axis.
  series->attachAxis(labels);

  // The figures at each step, with their thousands separators.
  const ChartAxis a = valueAxis(s);
  auto* values = new QCategoryAxis;
  // A category axis normally writes its labels between the boundaries; here each one must stand at
  // its own value.
  values->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  values->setRange(a.low, a.high);
  values->setStartValue(a.low);
  const std::vector<std::string> figures = axisLabels(a);
  for (std::size_t i = 0; i < figures.size(); ++i)
    values->append(QString::fromStdString(figures[i]), a.low + static_cast<double>(i) * a.step);
  values->setLabelsFont(font);
  values->setGridLineColor(QColor(210, 210, 210));
  chart->addAxis(values, Qt::AlignLeft);
  series->attachAxis(values);
  return chart;
}

}  // namespace

// RMC_CREATECHART casts the number back to a QWidget pointer, so only a live widget's address, or
// 0 for none, may be passed on as a handle.
WindowHandle windowHandle(QWidget* widget) { return reinterpret_cast<WindowHandle>(widget); }

int RMC_CREATECHART(WindowHandle parent, int chart, int, int, int, int, int, int, int, const char*,
                    const char*) {
  // Using a number again discards the old chart with its view and starts from an empty state.
  RMC_DELETECHART(chart);
  Chart& c = charts()[chart];
  auto* host = reinterpret_cast<QWidget*>(parent);
  // Without a host there is no view, but the chart exists and can still be filled and rendered as
  // a picture.
  if (host) {
    // The chart fills its host, whatever room the host's layout gives it.
    c.view = new QChartView(host);
    c.view->setRenderHint(QPainter::Antialiasing);
    c.view->setFrameShape(QFrame::NoFrame);
    c.view->setChart(makeChart(c.state));
    // A layout the host already has is used, as a widget can hold only one; otherwise one without
    // margins is made.
    QLayout* layout = host->layout();
    if (!layout) {
      layout = new QVBoxLayout(host);
      layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(c.view);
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
  // The pointer is kept besides the copy so that totals changed before RMC_DRAW are picked up
  // there. The array must stay alive until then.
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
  // A null picture makes chartPicture render the new state at its next call.
  c->picture = QImage();
  if (c->view) {
    // setChart hands the previous chart back to the caller, so it has to be deleted here, after
    // the view has let go of it.
    QChart* old = c->view->chart();
    c->view->setChart(makeChart(c->state));
    delete old;
  }
  return kOk;
}

int RMC_DELETECHART(int chart) {
  auto it = charts().find(chart);
  if (it == charts().end()) return kNoChart;
  // The view is deleted before the entry goes, since erasing the entry drops only the guarded
  // pointer and not the widget.
  if (it->second.view) delete it->second.view.data();
  charts().erase(it);
  return kOk;
}

int RMC_DRAW2FILE(int chart, const char* fileName, int width, int height, int) {
  const QImage picture = chartPicture(chart);
  if (picture.isNull() || !fileName || width <= 0 || height <= 0) return kNoChart;
  // The proportions are not kept: at 950 x 509 the 800 x 600 picture is stretched to fill the size
  // asked for.
  const QImage sized =
      picture.size() == QSize(width, height)
          ? picture
          : picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return sized.save(QString::fromUtf8(fileName), "JPG") ? kOk : kFailed;
}

int RMC_DRAW2CLIPBOARD(int chart, int) {
  const QImage picture = chartPicture(chart);
  if (picture.isNull()) return kNoChart;
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return kFailed;
  clipboard->setImage(picture);
  // The clipboard holds the picture only when it took it.
  return clipboard->image().size() == picture.size() ? kOk : kFailed;
}

// The picture stands 500 units from each edge (500 + 10000 + 500 = 11000 across, 500 + 7500 + 500
// = 8500 down). Its 10000 by 7500 has the 4 to 3 shape of 800 x 600, so it is not distorted. A
// result other than Printed counts as failed.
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
  picture.image = chartPicture(chart);
  page.items.push_back(std::move(picture));
  doc.pages.push_back(std::move(page));
  return cl::printDocument(doc) == cl::PrintResult::Printed ? kOk : kFailed;
}

const ChartState* chartState(int chart) {
  const Chart* c = find(chart);
  return c ? &c->state : nullptr;
}

// Both ends begin at 0, so the axis includes zero whatever the values are. Values from 0 to 12500
// take a step of 2000 and a top of 14000.
ChartAxis valueAxis(const ChartState& chart) {
  ChartAxis a;
  bool whole = true;
  for (double v : chart.values) {
    a.low = std::min(a.low, v);
    a.high = std::max(a.high, v);
    whole = whole && v == std::floor(v);
  }
  // With no values or only zeros the range would be empty; it becomes 0 to 1, which gives a step
  // of 1.
  if (a.high - a.low <= 0) a.high = a.low + 1;
  a.step = niceStep(a.high - a.low, 8, whole);
  // The ends move outwards to multiples of the step. The small allowance keeps a rounding error in
  // the division from adding one more step.
  a.low = std::floor(a.low / a.step + 1e-9) * a.step;
  a.high = std::ceil(a.high / a.step - 1e-9) * a.step;
  // As many places as the step has, at most those asked for.
  const int places = static_cast<int>(std::ceil(-std::log10(a.step) - 1e-9));
  // A step of 0.5 needs one place and 0.02 needs two; a step of 2000 gives a negative number,
  // clamped to none.
  a.decimals = whole ? 0 : std::clamp(places, 0, std::clamp(chart.decimals, 0, 6));
  return a;
}

std::vector<std::string> axisLabels(const ChartAxis& axis) {
  std::vector<std::string> out;
  if (axis.step <= 0 || axis.high < axis.low) return out;
  const int places = std::clamp(axis.decimals, 0, 6);
  const std::string picture = places ? "@n-20." + std::to_string(places) : "@n-20";
  // Rounded, because the division may land just under a whole number and lose the top label. An
  // axis from 0 to 14000 by 2000 has 7 steps and so 8 labels.
  const long steps = std::lround((axis.high - axis.low) / axis.step);
  for (long i = 0; i <= steps; ++i) {
    // Worked out from the index and not by repeated adding, so errors do not pile up along the
    // axis.
    const double v = axis.low + static_cast<double>(i) * axis.step;
    std::string t = rt::format(rt::Value(rt::Decimal::fromDouble(v, axis.decimals)), picture);
    // The picture pads the figure to a fixed width; the leading blanks are cut off.
    t.erase(0, t.find_first_not_of(' '));
    out.push_back(t);
  }
  return out;
}

// Reads the labels back from the axis objects of the view, not from the state, so it tells what
// was last put on screen.
std::vector<std::string> shownAxisLabels(int chart) {
  std::vector<std::string> out;
  Chart* c = find(chart);
  if (!c || !c->view || !c->view->chart()) return out;
  for (QAbstractAxis* axis : c->view->chart()->axes(Qt::Vertical))
    if (auto* figures = qobject_cast<QCategoryAxis*>(axis))
      for (const QString& label : figures->categoriesLabels()) out.push_back(label.toStdString());
  return out;
}

QImage renderChart(const ChartState& chart, int width, int height) {
  // Sizes below 1 are raised to 1, so there is an image to paint on.
  QImage image(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
  image.fill(Qt::white);
  QGraphicsScene scene;
  QChart* c = makeChart(chart);  // the scene owns it
  scene.addItem(c);
  c->setGeometry(QRectF(0, 0, image.width(), image.height()));
  // The layout is run by hand because the scene is rendered at once, before an event loop could do
  // it.
  if (c->layout()) c->layout()->activate();
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  scene.render(&p, QRectF(image.rect()), QRectF(image.rect()));
  return image;
}

QImage chartPicture(int chart) {
  Chart* c = find(chart);
  if (!c) return {};
  if (c->picture.isNull()) c->picture = renderChart(c->state, kPictureWidth, kPictureHeight);
  return c->picture;
}

}  // namespace pf
