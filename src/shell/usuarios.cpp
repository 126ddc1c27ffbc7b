// Users and their rights: the administration's own login, the user list,
// the user form with its rights, and the rights form.

#include "classlib/browse.h"
#include "classlib/filedrop.h"
#include "classlib/formfamily.h"
#include "classlib/locator.h"
#include "classlib/registry.h"
#include "classlib/scrollstep.h"
#include "dictionary/shelltables.h"
#include "runtime/message.h"
#include "shell/listwindow.h"
#include "shell/passwords.h"
#include "shell/procedures.h"
#include "shell/users.h"
#include "shell/windowparts.h"

namespace shell {

namespace {

using dict::OPC;
using dict::PER;
using dict::USU;

// Holds what is typed for a name and password, apart from the USU record, so a plain password is
// not written into a user's row. The 30 characters of each field match the @s30 pictures of the
// entries bound to them.
struct Credentials : rt::Record {
  Credentials() : rt::Record("LOC") {}
  rt::StringField NOMBRE{this, "NOMBRE", 30};
  rt::StringField PASSWORD{this, "PASSWORD", 30};
};

// Locals that must exist before the window that binds them.
struct WithCredentials {
  Credentials LOC;
};

// --- LoginAdminstrador --------------------------------------------------------------

rt::WindowDecl accesoDeclaration(Credentials& LOC) {
  rt::WindowDecl d;
  d.procedure = "LoginAdminstrador";
  d.caption = "Acceso";
  // The entry is bound to LOC by reference, so the record passed in has to outlive the window
  // built from this declaration.
  rt::ControlDecl password = rt::entry("?LOC:PASSWORD", "&Contraseña:", "@s30", LOC.PASSWORD)
                                 .in("?Tab:1")
                                 .withTip("Contraseña")
                                 .password();
  d.controls = {
      rt::sheet("?Sheet"),
      rt::tab("?Tab:1", "Datos del administrador").in("?Sheet"),
      rt::staticText("?Texto1", "Unicamente el administraor del sistema tiene acceso").in("?Tab:1"),
      rt::staticText("?Texto2", "a esta opción").in("?Tab:1"),
      rt::staticText("?Texto3", "Escriba su nombre y contraseña.").in("?Tab:1"),
      rt::entry("?LOC:NOMBRE", "&Nombre:", "@s30", LOC.NOMBRE)
          .in("?Tab:1")
          .withTip("Nombre del usuario"),
      password,
      rt::button("?OK", "&Aceptar"),
      rt::button("?CANCEL", "&Cancelar"),
  };
  return d;
}

// Bases are constructed in the order listed, so WithCredentials has to stay first:
// accesoDeclaration(LOC) binds the entries to LOC while the window base is being built. They are
// destroyed in reverse, which keeps LOC alive until the window is gone.
class AccesoWindow : private WithCredentials, public cl::ProcedureWindow {
 public:
  AccesoWindow() : ProcedureWindow("LoginAdminstrador", accesoDeclaration(LOC)) {}
  // Covers the ways out that skip the clearing in TakeAccepted, such as Cancel after a password
  // was typed. LOC belongs to a base, so it still exists while this body runs.
  ~AccesoWindow() override { LOC.PASSWORD.clear(); }

  int Init() override {
    int rc = ProcedureWindow::Init();
    if (rc != cl::LevelBenign) return rc;
    // Both buttons carry RequestCancelled, so the window's response says nothing about whether the
    // login passed. That is decided in TakeAccepted, which opens the list itself.
    AddResponseButton("?OK", cl::RequestCancelled);
    AddResponseButton("?CANCEL", cl::RequestCancelled);
    firstField = control("?LOC:NOMBRE");
    OpenWindow();
    // The buttons are placed from the window's width, so this comes after OpenWindow. With
    // ownTexts left false, the declared "&Aceptar" and "&Cancelar" are replaced by "Aceptar" and
    // "Ignorar".
    DressOkCancel(window(), control("?OK"), control("?CANCEL"));
    ApplyColours();
    WhiteEntries(window());
    AlertEnter();
    SetAlerts();
    return cl::LevelBenign;
  }

  // The base handles the event first, and only a benign result for ?OK goes on to the check.
  // Update() then brings the entries' contents into LOC, which CheckAdministrator reads.
  int TakeAccepted() override {
    int rc = ProcedureWindow::TakeAccepted();
    if (rc != cl::LevelBenign || field() != control("?OK")) return rc;
    Update();
    bool allowed = CheckAdministrator(LOC.NOMBRE.get(), LOC.PASSWORD.get());
    // Cleared before the list opens, because BrowseUsuarios runs its whole window inside this call
    // and the password would otherwise stay in memory all that time.
    LOC.PASSWORD.clear();
    if (allowed) BrowseUsuarios();
    return cl::LevelBenign;
  }
};

// --- BrowseUsuarios ---------------------------------------------------------------

rt::WindowDecl usuariosListDeclaration() {
  rt::WindowDecl d;
  d.procedure = "BrowseUsuarios";
  d.caption = "Usuarios del sistema";
  d.dialog = false;
  d.controls = {
      rt::list("?Browse:1").immediate().withTip("Usuarios registrados"),
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Por Id").in("?CurrentTab"),
      rt::button("?View", "&Ver"),
      rt::button("?Insert", "&Agregar"),
      rt::button("?Change", "&Cambiar"),
      rt::button("?Delete", "&Eliminar"),
      rt::button("?Close", "Cerrar"),
  };
  return d;
}

shell::ListSettings usuariosListSettings() {
  shell::ListSettings s;
  s.viewButton = "?View";
  s.insertButton = "?Insert";
  s.changeButton = "?Change";
  s.deleteButton = "?Delete";
  // Two triples of heading, picture and field, each part ended by "|", the layout vsFind takes.
  // Choosing "Nombre" there searches usu:Nombre through @s30, while "Id" shows the value through
  // @n_10.
  s.findDescriptor = "Id|@n_10|usu:Id|Nombre|@s30|usu:Nombre|";
  s.sortHeader = false;
  s.editViaPopup = false;
  s.form = Updateusuarios;
  return s;
}

// Supplies only the columns, the order and the locator; the buttons, the search and the form to
// call come from usuariosListSettings. The browse is given the addresses of step_ and locator_,
// which is why they are members and not locals of SetupBrowse.
class UsuariosList : public ListWindow {
 public:
  UsuariosList()
      : ListWindow("BrowseUsuarios", usuariosListDeclaration(), cl::relate(dict::usuarios),
                   usuariosListSettings()) {}

 protected:
  void SetupBrowse() override {
    // The list's buttons are used by mouse: no keys of their own.
    browse().actionKeys = false;
    browse().AddSortOrder(&step_, &USU.KeyId);
    locator_.Init(0, USU.ID);
    browse().AddLocator(&locator_);
    browse().AddField(USU.ID, {"Id", 44, "@n_10", 'R', 2});
    browse().AddField(USU.NOMBRE, {"Nombre", 120, "@s30", 'L', 2});
  }

 private:
  cl::StepLocator locator_;
  cl::LongScrollStep step_;
};

// --- Updateusuarios ---------------------------------------------------------------

cl::HistoryRecord& usuariosHistory() {
  // A static local is built on the first call and then shared by every later opening of the form,
  // so values kept from one user can be recalled while another is being entered.
  static cl::HistoryRecord h;
  return h;
}

rt::WindowDecl usuarioDeclaration(Credentials& LOC) {
  rt::WindowDecl d;
  d.procedure = "Updateusuarios";
  d.caption = "Form usuarios";
  rt::ControlDecl password = rt::entry("?LOC:PASSWORD", "Contraseña:", "@s30", LOC.PASSWORD)
                                 .in("?Tab:1")
                                 .withTip("Contraseña de acceso")
                                 .password();
  rt::ControlDecl rights =
      rt::list("?ListPermisos").in("?Tab:1").immediate().withTip("Permisos del usuario");
  // The prompt is a plain field of the declaration and not a chained call, so this control is
  // built as a named variable before it joins the list.
  rights.prompt = "Permisos otorgados:";
  d.controls = {
      rt::sheet("?Sheet"),
      rt::tab("?Tab:1", "Datos").in("?Sheet"),
      rt::staticText("?Titulo", "Usuario").in("?Tab:1"),
      rt::entry("?USU:NOMBRE", "Nombre:", "@s30", USU.NOMBRE)
          .in("?Tab:1")
          .required()
          .withTip("Nombre del usuario"),
      password,
      rt::check("?USU:ADMINISTRADOR", "Administrador", USU.ADMINISTRADOR)
          .in("?Tab:1")
          .withTip("El usuario es el administrador del sistema"),
      rights,
      rt::button("?InsertPermiso", "&Agregar").in("?Tab:1").withTip("Agregar un nuevo permiso"),
      rt::button("?ChangePermiso", "&Cambiar")
          .in("?Tab:1")
          .beside()
          .withTip("Modificar los datos del permiso"),
      rt::button("?DeletePermiso", "&Eliminar")
          .in("?Tab:1")
          .beside()
          .withTip("Eliminar el permiso asignado"),
      rt::button("?OK", "Aceptar"),
      rt::button("?CANCEL", "Cancelar"),
  };
  return d;
}

cl::FormSettings usuarioSettings() {
  cl::FormSettings s;
  s.historyKey = rt::KeyCtrlH;
  // The password is never kept for the history key.
  s.historyControls = {"?USU:NOMBRE", "?USU:ADMINISTRADOR"};
  s.cancelAction = cl::action::CancelAsk;
  // Only the controls named in the two sets below are locked when viewing. ?ListPermisos is in
  // neither, so the rights can still be scrolled through.
  s.viewLock = cl::FormSettings::ViewLock::Listed;
  s.viewReadOnly = {"?USU:NOMBRE", "?LOC:PASSWORD"};
  s.viewDisabled = {"?USU:ADMINISTRADOR", "?InsertPermiso", "?ChangePermiso", "?DeletePermiso"};
  s.firstField = "?Titulo";
  return s;
}

// Edits one user and, through rights_, lists that user's rights. WithCredentials comes first for
// the same reason as in AccesoWindow: the password entry is bound to LOC during construction of
// the window base.
class UsuarioForm : private WithCredentials, public cl::FormWindow {
 public:
  UsuarioForm()
      : FormWindow("Updateusuarios", usuarioDeclaration(LOC), cl::access(dict::usuarios),
                   usuariosHistory(), usuarioSettings()),
        rights_(cl::access(dict::permisos)) {}
  ~UsuarioForm() override { LOC.PASSWORD.clear(); }

  // The typed password goes in as its hash; a blank entry keeps the stored
  // one (a new user gets the hash of the blank password).
  int TakeCompleted() override {
    // While a completion is already under way, the step is refused before anything is read or
    // hashed.
    if (completing()) return cl::LevelNotify;
    Update();
    // On a change with a blank entry neither half holds, and USU.PASSWORD stays as stored. On an
    // insert with a blank entry the first pass hashes the blank; if the same insert is completed
    // again, the field already holds a hash and is kept.
    if (!LOC.PASSWORD.get().empty() ||
        (request == cl::InsertRecord && !IsPasswordHash(USU.PASSWORD.get()))) {
      std::optional<std::string> hash = HashPassword(LOC.PASSWORD.get());
      // Without a hash the form stops here, before the base class completes the request, so no row
      // is saved with a missing or plain password.
      if (!hash) {
        rt::message("No se pudo guardar la contraseña.", "Form usuarios",
                    rt::MessageIcon::Exclamation);
        return cl::LevelNotify;
      }
      USU.PASSWORD = *hash;
    }
    return FormWindow::TakeCompleted();
  }

 protected:
  int OpenTables() override {
    OpenTable(cl::relate(dict::opciones), false);
    OpenTable(cl::relate(dict::permisos), false);
    OpenTable(cl::relate(dict::usuarios), true);
    // The primary table is the one the form edits, and the only one opened with true. The other
    // two serve the list of rights.
    SetPrimary(cl::relate(dict::usuarios));
    return cl::LevelBenign;
  }

  void SetupControls() override {
    rights_.Init(*this, control("?ListPermisos"), &cl::relate(dict::permisos));
    rights_.oddBackground = cl::kStripeColour;
    rights_.AddSortOrder(nullptr, &PER.KeyUsuario);
    // Limits the list to the rows whose user is the one in the USU buffer. The range works on
    // KeyUsuario, the key given to the sort order just above.
    rights_.AddRange(PER.KeyUsuario, USU.ID);
    // For each right, the option with the number in PER.OPCION is looked up by KeyNumero, which
    // fills OPC.DESCRIPCION for the second column.
    rights_.AddJoin(cl::access(dict::opciones), OPC.KeyNumero, PER.OPCION);
    rights_.AddField(PER.OPCION, {"Opción", 40, "@n_10", 'R', 2});
    rights_.AddField(OPC.DESCRIPCION, {"Descripción", 200, "@s50", 'L', 2});
    // Given without a column description, so the right's own id travels with each row but is not
    // shown.
    rights_.AddField(PER.ID);
    // When viewing, the list gets no insert, change or delete control and no procedure to ask, so
    // it can be read but leads to no edit.
    if (request != cl::ViewRecord) {
      rights_.insertControl = control("?InsertPermiso");
      rights_.changeControl = control("?ChangePermiso");
      rights_.deleteControl = control("?DeletePermiso");
      rights_.askProcedure = 1;
      // Every list's icons, on the rights' own texts and tips.
      DressListButtons(rights_, 0, true);
    }
    // The number has to equal askProcedure above: 1 is what ties the three buttons to
    // UpdatePermisos.
    AddProcedure(1, UpdatePermisos);
  }

 private:
  cl::BrowseManager rights_;
};

// --- UpdatePermisos ---------------------------------------------------------------

cl::HistoryRecord& permisosHistory() {
  static cl::HistoryRecord h;
  return h;
}

rt::WindowDecl permisoDeclaration() {
  rt::WindowDecl d;
  d.procedure = "UpdatePermisos";
  d.caption = "Form Permisos";
  d.controls = {
      rt::sheet("?Sheet"),
      rt::tab("?Tab:1", "Datos").in("?Sheet"),
      rt::staticText("?Titulo", "Permisos del usuario").in("?Tab:1"),
      rt::dropCombo("?PER:OPCION", "&Opción:", "@n_10", PER.OPCION)
          .in("?Tab:1")
          .withTip("Número de opción"),
      rt::entry("?OPC:DESCRIPCION", "", "@s50", OPC.DESCRIPCION)
          .in("?Tab:1")
          .beside()
          .skip()
          .withTip("Descripción de la opción"),
      rt::group("?Operaciones", "Operaciones permitidas:").in("?Tab:1"),
      rt::check("?PER:AGREGAR", "&Agregar", PER.AGREGAR)
          .in("?Operaciones")
          .withTip("Permite agregar registros"),
      rt::check("?PER:CAMBIAR", "&Cambiar", PER.CAMBIAR)
          .in("?Operaciones")
          .withTip("Permite cambiar registros"),
      rt::check("?PER:BORRAR", "&Eliminar", PER.BORRAR)
          .in("?Operaciones")
          .withTip("Permite eliminar registros"),
      rt::check("?PER:CONSULTAR", "Co&nsultar", PER.CONSULTAR)
          .in("?Operaciones")
          .withTip("Permite consultar registros"),
      rt::check("?PER:IMPRIMIR", "&Imprimir", PER.IMPRIMIR)
          .in("?Operaciones")
          .withTip("Permite imprimir reportes"),
      rt::check("?PER:GRAFICAR", "&Graficar", PER.GRAFICAR)
          .in("?Operaciones")
          .withTip("Permite graficar resultados"),
      rt::check("?PER:EXCEL", "E&xcel", PER.EXCEL)
          .in("?Operaciones")
          .withTip("Permite exportar datos a Excel"),
      rt::button("?OK", "Aceptar"),
      rt::button("?CANCEL", "Cancelar"),
  };
  return d;
}

cl::FormSettings permisoSettings() {
  cl::FormSettings s;
  s.historyKey = rt::KeyCtrlH;
  s.historyControls = {"?PER:OPCION",    "?PER:AGREGAR",  "?PER:CAMBIAR",  "?PER:BORRAR",
                       "?PER:CONSULTAR", "?PER:IMPRIMIR", "?PER:GRAFICAR", "?PER:EXCEL"};
  s.cancelAction = cl::action::CancelAsk;
  s.firstField = "?Titulo";
  return s;
}

// A typed number that is no option's leaves the option at 0.
class OptionCombo : public cl::FileDropCombo {
 public:
  OptionCombo() {
    unmatched = Unmatched::Keep;
    stripe = cl::kStripe;
  }
};

// Edits one right of the user held in the USU buffer. The option number may be picked from the
// combo or typed; showDescription checks it against the options table and keeps the description
// beside it in step.
class PermisoForm : public cl::FormWindow {
 public:
  PermisoForm()
      : FormWindow("UpdatePermisos", permisoDeclaration(), cl::access(dict::permisos),
                   permisosHistory(), permisoSettings()) {}

  int TakeAccepted() override {
    int rc = FormWindow::TakeAccepted();
    // Runs after the base has handled the entry, and whatever level the base returned, so the
    // description follows the number in PER.OPCION. The base's result is passed on unchanged.
    if (field() == control("?PER:OPCION")) showDescription();
    return rc;
  }

 protected:
  int OpenTables() override {
    OpenTable(cl::relate(dict::opciones), false);
    OpenTable(cl::relate(dict::usuarios), false);
    OpenTable(cl::relate(dict::permisos), true);
    SetPrimary(cl::relate(dict::permisos));
    return cl::LevelBenign;
  }

  // A new right takes its owner from the USU buffer and not from a control, as the form has no
  // field for the user.
  void PrimeDefaults() override { PER.USUARIO = USU.ID.get(); }

  void SetupControls() override {
    // The description comes from the options table and is only shown here; typing in it would
    // alter the OPC buffer, not the right.
    window().setProp(control("?OPC:DESCRIPCION"), rt::Prop::ReadOnly, 1);
    option_.Init(*this, control("?PER:OPCION"), PER.OPCION, cl::access(dict::opciones));
    option_.AddSortOrder(OPC.KeyNumero);
    option_.AddField(OPC.NUMERO, "Número", "@n_10", 40);
    option_.AddField(OPC.DESCRIPCION, "Descripción", "@s50", 200);
    // Picking a row copies the option's number into the right; the description is not stored with
    // it.
    option_.AddUpdateField(OPC.NUMERO, PER.OPCION);
    // Fills the description at opening, so an existing right shows its option before anything is
    // accepted.
    showDescription();
  }

 private:
  // The chosen option's description; blank for a number no option has.
  void showDescription() {
    cl::FileManager& opc = cl::access(dict::opciones);
    OPC.NUMERO = PER.OPCION.get();
    // Zero counts as no option and skips the lookup. When the fetch fails, clearing OPC also
    // removes the description left by the option shown before.
    if (PER.OPCION == 0 || opc.TryFetch(OPC.KeyNumero) != cl::LevelBenign) {
      OPC.clear();
      // Typing 999 when no option has that number sets PER.OPCION back to 0. During an AcceptAll
      // pass the typed number is left alone and only the description goes blank.
      if (PER.OPCION != 0 && !AcceptAll()) {
        // A number no option holds is not a right anyone can use.
        PER.OPCION = 0;
      }
    }
    window().display();
  }

  OptionCombo option_;
};

}  // namespace

void LoginAdminstrador() {
  AccesoWindow w;
  // BrowseUsuarios, opened from inside this window, sets the same cl::ResponseCode. Assigning it
  // after Run leaves the caller with the login window's own response.
  cl::ResponseCode = w.Run();
}

void BrowseUsuarios() {
  UsuariosList w;
  cl::ResponseCode = w.Run();
}

void Updateusuarios() {
  UsuarioForm w;
  // The rights form writes cl::ResponseCode each time it closes, so this assignment has to follow
  // Run for the list to see the user form's result.
  cl::ResponseCode = w.Run();
}

void UpdatePermisos() {
  // Every right written here is the user's of the calling form.
  dict::PER.USUARIO = dict::USU.ID.get();
  PermisoForm w;
  cl::ResponseCode = w.Run();
}

}  // namespace shell
