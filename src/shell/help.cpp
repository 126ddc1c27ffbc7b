// Help: the user manual opened with the program the desktop gives PDF
// documents, and the support page opened in the browser.

#include <QUrl>

#include "classlib/inimanager.h"
#include "classlib/procframe.h"
#include "runtime/desktop.h"
#include "runtime/message.h"
#include "runtime/tablefile.h"
#include "shell/procedures.h"
#include "shell/windowparts.h"

namespace shell {

namespace {

rt::WindowDecl manualDeclaration() {
  rt::WindowDecl d;
  d.procedure = "Manual";
  d.caption = "Manual del usuario";
  d.width = 204;
  d.controls = {
      rt::button("?OK", "Aceptar"),
      rt::button("?CANCEL", "Ignorar"),
  };
  return d;
}

// Asks before opening the manual. The accepted handler opens the PDF and reports a missing file,
// but does not close the window itself.
class ManualWindow : public cl::ProcedureWindow {
 public:
  ManualWindow() : ProcedureWindow("Manual", manualDeclaration()) {}

  int Init() override {
    // The base sets up first; any level other than benign ends Init before OpenWindow is called.
    int rc = ProcedureWindow::Init();
    if (rc != cl::LevelBenign) return rc;
    AddResponseButton("?CANCEL", cl::RequestCancelled);
    firstField = control("?OK");
    OpenWindow();
    DressOkCancel(window(), control("?OK"), control("?CANCEL"));
    ApplyColours();
    InitResizer();
    AlertEnter();
    SetAlerts();
    return cl::LevelBenign;
  }

  int TakeAccepted() override {
    int rc = ProcedureWindow::TakeAccepted();
    // The base sees the accepted control first; if it answers other than benign, or the control is
    // not OK, its code goes back untouched.
    if (rc != cl::LevelBenign || field() != control("?OK")) return rc;
    Update();
    // All three results end in LevelBenign, so a manual that fails to open does not fail the
    // window.
    switch (pf::openWithAssociatedProgram(rt::tableFilePath("manual.pdf"))) {
      case pf::OpenResult::Opened:
        break;
      case pf::OpenResult::Missing:
        rt::message("No se encontró el manual del usuario (manual.pdf).", "Manual del usuario",
                    rt::MessageIcon::Exclamation);
        break;
      case pf::OpenResult::Failed:  // the opener named the file and its folder
        break;
    }
    return cl::LevelBenign;
  }
};

rt::WindowDecl soporteDeclaration() {
  rt::WindowDecl d;
  d.procedure = "soporte";
  d.caption = "Soporte";
  d.width = 165;
  d.height = 64;
  d.controls = {
      rt::staticText("?Aviso", "Asegúrese de tener conexión a Internet"),
      rt::button("?Soporte", "Para solicitar soporte haga clic aquí"),
  };
  return d;
}

// A window with a single button that opens the configured support page. Once the press has been
// handled the window closes, whether the page opened or not.
class SoporteWindow : public cl::ProcedureWindow {
 public:
  SoporteWindow() : ProcedureWindow("soporte", soporteDeclaration()) {}

  int Init() override {
    int rc = ProcedureWindow::Init();
    if (rc != cl::LevelBenign) return rc;
    firstField = control("?Soporte");
    OpenWindow();
    window().setProp(control("?Soporte"), rt::Prop::Icon, rt::Value("help.ico"));
    ApplyColours();
    AlertEnter();
    SetAlerts();
    return cl::LevelBenign;
  }

  int TakeAccepted() override {
    int rc = ProcedureWindow::TakeAccepted();
    if (rc != cl::LevelBenign || field() != control("?Soporte")) return rc;
    Update();
    // The checks run in order and the first that fails gives its message: no address, a scheme
    // other than http or https, an opener that reports failure.
    std::string address = SupportAddress();
    // The scheme is compared in lower case, so HTTPS passes as https; an address without a scheme
    // yields an empty text and gets the second message.
    QString scheme = QUrl(QString::fromStdString(address)).scheme().toLower();
    if (address.empty())
      rt::message("No se ha configurado la dirección de la página de soporte técnico.", "Soporte",
                  rt::MessageIcon::Exclamation);
    else if (scheme != "http" && scheme != "https")
      rt::message("La dirección de soporte técnico debe empezar con http:// o https://.", "Soporte",
                  rt::MessageIcon::Exclamation);
    else if (!pf::openWebAddress(address))
      rt::message("No se pudo abrir la página de soporte técnico.", "Soporte",
                  rt::MessageIcon::Exclamation);
    window().close();
    return cl::LevelBenign;
  }
};

}  // namespace

// Without an open settings file the result is empty, which SoporteWindow reports as an address not
// configured.
std::string SupportAddress() {
  cl::IniManager& ini = cl::iniManager();
  return ini.isOpen() ? ini.Fetch("Soporte", "Direccion") : std::string();
}

void Manual() {
  ManualWindow w;
  // The procedure returns nothing; the window's answer goes out through the shared ResponseCode.
  cl::ResponseCode = w.Run();
}

void soporte() {
  SoporteWindow w;
  cl::ResponseCode = w.Run();
}

}  // namespace shell
