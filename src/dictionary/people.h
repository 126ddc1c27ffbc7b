/*
 * Lays out driver, staff, company, contact and city rows as structs whose fields and keys are
 * members built with a pointer to the record that owns them. Each struct lists its fields before
 * its keys, because members are constructed in declaration order and a key takes the field it
 * sorts on. A struct that serves several table names takes its prefixes as constructor arguments,
 * so a table and its aliases can each have a record object. The record objects and table
 * definitions are only declared extern here, for declarePeople and other dictionary code to share.
 */
#pragma once
// People and company tables: drivers with their hiring history and phones,
// staff, companies with their contacts, and cities, with their aliases.

#include <vector>

#include "dictionary/declare.h"

namespace dict {

struct ChoferesRecord : DictRecord {
  // The defaults describe the base table's record; an alias record passes its own pair instead, as
  // OR2("OR2", "or2:") does for OrdComParentRecord. Being explicit, the constructor stops a bare
  // string from turning into a whole record by accident.
  explicit ChoferesRecord(const char* prefix = "CHO", const char* keyPrefix = "")
      : DictRecord(prefix, keyPrefix) {}
  rt::LongField ID{this, "ID"};
  rt::StringField CODIGO{this, "CODIGO", 10};
  rt::CStringField NOMBRE{this, "NOMBRE", 31};
  rt::StringField RFC{this, "RFC", 15};
  rt::StringField SEGUROSOCIAL{this, "SEGUROSOCIAL", 15};
  rt::CStringField ESTATUS{this, "ESTATUS", 41};
  rt::StringField EMAIL{this, "EMAIL", 200};
  rt::CStringField LICENCIA{this, "LICENCIA", 31};
  rt::DateField VENCIMIENTO{this, "VENCIMIENTO"};
  // The label is "Direccion" while the member is DIRECCION; the two are independent, so renaming
  // the member leaves the stored label as it is.
  rt::MemoField DIRECCION{this, "Direccion", 1000};
  rt::MemoField NOTAS{this, "Notas", 1000};

  rt::Key keyVenceLicencia{this, kn("keyVenceLicencia"), VENCIMIENTO, kf::DupOpt};
  // CODIGO and ID each identify one driver, whereas KeyNombre accepts duplicates, so a search by
  // name can match several rows.
  rt::Key KeyCodigo{this, kn("KeyCodigo"), CODIGO, kf::UniqueOpt};
  rt::Key KeyId{this, kn("KeyId"), ID, kf::PrimaryAuto};
  rt::Key KeyNombre{this, kn("KeyNombre"), NOMBRE, kf::Dup};
};

struct HisChoRecord : DictRecord {
  HisChoRecord() : DictRecord("HCH", "hch:") {}
  rt::LongField ID{this, "ID"};
  // A long like ChoferesRecord::ID, not the 10-character CODIGO.
  rt::LongField CHOFER{this, "CHOFER"};
  rt::DateField INGRESO{this, "INGRESO"};
  rt::DateField EGRESO{this, "EGRESO"};
  rt::CStringField MOTIVOEGRESO{this, "MOTIVOEGRESO", 101};

  rt::Key KeyId{this, kn("KeyId"), ID, kf::PrimaryAuto};
  // Duplicates are allowed so that one driver can have several periods: a driver hired twice has
  // two rows with the same CHOFER, each with its own INGRESO and EGRESO.
  rt::Key KeyChofer{this, kn("KeyChofer"), CHOFER, kf::Dup};
};

struct TelefonoChoferRecord : DictRecord {
  explicit TelefonoChoferRecord(const char* prefix = "TEC", const char* keyPrefix = "tec:")
      : DictRecord(prefix, keyPrefix) {}
  rt::LongField ID{this, "ID"};
  rt::LongField CHOFER{this, "CHOFER"};
  rt::StringField NUMERO{this, "NUMERO", 20};
  rt::StringField TIPO{this, "TIPO", 41};

  rt::Key KeyId{this, kn("KeyId"), ID, kf::PrimaryAuto};
  // Not unique, so a driver can have as many phone rows as needed, told apart by ID.
  rt::Key KeyChofer{this, kn("KeyChofer"), CHOFER, kf::Dup};
};

struct PersonasRecord : DictRecord {
  explicit PersonasRecord(const char* prefix = "PERS", const char* keyPrefix = "pers:")
      : DictRecord(prefix, keyPrefix) {}
  rt::LongField ID{this, "ID"};
  rt::CStringField NOMBRE{this, "NOMBRE", 41};

  // The only key is on ID; NOMBRE has none, so this record offers no key order by name and does
  // not stop two people from sharing one.
  rt::Key KeyId{this, kn("KeyId"), ID, kf::PrimaryAuto};
};

struct CompaniasRecord : DictRecord {
  explicit CompaniasRecord(const char* prefix = "COM", const char* keyPrefix = "com:")
      : DictRecord(prefix, keyPrefix) {}
  rt::LongField ID{this, "ID"};
  rt::StringField CODIGO{this, "CODIGO", 10};
  rt::StringField NOMBRE{this, "NOMBRE", 60};
  rt::StringField CIUDAD{this, "CIUDAD", 40};
  rt::LongField C_P{this, "C_P"};
  rt::StringField TELEFONOS{this, "TELEFONOS", 40};
  rt::StringField PROPIETARIO{this, "PROPIETARIO", 40};
  rt::StringField RFC{this, "RFC", 20};
  rt::StringField ESPECIALIDAD{this, "ESPECIALIDAD", 40};
  rt::CStringField TIPO{this, "TIPO", 20};
  rt::StringField EMAIL{this, "EMAIL", 40};
  rt::StringField SITIOWEB{this, "SITIOWEB", 40};
  rt::MemoField NOTAS{this, "Notas", 1000};
  rt::MemoField DIRECCION{this, "Direccion", 1000};

  rt::Key KeyCodigo{this, kn("KeyCodigo"), CODIGO, kf::UniqueOpt};
  rt::Key KeyId{this, kn("KeyId"), ID, kf::PrimaryAuto};
  rt::Key KeyNombre{this, kn("KeyNombre"), NOMBRE, kf::DupOpt};
};

struct ContactosRecord : DictRecord {
  ContactosRecord() : DictRecord("CNT", "cnt:") {}
  rt::LongField ID{this, "ID"};
  // A 10-character string like CompaniasRecord::CODIGO, not a long like its ID; changing the width
  // of one calls for checking the other.
  rt::StringField CIA{this, "CIA", 10};
  rt::StringField NOMBRE{this, "NOMBRE", 40};
  rt::StringField TELEFONO{this, "TELEFONO", 40};
  rt::StringField EMAIL{this, "EMAIL", 40};
  rt::StringField PUESTO{this, "PUESTO", 40};

  rt::Key KeyId{this, kn("KeyId"), ID, kf::PrimaryAuto};
  rt::Key KeyCia{this, kn("KeyCia"), CIA, kf::Dup};
  rt::Key KeyNombre{this, kn("KeyNombre"), NOMBRE, kf::Dup};
};

struct CiudadesRecord : DictRecord {
  explicit CiudadesRecord(const char* prefix = "CIU", const char* keyPrefix = "")
      : DictRecord(prefix, keyPrefix) {}
  rt::LongField ID{this, "ID"};
  rt::CStringField NOMBRE{this, "NOMBRE", 41};
  rt::StringField UBICACION{this, "UBICACION", 255};

  // Unique, unlike the name keys of drivers, companies and contacts: two cities cannot be stored
  // under the same name.
  rt::Key KeyNombre{this, kn("KeyNombre"), NOMBRE, kf::UniqueOpt};
  rt::Key KeyId{this, kn("KeyId"), ID, kf::PrimaryAuto};
};

// Objects of one struct type share a layout but not their values, so a row loaded into one leaves
// the fields of the others untouched.
extern ChoferesRecord CHO;
extern ChoferesRecord ESC;
extern ChoferesRecord COP;
extern HisChoRecord HCH;
extern TelefonoChoferRecord TEC;
extern TelefonoChoferRecord TIT;
extern PersonasRecord PERS;
extern PersonasRecord AUO;
extern PersonasRecord ASI;
extern CompaniasRecord COM;
extern CompaniasRecord EST3;
extern CompaniasRecord EST4;
extern CompaniasRecord ASE;
extern CompaniasRecord AGE1;
extern ContactosRecord CNT;
extern CiudadesRecord CIU;
extern CiudadesRecord CIU2;

extern rt::TableDef choferes;          // "mq000008.tps"
extern rt::TableDef EstatusChoferes;   // alias of choferes
extern rt::TableDef copilotos;         // alias of choferes: the co-driver of a scheduled trip
extern rt::TableDef HisCho;            // "HISCHO"
extern rt::TableDef telefonoChofer;    // "mq000063.tps"
extern rt::TableDef TiposTelefono;     // alias of telefonoChofer
extern rt::TableDef personas;          // "mq000051.tps"
extern rt::TableDef autorizaorden;     // alias of personas: who authorises a work order
extern rt::TableDef AsignaReparacion;  // alias of personas: who does a repair
extern rt::TableDef companias;         // "mq000011.tps"
extern rt::TableDef Estacion2;         // alias of companias
extern rt::TableDef Estacion3;         // alias of companias
extern rt::TableDef Aseguradoras;      // alias of companias: the insurers
extern rt::TableDef agenautos;         // alias of companias: the car dealers
extern rt::TableDef contactos;         // "mq000014.tps"
extern rt::TableDef ciudades;          // "mq000009.tps"
extern rt::TableDef Ciudades2;         // alias of ciudades

void declarePeople(std::vector<rt::TableDef*>& tables, std::vector<rt::RelationDef>& relations);

}  // namespace dict
