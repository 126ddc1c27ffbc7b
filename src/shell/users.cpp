/*
 * Checks names and passwords against the users table, loads a user's rights into the session's
 * flags, and reads or writes values kept in the first row of the settings tables. Each function
 * opens its table for its own scope through Opened, and the results stay behind in the shared
 * record buffers or the session state. CheckUser is the way in at login and calls LoadRights only
 * for users without the administrator flag.
 */
#include "shell/users.h"

#include <string>

#include "classlib/errors.h"
#include "classlib/registry.h"
#include "dictionary/shelltables.h"
#include "runtime/message.h"
#include "shell/passwords.h"
#include "shell/session.h"

namespace shell {

namespace {

// A table opened for the length of a scope.
class Opened {
 public:
  // Close is called only if this Open succeeded, and copying is deleted so that one Open cannot be
  // closed twice.
  explicit Opened(rt::TableDef& t) : fm_(cl::access(t)) { rc_ = fm_.Open(); }
  ~Opened() {
    if (rc_ == cl::LevelBenign) fm_.Close();
  }
  Opened(const Opened&) = delete;
  Opened& operator=(const Opened&) = delete;
  bool ok() const { return rc_ == cl::LevelBenign; }
  cl::FileManager& operator*() const { return fm_; }
  cl::FileManager* operator->() const { return &fm_; }

 private:
  cl::FileManager& fm_;
  int rc_;
};

// Reads the first record in record order; false when the table has none.
bool readFirst(cl::FileManager& fm) {
  fm.record().clear();
  fm.SetRecordOrder();
  return fm.TryNext() == cl::LevelBenign;
}

bool fetchUser(std::string_view name) {
  Opened usuarios(dict::usuarios);
  if (!usuarios.ok()) return false;
  dict::USU.clear();
  // The key field is set in a cleared buffer before the fetch. A miss clears it again, so the name
  // searched for does not stay behind looking like a found user.
  dict::USU.NOMBRE = name;
  if (usuarios->TryFetch(dict::USU.KeyNombre) != cl::LevelBenign) {
    dict::USU.clear();
    return false;
  }
  return true;
}

}  // namespace

UserCheck CheckUser(std::string_view name, std::string_view password) {
  // Session state changes only after both checks have passed. The USU buffer is still read after
  // fetchUser has closed the table.
  if (!fetchUser(name)) return UserCheck::NotFound;
  if (!PasswordMatches(password, dict::USU.PASSWORD.get())) return UserCheck::WrongPassword;
  if (dict::USU.ADMINISTRADOR != 0)
    IsAdministrator = 1;
  else
    LoadRights(dict::USU.ID);
  LoggedIn = true;
  return UserCheck::Accepted;
}

void LoadRights(std::int32_t userId) {
  Opened permisos(dict::permisos);
  if (!permisos.ok()) return;
  dict::PER.clear();
  dict::PER.USUARIO = userId;
  permisos->SetOrderFrom(dict::PER.KeyUsuario);
  // Rows come in key order from this user's first one, so the first row of another user ends the
  // loop.
  while (permisos->TryNext() == cl::LevelBenign && dict::PER.USUARIO == userId) {
    int n = dict::PER.OPCION;
    // The option number indexes the flag arrays directly, so a value outside 1 to kOptionCount
    // must be skipped.
    if (n < 1 || n > kOptionCount) continue;
    OptionAllowed[n] = 1;
    const std::pair<const rt::ByteField&, Right> rights[] = {
        {dict::PER.AGREGAR, Right::Add},    {dict::PER.CAMBIAR, Right::Change},
        {dict::PER.BORRAR, Right::Delete},  {dict::PER.CONSULTAR, Right::View},
        {dict::PER.IMPRIMIR, Right::Print}, {dict::PER.GRAFICAR, Right::Chart},
        {dict::PER.EXCEL, Right::Export},
    };
    // Flags are only set, never cleared: if one row of option 7 holds AGREGAR and another
    // IMPRIMIR, the user gets both Add and Print.
    for (const auto& [field, right] : rights)
      if (field != 0) rightFlags(right)[n] = 1;
  }
}

// Leaves the session's flags and rights alone, but replaces the contents of the USU buffer.
bool CheckAdministrator(std::string_view name, std::string_view password) {
  if (!fetchUser(name)) return false;
  return PasswordMatches(password, dict::USU.PASSWORD.get()) && dict::USU.ADMINISTRADOR != 0;
}

bool ReadDefaultsRow(bool* held) {
  Opened def(dict::default_);
  if (held) *held = false;
  if (def.ok() && readFirst(*def)) return true;
  // Reached when either the open or the read failed; the last status tells a locked file from a
  // table without rows.
  if (held) *held = def->lastStatus().code == rt::FileError::Locked;
  dict::DEF.clear();
  return false;
}

rt::DayNumber ReadWorkingDate(bool* found, bool* held) {
  bool got = ReadDefaultsRow(held);
  if (found) *found = got;
  return got ? dict::DEF.FECHAACTUAL.get() : 0;
}

int WriteWorkingDate() {
  Opened def(dict::default_);
  if (!def.ok()) return cl::LevelFatal;
  // Reading the row first fills the whole buffer, so the update changes the date and writes the
  // other fields back as they were.
  if (!readFirst(*def)) {
    rt::message(
        "No hay datos por default: la fecha de trabajo no se guardó. El administrador puede "
        "escribirlos en Operaciones especiales, Datos por default.",
        "Datos por default", rt::MessageIcon::Exclamation);
    return cl::LevelNotify;
  }
  dict::DEF.FECHAACTUAL = GLO.FECHA.get();
  return def->Update();
}

std::string ReadCompanyName() {
  Opened lineas(dict::Lineas);
  if (!lineas.ok() || !readFirst(*lineas)) return {};
  return dict::LIN.EMPRESA.get();
}

}  // namespace shell
