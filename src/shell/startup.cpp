#include "shell/startup.h"

#include <QApplication>
#include <QIcon>

#include "classlib/inimanager.h"
#include "classlib/procframe.h"
#include "classlib/registry.h"
#include "dictionary/dictionary.h"
#include "dictionary/shelltables.h"
#include "runtime/desktop.h"
#include "runtime/tablefile.h"
#include "runtime/window.h"
#include "shell/firststart.h"
#include "shell/procedures.h"
#include "shell/session.h"

namespace shell {

void RegisterShellProcedures() {
  const std::pair<const char*, void (*)()> procedures[] = {
      {"Inicio", Inicio},
      {"Login", Login},
      {"logo", logo},
      {"ConfiguracionInicial", ConfiguracionInicial},
      {"menuArchivos", menuArchivos},
      {"MenuMecanica", MenuMecanica},
      {"menuCaptura", menuCaptura},
      {"menuViajes", menuViajes},
      {"menuInventarios", menuInventarios},
      {"menuReportes", menuReportes},
      {"menuAyuda", menuAyuda},
      {"Manual", Manual},
      {"soporte", soporte},
      {"eliminaCargas", eliminaCargas},
      {"eliminaInfracciones", eliminaInfracciones},
      {"eliminaBitacora", eliminaBitacora},
      {"eliminaSiniestros", eliminaSiniestros},
      {"LoginAdminstrador", LoginAdminstrador},
      {"BrowseUsuarios", BrowseUsuarios},
      {"Updateusuarios", Updateusuarios},
      {"UpdatePermisos", UpdatePermisos},
      {"UpdateDefaul", UpdateDefaul},
      {"UpdateColores", UpdateColores},
      {"BrowseCamposDefinidos", BrowseCamposDefinidos},
      {"Updatecamposdef", Updatecamposdef},
  };
  for (const auto& [name, procedure] : procedures) cl::RegisterProcedure(name, procedure);
  cl::RegisterProcedure("ProgramMain", [] { ProgramMain(); });
}

bool StartUp(std::string* failure) {
  // SQLite would refuse every table file of the folder, each as if access
  // were denied: said once, before any opens.
  if (std::string tooLong = rt::folderPathPastLimit(); !tooLong.empty()) {
    if (failure) *failure = cl::folderPathTooLongText(tooLong);
    return false;
  }
  if (!pf::acquireSingleInstance(kInstanceName, failure)) return false;
  // A crash may have left a change half done in any file: the folder is
  // made whole before this or another program reads it.
  rt::rollBackInterruptedTransactions();
  cl::iniManager().Init(kIniFile);
  dict::DictionaryInit();
  RegisterShellProcedures();
  if (QCoreApplication::instance()) {
    std::string icon = rt::iconPath("1.ico");
    if (!icon.empty()) QApplication::setWindowIcon(QIcon(QString::fromStdString(icon)));
  }
  return true;
}

void ShutDown() {
  dict::DictionaryKill();
  cl::iniManager().Kill();
  pf::releaseSingleInstance();
}

int ProgramMain() {
  ResetSession();
  FirstStart first;
  // A users' file another program holds is neither empty nor read: the
  // user tries again or ends.
  while ((first = CheckFirstStart()) == FirstStart::Held)
    if (!RetryHeldTable(dict::usuarios.label)) return 0;
  if (first == FirstStart::Needed) {
    cl::RequestCode = 0;
    ConfiguracionInicial();
    // Without an administrator nobody could ever log in: the program ends.
    if (cl::ResponseCode != cl::RequestCompleted) return 0;
  }
  cl::RequestCode = 0;
  Inicio();
  return 0;
}

}  // namespace shell
