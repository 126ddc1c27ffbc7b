#pragma once
// The charting component the chart windows drive: one bar chart per chart
// number, drawn with Qt Charts into a view that fills the window whose
// handle it is given. The JPG file, the clipboard and the printer take one
// picture of it (800 x 600), rendered once per draw. The value axis runs in
// nice steps (1, 2 or 5 times a power of ten), whole ones when every value
// is a whole number (a count). The calls take the arguments the windows
// pass; the numbers this component gives no meaning (the chart's place and
// size among them) are accepted and ignored. Every call answers 1 when it
// did its work and a negative number when it could not (no such chart, no
// window, a file that cannot be written).
//
//   RMC_CREATECHART(handle, 10, 10, 12, 950, 509, 0, 3, 0, "", "");
//   RMC_ADDREGION(10, 0, 0, 0, 0, "", 1);
//   RMC_ADDGRID(10, 1, 0, 0, 0, 0, 0, 0);
//   RMC_ADDLABELAXIS(10, 1, "Ene|Feb|...|Dic", 2, 0, 0, 0, 0, 0, 0, 0, title);
//   RMC_ADDDATAAXIS(10, 1, 0, 0.0, 0.0, 0, 0, 0, 0, 0, 2, "", "");
//   RMC_ADDBARSERIES(10, 1, totals, 12, 1, 4, 1, 0, 0, 0, 2, 0, 0);
//   RMC_DRAW(10);

#include <cstdint>
#include <string>
#include <vector>

class QImage;
class QWidget;

namespace pf {

// A window's handle: its widget's address (rt::qtControlWidget of the
// control the chart stands in).
using WindowHandle = std::intptr_t;
WindowHandle windowHandle(QWidget* widget);

int RMC_CREATECHART(WindowHandle parent, int chart, int left, int top, int width, int height,
                    int background, int style, int exportOnly, const char* backgroundImage,
                    const char* font);
int RMC_ADDREGION(int chart, int left, int top, int width, int height, const char* footer,
                  int border);
int RMC_ADDGRID(int chart, int region, int a, int b, int c, int d, int e, int f);
// The labels under the bars, separated by "|", and the chart's title.
int RMC_ADDLABELAXIS(int chart, int region, const char* labels, int a, int b, int c, int d, int e,
                     int f, int g, int h, const char* title);
// The value axis; 0.0 and 0.0 for its ends: fitted to the values.
int RMC_ADDDATAAXIS(int chart, int region, int a, double minimum, double maximum, int b, int c,
                    int d, int e, int f, int decimals, const char* text1, const char* text2);
// The bars' values: read now and again at each RMC_DRAW, never later.
int RMC_ADDBARSERIES(int chart, int region, const double* values, int count, int a, int b, int c,
                     int d, int e, int f, int g, int h, int i);
int RMC_DRAW(int chart);
int RMC_DELETECHART(int chart);
// The chart as a JPG picture of width x height pixels.
int RMC_DRAW2FILE(int chart, const char* fileName, int width, int height, int kind);
int RMC_DRAW2CLIPBOARD(int chart, int kind);
// Through the printer dialog, on one landscape page.
int RMC_DRAW2PRINTER(int chart, int a, int b, int c, int d, int e);

// What a chart holds (for tests); nullptr when there is no such chart.
struct ChartState {
  std::string title;
  std::vector<std::string> labels;
  std::vector<double> values;
  int decimals = 2;
  bool drawn = false;
};
const ChartState* chartState(int chart);

// The value axis a chart draws: from `low` to `high` in steps of `step`,
// its labels with `decimals` places.
struct ChartAxis {
  double low = 0, high = 0, step = 1;
  int decimals = 0;
};
ChartAxis valueAxis(const ChartState& chart);
// The figures written at each step of the axis, from `low` up, as the
// program writes amounts ("12,500.00"; "2,000" without places).
std::vector<std::string> axisLabels(const ChartAxis& axis);
// The figures the chart's view shows on its value axis (for tests); empty
// when it has no view.
std::vector<std::string> shownAxisLabels(int chart);

// The chart drawn on a picture of that size.
QImage renderChart(const ChartState& chart, int width, int height);
// The picture the file, the clipboard and the printer take; null when
// there is no such chart.
QImage chartPicture(int chart);

}  // namespace pf
