/*
 * Shows a report's pages in a modal window and sends them to the printer or a file writer.
 * Display() declares the controls, runs PreviewWindow and returns its printed flag. Page buttons
 * arrive in takeEvent() and pass through go(), which clamps the number and ends in showPage();
 * that copies the page out of the document, derives the scale from the zoom text and hands both to
 * PageView for painting. The view exists only once the open event has been handled, and output()
 * reads the output choice at the moment of printing.
 */
#include "classlib/printpreview.h"

#include <QAbstractButton>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <filesystem>

#include "classlib/printer.h"
#include "runtime/desktop.h"
#include "runtime/message.h"
#include "runtime/qtwindow.h"
#include "runtime/text.h"
#include "runtime/window.h"

namespace cl {

namespace {

// The entries are parted by '|'. The two fit texts are compared word for word in takeEvent() and
// showPage(), and Display() preselects by the same spelling, so they have to change together; the
// percent entries are read as numbers.
constexpr const char* kZooms = "Página completa|Ancho de página|50 %|75 %|100 %|150 %|200 %";
constexpr const char* kPrinter = "Impresora";

// One page drawn at the preview's scale.
class PageView : public QWidget {
 public:
  explicit PageView(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(128, 128, 128));
    setPalette(pal);
  }
  // Keeps only the pointer, so the page has to stay at its address while it is shown. A page 8500
  // wide at scale 0.1 makes the widget 850 + 24 = 874 pixels wide; without a page only the margins
  // remain. The name hides QWidget::show().
  void show(const ReportPage* page, double scale) {
    page_ = page;
    scale_ = scale;
    int margin = 2 * kMargin;
    setFixedSize(page ? static_cast<int>(page->width * scale_) + margin : margin,
                 page ? static_cast<int>(page->height * scale_) + margin : margin);
    // Pages of equal size leave the widget's size unchanged, which brings no repaint by itself, so
    // turning the page needs this call.
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!page_) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.translate(kMargin, kMargin);
    paintPage(p, *page_, scale_);
    p.setPen(Qt::black);
    p.drawRect(QRectF(0, 0, page_->width * scale_, page_->height * scale_));
  }

 private:
  static constexpr int kMargin = 12;
  const ReportPage* page_ = nullptr;
  double scale_ = 0.1;
};

class PreviewWindow : public rt::Window {
 public:
  PreviewWindow(rt::WindowDecl decl, ReportDocument& doc, PrintPreview& settings, IniManager* ini)
      : rt::Window(std::move(decl)), doc_(doc), settings_(settings), ini_(ini) {}

  bool printed = false;
  int page = 1;

  bool takeEvent(const rt::Event& e) override {
    if (e.event == rt::EventOpenWindow) {
      opened();
      return false;
    }
    if (e.event == rt::EventSized) {
      // The fit zooms depend on the viewport, so a new window size needs a new scale; percent
      // zooms do not.
      if (zoomText() == "Página completa" || zoomText() == "Ancho de página") showPage();
      return false;
    }
    if (e.event == rt::EventCloseWindow) {
      savePlacement();
      return false;
    }
    if (e.event != rt::EventAccepted && e.event != rt::EventNewSelection) return false;
    int c = e.control;
    int last = static_cast<int>(doc_.pages.size());
    if (c == control("?First")) {
      go(1);
    } else if (c == control("?Prior")) {
      go(page - 1);
    } else if (c == control("?Next")) {
      go(page + 1);
    } else if (c == control("?Last")) {
      go(last);
    } else if (c == control("?Zoom")) {
      showPage();
    } else if (c == control("?Print") && e.event == rt::EventAccepted) {
      // A cancelled or failed output leaves the window open and printed false, so the user can
      // choose again.
      if (output()) {
        printed = true;
        close();
      }
    } else if (c == control("?Close") && e.event == rt::EventAccepted) {
      close();
    } else {
      return false;
    }
    return true;
  }

 private:
  QWidget* top() const { return rt::qtWindowWidget(const_cast<PreviewWindow&>(*this)); }
  std::string zoomText() const { return screenText(control("?Zoom")); }

  void opened() {
    if (QWidget* region = rt::qtControlWidget(*this, control("?PAGE"))) {
      region->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
      region->setMinimumSize(400, 300);
      auto* layout = new QVBoxLayout(region);
      layout->setContentsMargins(0, 0, 0, 0);
      scroll_ = new QScrollArea(region);
      scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
      // The vertical bar always holds its room, so that a page sized to the
      // viewport never ends under it.
      scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      view_ = new PageView(scroll_);
      scroll_->setWidget(view_);
      scroll_->setWidgetResizable(false);
      layout->addWidget(scroll_);
    }
    // The page buttons show the toolkit's arrows.
    const std::pair<const char*, QStyle::StandardPixmap> arrows[] = {
        {"?First", QStyle::SP_MediaSkipBackward},
        {"?Prior", QStyle::SP_MediaSeekBackward},
        {"?Next", QStyle::SP_MediaSeekForward},
        {"?Last", QStyle::SP_MediaSkipForward}};
    for (const auto& [id, arrow] : arrows)
      if (auto* b = qobject_cast<QAbstractButton*>(rt::qtControlWidget(*this, control(id)))) {
        b->setIcon(b->style()->standardIcon(arrow, nullptr, b));
        const int side = b->style()->pixelMetric(QStyle::PM_ButtonIconSize, nullptr, b);
        b->setIconSize(QSize(side, side));
      }
    restorePlacement();
    go(1);
  }

  void go(int n) {
    int last = static_cast<int>(doc_.pages.size());
    // std::clamp needs an upper bound not below the lower one, hence the max for a document
    // without pages. On page 3 of 3, go(4) stays at 3.
    page = std::clamp(n, 1, std::max(1, last));
    setProp(control("?PageText"), rt::Prop::Text,
            rt::Value("Página " + std::to_string(page) + " de " + std::to_string(last)));
    if (page <= 1) {
      disable(control("?First"));
      disable(control("?Prior"));
    } else {
      enable(control("?First"));
      enable(control("?Prior"));
    }
    if (page >= last) {
      disable(control("?Next"));
      disable(control("?Last"));
    } else {
      enable(control("?Next"));
      enable(control("?Last"));
    }
    showPage();
  }

  void showPage() {
    if (!view_ || doc_.pages.empty()) return;
    // Only the page shown is read out of the document.
    if (shownPage_ != page) {
      shown_ = doc_.pages[static_cast<std::size_t>(page - 1)];
      shownPage_ = page;
    }
    const ReportPage& p = shown_;
    double dpi = view_->logicalDpiX() > 0 ? view_->logicalDpiX() : 96;
    double real = dpi / 1000.0;  // pixels per thousandth of an inch at 100%
    std::string z = zoomText();
    double scale = real;
    // 24 is PageView's kMargin on both sides; the two have to change together, or a fitted page no
    // longer matches the viewport.
    QSize room = scroll_->viewport()->size() - QSize(24, 24);
    if (z == "Página completa") {
      // The smaller ratio keeps the whole page in view: room of 850 by 550 for a page of 8500 by
      // 11000 gives 0.1 and 0.05, so 0.05 is used.
      scale = std::min(room.width() / static_cast<double>(p.width),
                       room.height() / static_cast<double>(p.height));
    } else if (z == "Ancho de página") {
      scale = room.width() / static_cast<double>(p.width);
    } else {
      // atoi stops at the space, so "75 %" gives 75; at 96 dpi that makes 0.096 * 0.75 = 0.072
      // pixels per unit. An empty text falls back to the zoom setting, and anything below 10
      // percent counts as 10.
      int percent = z.empty() ? settings_.zoom : std::atoi(z.c_str());
      scale = real * std::max(10, percent) / 100.0;
    }
    // A viewport smaller than the margins makes the room negative; the lower bound keeps the scale
    // positive.
    view_->show(&p, std::max(scale, 0.005));
  }

  // Sends the pages to the chosen output; false when nothing went out.
  bool output() {
    std::string choice = screenText(control("?Output"));
    std::string error;
    if (choice.empty() || rt::equalsIgnoreCase(choice, kPrinter)) {
      // A job that did not go out has shown why; the preview stays.
      return printDocument(doc_, top()) == PrintResult::Printed;
    }
    OutputGenerator* gen = settings_.targets() ? settings_.targets()->find(choice) : nullptr;
    if (!gen) return false;
    pf::FileDialogRequest req;
    req.save = true;
    req.title = "Guardar como";
    std::string pattern = "*";
    pattern += gen->extension();
    req.filters = {{gen->filterName(), pattern}, {"Todos los archivos", "*.*"}};
    req.suggestedName = fileNameFromTitle(settings_.title) + gen->extension();
    std::optional<std::string> path = pf::fileDialog(req);
    if (!path || path->empty()) return false;
    std::string file = *path;
    // A name typed with an extension keeps it; one without gets the generator's, which has to
    // bring its own dot.
    if (std::filesystem::path(file).extension().empty()) file += gen->extension();
    if (!gen->write(doc_, file, &error)) {
      if (error.empty()) error = std::string("No se pudo escribir el archivo ").append(file);
      rt::message(error, "Error", rt::MessageIcon::Exclamation);
      return false;
    }
    return true;
  }

  void restorePlacement() {
    QWidget* w = top();
    IniManager* ini = iniOf();
    if (!w || !ini) return;
    const std::string& s = settings_.procedure;
    int width = ini->FetchInt(s, "PreviewWidth", 0), height = ini->FetchInt(s, "PreviewHeight", 0);
    if (width > 0 && height > 0) {
      bool max = w->isMaximized();
      // The saved rectangle belongs to the normal state: a maximized window is first restored,
      // takes the rectangle and is maximized again, so that leaving the maximized state later
      // returns to it.
      if (max) w->showNormal();
      w->setGeometry(ini->FetchInt(s, "PreviewX", w->x()), ini->FetchInt(s, "PreviewY", w->y()),
                     width, height);
      if (max) w->showMaximized();
    }
  }

  void savePlacement() {
    QWidget* w = top();
    IniManager* ini = iniOf();
    if (!w || !ini) return;
    // While the window is maximized, geometry() is the enlarged rectangle; normalGeometry() is the
    // one to return to.
    QRect g = w->normalGeometry().isValid() ? w->normalGeometry() : w->geometry();
    const std::string& s = settings_.procedure;
    ini->Update(s, "PreviewX", g.x());
    ini->Update(s, "PreviewY", g.y());
    ini->Update(s, "PreviewWidth", g.width());
    ini->Update(s, "PreviewHeight", g.height());
    ini->Update(s, "PreviewMaximized", w->isMaximized() ? 1 : 0);
    ini->Sync();
  }

  IniManager* iniOf() const { return ini_ && ini_->isOpen() ? ini_ : nullptr; }

  ReportDocument& doc_;
  PrintPreview& settings_;
  IniManager* ini_;
  QScrollArea* scroll_ = nullptr;
  PageView* view_ = nullptr;
  // PageView paints from this member by pointer, so a local copy in showPage() would not do.
  // Zooming and resizing reuse it without reading the document again.
  ReportPage shown_;
  // Number of the page held in shown_; 0 matches no page, so the first showPage() reads one.
  int shownPage_ = 0;
};

}  // namespace

std::string PrintPreview::outputChoices() const {
  std::string out = kPrinter;
  if (targets_)
    for (OutputGenerator* g : targets_->generators()) {
      out += '|';
      out += g->name();
    }
  return out;
}

// A document without pages opens no window. The bindings refer to zoomChoice and outputChoice, so
// both have to outlive the window; a zoom the user picks stays in that local and does not change
// the zoom member.
bool PrintPreview::Display(ReportDocument& doc) {
  if (doc.pages.empty()) return false;
  std::string zoomChoice = zoom <= 0 ? "Página completa" : std::to_string(zoom) + " %";
  std::string outputChoice = kPrinter;
  rt::WindowDecl d;
  d.procedure = "PrintPreview";
  d.caption = "Vista previa" + (title.empty() ? std::string() : " - " + title);
  d.dialog = false;
  d.maximize = maximize;
  d.width = 400;
  d.height = 300;
  d.controls = {
      rt::button("?First", "").withTip("Primera página").withFlags(rt::FlagBeside),
      rt::button("?Prior", "").withTip("Página anterior").beside(),
      rt::staticText("?PageText", "Página 1").beside(),
      rt::button("?Next", "").withTip("Página siguiente").beside(),
      rt::button("?Last", "").withTip("Última página").beside(),
      rt::dropList("?Zoom", "Zoom:",
                   rt::Binding([&] { return rt::Value(zoomChoice); },
                               [&](const rt::Value& v) {
                                 zoomChoice = v.toText();
                                 return true;
                               }))
          .withFrom(kZooms)
          .withTip("Tamaño de la página en pantalla")
          .beside(),
      rt::dropList("?Output", "Salida:",
                   rt::Binding([&] { return rt::Value(outputChoice); },
                               [&](const rt::Value& v) {
                                 outputChoice = v.toText();
                                 return true;
                               }))
          .withFrom(outputChoices())
          .withTip("Impresora o archivo")
          .beside(),
      rt::region("?PAGE"),
      rt::button("?Print", "&Imprimir").withIcon("print.ico").withTip("Imprime el reporte"),
      rt::button("?Close", "&Salir").withIcon("volver.ico").withTip("Cierra la vista previa"),
  };
  // Index 5 is "?Zoom", counted from 0 at "?First"; a control inserted before it shifts the index.
  // The flag has to be set before d is moved into the window.
  if (!allowUserZoom) d.controls[5].flags |= rt::FlagDisabled;
  PreviewWindow w(std::move(d), doc, *this, ini_);
  w.run();
  return w.printed;
}

}  // namespace cl
