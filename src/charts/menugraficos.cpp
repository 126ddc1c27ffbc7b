/*
 * Shows a menu with one button per annual chart and opens the chart whose button is pressed. The
 * table kButtons drives everything: declaration builds the controls from it, Init disables the
 * buttons the user has no chart right for, and TakeAccepted finds the pressed button in it and
 * calls its function. A new chart therefore needs one more row there, with an id no other control
 * uses.
 */
#include "charts/menugraficos.h"

#include "charts/graficos.h"
#include "classlib/procframe.h"
#include "shell/session.h"

namespace charts {

namespace {

struct Button {
  const char* id;
  const char* text;
  void (*chart)();
  // The number checked with shell::Right::Chart; it is independent of the button's position, so
  // "?GRAFICO7" asks for option 12.
  int option;
};

// The options are not in button order.
const Button kButtons[] = {
    {"?GRAFICO1", "Cargas de combustible", graficoAnualCargas, 19},
    {"?GRAFICO2", "Infracciones", GraficoInfraccionesAnual, 21},
    {"?GRAFICO3", "Siniestros", GraficoSiniestrosAnual, 22},
    {"?GRAFICO4", "Pago de seguros", graficoAnualSeguros, 23},
    {"?GRAFICO5", "Pago de impuestos", graficoAnualImpuestos, 24},
    {"?GRAFICO6", "Gastos diversos", graficoAnualGastosDiversos, 27},
    {"?GRAFICO7", "Reparaciones y servicios", graficoAnualReparaciones, 12},
    {"?GRAFICO8", "Consumo de aceite", graficoAnualAceites, 14},
    {"?GRAFICO9", "Montaje de llantas", graficoAnualMontajes, 15},
};

rt::WindowDecl declaration() {
  rt::WindowDecl d;
  d.procedure = "menuGraficos";
  d.caption = "Gráficos";
  d.fontName = "Arial";
  d.controls = {rt::sheet("?SHEET1"), rt::tab("?TAB1", "Opciones").in("?SHEET1")};
  int row = 0;
  // The first button gets no gap. The row is counted up before the id is made, so the gap above
  // the second button is "?Gap:2", and each id stays unique.
  for (const Button& b : kButtons) {
    // A thin gap between two buttons keeps them one below the other.
    if (row++ > 0)
      d.controls.push_back(
          rt::staticText("?Gap:" + std::to_string(row), "").in("?TAB1").withSize(0, 3));
    d.controls.push_back(rt::button(b.id, b.text).in("?TAB1").withSize(106, 14));
  }
  d.controls.push_back(rt::button("?BUTTON10", "Volver").withSize(40, 14));
  return d;
}

class Menu : public cl::ProcedureWindow {
 public:
  Menu() : ProcedureWindow("menuGraficos", declaration()) {
    enterPressesButtons = false;
    focusColour = false;
  }

  int Init() override {
    int rc = ProcedureWindow::Init();
    if (rc != cl::LevelBenign) return rc;
    firstField = control(kButtons[0].id);
    OpenWindow();
    // The chart right alone counts, not the option's allowed flag.
    for (const Button& b : kButtons)
      if (!shell::hasRight(shell::Right::Chart, b.option)) window().disable(control(b.id));
    ApplyColours();
    AlertEnter();
    SetAlerts();
    return cl::LevelBenign;
  }

  int TakeAccepted() override {
    int rc = ProcedureWindow::TakeAccepted();
    if (rc != cl::LevelBenign) return rc;
    if (field() == control("?BUTTON10")) {
      window().close();
      return cl::LevelBenign;
    }
    // At most one button can match, so the loop ends after its chart returns and the menu has been
    // reset.
    for (const Button& b : kButtons) {
      if (field() != control(b.id)) continue;
      Update();
      b.chart();
      Reset(false);
      break;
    }
    return cl::LevelBenign;
  }
};

}  // namespace

void menuGraficos() {
  Menu w;
  cl::ResponseCode = w.Run();
}

}  // namespace charts
