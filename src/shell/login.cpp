// The login with its splash, and the first start's window.

#include "classlib/calendar.h"
#include "classlib/procframe.h"
#include "classlib/registry.h"
#include "dictionary/shelltables.h"
#include "runtime/message.h"
#include "shell/firststart.h"
#include "shell/passwords.h"
#include "shell/procedures.h"
#include "shell/session.h"
#include "shell/users.h"
#include "shell/windowparts.h"

namespace shell {

namespace {

// --- logo ----------------------------------------------------------------------

rt::WindowDecl logoDeclaration() {
  rt::WindowDecl d;
  d.procedure = "logo";
  d.caption = "";
  d.width = 171;
  d.height = 75;
  d.systemMenu = false;
  // The image is given the window's own size, 171 by 75, so the two pairs of numbers have to
  // change together.
  d.controls = {rt::image("?Logo").withSize(171, 75)};
  return d;
}

// A splash that ends itself: the timer, the loss of focus or a mouse click closes it, and it has
// no buttons. LoginWindow runs it from its WindowOpened.
class LogoWindow : public cl::ProcedureWindow {
 public:
  LogoWindow() : ProcedureWindow("logo", logoDeclaration()) { focusColour = false; }

  int Init() override {
    int rc = ProcedureWindow::Init();
    if (rc != cl::LevelBenign) return rc;
    UseTable(cl::access(dict::Lineas));
    OpenWindow();
    // An empty path means there is no picture to load; the window then still opens and closes in
    // the same ways, with its image control left unset.
    std::string logo = DataFilePath("logo.jpg");
    if (!logo.empty()) window().setImageFile(control("?Logo"), logo);
    window().setProp(0, rt::Prop::Timer, 300);
    // A click reaches TakeWindowEvent as EventAlertKey because its key is alerted here. The same
    // three keys are tested there, so a key added to one list belongs in the other too.
    for (int k : {rt::KeyMouseLeft, rt::KeyMouseLeft2, rt::KeyMouseRight}) window().alert(k);
    SetAlerts();
    return cl::LevelBenign;
  }

  void WindowOpened() override {
    // The splash also fills the global company name. Without the logo() call in the login, nothing
    // in this flow would set GLO.EMPRESA.
    GLO.EMPRESA = ReadCompanyName();
    ProcedureWindow::WindowOpened();
  }

  // The closing events return at once and do not reach the base class; everything else, including
  // an alerted key that is not one of the mouse keys, falls through to it.
  int TakeWindowEvent() override {
    const rt::Event& e = event();
    switch (e.event) {
      case rt::EventTimer:
      case rt::EventLoseFocus:
        window().close();
        return cl::LevelBenign;
      case rt::EventAlertKey:
        if (e.keyCode == rt::KeyMouseLeft || e.keyCode == rt::KeyMouseLeft2 ||
            e.keyCode == rt::KeyMouseRight) {
          window().close();
          return cl::LevelBenign;
        }
        break;
      default:
        break;
    }
    return ProcedureWindow::TakeWindowEvent();
  }
};

// --- Login ---------------------------------------------------------------------

struct LoginLocals : rt::Record {
  LoginLocals() : rt::Record("LOC") {}
  rt::StringField USUARIO{this, "USUARIO", 30};
  rt::StringField PASSWORD{this, "PASSWORD", 30};
};

// Holds LOC in a base class so that it exists before the window does. LoginWindow lists this base
// first, so LOC is built before loginDeclaration binds entries to its fields, and destroyed after
// the window. As a plain member it would be built too late.
struct WithLoginLocals {
  LoginLocals LOC;
};

// The user name and password entries are bound to the window's locals, but the date entry is bound
// to GLO.FECHA itself, so editing the date changes the global value before any login is accepted.
rt::WindowDecl loginDeclaration(LoginLocals& LOC) {
  rt::WindowDecl d;
  d.procedure = "Login";
  d.caption = "Acceso al sistema";
  d.width = 171;
  d.height = 99;
  rt::ControlDecl password = rt::entry("?LOC:PASSWORD", "&Contraseña:", "@s30", LOC.PASSWORD)
                                 .in("?Tab:1")
                                 .withTip("Contraseña")
                                 .password();
  d.controls = {
      rt::sheet("?Sheet"),
      rt::tab("?Tab:1", "Datos del usuario").in("?Sheet"),
      rt::entry("?LOC:USUARIO", "&Usuario:", "@s30", LOC.USUARIO)
          .in("?Tab:1")
          .withTip("Nombre del usuario"),
      password,
      rt::entry("?GLO:FECHA", "&Fecha de hoy:", "@d6", GLO.FECHA)
          .in("?Tab:1")
          .withTip("Fecha actual"),
      rt::button("?Calendario", "...").in("?Tab:1").beside().withTip("Buscar fecha"),
      rt::button("?OK", "&Aceptar"),
      rt::button("?CANCEL", "&Cancelar"),
  };
  return d;
}

class LoginWindow : private WithLoginLocals, public cl::ProcedureWindow {
 public:
  LoginWindow() : ProcedureWindow("Login", loginDeclaration(LOC)) {}
  // Covers the ways out that never reach checkUser, such as Cancel. LOC is a base, so it is still
  // alive while this body runs.
  ~LoginWindow() override { LOC.PASSWORD.clear(); }

  int Init() override {
    int rc = ProcedureWindow::Init();
    if (rc != cl::LevelBenign) return rc;
    firstField = control("?LOC:USUARIO");
    // Both buttons are registered with the same response, so the response does not tell a caller
    // which one was pressed. The work of OK is done in TakeAccepted.
    AddResponseButton("?OK", cl::RequestCancelled);
    AddResponseButton("?CANCEL", cl::RequestCancelled);
    UseTable(cl::access(dict::colorsis));
    UseTable(cl::access(dict::default_));
    UseTable(cl::access(dict::usuarios));
    UseTable(cl::access(dict::permisos));
    OpenWindow();
    DressOkCancel(window(), control("?OK"), control("?CANCEL"));
    ApplyColours();
    WhiteEntries(window());
    AlertEnter();
    SetAlerts();
    return cl::LevelBenign;
  }

  void WindowOpened() override {
    ProcedureWindow::WindowOpened();
    // Runs the splash to its end before going on, so the date is read, and the window displayed
    // again with it, only after the logo has closed.
    logo();
    bool held = false;
    // The flag reported through held is kept for checkUser, which then skips writing the date
    // back.
    GLO.FECHA = ReadWorkingDate(nullptr, &held);
    defaultsHeld_ = held;
    window().display();
  }

  // For OK the date is tested before the base class sees the event: a date of 0 returns
  // LevelNotify, and neither the base's handling of the button nor checkUser runs. Update comes
  // first so that the test sees what was just typed.
  int TakeAccepted() override {
    if (field() == control("?OK")) {
      Update();
      // The working date is required: every station dates its records by it.
      if (GLO.FECHA.get() == 0) {
        rt::message("Escriba la fecha de hoy.", "Acceso al sistema", rt::MessageIcon::Exclamation);
        window().select(control("?GLO:FECHA"));
        return cl::LevelNotify;
      }
    }
    int rc = ProcedureWindow::TakeAccepted();
    if (rc != cl::LevelBenign) return rc;
    if (field() == control("?Calendario")) {
      Update();
      cl::Calendar calendar;
      // The calendar starts from the date now in the entry, which the Update above has stored.
      // Only a completed choice replaces it; a cancelled one leaves GLO.FECHA as it was.
      if (calendar.Ask("Elija una fecha", GLO.FECHA) == cl::RequestCompleted) {
        GLO.FECHA = calendar.SelectedDate;
        window().display(control("?GLO:FECHA"));
      }
      Reset(false);
    } else if (field() == control("?OK")) {
      checkUser();
    }
    return cl::LevelBenign;
  }

 private:
  void checkUser() {
    Update();
    UserCheck r = CheckUser(LOC.USUARIO.get(), LOC.PASSWORD.get());
    // Cleared before the switch, so no outcome leaves the typed password in the record.
    LOC.PASSWORD.clear();
    switch (r) {
      case UserCheck::NotFound:
        break;
      case UserCheck::WrongPassword:
        rt::message("Acceso no autorizado");
        // The refusal is passed on through this flag, and the working date stays unwritten.
        HaltRequested = true;
        break;
      case UserCheck::Accepted:
        // The working date is kept only for a user who logged in, and only
        // into the row the window read.
        if (!defaultsHeld_) WriteWorkingDate();
        break;
    }
  }

  bool defaultsHeld_ = false;  // another program held the defaults row's file
};

// --- ConfiguracionInicial ----------------------------------------------------------

struct FirstStartLocals : rt::Record {
  FirstStartLocals() : rt::Record("LOC") {}
  // The lengths match the entries' pictures (30 with @s30, 60 with @s60); change a length and its
  // picture together.
  rt::StringField NOMBRE{this, "NOMBRE", 30};
  rt::StringField PASSWORD{this, "PASSWORD", 30};
  rt::StringField REPETIDA{this, "REPETIDA", 30};
  rt::StringField EMPRESA{this, "EMPRESA", 60};
};

// The same arrangement as WithLoginLocals: LOC must exist before firstStartDeclaration binds to
// it.
struct WithFirstStartLocals {
  FirstStartLocals LOC;
};

rt::WindowDecl firstStartDeclaration(FirstStartLocals& LOC) {
  rt::WindowDecl d;
  d.procedure = "ConfiguracionInicial";
  d.caption = "Configuración inicial";
  rt::ControlDecl password = rt::entry("?LOC:PASSWORD", "&Contraseña:", "@s30", LOC.PASSWORD)
                                 .in("?Tab:1")
                                 .withTip("Contraseña del administrador")
                                 .password();
  rt::ControlDecl repeated =
      rt::entry("?LOC:REPETIDA", "Con&firme la contraseña:", "@s30", LOC.REPETIDA)
          .in("?Tab:1")
          .withTip("Escriba otra vez la contraseña")
          .password();
  d.controls = {
      rt::sheet("?Sheet"),
      rt::tab("?Tab:1", "Administrador del sistema").in("?Sheet"),
      rt::staticText("?Texto", "Escriba los datos del administrador del sistema.").in("?Tab:1"),
      rt::entry("?LOC:NOMBRE", "&Nombre:", "@s30", LOC.NOMBRE)
          .in("?Tab:1")
          .withTip("Nombre del administrador"),
      password,
      repeated,
      rt::entry("?LOC:EMPRESA", "&Empresa:", "@s60", LOC.EMPRESA)
          .in("?Tab:1")
          .withTip("Nombre de la empresa"),
      rt::button("?OK", "Aceptar"),
      rt::button("?CANCEL", "Cancelar"),
  };
  return d;
}

class FirstStartWindow : private WithFirstStartLocals, public cl::ProcedureWindow {
 public:
  FirstStartWindow() : ProcedureWindow("ConfiguracionInicial", firstStartDeclaration(LOC)) {}
  ~FirstStartWindow() override {
    LOC.PASSWORD.clear();
    LOC.REPETIDA.clear();
  }

  int Init() override {
    int rc = ProcedureWindow::Init();
    if (rc != cl::LevelBenign) return rc;
    firstField = control("?LOC:NOMBRE");
    // Only Cancel is a response button. OK has to pass the checks and the write first, so
    // TakeAccepted sets its response itself.
    AddResponseButton("?CANCEL", cl::RequestCancelled);
    OpenWindow();
    DressOkCancel(window(), control("?OK"), control("?CANCEL"));
    WhiteEntries(window());
    AlertEnter();
    SetAlerts();
    return cl::LevelBenign;
  }

  int TakeAccepted() override {
    int rc = ProcedureWindow::TakeAccepted();
    if (rc != cl::LevelBenign || field() != control("?OK")) return rc;
    Update();
    std::string problem = FirstStartProblem(LOC.NOMBRE.get(), LOC.PASSWORD.get(),
                                            LOC.REPETIDA.get(), LOC.EMPRESA.get());
    if (!problem.empty()) {
      rt::message(problem, "Configuración inicial", rt::MessageIcon::Exclamation);
      // The fields are tested again in order to find where the focus goes, and the company is what
      // remains. With a name given and the passwords "abc" and "abd", the first two tests fail,
      // the third matches, and the confirmation is emptied and selected. With a blank name the
      // focus goes there and the confirmation is kept, even if the passwords differ.
      const char* focus = "?LOC:EMPRESA";
      if (LOC.NOMBRE.isBlank()) {
        focus = "?LOC:NOMBRE";
      } else if (LOC.PASSWORD.isBlank()) {
        focus = "?LOC:PASSWORD";
      } else if (LOC.PASSWORD.get() != LOC.REPETIDA.get()) {
        focus = "?LOC:REPETIDA";
        LOC.REPETIDA.clear();
        // Clearing the field changes only the record; the display shows the emptied entry.
        window().display(control(focus));
      }
      window().select(control(focus));
      return cl::LevelBenign;
    }
    FirstStartData data{LOC.NOMBRE.get(), LOC.PASSWORD.get(), LOC.EMPRESA.get()};
    rc = WriteFirstStart(data);
    // Wiped whether or not the write succeeded, since this is a separate copy. The entries' own
    // copies stay until the destructor, so after a failed write OK can be pressed again without
    // retyping.
    WipeText(data.password);
    if (rc == cl::LevelBenign) SetResponse(cl::RequestCompleted);
    return cl::LevelBenign;
  }
};

}  // namespace

void logo() {
  LogoWindow w;
  cl::ResponseCode = w.Run();
}

void Login() {
  LoginWindow w;
  // Set after Run returns, so it replaces the value logo() stored while this window was opening.
  cl::ResponseCode = w.Run();
}

void ConfiguracionInicial() {
  FirstStartWindow w;
  // RequestCompleted is set only after WriteFirstStart succeeded, so a caller can tell by it that
  // the data was written.
  cl::ResponseCode = w.Run();
}

}  // namespace shell
