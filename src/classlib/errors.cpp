/*
 * Turns numbered conditions into message boxes and result levels, and storage statuses into
 * Spanish text. throwFile stores the file and error text, then throwMessage finds the definition,
 * fills its placeholders, shows the box and maps the button to a level; a fatal message also runs
 * the end hook, which by default closes the files and ends the process. The status functions
 * further down do not use the manager: fileStatusText words a status by its cause, and it and
 * conditionWords call each other when one status wraps another.
 */
#include "classlib/errors.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "classlib/registry.h"
#include "runtime/message.h"
#include "runtime/tablefile.h"
#include "runtime/testdriver.h"

namespace cl {

namespace {

// clang-format off
const std::vector<MessageDef> kTable = {
      {1, MessageKind::Notice, "Error de Retribución",
       "Error: (%ErrorText) al intentar acceder al registro de tabla %File .  Regresando a ventana previa."},
      {2, MessageKind::Notice, "Acceso Denegado",
       "No pudo obtener acceso de escritura en Tabla %File"},
      {4, MessageKind::Notice, "Error en Agregar",
       "Un error fue experimentado durante la creación del registro. Error: %ErrorText."},
      {7, MessageKind::Notice, "Registro no fue Actualizado",
       "El registro puede haber sido fue modificado por otra estación."},
      {8, MessageKind::Notice, "Registro no Actualizado",
       "Este registro fue modificado por otra estación. Los cambios serán mostrados ahora. Use el botón Ditto or Ctrl+' para restaurar sus cambios."},
      {10, MessageKind::Question, "Cambios no seran Realizados!",
       "¿Desea Ud.cancelar?"},
      {11, MessageKind::Question, "Confirmar Borrado",
       "¿ Está seguro que desea eliminar el registro seleccionado?"},
      {12, MessageKind::Fatal, "Error en creación de Tabla",
       "Error: (%ErrorText) creando %File."},
      {13, MessageKind::Notice, "Registro no fue Borrado",
       "Un error (%ErrorText) fue experimentado al borrar del Archivo %File ."},
      {14, MessageKind::Notice, "Pedido Inválido",
       "Esta Ficha no puede ser usada para Borrar un registro"},
      {15, MessageKind::Notice, "Error Clave Duplicada",
       "Agregar este registro crea una clave duplicada para la clave: %Message"},
      {24, MessageKind::Notice, "Transacción Cancelada",
       "Error: (%ErrorText) al intentar enmarcar una transacción sobre tabla %File."},
      {26, MessageKind::Fatal, "Error de Acceso",
       "Archivo (%File) no pudo ser abierto.  Error: %ErrorText."},
      {28, MessageKind::Notice, "Registro no fue Actualizado",
       "Un error (%ErrorText) fue experimentado al realizar cambioses to the %File file."},
      {29, MessageKind::Fatal, "Clave no fue reconstruida",
       "Error: (%ErrorText) reparando clave para tabla: %File."},
      {30, MessageKind::Notice, "Clave Inválida",
       "%File : Clave inválida. Clave debe ser reconstruida."},
      {31, MessageKind::Notice, "Registro NO leido",
       "Un registro bloqueado por otra terminal fue encontrado al leer de tabla %File ."},
      {33, MessageKind::Notice, "Error de Integridad Referencial (Borrado)",
       "Este registro esta siendo referenciado desde la tabla %File. Este registro no puede ser eliminado mientras exista esta referencia."},
      {34, MessageKind::Notice, "Error de Integridad Referencial (Actualización)",
       "Este registro esta siendo referenciado desde la tabla %File. Los campo(s) linkeado(s) fueron configurados para que no permitan el cambio (RESTRICT en DCT) y serán vueltos a su valor original."},
      {35, MessageKind::Question, "Error AutoNumeración",
       "Los intentos para numerar automaticamente han fallado. Error: %ErrorText. ¿ Intentar nuevamente?"},
      {36, MessageKind::Question, "Error en Borrar Registro",
       "Un error fue experimentado al borrar el registro. ¿Desea intentar borrar nuevamente?"},
      {37, MessageKind::YesNoCancel, "Error al Actualizar",
       "Un error se ha producido al grabar el registro. ¿Desea intentar grabarlo nuevamente?"},
      {38, MessageKind::YesNoCancel, "Guardar Registro",
       "¿ Desea guardar los cambios?"},
      {41, MessageKind::Notice, "Pedido Inválido",
       "Esta Ficha no puede ser usada para Actualizar un registro"},
      {42, MessageKind::Fatal, "Error de Uso",
       "Se ha intentado utilizar la tabla (%File) antes de estar ABIERTA"},
      {msg::ViewOpenFailed, MessageKind::Notice, "Error al Abrir Vista",
       "Error: (%ErrorText) al intentar abrir la vista (VIEW) actual. Filtros y Rangos serán ignorados."},
      {msg::FolderReadOnly, MessageKind::Notice, "Acceso Denegado",
       "No pudo obtener acceso de escritura en la carpeta %File: sus tablas solo podrán leerse."},
      {msg::FileReplaced, MessageKind::Notice, "Archivo Reemplazado",
       "Otro programa reemplazó el archivo de la tabla %File mientras se capturaba este registro, que toma ahora otro número: capture de nuevo sus líneas, que quedaron con el registro de su número anterior."},
};
// clang-format on

}  // namespace

// A hook is in place from construction, so a fatal message ends the program unless setEndHook has
// replaced it.
ErrorManager::ErrorManager() : end_(&ErrorManager::defaultEnd) {}

const std::vector<MessageDef>& ErrorManager::table() { return kTable; }

// Searches in table order, so the first entry wins if two share a number. The pointer leads into a
// constant table that is not rebuilt, so callers may keep it; null means the number is not listed.
const MessageDef* ErrorManager::find(int id) {
  auto it =
      std::find_if(kTable.begin(), kTable.end(), [id](const MessageDef& d) { return d.id == id; });
  return it == kTable.end() ? nullptr : &*it;
}

// The file and error text come from the last throwFile that stored them, not from this call; only
// the message part is an argument. A text with %File raised through throwMessage alone therefore
// shows the file stored earlier.
std::string ErrorManager::text(int id, std::string_view message) const {
  const MessageDef* def = find(id);
  std::string out;
  // An unlisted number still gives readable text: the word Error and the number, then a colon and
  // the message when there is one.
  if (!def) {
    out = "Error " + std::to_string(id);
    if (!message.empty()) out += ": " + std::string(message);
    return out;
  }
  // Both members are views into strings owned elsewhere, valid here because the slots live no
  // longer than this call.
  struct Slot {
    std::string_view name;
    std::string_view value;
  };
  // None of these names is the beginning of another, so their order does not matter. A new name
  // that extends an existing one would have to stand before it, because the first match is taken.
  const Slot slots[] = {{"%File", file_}, {"%ErrorText", errorText_}, {"%Message", message}};
  std::string_view t = def->text;
  // One pass over the definition's text. Inserted values go straight to the output and are not
  // scanned again, so a file name that contains %Message stays as it is. The index moves inside
  // the body, by a whole name or by one character.
  for (std::size_t i = 0; i < t.size();) {
    bool replaced = false;
    if (t[i] == '%') {
      for (const Slot& s : slots) {
        // substr cuts off at the end of the text, so a percent sign among the last characters just
        // compares unequal.
        if (t.substr(i, s.name.size()) == s.name) {
          out += s.value;
          i += s.name.size();
          replaced = true;
          break;
        }
      }
    }
    // A percent sign that starts no known name is copied like an ordinary character.
    if (!replaced) out += t[i++];
  }
  if (def->kind == MessageKind::Fatal) out += kFatalSuffix;
  return out;
}

// Callers branch on the level, not on the button. Yes gives LevelBenign and No gives LevelCancel;
// Cancel in a three-button box gives LevelNotify, the same level as a plain notice. The in-place
// editor relies on this to tell saving, dropping the changes and going on with the edit apart.
int ErrorManager::throwMessage(int id, std::string_view message) {
  const MessageDef* def = find(id);
  // An unlisted number is treated as a notice, so it is still shown, with one button, and returns
  // LevelNotify.
  MessageKind kind = def ? def->kind : MessageKind::Notice;
  rt::MessageRequest req;
  req.text = text(id, message);
  req.caption = def ? def->title : "Error";
  switch (kind) {
    case MessageKind::Notice:
      req.icon = rt::MessageIcon::Exclamation;
      req.buttons = rt::ButtonOk;
      break;
    case MessageKind::Question:
      req.icon = rt::MessageIcon::Question;
      req.buttons = rt::ButtonYes | rt::ButtonNo;
      req.defaultButton = rt::ButtonYes;
      break;
    case MessageKind::YesNoCancel:
      req.icon = rt::MessageIcon::Question;
      req.buttons = rt::ButtonYes | rt::ButtonNo | rt::ButtonCancel;
      // Unlike the two-button question, whose default is Yes, this one defaults to the answer that
      // leaves things undecided.
      req.defaultButton = rt::ButtonCancel;
      break;
    case MessageKind::Fatal:
      req.icon = rt::MessageIcon::Hand;
      req.buttons = rt::ButtonOk;
      break;
  }
  // The raw button is kept in a member, because the level alone cannot tell which button a notice
  // or fatal box was closed with.
  lastButton_ = rt::message(req);
  switch (kind) {
    case MessageKind::Notice:
      return LevelNotify;
    case MessageKind::Question:
      // Anything but Yes counts as No here.
      return lastButton_ == rt::ButtonYes ? LevelBenign : LevelCancel;
    case MessageKind::YesNoCancel:
      if (lastButton_ == rt::ButtonYes) return LevelBenign;
      return lastButton_ == rt::ButtonNo ? LevelCancel : LevelNotify;
    case MessageKind::Fatal:
      // The default hook does not return, so LevelFatal reaches a caller only when a replacement
      // hook comes back. Code after a fatal message must still cope with that.
      if (end_) end_(id);
      return LevelFatal;
  }
  return LevelNotify;
}

// Other numbers are shown each time; only RecordHeld is filtered for repeats. The stored file and
// error text are replaced just before the box is built, since text reads them from the members.
int ErrorManager::throwFile(int id, std::string_view file, std::string_view errorText,
                            std::string_view message) {
  if (id == msg::RecordHeld) {
    // One wait, one message: a read refused at once because this step's
    // wait already found the file held says nothing new.
    HeldSaid now{std::string(file), rt::userStep(), rt::lockWaits()};
    // File, step and wait count must all match for silence. If the last message was for the same
    // file in the same step with 2 waits, a call that still counts 2 is dropped, while one that
    // counts 3 is shown. The early return also leaves file_ and errorText_ untouched.
    if (now.file == heldSaid_.file && now.step == heldSaid_.step && now.waits == heldSaid_.waits)
      return LevelNotify;
    // Stored only when the message goes on to be shown, so the comparison is with the last one the
    // user saw, not the last one raised.
    heldSaid_ = std::move(now);
  }
  // Copied because the arguments are views whose strings may be gone when text is next called.
  file_ = std::string(file);
  errorText_ = std::string(errorText);
  return throwMessage(id, message);
}

// Works as a stack: mode 0 with a name pushes it, and any other call pops the top one, including
// mode 0 with an empty name. Each push needs its own pop, or procedureName goes on naming a
// finished procedure. A pop on an empty stack does nothing.
void ErrorManager::SetProcedureName(int mode, std::string_view name) {
  if (mode == 0 && !name.empty()) {
    procedures_.emplace_back(name);
  } else if (!procedures_.empty()) {
    procedures_.pop_back();
  }
}

std::string ErrorManager::procedureName() const {
  return procedures_.empty() ? std::string() : procedures_.back();
}

// An empty hook puts the default back, so end_ does not stay empty. The previous hook is returned
// for a caller that wants to restore it later.
ErrorManager::EndHook ErrorManager::setEndHook(EndHook hook) {
  EndHook old = std::move(end_);
  end_ = hook ? std::move(hook) : EndHook(&ErrorManager::defaultEnd);
  return old;
}

void ErrorManager::defaultEnd(int) {
  // A script that is running writes its transcript first.
  rt::driverSeesFatalEnd();
  // Closed explicitly because std::exit does not unwind the stack: destructors of local objects in
  // the calling functions do not run.
  closeAllFiles();
  std::exit(EXIT_FAILURE);
}

// Built on the first call and shared by all callers, so the stored file, error text and procedure
// stack are common to the whole program.
ErrorManager& errors() {
  static ErrorManager manager;
  return manager;
}

// --- The storage's conditions ------------------------------------------------

namespace {

// The results are literals, so the pointer stays valid. The switch has no default branch, which
// lets a compiler warn when a condition is added without words; Unknown and unlisted values reach
// the last return.
const char* driverWords(rt::DriverCondition c) {
  using D = rt::DriverCondition;
  switch (c) {
    case D::None:
      return "";
    case D::FolderReadOnly:
      return "la carpeta es de solo lectura";
    case D::FileMoved:
      return "otro programa movió o borró el archivo";
    case D::NoMemory:
      return "memoria insuficiente";
    case D::QueryFailed:
      return "error en la consulta del archivo";
    case D::DriverFault:
      return "error interno del manejador de archivos";
    case D::Permission:
      return "permiso denegado";
    case D::Interrupted:
      return "la operación fue interrumpida";
    case D::Held:
      return "otro programa tiene bloqueado el archivo";
    case D::ReadOnly:
      return "el archivo o su carpeta son de solo lectura";
    case D::DiskError:
      return "error de lectura o escritura en el disco";
    case D::Damaged:
      return "el archivo está dañado";
    case D::DiskFull:
      return "el disco está lleno";
    case D::CannotOpen:
      return "no se pudo abrir el archivo";
    case D::LayoutChanged:
      return "otro programa cambió la estructura del archivo";
    case D::TooBig:
      return "el registro es demasiado grande";
    case D::RuleRefused:
      return "una regla del archivo rechazó el registro";
    case D::Mismatch:
      return "un valor no corresponde a su columna";
    case D::NoLargeFiles:
      return "el sistema no admite archivos tan grandes";
    case D::NotATable:
      return "el archivo no es una tabla";
    case D::Unknown:
      break;
  }
  return "error desconocido del manejador de archivos";
}

// The condition as the parentheses after the code's name say it; empty for
// a status said otherwise.
std::string conditionWords(const rt::FileStatus& s) {
  using C = rt::FileCause;
  // Returns only the words that go between parentheses; fileStatusText puts the code's name before
  // them. A Locked status with cause Held and table CAR reads "Archivo bloqueado por otro programa
  // (tabla CAR)".
  switch (s.cause) {
    case C::Driver:
      return driverWords(s.driver);
    case C::Held:
      return "tabla " + s.table;
    case C::NoFolder:
      return "carpeta inexistente";
    case C::Folder:
      return "carpeta";
    case C::DamagedPages:
      return "la tabla " + s.table + " está dañada; detalles en la salida de errores";
    case C::NoTable:
      return "no contiene la tabla " + s.name;
    case C::OtherLayout:
      return "estructura distinta";
    case C::Interrupted:
      // Adds just the inner condition's words, without its code name. The inner status is
      // optional, so it is tested before being followed.
      return "transacción interrumpida: " + (s.because ? conditionWords(*s.because) : "");
    case C::UnknownJournal:
      return "diario desconocido";
    case C::System:
      // Here the number is a system error number. strerror may reuse its buffer on a later call,
      // so the text is copied into the returned string at once.
      return std::strerror(static_cast<int>(s.number));
    case C::Inner:
      // Takes the inner status's full text, code name included. A Failed status wrapping a plain
      // NotFound reads "Error del manejador de archivos (Registro no encontrado)".
      return s.because ? fileStatusText(*s.because) : "";
    case C::PlaceholderGone:
      return "el número reservado ya no está en el archivo";
    case C::TransactionVoided:
      return "la transacción fue anulada";
    case C::NoRecord:
      return "tabla sin registro";
    case C::OtherRecord:
      return "el registro no es el de la tabla base";
    case C::OtherKey:
      return "clave de otra tabla";
    case C::NoOrder:
      return "sin orden de lectura";
    case C::TooLarge:
      return s.name + ": el valor no cabe en el campo";
    case C::NoPosition:
      return "sin registro actual";
    case C::OtherCopy:
      return "copia de otro registro";
    case C::NotAutoNumbered:
      return "tabla sin numeración automática";
    case C::NoTables:
      return "transacción sin tablas";
    case C::OtherTransaction:
      return "hay otra transacción activa";
    case C::TooManyTables:
      return "demasiadas tablas";
    case C::NoTransaction:
      return "no hay transacción activa";
    default:
      return {};
  }
}

// A trigger or view of the file's own, said as a damaged file.
std::string undeclared(const std::string& what, const std::string& name) {
  // Uses the name for Damaged whatever code the status carries, so callers pass only the kind of
  // object and its name.
  return std::string(fileErrorName(rt::FileError::Damaged)) + " (contiene " + what + " " + name +
         ", que el programa no declara)";
}

}  // namespace

// None gives an empty string, as does a value outside the list, so a status with neither code nor
// cause becomes empty text.
const char* fileErrorName(rt::FileError e) {
  using E = rt::FileError;
  switch (e) {
    case E::None:
      return "";
    case E::NotFound:
      return "Registro no encontrado";
    case E::EndOfFile:
      return "Fin del archivo";
    case E::DuplicateKey:
      return "Crea una clave duplicada";
    case E::Changed:
      return "Registro cambiado por otra estación";
    case E::Locked:
      return "Archivo bloqueado por otro programa";
    case E::NoAccess:
      return "Acceso denegado";
    case E::NoFile:
      return "Archivo no encontrado";
    case E::CannotCreate:
      return "No se pudo crear el archivo";
    case E::Damaged:
      return "Archivo dañado o no es una tabla";
    case E::NotOpen:
      return "Archivo no abierto";
    case E::Transaction:
      return "Error de transacción";
    case E::Invalid:
      return "Operación no válida";
    case E::Failed:
      return "Error del manejador de archivos";
  }
  return "";
}

// Causes fall into three groups: none, which gives the code's name alone; those with a sentence of
// their own, most of which leave the code's name out; and the rest, which get the name followed by
// conditionWords in parentheses.
std::string fileStatusText(const rt::FileStatus& s) {
  using C = rt::FileCause;
  const std::string name = fileErrorName(s.code);
  switch (s.cause) {
    case C::None:
      // The key is added only for a duplicate: with key CODIGO the text is "Crea una clave
      // duplicada: CODIGO". For other codes a filled key is ignored.
      return s.code == rt::FileError::DuplicateKey && !s.key.empty() ? name + ": " + s.key : name;
    case C::RefusedCode:
      return undeclared("el disparador o la vista", s.name);
    case C::Trigger:
      return undeclared("el disparador", s.name);
    case C::View:
      return undeclared("la vista", s.name);
    case C::Link:
      return "Enlace a otro archivo (" + s.name + " apunta a " +
             (s.target.empty() ? std::string("?") : s.target) +
             "; el programa solo usa las tablas de su carpeta)";
    case C::NewerFormat:
      // What the number means depends on the cause: a table format here, a position in the filter
      // text for BadFilter, a system error for System. It must be read only together with the
      // cause.
      return "Tabla de una versión más nueva del programa (formato " + std::to_string(s.number) +
             "; esta versión usa el " + std::to_string(rt::kFormatVersion) + ")";
    case C::Replaced:
      return "Otro programa reemplazó el archivo " + s.name + " mientras se usaba (" +
             (s.because ? fileStatusText(*s.because) : std::string()) +
             "); inicie el programa de nuevo";
    case C::ChangedAgain:
      return "el archivo cambió otra vez al abrirlo";
    case C::BadFilter:
      return "Filtro no válido: " + s.detail + " (posición " + std::to_string(s.number) + ")";
    case C::BadOrder:
      return "Orden no válido: " + s.name;
    case C::SumUnformed:
      return "Orden por una suma que no se puede formar";
    case C::SumEmpty:
      return "Orden por una suma sin campos";
    case C::OrderField:
      return "Orden con un campo de otra tabla";
    case C::OrderKey:
      return "Orden con una clave de otra tabla";
    case C::RangeKey:
      return "Rango con una clave de otra tabla";
    case C::ViewKey:
      return "clave de otra tabla";
    default:
      // A cause added to the enumeration needs a branch in this switch or in conditionWords; with
      // neither, the parentheses come out empty.
      return name + " (" + conditionWords(s) + ")";
  }
}

// Only builds the words and compares nothing: the caller must already have found the path to be
// over the limit. The folder comes last, so a very long path does not push the advice out of
// sight.
std::string folderPathTooLongText(const std::string& folder) {
  return "La ruta de la carpeta de datos es demasiado larga: tiene " +
         std::to_string(folder.size()) + " caracteres y el máximo es " +
         std::to_string(rt::kFolderPathLimit) +
         ". Mueva los datos a una carpeta de ruta más corta (" + folder + ").";
}

}  // namespace cl
