/*
 * Describes each history file as a struct whose members are its fields and keys, all attached to
 * the record through this. Members are built in the order written, after the DictRecord base, so
 * the fields must stand above the keys that take them, and kn can already add the key prefix. Four
 * of the six layouts match their counterparts in operations.h apart from the prefixes; the two
 * trip layouts differ from theirs in types, sizes and names.
 */
#pragma once
// History tables: archived logbook entries, fuel loads, fines, claims, trips
// and trip stops. No procedure uses them and they take part in no relation.

#include <vector>

#include "dictionary/declare.h"

namespace dict {

// Same fields and keys as BitacoraRecord; a change to one has to be made in the other if rows are
// to move between them unchanged.
struct HbitacoraRecord : DictRecord {
  HbitacoraRecord() : DictRecord("HBI", "hbi:") {}
  rt::LongField ID{this, "ID"};
  rt::DateField FECHA{this, "FECHA"};
  rt::TimeField HORA{this, "HORA"};
  rt::StringField UNIDAD{this, "UNIDAD", 10};
  rt::StringField CHOFER{this, "CHOFER", 10};
  rt::MemoField NOTA{this, "Nota", 1000};

  // kn puts the record's key prefix in front, so this key is registered as "hbi:keyUnidad".
  rt::Key keyUnidad{this, kn("keyUnidad"), UNIDAD, kf::DupOpt};
  rt::Key keyChofer{this, kn("keyChofer"), CHOFER, kf::DupOpt};
  rt::Key keyId{this, kn("keyId"), ID, kf::PrimaryAuto};
  rt::Key keyFecha{this, kn("keyFecha"), FECHA, kf::Dup};
};

// Mirrors CargasRecord. The key prefix is empty, so kn returns the names as they are, such as
// "KeyFolio".
struct HCargasRecord : DictRecord {
  HCargasRecord() : DictRecord("CAR1", "") {}
  rt::LongField FOLIO{this, "FOLIO"};
  rt::StringField REFERENCIA{this, "REFERENCIA", 20};
  rt::DateField FECHA{this, "FECHA"};
  rt::StringField UNIDAD{this, "UNIDAD", 10};
  rt::StringField ESTACION{this, "ESTACION", 10};
  rt::CStringField COMBUSTIBLE{this, "COMBUSTIBLE", 41};
  rt::DecimalField CANTIDAD{this, "CANTIDAD", 9, 2};
  rt::DecimalField PRECIO_UNITARIO{this, "PRECIO_UNITARIO", 9, 2};
  rt::DecimalField IMPORTE{this, "IMPORTE", 9, 2};
  rt::DecimalField KILOMETRAJE_ANTERIOR{this, "KILOMETRAJE_ANTERIOR", 11, 0};
  rt::DecimalField KILOMETRAJE_ACTUAL{this, "KILOMETRAJE_ACTUAL", 11, 0};
  rt::DecimalField RECORRIDO{this, "RECORRIDO", 11, 2};
  rt::DecimalField RENDIMIENTO{this, "RENDIMIENTO", 11, 2};
  rt::ByteField TANQUELLENO{this, "TANQUELLENO"};

  rt::Key KeyCombustible{this, kn("KeyCombustible"), COMBUSTIBLE, kf::DupOpt};
  // The auto-numbered primary key lies on FOLIO; this layout has no ID field.
  rt::Key KeyFolio{this, kn("KeyFolio"), FOLIO, kf::PrimaryAuto};
  rt::Key KeyFecha{this, kn("KeyFecha"), FECHA, kf::Dup};
  rt::Key KeyUnidad{this, kn("KeyUnidad"), UNIDAD, kf::Dup};
  rt::Key KeyEstacion{this, kn("KeyEstacion"), ESTACION, kf::Dup};
};

// Field for field and key for key the layout of InfraccionesRecord, under the prefixes HIN and
// hin:.
struct HinfraccionesRecord : DictRecord {
  HinfraccionesRecord() : DictRecord("HIN", "hin:") {}
  rt::LongField ID{this, "ID"};
  rt::StringField DOCUMENTO{this, "DOCUMENTO", 10};
  rt::DateField FECHA{this, "FECHA"};
  rt::StringField UNIDAD{this, "UNIDAD", 10};
  rt::StringField CHOFER{this, "CHOFER", 10};
  rt::StringField LUGAR{this, "LUGAR", 60};
  rt::StringField AGENTE{this, "AGENTE", 40};
  rt::CStringField MOTIVO{this, "MOTIVO", 41};
  rt::DecimalField IMPORTE{this, "IMPORTE", 11, 2};
  rt::DecimalField PLAZO{this, "PLAZO", 3, 0};
  rt::ByteField PAGADA{this, "PAGADA"};
  rt::MemoField NOTAS{this, "Notas", 1000};

  rt::Key keyUnidad{this, kn("keyUnidad"), UNIDAD, kf::DupOpt};
  rt::Key keyId{this, kn("keyId"), ID, kf::PrimaryAuto};
  rt::Key keyDocumento{this, kn("keyDocumento"), DOCUMENTO, kf::Dup};
  rt::Key keyFecha{this, kn("keyFecha"), FECHA, kf::Dup};
  rt::Key keyMotivo{this, kn("keyMotivo"), MOTIVO, kf::Dup};
  rt::Key keyChofer{this, kn("keyChofer"), CHOFER, kf::Dup};
  rt::Key keyPago{this, kn("keyPago"), PAGADA, kf::Dup};
};

// Matches SiniestrosRecord in fields, sizes and key kinds.
struct HsiniestrosRecord : DictRecord {
  HsiniestrosRecord() : DictRecord("HSI", "hsi:") {}
  rt::LongField ID{this, "ID"};
  rt::DateField FECHA{this, "FECHA"};
  rt::TimeField HORA{this, "HORA"};
  rt::StringField UNIDAD{this, "UNIDAD", 10};
  rt::StringField CHOFER{this, "CHOFER", 10};
  rt::StringField LUGAR{this, "LUGAR", 60};
  rt::CStringField TIPO{this, "TIPO", 41};
  rt::StringField ASEGURADORA{this, "ASEGURADORA", 10};
  rt::StringField AGENTE{this, "AGENTE", 40};
  rt::DecimalField MONTODANOS{this, "MONTODANOS", 9, 2};
  rt::DecimalField MONTOCUBIERTO{this, "MONTOCUBIERTO", 9, 2};
  rt::DecimalField MONTODEDUCIBLE{this, "MONTODEDUCIBLE", 9, 2};
  rt::MemoField DESCRIPCION{this, "Descripcion", 1000};

  rt::Key keyId{this, kn("keyId"), ID, kf::PrimaryAuto};
  rt::Key keyTipo{this, kn("keyTipo"), TIPO, kf::DupOpt};
  rt::Key keyFecha{this, kn("keyFecha"), FECHA, kf::Dup};
  rt::Key keyUnidad{this, kn("keyUnidad"), UNIDAD, kf::Dup};
  rt::Key keyChofer{this, kn("keyChofer"), CHOFER, kf::Dup};
  rt::Key keyAseguradora{this, kn("keyAseguradora"), ASEGURADORA, kf::DupOpt};
};

// Not a copy of ViajesRecord: ID is a decimal instead of a long, REFERENCIA has no counterpart
// there, ORIGEN is a string of 30 against a CString of 41, and KILOMETROS with no decimals stands
// where ViajesRecord has RECORRIDO with two. Moving a row between the two needs a field-by-field
// conversion.
struct HviajesRecord : DictRecord {
  HviajesRecord() : DictRecord("HVI", "hvi:") {}
  rt::DecimalField ID{this, "ID", 11, 0};
  rt::CStringField REFERENCIA{this, "REFERENCIA", 11};
  rt::StringField UNIDAD{this, "UNIDAD", 10};
  rt::StringField CHOFER{this, "CHOFER", 10};
  rt::DateField INICIO{this, "INICIO"};
  rt::TimeField HORA{this, "HORA"};
  rt::DecimalField KILOMETRAJE{this, "KILOMETRAJE", 11, 0};
  rt::DateField FIN{this, "FIN"};
  rt::StringField ORIGEN{this, "ORIGEN", 30};
  // Spelled DESTRINO in the member and in the registered name; KeyDestino is built on it.
  rt::StringField DESTRINO{this, "DESTRINO", 30};
  rt::DecimalField KILOMETROS{this, "KILOMETROS", 11, 0};

  rt::Key KeyId{this, kn("KeyId"), ID, kf::PrimaryAuto};
  // The date key runs over INICIO, as there is no FECHA field in this record.
  rt::Key KeyFecha{this, kn("KeyFecha"), INICIO, kf::DupOpt};
  // Neither Dup nor auto-numbered: the caller supplies a value that no other row has.
  rt::Key KeyReferencia{this, kn("KeyReferencia"), REFERENCIA, kf::UniqueOpt};
  rt::Key KeyOrigen{this, kn("KeyOrigen"), ORIGEN, kf::DupOpt};
  rt::Key KeyDestino{this, kn("KeyDestino"), DESTRINO, kf::DupOpt};
  rt::Key KeyUnidad{this, kn("KeyUnidad"), UNIDAD, kf::Dup};
  rt::Key KeyChofer{this, kn("KeyChofer"), CHOFER, kf::Dup};
};

// Differs from ViaparadasRecord in two fields: LUGAR is a string of 100 rather than a CString of
// 41, and KILOMETRAJE has no decimals, so a 120.75 from viaparadas does not fit unchanged.
struct HviaparadasRecord : DictRecord {
  HviaparadasRecord() : DictRecord("VIP1", "vip1:") {}
  rt::LongField ID{this, "ID"};
  rt::DecimalField VIAJE{this, "VIAJE", 11, 0};
  rt::DateField FECHA{this, "FECHA"};
  rt::TimeField HORA{this, "HORA"};
  rt::StringField LUGAR{this, "LUGAR", 100};
  rt::DecimalField KILOMETRAJE{this, "KILOMETRAJE", 11, 0};

  rt::Key KeyId{this, kn("KeyId"), ID, kf::PrimaryAuto};
  rt::Key KeyViaje{this, kn("KeyViaje"), VIAJE, kf::Dup};
};

extern HbitacoraRecord HBI;
extern HCargasRecord CAR1;
extern HinfraccionesRecord HIN;
extern HsiniestrosRecord HSI;
extern HviajesRecord HVI;
extern HviaparadasRecord VIP1;

extern rt::TableDef hbitacora;      // "hb000001.tps"
extern rt::TableDef HCargas;        // "hc000001.tps"
extern rt::TableDef hinfracciones;  // "hi000001.tps"
extern rt::TableDef hsiniestros;    // "hs000001.tps"
extern rt::TableDef hviajes;        // "hv000001.tps"
extern rt::TableDef hviaparadas;    // "hpv00001.tps"

void declareHistory(std::vector<rt::TableDef*>& tables, std::vector<rt::RelationDef>& relations);

}  // namespace dict
