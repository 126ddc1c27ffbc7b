#pragma once
// The shell's window procedures.

namespace shell {

// The main window: menus, toolbar and the attention dashboard; the login
// runs while it opens. Returns when the window has closed.
void Inicio();
// The login window and its splash.
void Login();
void logo();
// The first start: the first administrator and the company.
void ConfiguracionInicial();

// Sub-menu windows.
void menuArchivos();
void MenuMecanica();
void menuCaptura();
void menuViajes();
void menuInventarios();
void menuReportes();
void menuAyuda();

// Help.
void Manual();
void soporte();

// Purges by date range.
void eliminaCargas();
void eliminaInfracciones();
void eliminaBitacora();
void eliminaSiniestros();

// Users and their rights.
void LoginAdminstrador();
void BrowseUsuarios();
void Updateusuarios();
void UpdatePermisos();

// Settings.
void UpdateDefaul();
void UpdateColores();
void BrowseCamposDefinidos();
void Updatecamposdef();

// Registers every procedure above under its name.
void RegisterShellProcedures();

}  // namespace shell
