/*
 * Declares one record struct per catalogue layout, the global record objects built from them, and
 * the table definitions that bind those objects to files. A struct hands itself to each field and
 * key as it is constructed, so the layout is described entirely by its member initializers.
 * Layouts that serve several aliases take their prefixes as constructor arguments; the others fix
 * them. The relations set up by declareCatalogues join on CODIGO, not on ID, so the width and type
 * of CODIGO have to agree with the child tables.
 */
#pragma once
// Catalogue tables: vehicle parts, preventive services, spare parts with their
// stock, repair descriptions and services for vehicles, with their aliases.

#include <vector>

#include "dictionary/declare.h"

namespace dict {

// Both numbers have an auto key here, but otpartes is joined on CODIGO, so ID cannot stand in for
// it.
struct PartesRecord : DictRecord {
  PartesRecord() : DictRecord("PTS", "pts:") {}
  rt::LongField ID{this, "ID"};
  rt::LongField CODIGO{this, "CODIGO"};
  rt::CStringField DESCRIPCION{this, "DESCRIPCION", 41};
  rt::CStringField UM{this, "UM", 41};

  // Members are initialized in declaration order, so the keys must stay below the fields they take
  // as arguments.
  rt::Key KeyCodigo{this, kn("KeyCodigo"), CODIGO, kf::UniqueOptAuto};
  rt::Key keyId{this, kn("keyId"), ID, kf::PrimaryAuto};
  rt::Key KeyDescripcion{this, kn("KeyDescripcion"), DESCRIPCION, kf::Dup};
};

// The text CODIGO is the link value for three children: spRepara, servicios and otservicios.
struct ServiciosPreventivoRecord : DictRecord {
  ServiciosPreventivoRecord() : DictRecord("SEP", "sep:") {}
  rt::LongField ID{this, "ID"};
  rt::StringField CODIGO{this, "CODIGO", 10};
  rt::StringField DESCRIPCION{this, "DESCRIPCION", 40};
  rt::CStringField TIPO{this, "TIPO", 41};

  rt::Key keyId{this, kn("keyId"), ID, kf::PrimaryAuto};
  rt::Key keyCodigo{this, kn("keyCodigo"), CODIGO, kf::UniqueOpt};
  rt::Key keyTipo{this, kn("keyTipo"), TIPO, kf::DupOpt};
};

// With no arguments this builds the base record REF; A2R and ARE2 pass their own prefixes and so
// share one layout. A field added here therefore appears in all three.
struct RefaccionesRecord : DictRecord {
  explicit RefaccionesRecord(const char* prefix = "REF", const char* keyPrefix = "ref:")
      : DictRecord(prefix, keyPrefix) {}
  rt::LongField ID{this, "ID"};
  rt::StringField CODIGO{this, "CODIGO", 16};
  rt::StringField DESCRIPCION{this, "DESCRIPCION", 40};
  rt::ByteField ACEITE{this, "ACEITE"};
  rt::DecimalField COSTO{this, "COSTO", 11, 2};
  rt::CStringField UNIDAD_DE_MEDIDA{this, "UNIDAD_DE_MEDIDA", 41};
  // Nine digits with two decimals leave seven before the point, so the largest quantity is
  // 9999999.99; COSTO, with eleven digits, reaches 999999999.99.
  rt::DecimalField MINIMO{this, "MINIMO", 9, 2};
  rt::DecimalField MAXIMO{this, "MAXIMO", 9, 2};
  rt::DecimalField REORDEN{this, "REORDEN", 9, 2};
  rt::DecimalField INICIAL{this, "INICIAL", 9, 2};
  rt::DecimalField ENTRADAS{this, "ENTRADAS", 9, 2};
  rt::DecimalField SALIDAS{this, "SALIDAS", 9, 2};
  rt::DecimalField EXISTENCIA{this, "EXISTENCIA", 9, 2};
  rt::DecimalField EXISTENCIAFISICA{this, "EXISTENCIAFISICA", 9, 2};
  rt::DecimalField PEDIDO{this, "PEDIDO", 9, 2};
  rt::DecimalField DISPONIBLE{this, "DISPONIBLE", 9, 2};
  // CATEGORIA, MARCA, UBICACION and UNIDAD_DE_MEDIDA hold the text of a code list entry, not its
  // ID, so their length of 41 has to match CONCEPTO in ChtablasRecord.
  rt::CStringField CATEGORIA{this, "CATEGORIA", 41};
  rt::CStringField MARCA{this, "MARCA", 41};
  rt::CStringField UBICACION{this, "UBICACION", 41};
  rt::StringField IMAGEN{this, "IMAGEN", 255};
  rt::StringField NOTAS{this, "NOTAS", 255};

  rt::Key KeyCodigo{this, kn("KeyCodigo"), CODIGO, kf::UniqueOpt};
  rt::Key KeyId{this, kn("KeyId"), ID, kf::PrimaryAuto};
  rt::Key KeyUM{this, kn("KeyUM"), UNIDAD_DE_MEDIDA, kf::DupOpt};
  rt::Key KeyMarca{this, kn("KeyMarca"), MARCA, kf::DupOpt};
  rt::Key KeyDescripcion{this, kn("KeyDescripcion"), DESCRIPCION, kf::Dup};
  rt::Key KeyCategoria{this, kn("KeyCategoria"), CATEGORIA, kf::Dup};
  rt::Key KeyUbicacion{this, kn("KeyUbicacion"), UBICACION, kf::DupOpt};
};

struct DescrepRecord : DictRecord {
  DescrepRecord() : DictRecord("DER", "der:") {}
  rt::LongField ID{this, "ID"};
  rt::CStringField DESCRIPCION{this, "DESCRIPCION", 61};

  rt::Key KeyDescripcion{this, kn("KeyDescripcion"), DESCRIPCION, kf::UniqueOpt};
  rt::Key KeyId{this, kn("KeyId"), ID, kf::PrimaryAuto};
};

// There is no ID field: the primary key is the ten-character text CODIGO, which is also the value
// that links to spRepara.
struct ServiciosUnidadesRecord : DictRecord {
  explicit ServiciosUnidadesRecord(const char* prefix = "SERU", const char* keyPrefix = "seru:")
      : DictRecord(prefix, keyPrefix) {}
  rt::StringField CODIGO{this, "CODIGO", 10};
  rt::StringField DESCRIPCION{this, "DESCRIPCION", 40};
  rt::DecimalField PRECIOVENTA{this, "PRECIOVENTA", 9, 2};
  rt::StringField AUTO{this, "AUTO", 40};
  rt::StringField TIPOAUTO{this, "TIPOAUTO", 20};
  rt::DecimalField MODELO{this, "MODELO", 5, 0};
  rt::StringField CATEGORIA{this, "CATEGORIA", 40};
  rt::StringField IMPUESTO{this, "IMPUESTO", 10};
  rt::StringField NOTAS{this, "NOTAS", 255};

  rt::Key KeyCodigo{this, kn("KeyCodigo"), CODIGO, kf::PrimaryAuto};
  rt::Key KeyDescripcion{this, kn("KeyDescripcion"), DESCRIPCION, kf::Dup};
  rt::Key KeyCategoria{this, kn("KeyCategoria"), CATEGORIA, kf::Dup};
  rt::Key Imp1{this, kn("Imp1"), IMPUESTO, kf::DupOpt};
};

// REF, A2R and ARE2 are separate objects with their own fields, as are SERU, ASE2 and A2S, so code
// must use the record that belongs to the table or alias it reads.
extern PartesRecord PTS;
extern ServiciosPreventivoRecord SEP;
extern RefaccionesRecord REF;
extern RefaccionesRecord A2R;
extern RefaccionesRecord ARE2;
extern DescrepRecord DER;
extern ServiciosUnidadesRecord SERU;
extern ServiciosUnidadesRecord ASE2;
extern ServiciosUnidadesRecord A2S;

extern rt::TableDef partes;               // "mq000050.tps"
extern rt::TableDef serviciosPreventivo;  // "mq000059.tps"
extern rt::TableDef refacciones;          // "mq000054.tps"
extern rt::TableDef A2Refacciones;        // alias of refacciones
extern rt::TableDef ARefacciones;         // alias of refacciones
extern rt::TableDef descrep;              // "mq000021.tps"
extern rt::TableDef serviciosUnidades;    // "mq000060.tps"
extern rt::TableDef AServicios;           // alias of serviciosUnidades
extern rt::TableDef A2Servicios;          // alias of serviciosUnidades

// Appends to both vectors without clearing them or looking for earlier entries, so a second call
// with the same vectors would register everything twice.
void declareCatalogues(std::vector<rt::TableDef*>& tables, std::vector<rt::RelationDef>& relations);

}  // namespace dict
