#include "classlib/errors.h"

#include <algorithm>
#include <cstdlib>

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

ErrorManager::ErrorManager() : end_(&ErrorManager::defaultEnd) {}

const std::vector<MessageDef>& ErrorManager::table() { return kTable; }

const MessageDef* ErrorManager::find(int id) {
  auto it =
      std::find_if(kTable.begin(), kTable.end(), [id](const MessageDef& d) { return d.id == id; });
  return it == kTable.end() ? nullptr : &*it;
}

std::string ErrorManager::text(int id, std::string_view message) const {
  const MessageDef* def = find(id);
  std::string out;
  if (!def) {
    out = "Error " + std::to_string(id);
    if (!message.empty()) out += ": " + std::string(message);
    return out;
  }
  struct Slot {
    std::string_view name;
    std::string_view value;
  };
  const Slot slots[] = {{"%File", file_}, {"%ErrorText", errorText_}, {"%Message", message}};
  std::string_view t = def->text;
  for (std::size_t i = 0; i < t.size();) {
    bool replaced = false;
    if (t[i] == '%') {
      for (const Slot& s : slots) {
        if (t.substr(i, s.name.size()) == s.name) {
          out += s.value;
          i += s.name.size();
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) out += t[i++];
  }
  if (def->kind == MessageKind::Fatal) out += kFatalSuffix;
  return out;
}

int ErrorManager::throwMessage(int id, std::string_view message) {
  const MessageDef* def = find(id);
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
      req.defaultButton = rt::ButtonCancel;
      break;
    case MessageKind::Fatal:
      req.icon = rt::MessageIcon::Hand;
      req.buttons = rt::ButtonOk;
      break;
  }
  lastButton_ = rt::message(req);
  switch (kind) {
    case MessageKind::Notice:
      return LevelNotify;
    case MessageKind::Question:
      return lastButton_ == rt::ButtonYes ? LevelBenign : LevelCancel;
    case MessageKind::YesNoCancel:
      if (lastButton_ == rt::ButtonYes) return LevelBenign;
      return lastButton_ == rt::ButtonNo ? LevelCancel : LevelNotify;
    case MessageKind::Fatal:
      if (end_) end_(id);
      return LevelFatal;
  }
  return LevelNotify;
}

int ErrorManager::throwFile(int id, std::string_view file, std::string_view errorText,
                            std::string_view message) {
  if (id == msg::RecordHeld) {
    // One wait, one message: a read refused at once because this step's
    // wait already found the file held says nothing new.
    HeldSaid now{std::string(file), rt::userStep(), rt::lockWaits()};
    if (now.file == heldSaid_.file && now.step == heldSaid_.step && now.waits == heldSaid_.waits)
      return LevelNotify;
    heldSaid_ = std::move(now);
  }
  file_ = std::string(file);
  errorText_ = std::string(errorText);
  return throwMessage(id, message);
}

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

ErrorManager::EndHook ErrorManager::setEndHook(EndHook hook) {
  EndHook old = std::move(end_);
  end_ = hook ? std::move(hook) : EndHook(&ErrorManager::defaultEnd);
  return old;
}

void ErrorManager::defaultEnd(int) {
  // A script that is running writes its transcript first.
  rt::driverSeesFatalEnd();
  closeAllFiles();
  std::exit(EXIT_FAILURE);
}

ErrorManager& errors() {
  static ErrorManager manager;
  return manager;
}

}  // namespace cl
