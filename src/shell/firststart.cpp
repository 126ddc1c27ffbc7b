/*
 * Finds out whether the users' table still lacks an administrator and, for a new installation,
 * fills the tables in one transaction. CheckFirstStart and WriteFirstStart share the scan in
 * hasAdministrator: the first turns its answer into a state, the second repeats it once the
 * transaction has begun. WriteFirstStart does not check the typed entries, so FirstStartProblem
 * has to pass them beforehand. Rows travel through the shared dict record buffers, which is why
 * the order of reading, clearing, filling and inserting matters.
 */
#include "shell/firststart.h"

#include <optional>
#include <vector>

#include "classlib/errors.h"
#include "classlib/registry.h"
#include "classlib/relationmanager.h"
#include "dictionary/codelists.h"
#include "dictionary/shelltables.h"
#include "dictionary/shipped.h"
#include "runtime/datetime.h"
#include "runtime/message.h"
#include "runtime/text.h"
#include "shell/passwords.h"

namespace shell {

namespace {

// A successful read leaves the table's first row in the record buffer, so this test belongs before
// fresh(), not between fresh() and Insert().
bool isEmpty(cl::FileManager& fm) {
  fm.SetRecordOrder();
  return fm.TryNext() != cl::LevelBenign;
}

// The first record in record order into the buffer; false when none.
bool readFirst(cl::FileManager& fm) {
  // On success the buffer holds the stored row, so a caller can change one field and Update() with
  // the others as they were read.
  fm.record().clear();
  fm.SetRecordOrder();
  return fm.TryNext() == cl::LevelBenign;
}

// A new record with the table's initial values, numbered when it is written.
void fresh(cl::FileManager& fm) {
  fm.record().clear();
  fm.PrimeFields();
}

// Reports and gives the level to return, so that a caller can stop with a single statement.
int failed() {
  rt::message("No se pudo guardar la configuración inicial. No se escribió ningún dato.",
              "Configuración inicial", rt::MessageIcon::Exclamation);
  return cl::LevelNotify;
}

// Whether the users' file holds an administrator: 1 yes, 0 no, -1 not read
// (another program held it; quietly).
int hasAdministrator(cl::FileManager& fm) {
  // The caller's setting is kept and put back after the scan, whatever the scan met.
  const bool reported = fm.reportLocks;
  fm.reportLocks = false;
  bool found = false;
  int rc = fm.ensureOpen();
  if (rc == cl::LevelBenign) {
    // The scan stops at the first administrator; otherwise rc keeps the level that ended it, which
    // the last return needs.
    fm.SetRecordOrder();
    while (!found && (rc = fm.TryNext()) == cl::LevelBenign) found = dict::USU.ADMINISTRADOR != 0;
  }
  fm.reportLocks = reported;
  // The buffer is shared, so the last user read must not stay in it.
  dict::USU.clear();
  if (found) return 1;
  // A lock is singled out first; any other failure counts as 1, so an unreadable file does not
  // start a new installation.
  if (fm.lastStatus().code == rt::FileError::Locked) return -1;
  // Only a file read to its end proves that none is there.
  return rc == cl::LevelNotify && fm.lastStatus().code == rt::FileError::EndOfFile ? 0 : 1;
}

}  // namespace

FirstStart CheckFirstStart() {
  cl::FileManager& fm = cl::access(dict::usuarios);
  if (fm.Open() != cl::LevelBenign) return FirstStart::NotNeeded;
  const int admin = hasAdministrator(fm);
  fm.Close();
  // For example, -1 gives Held, 1 gives NotNeeded and 0 gives Needed.
  return admin < 0 ? FirstStart::Held : admin > 0 ? FirstStart::NotNeeded : FirstStart::Needed;
}

bool NeedsFirstStart() { return CheckFirstStart() == FirstStart::Needed; }

bool RetryHeldTable(const std::string& table) {
  const unsigned answer = rt::message(
      "Otro programa tiene bloqueada la tabla " + table +
          ": no pudo ser leída. Reintentar la lee de nuevo; Cancelar termina el programa.",
      "Registro NO leido", rt::MessageIcon::Exclamation, rt::ButtonRetry | rt::ButtonCancel,
      rt::ButtonRetry);
  // Any answer other than Retry counts as cancelling.
  if (answer != rt::ButtonRetry) return false;
  rt::retryHeldFiles();
  return true;
}

// Reports only the first problem found. Trailing blanks are ignored throughout: a name of three
// blanks is missing, and "abc" matches "abc  ".
std::string FirstStartProblem(std::string_view name, std::string_view password,
                              std::string_view repeated, std::string_view company) {
  if (rt::clipRight(name).empty()) return "Escriba el nombre del administrador.";
  if (rt::clipRight(password).empty()) return "Escriba la contraseña del administrador.";
  if (rt::clipRight(password) != rt::clipRight(repeated))
    return "Las contraseñas no coinciden. Escríbala de nuevo.";
  if (rt::clipRight(company).empty()) return "Escriba el nombre de la empresa.";
  return {};
}

int WriteFirstStart(const FirstStartData& data) {
  // Hashed before the transaction begins, so a failure here has nothing to undo.
  std::optional<std::string> hash = HashPassword(data.password);
  if (!hash) return failed();

  cl::FileManager& usuarios = cl::access(dict::usuarios);
  cl::FileManager& lineas = cl::access(dict::Lineas);
  cl::FileManager& defaults = cl::access(dict::default_);
  cl::FileManager& colours = cl::access(dict::colorsis);
  // Every table written below must be in this list, the shipped ones included, for the rows to
  // stand or fall together.
  std::vector<cl::FileManager*> files = {&usuarios, &lineas, &defaults, &colours};
  for (const dict::ShippedTable& t : dict::shippedRows()) files.push_back(&cl::access(*t.table));

  cl::Transaction tx(files);
  if (tx.status() != cl::LevelBenign) return tx.status();
  // Another station may have made the first start since the window opened.
  if (hasAdministrator(usuarios) != 0) {
    rt::message(
        "El sistema ya tiene un administrador: otra estación hizo la configuración inicial. No se "
        "escribió ningún dato.",
        "Configuración inicial", rt::MessageIcon::Exclamation);
    return cl::LevelNotify;
  }

  fresh(usuarios);
  dict::USU.NOMBRE = data.name;
  dict::USU.PASSWORD = *hash;
  dict::USU.ADMINISTRADOR = 1;
  int rc = usuarios.Insert();
  // Cleared before rc is tested, so the password hash leaves the buffer on failure too.
  dict::USU.clear();
  if (rc != cl::LevelBenign) return rc;

  // An existing company row is renamed in place rather than joined by a second one.
  if (readFirst(lineas)) {
    dict::LIN.EMPRESA = data.company;
    rc = lineas.Update();
  } else {
    fresh(lineas);
    dict::LIN.EMPRESA = data.company;
    rc = lineas.Insert();
  }
  if (rc != cl::LevelBenign) return rc;

  if (isEmpty(defaults)) {
    fresh(defaults);
    dict::DEF.ID = rt::Decimal(1);
    dict::DEF.UD = "KILOMETROS";
    dict::DEF.UNIDADCARGA = "Litros";
    dict::DEF.FECHAACTUAL = rt::today();
    if ((rc = defaults.Insert()) != cl::LevelBenign) return rc;
  }

  if (isEmpty(colours)) {
    fresh(colours);
    dict::CSI.NOCOLORS = 1;
    if ((rc = colours.Insert()) != cl::LevelBenign) return rc;
  }

  bool shipped = dict::WriteShippedRows(
      [](rt::TableDef& t, const std::vector<std::vector<std::string>>& rows) {
        cl::FileManager& fm = cl::access(t);
        // A table that already has rows counts as done and keeps them; false is only for a row
        // that fails to load or insert.
        if (!isEmpty(fm)) return true;
        for (const std::vector<std::string>& row : rows)
          if (!dict::LoadShippedRow(row, fm.record()) || fm.Insert() != cl::LevelBenign)
            return false;
        return true;
      });
  if (!shipped) return failed();

  if (tx.Commit() != cl::LevelBenign) return failed();
  return cl::LevelBenign;
}

}  // namespace shell
