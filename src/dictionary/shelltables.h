/*
 * Describes the rows behind users, permissions, menu options and program settings, each struct
 * listing its fields before the keys built on them. A permission joins a user, by ID, to a menu
 * option, by NUMERO. declareShellTables registers those links, and the one from field names to the
 * vehicle tables. The settings records stand alone.
 */
#pragma once
// Shell and settings tables: users and their permissions, menu options,
// user-defined field names, window colours, defaults and the company name.

#include <vector>

#include "dictionary/declare.h"

namespace dict {

struct UsuariosRecord : DictRecord {
  UsuariosRecord() : DictRecord("USU", "usu:") {}
  rt::LongField ID{this, "ID"};
  rt::StringField NOMBRE{this, "NOMBRE", 30};
  // Holds the salted password hash string, never the typed password.
  rt::StringField PASSWORD{this, "PASSWORD", 128};
  rt::ByteField ADMINISTRADOR{this, "ADMINISTRADOR"};

  rt::Key KeyNombre{this, kn("KeyNombre"), NOMBRE, kf::UniqueOpt};
  rt::Key KeyId{this, kn("KeyId"), ID, kf::PrimaryAuto};
};

struct PermisosRecord : DictRecord {
  PermisosRecord() : DictRecord("PER", "") {}
  rt::LongField ID{this, "ID"};
  // Holds UsuariosRecord::ID. Deleting the user cascades to these rows.
  rt::LongField USUARIO{this, "USUARIO"};
  // Holds OpcionesRecord::NUMERO; deleting a permission leaves the option itself in place for
  // other users.
  rt::LongField OPCION{this, "OPCION"};
  rt::ByteField AGREGAR{this, "AGREGAR"};
  rt::ByteField CAMBIAR{this, "CAMBIAR"};
  rt::ByteField BORRAR{this, "BORRAR"};
  rt::ByteField CONSULTAR{this, "CONSULTAR"};
  rt::ByteField IMPRIMIR{this, "IMPRIMIR"};
  rt::ByteField GRAFICAR{this, "GRAFICAR"};
  rt::ByteField EXCEL{this, "EXCEL"};

  rt::Key KeyId{this, kn("KeyId"), ID, kf::PrimaryAuto};
  // Each key covers one side of the pair and allows duplicates, so neither prevents two rows for
  // the same user and option. Code that adds permissions has to look for an existing row first.
  rt::Key KeyUsuario{this, kn("KeyUsuario"), USUARIO, kf::Dup};
  rt::Key KeyOpcion{this, kn("KeyOpcion"), OPCION, kf::Dup};
};

struct OpcionesRecord : DictRecord {
  OpcionesRecord() : DictRecord("OPC", "") {}
  // Serves as both primary key and link target, as there is no separate ID. Renumbering an option
  // would leave permissions pointing at the old number, since the relation has no cascade.
  rt::LongField NUMERO{this, "NUMERO"};
  rt::CStringField DESCRIPCION{this, "DESCRIPCION", 51};

  rt::Key KeyNumero{this, kn("KeyNumero"), NUMERO, kf::PrimaryAuto};
};

struct CamposdefRecord : DictRecord {
  CamposdefRecord() : DictRecord("CDE", "cde:") {}
  rt::LongField ID{this, "ID"};
  rt::CStringField CAMPO{this, "CAMPO", 41};

  rt::Key KeyId{this, kn("KeyId"), ID, kf::PrimaryAuto};
  // Unique because CAMPO is the link itself: camunidad rows refer to a field by this text and not
  // by ID, so a duplicate would make the match ambiguous.
  rt::Key KeyCampo{this, kn("KeyCampo"), CAMPO, kf::UniqueOpt};
};

struct ColorsisRecord : DictRecord {
  ColorsisRecord() : DictRecord("CSI", "csi:") {}
  rt::LongField ID{this, "ID"};
  rt::LongField FONDOVENTANA{this, "FONDOVENTANA"};
  rt::LongField TAB1{this, "TAB1"};
  rt::LongField TAB2{this, "TAB2"};
  rt::LongField TAB3{this, "TAB3"};
  rt::LongField TAB4{this, "TAB4"};
  rt::LongField TAB5{this, "TAB5"};
  rt::LongField TAB6{this, "TAB6"};
  rt::LongField TAB7{this, "TAB7"};
  rt::LongField TAB8{this, "TAB8"};
  rt::ByteField NOCOLORS{this, "NOCOLORS"};

  rt::Key KeyId{this, kn("KeyId"), ID, kf::PrimaryAuto};
};

struct DefaultRecord : DictRecord {
  DefaultRecord() : DictRecord("DEF", "def:") {}
  // A one-digit decimal rather than the long used for ID elsewhere, enough for a table of very few
  // rows.
  rt::DecimalField ID{this, "ID", 1, 0};
  rt::CStringField COMBUSTIBLE{this, "COMBUSTIBLE", 41};
  rt::StringField UD{this, "UD", 10};
  // Declared with size 8, which leaves room for the six letters of "Litros" that primeDefault
  // writes; a longer default needs a check against this size.
  rt::CStringField UNIDADCARGA{this, "UNIDADCARGA", 8};
  rt::DateField FECHAACTUAL{this, "FECHAACTUAL"};
  rt::DecimalField TASAIVA{this, "TASAIVA", 5, 2};

  // Plain Primary, without the automatic numbering of the other ID keys, so the code that adds the
  // row chooses the ID.
  rt::Key Keyid{this, kn("Keyid"), ID, kf::Primary};
};

struct LineasRecord : DictRecord {
  LineasRecord() : DictRecord("LIN", "") {}
  rt::StringField EMPRESA{this, "EMPRESA", 60};
  rt::StringField DR{this, "DR", 60};

  // The company name is itself the primary key, so changing the name changes the row's identity.
  rt::Key KeyEmpresa{this, kn("KeyEmpresa"), EMPRESA, kf::Primary};
};

extern UsuariosRecord USU;
extern PermisosRecord PER;
extern OpcionesRecord OPC;
extern CamposdefRecord CDE;
extern ColorsisRecord CSI;
extern DefaultRecord DEF;
extern LineasRecord LIN;

extern rt::TableDef usuarios;   // "mq000065.tps"
extern rt::TableDef permisos;   // "PERMISOS"
extern rt::TableDef opciones;   // "OPCIONES"
extern rt::TableDef camposdef;  // "mq000005.tps"
extern rt::TableDef colorsis;   // "COLORSIS"
extern rt::TableDef default_;   // label "default", "mq000019.tps"; a new row loads in "Litros"
extern rt::TableDef Lineas;     // "LINEAS"

void declareShellTables(std::vector<rt::TableDef*>& tables,
                        std::vector<rt::RelationDef>& relations);

}  // namespace dict
