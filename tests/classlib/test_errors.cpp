/*
 * Checks the message table, the error manager that shows its messages, and the wording of file
 * errors. The fixture swaps the real message box for a responder that records each request and
 * gives a prepared answer, so tests can compare buttons, text and returned level without a user.
 * An end hook records the numbers of fatal messages, so the fatal path comes back to the test. The
 * table and wording tests need no responder, since they only read definitions or turn a status
 * into text.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "classlib/errors.h"
#include "runtime/message.h"
#include "runtime/tablefile.h"

namespace {

// What the fake message box has seen and what it will reply. Tests set answer before they throw a
// message and read requests afterwards.
struct Shown {
  std::vector<rt::MessageRequest> requests;
  unsigned answer = rt::ButtonYes;
};

// Runs an error manager with its message box and its end of program replaced. The responder is
// global state, so it is put in place before each test and given back after it.
class ErrorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lambda captures this, so it must not outlive the fixture. The responder that was
    // installed before is kept in old_ for TearDown.
    old_ = rt::setMessageResponder([this](const rt::MessageRequest& r) {
      shown_.requests.push_back(r);
      // The prepared answer counts only if the message offers that button. A fatal message that
      // shows OK alone thus gets OK even when answer still has its default, Yes.
      return shown_.answer & r.buttons ? shown_.answer : rt::ButtonOk;
    });
    // Only notes the number. The call that threw the message then returns its level to the test,
    // which can compare it.
    em_.setEndHook([this](int id) { ended_.push_back(id); });
  }
  // Without this, a later message in the same test program would call a lambda whose fixture is
  // already destroyed.
  void TearDown() override { rt::setMessageResponder(old_); }

  cl::ErrorManager em_;
  Shown shown_;
  std::vector<int> ended_;
  rt::MessageResponder old_;
};

// Guards the table in two ways: its set of numbers must be exactly the expected one, and a sample
// of entries must have the right kind and title.
TEST(ErrorTable, HoldsEveryNumberOnceWithItsKind) {
  const auto& t = cl::ErrorManager::table();
  std::set<int> ids;
  // insert returns false in second when the number is already in the set, so a duplicate fails
  // here and prints its number. The set comparison below could not show it, because a set drops
  // duplicates.
  for (const auto& d : t) EXPECT_TRUE(ids.insert(d.id).second) << d.id;
  // The comparison is for equality, so adding a message to the table or taking one out fails the
  // test until this list is changed too.
  const std::set<int> expected = {1,
                                  2,
                                  4,
                                  7,
                                  8,
                                  10,
                                  11,
                                  12,
                                  13,
                                  14,
                                  15,
                                  24,
                                  26,
                                  28,
                                  29,
                                  30,
                                  31,
                                  33,
                                  34,
                                  35,
                                  36,
                                  37,
                                  38,
                                  41,
                                  42,
                                  cl::msg::ViewOpenFailed,
                                  cl::msg::FolderReadOnly,
                                  cl::msg::FileReplaced};
  EXPECT_EQ(ids, expected);
  struct Case {
    int id;
    cl::MessageKind kind;
    const char* title;
  };
  // A sample across the kinds Notice, Question, YesNoCancel and Fatal. The kind matters beyond the
  // label: the tests further down show that it decides the buttons and the level a message
  // returns.
  const Case cases[] = {
      {1, cl::MessageKind::Notice, "Error de Retribución"},
      {10, cl::MessageKind::Question, "Cambios no seran Realizados!"},
      {12, cl::MessageKind::Fatal, "Error en creación de Tabla"},
      {26, cl::MessageKind::Fatal, "Error de Acceso"},
      {29, cl::MessageKind::Fatal, "Clave no fue reconstruida"},
      {35, cl::MessageKind::Question, "Error AutoNumeración"},
      {36, cl::MessageKind::Question, "Error en Borrar Registro"},
      {37, cl::MessageKind::YesNoCancel, "Error al Actualizar"},
      {38, cl::MessageKind::YesNoCancel, "Guardar Registro"},
      {42, cl::MessageKind::Fatal, "Error de Uso"},
      {cl::msg::ViewOpenFailed, cl::MessageKind::Notice, "Error al Abrir Vista"},
  };
  for (const Case& c : cases) {
    const cl::MessageDef* d = cl::ErrorManager::find(c.id);
    // Stops the test for a number that is not found, since the next lines read through the
    // pointer.
    ASSERT_NE(d, nullptr) << c.id;
    EXPECT_EQ(d->kind, c.kind) << c.id;
    EXPECT_STREQ(d->title, c.title) << c.id;
  }
}

TEST_F(ErrorsTest, SubstitutesPlaceholdersOnceEach) {
  // The file name and error text stay set in the manager and fill the messages built later. A
  // value for one message alone, such as the key name for number 15, is passed to text itself.
  em_.setFile("unidades");
  em_.setErrorText("Acceso denegado");
  EXPECT_EQ(em_.text(26),
            "Archivo (unidades) no pudo ser abierto.  Error: Acceso denegado."
            "  Press OK to end this application");
  EXPECT_EQ(em_.text(15, "UNI:KeyCodigo"),
            "Agregar este registro crea una clave duplicada para la clave: UNI:KeyCodigo");
  // A value holding a placeholder name is not replaced again.
  em_.setFile("%ErrorText");
  // The error text is still "Acceso denegado" from above. If the result were scanned again after
  // the file name went in, the line would begin with that text instead of the literal
  // "%ErrorText".
  EXPECT_EQ(em_.text(30), "%ErrorText : Clave inválida. Clave debe ser reconstruida.");
  // A number that is not in the table still gives readable text, made from the number and the
  // value passed.
  EXPECT_EQ(em_.text(999, "x"), "Error 999: x");
}

// Throws one message per case and checks what the user was offered and what the caller gets back.
// Yes gives LevelBenign, No gives LevelCancel, and Cancel gives LevelNotify, the same level as a
// plain notice closed with OK.
TEST_F(ErrorsTest, LevelsAndButtonsByKind) {
  struct Case {
    int id;
    unsigned answer;
    int level;
    unsigned buttons;
    // The button expected to be the default, or 0 where the case makes no claim about it.
    unsigned preselected;
  };
  const unsigned yn = rt::ButtonYes | rt::ButtonNo;
  const unsigned ync = yn | rt::ButtonCancel;
  // Messages 11 and 37 appear with two answers each, to show that the level follows the answer
  // while the buttons and the default stay the same. Number 11 preselects Yes; 37 and 38 preselect
  // Cancel, so a hasty Enter there neither saves nor discards.
  const Case cases[] = {
      {15, rt::ButtonOk, cl::LevelNotify, rt::ButtonOk, 0},
      {11, rt::ButtonYes, cl::LevelBenign, yn, rt::ButtonYes},
      {11, rt::ButtonNo, cl::LevelCancel, yn, rt::ButtonYes},
      {37, rt::ButtonYes, cl::LevelBenign, ync, rt::ButtonCancel},
      {37, rt::ButtonNo, cl::LevelCancel, ync, rt::ButtonCancel},
      {38, rt::ButtonCancel, cl::LevelNotify, ync, rt::ButtonCancel},
  };
  for (const Case& c : cases) {
    // Each case must find only its own request, because the size is compared with 1 and the first
    // entry is the one read.
    shown_.requests.clear();
    shown_.answer = c.answer;
    EXPECT_EQ(em_.throwMessage(c.id), c.level) << c.id;
    ASSERT_EQ(shown_.requests.size(), 1u);
    EXPECT_EQ(shown_.requests[0].buttons, c.buttons) << c.id;
    if (c.preselected) {
      EXPECT_EQ(shown_.requests[0].defaultButton, c.preselected) << c.id;
    }
    // The manager remembers the button pressed, which tells apart answers that share a level, such
    // as OK on 15 and Cancel on 38.
    EXPECT_EQ(em_.lastButton(), c.answer);
  }
  // None of the messages thrown above is fatal, so the end hook must not have run.
  EXPECT_TRUE(ended_.empty());
}

// Uses message 42 with a table name passed in the call. The fixture's default answer is Yes, which
// this message does not offer, so the responder replies OK.
TEST_F(ErrorsTest, FatalShowsOkAloneThenRunsTheEndHook) {
  EXPECT_EQ(em_.throwFile(42, "cargas"), cl::LevelFatal);
  ASSERT_EQ(shown_.requests.size(), 1u);
  // Compares the whole mask, so an extra button beside OK would fail as well.
  EXPECT_EQ(shown_.requests[0].buttons, unsigned(rt::ButtonOk));
  EXPECT_EQ(shown_.requests[0].caption, "Error de Uso");
  EXPECT_EQ(shown_.requests[0].text,
            "Se ha intentado utilizar la tabla (cargas) antes de estar ABIERTA"
            "  Press OK to end this application");
  // One entry with the number 42 shows that the hook ran exactly once and was told which message
  // ended the program.
  EXPECT_EQ(ended_, std::vector<int>{42});
}

// The name in force is the one on top of a stack. With 0 and a name the call pushes, so after
// "Inicio" and "UpdateCargas" the second is current; with 1 it pops, and "Inicio" is current
// again.
TEST_F(ErrorsTest, ProcedureNameStack) {
  EXPECT_EQ(em_.procedureName(), "");
  em_.SetProcedureName(0, "Inicio");
  em_.SetProcedureName(0, "UpdateCargas");
  EXPECT_EQ(em_.procedureName(), "UpdateCargas");
  em_.SetProcedureName(1);
  EXPECT_EQ(em_.procedureName(), "Inicio");
  em_.SetProcedureName(0, "");  // an empty name pops as well
  // Two pushes and two pops, the second made by the empty name, leave nothing on the stack.
  EXPECT_EQ(em_.procedureDepth(), 0u);
  em_.SetProcedureName(1);  // popping an empty stack is harmless
  EXPECT_EQ(em_.procedureName(), "");
}

// The words of each condition the table files report, as the user reads
// them inside the messages' %ErrorText (the table files name the condition,
// these words are the library's).
TEST(StorageWords, EachConditionIsSaidInItsOwnWords) {
  using rt::DriverCondition;
  using rt::FileCause;
  using rt::FileError;
  // Builds a status from a code and a cause, then applies the setters passed after them in order,
  // so that each case below names only the fields its text depends on.
  auto status = [](FileError code, FileCause cause, auto&&... set) {
    rt::FileStatus s(code, cause);
    (set(s), ...);
    return s;
  };
  // Shortcut for errors that come from the storage driver: the cause is fixed to Driver and the
  // condition picks the words in parentheses. NoAccess with Permission, for example, reads "Acceso
  // denegado (permiso denegado)".
  auto driver = [&](FileError code, DriverCondition d) {
    return status(code, FileCause::Driver, [d](rt::FileStatus& s) { s.driver = d; });
  };
  // Makes a setter for the name field, which holds a file, a table, a view or a field name
  // depending on the cause.
  auto named = [](std::string n) { return [n](rt::FileStatus& s) { s.name = n; }; };
  // Makes a setter that nests one status inside another as its reason. The inner status is copied
  // into a shared constant object, so the outer one stays valid after the temporary passed here is
  // gone.
  auto because = [](rt::FileStatus inner) {
    return
        [inner](rt::FileStatus& s) { s.because = std::make_shared<const rt::FileStatus>(inner); };
  };
  // Several causes begin with these words. Some of them carry the code Failed and not Damaged, as
  // with RefusedCode, so there the cause, not the code, chooses the opening words.
  const std::string damaged = "Archivo dañado o no es una tabla";
  // The usual form is the words of the code with the cause in parentheses, but some causes, such
  // as NewerFormat, Link, Replaced and BadFilter, replace the whole sentence. A nested status
  // gives its full text under Inner, yet only the words of its own cause under Interrupted. Link
  // is given no target here, so a question mark stands in its place. For System the number is an
  // errno value, and the expected text calls strerror too, because those words belong to the C
  // library and can differ between systems.
  const struct {
    rt::FileStatus status;
    std::string said;
  } cases[] = {
      {rt::FileStatus{}, ""},
      {rt::FileStatus(FileError::NotFound), "Registro no encontrado"},
      {rt::FileStatus(FileError::EndOfFile), "Fin del archivo"},
      {status(FileError::DuplicateKey, FileCause::None,
              [](rt::FileStatus& s) { s.key = "UNI:KeyCodigo"; }),
       "Crea una clave duplicada: UNI:KeyCodigo"},
      {rt::FileStatus(FileError::Changed), "Registro cambiado por otra estación"},
      {rt::FileStatus(FileError::NoFile), "Archivo no encontrado"},
      {rt::FileStatus(FileError::NotOpen), "Archivo no abierto"},
      {status(FileError::Locked, FileCause::Held, [](rt::FileStatus& s) { s.table = "unidades"; }),
       "Archivo bloqueado por otro programa (tabla unidades)"},
      {driver(FileError::NoAccess, DriverCondition::FolderReadOnly),
       "Acceso denegado (la carpeta es de solo lectura)"},
      {driver(FileError::Failed, DriverCondition::FileMoved),
       "Error del manejador de archivos (otro programa movió o borró el archivo)"},
      {driver(FileError::Failed, DriverCondition::NoMemory),
       "Error del manejador de archivos (memoria insuficiente)"},
      {driver(FileError::Failed, DriverCondition::QueryFailed),
       "Error del manejador de archivos (error en la consulta del archivo)"},
      {driver(FileError::Failed, DriverCondition::DriverFault),
       "Error del manejador de archivos (error interno del manejador de archivos)"},
      {driver(FileError::NoAccess, DriverCondition::Permission),
       "Acceso denegado (permiso denegado)"},
      {driver(FileError::Failed, DriverCondition::Interrupted),
       "Error del manejador de archivos (la operación fue interrumpida)"},
      {driver(FileError::Failed, DriverCondition::Held),
       "Error del manejador de archivos (otro programa tiene bloqueado el archivo)"},
      {driver(FileError::NoAccess, DriverCondition::ReadOnly),
       "Acceso denegado (el archivo o su carpeta son de solo lectura)"},
      {driver(FileError::Failed, DriverCondition::DiskError),
       "Error del manejador de archivos (error de lectura o escritura en el disco)"},
      {driver(FileError::Damaged, DriverCondition::Damaged), damaged + " (el archivo está dañado)"},
      {driver(FileError::Failed, DriverCondition::DiskFull),
       "Error del manejador de archivos (el disco está lleno)"},
      {driver(FileError::CannotCreate, DriverCondition::CannotOpen),
       "No se pudo crear el archivo (no se pudo abrir el archivo)"},
      {driver(FileError::Failed, DriverCondition::LayoutChanged),
       "Error del manejador de archivos (otro programa cambió la estructura del archivo)"},
      {driver(FileError::Failed, DriverCondition::TooBig),
       "Error del manejador de archivos (el registro es demasiado grande)"},
      {driver(FileError::Failed, DriverCondition::RuleRefused),
       "Error del manejador de archivos (una regla del archivo rechazó el registro)"},
      {driver(FileError::Failed, DriverCondition::Mismatch),
       "Error del manejador de archivos (un valor no corresponde a su columna)"},
      {driver(FileError::Failed, DriverCondition::NoLargeFiles),
       "Error del manejador de archivos (el sistema no admite archivos tan grandes)"},
      {driver(FileError::Damaged, DriverCondition::NotATable),
       damaged + " (el archivo no es una tabla)"},
      {driver(FileError::Failed, DriverCondition::Unknown),
       "Error del manejador de archivos (error desconocido del manejador de archivos)"},
      {status(FileError::Failed, FileCause::RefusedCode, named("reinicia")),
       damaged + " (contiene el disparador o la vista reinicia, que el programa no declara)"},
      {status(FileError::Damaged, FileCause::View, named("todas")),
       damaged + " (contiene la vista todas, que el programa no declara)"},
      {status(FileError::Failed, FileCause::Link, named("mq000064.tps")),
       "Enlace a otro archivo (mq000064.tps apunta a ?; el programa solo usa las tablas de su "
       "carpeta)"},
      {rt::FileStatus(FileError::CannotCreate, FileCause::NoFolder),
       "No se pudo crear el archivo (carpeta inexistente)"},
      {rt::FileStatus(FileError::Damaged, FileCause::Folder), damaged + " (carpeta)"},
      {status(FileError::Damaged, FileCause::NoTable, named("unidades")),
       damaged + " (no contiene la tabla unidades)"},
      {rt::FileStatus(FileError::Damaged, FileCause::OtherLayout),
       damaged + " (estructura distinta)"},
      {status(FileError::Failed, FileCause::NewerFormat, [](rt::FileStatus& s) { s.number = 2; }),
       "Tabla de una versión más nueva del programa (formato 2; esta versión usa el 1)"},
      {status(FileError::Damaged, FileCause::Interrupted,
              because(rt::FileStatus(FileError::Failed, FileCause::UnknownJournal))),
       damaged + " (transacción interrumpida: diario desconocido)"},
      {status(FileError::Damaged, FileCause::Interrupted,
              because(driver(FileError::Failed, DriverCondition::DiskFull))),
       damaged + " (transacción interrumpida: el disco está lleno)"},
      {status(FileError::CannotCreate, FileCause::Inner,
              because(rt::FileStatus(FileError::Damaged, FileCause::OtherLayout))),
       "No se pudo crear el archivo (" + damaged + " (estructura distinta))"},
      {status(FileError::CannotCreate, FileCause::System,
              [](rt::FileStatus& s) { s.number = ENOSPC; }),
       std::string("No se pudo crear el archivo (") + std::strerror(ENOSPC) + ")"},
      {status(FileError::Damaged, FileCause::Replaced, named("mq000064.tps"),
              because(rt::FileStatus(FileError::Failed, FileCause::ChangedAgain))),
       "Otro programa reemplazó el archivo mq000064.tps mientras se usaba (el archivo cambió "
       "otra vez al abrirlo); inicie el programa de nuevo"},
      {status(FileError::Damaged, FileCause::Replaced, named("mq000064.tps"),
              because(rt::FileStatus(FileError::NoAccess))),
       "Otro programa reemplazó el archivo mq000064.tps mientras se usaba (Acceso denegado); "
       "inicie el programa de nuevo"},
      {rt::FileStatus(FileError::NotFound, FileCause::PlaceholderGone),
       "Registro no encontrado (el número reservado ya no está en el archivo)"},
      {rt::FileStatus(FileError::Transaction, FileCause::TransactionVoided),
       "Error de transacción (la transacción fue anulada)"},
      {rt::FileStatus(FileError::Invalid, FileCause::NoRecord),
       "Operación no válida (tabla sin registro)"},
      {rt::FileStatus(FileError::Invalid, FileCause::OtherRecord),
       "Operación no válida (el registro no es el de la tabla base)"},
      {rt::FileStatus(FileError::Invalid, FileCause::OtherKey),
       "Operación no válida (clave de otra tabla)"},
      {rt::FileStatus(FileError::Invalid, FileCause::NoOrder),
       "Operación no válida (sin orden de lectura)"},
      {status(FileError::Invalid, FileCause::TooLarge, named("UNI:IMPORTE")),
       "Operación no válida (UNI:IMPORTE: el valor no cabe en el campo)"},
      {rt::FileStatus(FileError::Invalid, FileCause::NoPosition),
       "Operación no válida (sin registro actual)"},
      {rt::FileStatus(FileError::Invalid, FileCause::OtherCopy),
       "Operación no válida (copia de otro registro)"},
      {rt::FileStatus(FileError::Invalid, FileCause::NotAutoNumbered),
       "Operación no válida (tabla sin numeración automática)"},
      {rt::FileStatus(FileError::Invalid, FileCause::NoTables),
       "Operación no válida (transacción sin tablas)"},
      {rt::FileStatus(FileError::Transaction, FileCause::OtherTransaction),
       "Error de transacción (hay otra transacción activa)"},
      {rt::FileStatus(FileError::Transaction, FileCause::TooManyTables),
       "Error de transacción (demasiadas tablas)"},
      {rt::FileStatus(FileError::Transaction, FileCause::NoTransaction),
       "Error de transacción (no hay transacción activa)"},
      {status(FileError::Invalid, FileCause::BadFilter,
              [](rt::FileStatus& s) {
                // For a bad filter, detail holds what is wrong and number the position in the
                // filter. Elsewhere number has other uses: a format number under NewerFormat and
                // an errno value under System.
                s.detail = "falta un valor";
                s.number = 7;
              }),
       "Filtro no válido: falta un valor (posición 7)"},
      {status(FileError::Invalid, FileCause::BadOrder, named("car:nada")),
       "Orden no válido: car:nada"},
      {rt::FileStatus(FileError::Invalid, FileCause::SumUnformed),
       "Orden por una suma que no se puede formar"},
      {rt::FileStatus(FileError::Invalid, FileCause::SumEmpty), "Orden por una suma sin campos"},
      {rt::FileStatus(FileError::Invalid, FileCause::OrderField),
       "Orden con un campo de otra tabla"},
      {rt::FileStatus(FileError::Invalid, FileCause::OrderKey),
       "Orden con una clave de otra tabla"},
      {rt::FileStatus(FileError::Invalid, FileCause::RangeKey),
       "Rango con una clave de otra tabla"},
      {rt::FileStatus(FileError::Invalid, FileCause::ViewKey), "clave de otra tabla"},
  };
  // Compares whole strings, so a change of wording, accent or punctuation in the library fails
  // here and must be made in the table as well.
  for (const auto& c : cases) EXPECT_EQ(cl::fileStatusText(c.status), c.said);
  // "/datos" has 6 characters, the length the text reports. The maximum is taken from the
  // constant, so changing the limit does not break the test. The path need not really be too long,
  // since the function only words the message.
  EXPECT_EQ(
      cl::folderPathTooLongText("/datos"),
      "La ruta de la carpeta de datos es demasiado larga: tiene 6 caracteres y el máximo es " +
          std::to_string(rt::kFolderPathLimit) +
          ". Mueva los datos a una carpeta de ruta más corta (/datos).");
}

}  // namespace
