/*
 * Defines the user, permission, menu, field-name, colour, default and company records with their
 * tables, and registers the relations that start from them.
 */
#include "dictionary/shelltables.h"

#include "dictionary/vehicles.h"

namespace dict {

UsuariosRecord USU;
PermisosRecord PER;
OpcionesRecord OPC;
CamposdefRecord CDE;
ColorsisRecord CSI;
DefaultRecord DEF;
LineasRecord LIN;

namespace {
void primeDefault(rt::Record& r) {
  // The field is found by its label, so renaming the label without changing this string would skip
  // the priming silently, because a null result is ignored.
  if (rt::Field* f = r.field("UNIDADCARGA")) f->assign(rt::Value("Litros"));
}
}  // namespace

rt::TableDef usuarios = table("usuarios", "mq000065.tps", USU);
rt::TableDef permisos = table("permisos", "PERMISOS", PER);
rt::TableDef opciones = table("opciones", "OPCIONES", OPC);
rt::TableDef camposdef = table("camposdef", "mq000005.tps", CDE);
rt::TableDef colorsis = table("colorsis", "COLORSIS", CSI);
// The trailing underscore is needed because default is a C++ keyword; the table label stays
// "default".
rt::TableDef default_ = table("default", "mq000019.tps", DEF, primeDefault);
rt::TableDef Lineas = table("Lineas", "LINEAS", LIN);

void declareShellTables(std::vector<rt::TableDef*>& tables,
                        std::vector<rt::RelationDef>& relations) {
  tables.insert(tables.end(),
                {&usuarios, &permisos, &opciones, &camposdef, &colorsis, &default_, &Lineas});

  relations.push_back(
      relation(usuarios, permisos, PER.KeyUsuario, USU.ID, PER.USUARIO, kNone, kCascade));
  relations.push_back(
      relation(permisos, opciones, OPC.KeyNumero, PER.OPCION, OPC.NUMERO, kNone, kNone));
  // CAU and camunidad come from the vehicles dictionary and are globals of another source file, so
  // call this function only once static construction is over.
  relations.push_back(
      relation(camposdef, camunidad, CAU.KeyCampo, CDE.CAMPO, CAU.CAMPO, kNone, kNone));
}

}  // namespace dict
