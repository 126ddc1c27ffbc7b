/*
 * Draws one chosen year of a cost table as twelve monthly bars. Each public function describes its
 * chart in a static Member (table, date key, amount field, captions) and hands it to run, which
 * opens a Grafico window on it. The window keeps the year in LOC.ANO; build adds up that year's
 * amounts and draws them, and the copy, print and save buttons work on the chart drawn last. The
 * table has to be open before the window is, because WindowOpened already reads it to find the
 * first year.
 */
#include "charts/graficos.h"

#include <array>

#include "classlib/procframe.h"
#include "classlib/registry.h"
#include "dictionary/operations.h"
#include "dictionary/purchasing.h"
#include "dictionary/workorders.h"
#include "platform/chart.h"
#include "runtime/datetime.h"
#include "runtime/desktop.h"
#include "runtime/message.h"
#include "runtime/qtwindow.h"
#include "runtime/text.h"

namespace charts {

// Judges the name by its last four characters in capitals, after dropping trailing blanks:
// "costos.Jpg" is returned as it is, "costos" ends in "STOS" without a dot and becomes
// "costos.jpg", and "costos.bmp" gives an empty name, which save takes as refused. The capitals
// serve the test alone; the returned name keeps its case.
std::string pictureName(const std::string& chosen) {
  std::string name = chosen;
  // For a name of blanks alone find_last_not_of returns npos, and npos + 1 wraps to 0, so the
  // whole name is erased.
  name.erase(name.find_last_not_of(' ') + 1);
  std::string ending = name.size() > 4 ? name.substr(name.size() - 4) : name;
  // The cast to unsigned char is needed because toupper is undefined for negative values, which
  // accented letters can have as plain char.
  for (char& c : ending) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (ending == ".JPG") return name;
  if (ending.empty() || ending[0] != '.') return name + ".jpg";
  return {};
}

namespace {

// Every chart call uses this one id, so build has to delete the old chart before it creates the
// next.
constexpr int kChart = 10;

// What sets the nine charts apart.
struct Member {
  const char* procedure;
  const char* caption;
  // Ends in a blank because addUpYear appends the year directly: "Siniestros " and 2023 give
  // "Siniestros 2023".
  const char* titlePrefix;
  rt::TableDef* table;
  // Must put the table in order of the date field below, since addUpYear stops at the first later
  // year.
  rt::Key* dateKey;
  rt::DateField* date;
  rt::DecimalField* amount;
  const char* drawButton;
  // When false, a new year in the spin control leaves the old chart standing until the draw button
  // is pressed.
  bool redrawOnSpin;
};

struct LocRecord : rt::Record {
  LocRecord() : rt::Record("LOC") {}
  rt::ShortField ANO{this, "ANO"};
  rt::StringField AVISO{this, "AVISO", 20};
};

// A base of Grafico rather than a member: bases are built in the order they are listed, so LOC
// exists by the time declaration binds the controls to its fields for the ProcedureWindow
// constructor.
struct Locals {
  LocRecord LOC;
};

rt::WindowDecl declaration(const Member& m, LocRecord& LOC) {
  rt::WindowDecl d;
  d.procedure = m.procedure;
  d.caption = m.caption;
  d.fontName = "MS Sans Serif";
  d.controls = {
      rt::region("?PANEL1").withSize(641, 321),
      rt::spin("?LOC:ANO:2", "&Año:", "@n_4", LOC.ANO).withTip("Año a graficar"),
      rt::button(m.drawButton, "&Graficar")
          .beside()
          .withIcon("chart.ico")
          .withTip("Generar gráfico"),
      rt::staticText("?LOC:AVISO", "", "@s20", LOC.AVISO).beside().transparent(),
      rt::button("?GRABAR", "&Salvar").beside().withIcon("SAVE.ICO").withTip("Salvar el gráfico"),
      rt::button("?COPIAR", "&Copiar")
          .beside()
          .withIcon("COPY.ICO")
          .withTip("Copiar el gráfico al portapapeles"),
      rt::button("?IMPRIMIR", "&Imprimir")
          .beside()
          .withIcon("print.ico")
          .withTip("Imprimir el gráfico"),
  };
  return d;
}

class Grafico : private Locals, public cl::ProcedureWindow {
 public:
  explicit Grafico(const Member& m) : ProcedureWindow(m.procedure, declaration(m, LOC)), m_(m) {
    enterPressesButtons = false;
  }

  // A table that cannot be opened ends the start with LevelFatal before a window appears.
  int Init() override {
    int rc = ProcedureWindow::Init();
    if (rc != cl::LevelBenign) return rc;
    if (OpenTable(cl::relate(*m_.table), false) != cl::LevelBenign) return cl::LevelFatal;
    OpenWindow();
    ApplyColours();
    for (const char* id : {"?LOC:ANO:2:Prompt", "?LOC:AVISO"})
      if (const int c = control(id)) window().setProp(c, rt::Prop::Trn, 1);
    AlertEnter();
    SetAlerts();
    return cl::LevelBenign;
  }

  // Starts on the year of the earliest record: the table is put in date order and its first record
  // read, so data beginning in March 2019 opens the chart of 2019. The year has to be set before
  // build, which takes it from LOC.
  void WindowOpened() override {
    ProcedureWindow::WindowOpened();
    cl::FileManager& fm = cl::access(*m_.table);
    fm.record().clear();
    fm.SetOrder(*m_.dateKey);
    fm.TryNext();
    LOC.ANO = static_cast<std::int16_t>(rt::yearOf(m_.date->get()));
    build();
  }

  // The base class handles the event first, and a result other than LevelBenign ends it there. The
  // draw button is looked up through the Member because its id differs between charts.
  int TakeAccepted() override {
    int rc = ProcedureWindow::TakeAccepted();
    if (rc != cl::LevelBenign) return rc;
    const int f = field();
    if (f == control(m_.drawButton)) {
      Update();
      build();
    } else if (f == control("?GRABAR")) {
      Update();
      save();
    } else if (f == control("?COPIAR")) {
      Update();
      if (pf::RMC_DRAW2CLIPBOARD(kChart, 0) > 0)
        rt::message("El gráfico ha sido copiado al portapapeles");
      else
        rt::message("No se pudo copiar el gráfico al portapapeles", "Copiar",
                    rt::MessageIcon::Exclamation);
    } else if (f == control("?IMPRIMIR")) {
      Update();
      pf::RMC_DRAW2PRINTER(kChart, 0, 0, 0, 0, 0);
    }
    return cl::LevelBenign;
  }

  int TakeNewSelection() override {
    int rc = ProcedureWindow::TakeNewSelection();
    if (rc != cl::LevelBenign) return rc;
    if (m_.redrawOnSpin && field() == control("?LOC:ANO:2")) {
      Update();
      build();
    }
    return cl::LevelBenign;
  }

 private:
  // The order matters: addUpYear fills totals_ and title_, the axis and bar calls then read them,
  // and RMC_DRAW comes last. The totals are zeroed first, or a redraw would add the new year on
  // top of the old one.
  void build() {
    totals_.fill(0.0);
    // Zero until the first build, when there is no chart to delete; afterwards it holds the result
    // of the latest chart call.
    if (last_ != 0) last_ = pf::RMC_DELETECHART(kChart);
    rt::setCursor(rt::Cursor::Wait);
    QWidget* host = rt::qtControlWidget(window(), control("?PANEL1"));
    last_ = pf::RMC_CREATECHART(pf::windowHandle(host), kChart, 10, 12, 950, 509, 0, 3, 0, "", "");
    last_ = pf::RMC_ADDREGION(kChart, 0, 0, 0, 0, "", 1);
    last_ = pf::RMC_ADDGRID(kChart, 1, 0, 0, 0, 0, 0, 0);
    addUpYear();
    last_ = pf::RMC_ADDLABELAXIS(kChart, 1, "Ene|Feb|Mar|Abr|May|Jun|Jul|Ago|Sep|Oct|Nov|Dic", 2, 0,
                                 0, 0, 0, 0, 0, 0, title_.c_str());
    last_ = pf::RMC_ADDDATAAXIS(kChart, 1, 0, 0.0, 0.0, 0, 0, 0, 0, 0, 2, "", "");
    last_ = pf::RMC_ADDBARSERIES(kChart, 1, totals_.data(), 12, 1, 4, 1, 0, 0, 0, 2, 0, 0);
    last_ = pf::RMC_DRAW(kChart);
    rt::setCursor(rt::Cursor::Arrow);
  }

  // The year's amounts by month, reading by date from the earliest record
  // up to the first of a later year.
  void addUpYear() {
    // The notice is displayed before the loop, which does not refresh the window while it reads.
    LOC.AVISO = "Generando gráfico...";
    window().display();
    cl::FileManager& fm = cl::access(*m_.table);
    fm.record().clear();
    fm.SetOrder(*m_.dateKey);
    const int year = LOC.ANO.get();
    while (fm.Next() == cl::LevelBenign) {
      // A record whose date does not convert counts as year 0, so it is not added and does not end
      // the loop.
      const std::optional<rt::Ymd> d = rt::ymdFromDay(m_.date->get());
      const int y = d ? d->year : 0;
      if (y > year) break;
      // Months count from 1 and the array from 0: an amount of 150.00 dated in March is added to
      // totals_[2].
      if (d && y == year)
        totals_[static_cast<std::size_t>(d->month - 1)] += m_.amount->get().toDouble();
    }
    LOC.AVISO = "";
    window().display();
    title_ = std::string(m_.titlePrefix) + std::to_string(year);
  }

  // A cancelled dialog ends without a message, while a refused name and a failed write are both
  // told to the user. The picture is made from the chart as it was last built, not from the year
  // now in the spin control.
  void save() {
    pf::FileDialogRequest r;
    r.save = true;
    r.title = "Guardar como";
    r.filters = {{"*.jpg", "*.jpg"}};
    r.suggestedName = "*.jpg";
    const std::optional<std::string> chosen = pf::fileDialog(r);
    if (!chosen) return;
    const std::string name = pictureName(*chosen);
    if (name.empty()) {
      std::string shown = *chosen;
      shown.erase(shown.find_last_not_of(' ') + 1);
      rt::message("Tipo de archivo no válido: " + shown);
      return;
    }
    if (pf::RMC_DRAW2FILE(kChart, name.c_str(), 800, 600, 1) > 0)
      rt::message("Gráfico guardado");
    else
      rt::message("No se pudo escribir el archivo " + name, "Grabar", rt::MessageIcon::Exclamation);
  }

  // Only a reference, so the Member must outlive the window; the static ones in the chart
  // functions do.
  const Member& m_;
  std::array<double, 12> totals_{};
  int last_ = 0;
  std::string title_;
};

void run(const Member& m) {
  Grafico w(m);
  cl::ResponseCode = w.Run();
}

}  // namespace

// The draw button here is "?OK"; the other charts use "?BUTTON1".
void graficoAnualCargas() {
  static const Member m{"graficoAnualCargas",
                        "Consumo general de combustible",
                        "Consumo anual de combustible ",
                        &dict::cargas,
                        &dict::CAR.KeyFecha,
                        &dict::CAR.FECHA,
                        &dict::CAR.IMPORTE,
                        "?OK",
                        true};
  run(m);
}

void GraficoInfraccionesAnual() {
  static const Member m{"GraficoInfraccionesAnual",
                        "Gráfico anual de infracciones",
                        "Infracciones ",
                        &dict::infracciones,
                        &dict::INF.keyFecha,
                        &dict::INF.FECHA,
                        &dict::INF.IMPORTE,
                        "?BUTTON1",
                        true};
  run(m);
}

// The bars add up MONTODANOS, and this is the one chart that waits for its button after the year
// changes.
void GraficoSiniestrosAnual() {
  static const Member m{"GraficoSiniestrosAnual",
                        "Gráfico anual de siniestros",
                        "Siniestros ",
                        &dict::siniestros,
                        &dict::SIN.keyFecha,
                        &dict::SIN.FECHA,
                        &dict::SIN.MONTODANOS,
                        "?BUTTON1",
                        false};
  run(m);
}

void graficoAnualSeguros() {
  static const Member m{"graficoAnualSeguros", "Pago de seguros",   "Pago de seguros ",
                        &dict::pagoSeguros,    &dict::PSE.keyFecha, &dict::PSE.FECHA,
                        &dict::PSE.IMPORTE,    "?BUTTON1",          true};
  run(m);
}

void graficoAnualImpuestos() {
  static const Member m{"graficoAnualImpuestos", "Pago de impuestos", "Pago de impuestos ",
                        &dict::pagoImpuestos,    &dict::PIM.keyFecha, &dict::PIM.FECHA,
                        &dict::PIM.IMPORTE,      "?BUTTON1",          true};
  run(m);
}

void graficoAnualGastosDiversos() {
  static const Member m{"graficoAnualGastosDiversos",
                        "Gastos diversos",
                        "Gastos diversos ",
                        &dict::gasdiv,
                        &dict::GDI.KeyFecha,
                        &dict::GDI.FECHA,
                        &dict::GDI.IMPORTE,
                        "?BUTTON1",
                        true};
  run(m);
}

void graficoAnualReparaciones() {
  static const Member m{"graficoAnualReparaciones",
                        "Reparaciones de unidades automotrices",
                        "Costo anual de reparaciones ",
                        &dict::reparaciones,
                        &dict::REP.KeyFecha,
                        &dict::REP.FECHA,
                        &dict::REP.TOTAL,
                        "?BUTTON1",
                        true};
  run(m);
}

void graficoAnualAceites() {
  static const Member m{"graficoAnualAceites",
                        "Aceite y otros líquidos",
                        "Consumo anual de aceites y otros líquidos ",
                        &dict::aceites,
                        &dict::ACE.KeyFecha,
                        &dict::ACE.FECHA,
                        &dict::ACE.IMPORTE,
                        "?BUTTON1",
                        true};
  run(m);
}

// The bars add up MANOOBRA alone; no other amount of the record enters the chart.
void graficoAnualMontajes() {
  static const Member m{"graficoAnualMontajes",
                        "Montaje y desmontaje de llantas",
                        "Costo anual de montajes de llantas ",
                        &dict::montajes,
                        &dict::MON.keyFecha,
                        &dict::MON.FECHA,
                        &dict::MON.MANOOBRA,
                        "?BUTTON1",
                        true};
  run(m);
}

}  // namespace charts
