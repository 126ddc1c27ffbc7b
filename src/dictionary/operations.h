/*
 * Lays out each operations file as a struct of fields followed by keys, which attach themselves to
 * the record through this. Base class, fields and keys are built in that order, so kn already has
 * its prefix and a key finds its field constructed. The single global buffer of each layout is
 * what the tables in operations.cpp point to, and its keys and fields serve as ends of the
 * relations declared there and in people.cpp. Fields that link two tables must therefore keep
 * their meaning, code or ID, on both sides.
 */
#pragma once
// Operations tables: fuel loads, tyres with their mountings and exits, oil
// loads, trips and the trip calendar, the logbook, claims and traffic fines.

#include <vector>

#include "dictionary/declare.h"

namespace dict {

// HCargasRecord repeats this layout exactly, so a field added here is missing from the history
// until it is added there too.
struct CargasRecord : DictRecord {
  CargasRecord() : DictRecord("CAR", "") {}
  rt::LongField FOLIO{this, "FOLIO"};
  rt::StringField REFERENCIA{this, "REFERENCIA", 20};
  rt::DateField FECHA{this, "FECHA"};
  rt::StringField UNIDAD{this, "UNIDAD", 10};
  // Holds a company's CODIGO; the relation from cargas to companias uses it to find the station.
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
  rt::Key KeyFolio{this, kn("KeyFolio"), FOLIO, kf::PrimaryAuto};
  rt::Key KeyFecha{this, kn("KeyFecha"), FECHA, kf::Dup};
  rt::Key KeyUnidad{this, kn("KeyUnidad"), UNIDAD, kf::Dup};
  rt::Key KeyEstacion{this, kn("KeyEstacion"), ESTACION, kf::Dup};
};

// A tyre has two identities: ID, the auto-numbered primary key, and SERIE, by which montajes,
// salLantas, otllantas and llantasRepara refer to it.
struct LlantasRecord : DictRecord {
  LlantasRecord() : DictRecord("LLA", "lla:") {}
  rt::LongField ID{this, "ID"};
  // Changing this on a stored tyre cuts it off from its mountings and exits, because the relations
  // on it have None as their update rule.
  rt::LongField SERIE{this, "SERIE"};
  rt::CStringField UBICACION{this, "UBICACION", 41};
  rt::StringField UNIDAD{this, "UNIDAD", 10};
  rt::CStringField MARCA{this, "MARCA", 41};
  rt::CStringField MEDIDA{this, "MEDIDA", 41};
  rt::CStringField TIPO{this, "TIPO", 41};
  rt::CStringField MODELO{this, "MODELO", 41};
  rt::DateField FECHACOMPRA{this, "FECHACOMPRA"};
  rt::DateField FECHAFINGARANTIA{this, "FECHAFINGARANTIA"};
  rt::DecimalField RECORRIDOFINGARANTIA{this, "RECORRIDOFINGARANTIA", 11, 2};
  rt::DecimalField RECORRIDOCOMPRA{this, "RECORRIDOCOMPRA", 11, 2};
  rt::DecimalField RECORRIDOACTUAL{this, "RECORRIDOACTUAL", 11, 2};
  rt::CStringField PROVEEDOR{this, "PROVEEDOR", 20};
  rt::ByteField ORIGINAL{this, "ORIGINAL"};
  rt::DecimalField COSTO{this, "COSTO", 11, 2};
  rt::CStringField ESTATUS{this, "ESTATUS", 41};
  rt::StringField NOTAS{this, "NOTAS", 255};

  rt::Key keyUnidad{this, kn("keyUnidad"), UNIDAD, kf::DupOpt};
  rt::Key keyId{this, kn("keyId"), ID, kf::PrimaryAuto};
  // Without Dup, as the relations need one tyre per SERIE, and without AutoNumber, so the number
  // has to come from the caller.
  rt::Key keySerie{this, kn("keySerie"), SERIE, kf::UniqueOpt};
  rt::Key keyUbicacion{this, kn("keyUbicacion"), UBICACION, kf::Dup};
  rt::Key keyMarca{this, kn("keyMarca"), MARCA, kf::Dup};
  rt::Key keyMedida{this, kn("keyMedida"), MEDIDA, kf::Dup};
  rt::Key keyTipo{this, kn("keyTipo"), TIPO, kf::Dup};
  rt::Key keyModelo{this, kn("keyModelo"), MODELO, kf::DupOpt};
  rt::Key keyEstatus{this, kn("keyEstatus"), ESTATUS, kf::DupOpt};
  rt::Key keyProveedor{this, kn("keyProveedor"), PROVEEDOR, kf::Dup};
};

// primeMontajes fills E_T and TIPO when a new row is primed; the other fields get no default from
// it.
struct MontajesRecord : DictRecord {
  MontajesRecord() : DictRecord("MON", "") {}
  rt::LongField ID{this, "ID"};
  rt::StringField UNIDAD{this, "UNIDAD", 10};
  // Holds LLA.SERIE, not LLA.ID, although both are longs and a mix-up would compile.
  rt::LongField LLANTA{this, "LLANTA"};
  rt::DateField FECHA{this, "FECHA"};
  rt::DecimalField RECORRIDO{this, "RECORRIDO", 11, 2};
  // One digit without decimals, so 9 is the highest value.
  rt::DecimalField EJE{this, "EJE", 1, 0};
  rt::StringField LADO{this, "LADO", 1};
  rt::StringField E_T{this, "E_T", 7};
  // A company CODIGO, linked to companias through KeyTaller; PERSONA below holds an ID of personas
  // instead.
  rt::StringField TALLER{this, "TALLER", 10};
  rt::DecimalField MANOOBRA{this, "MANOOBRA", 11, 2};
  rt::LongField PERSONA{this, "PERSONA"};
  rt::CStringField TIPO{this, "TIPO", 11};

  rt::Key KeyLlanta{this, kn("KeyLlanta"), LLANTA, kf::DupOpt};
  rt::Key KeyId{this, kn("KeyId"), ID, kf::PrimaryAuto};
  rt::Key keyFecha{this, kn("keyFecha"), FECHA, kf::DupOpt};
  rt::Key KeyUnidad{this, kn("KeyUnidad"), UNIDAD, kf::DupOpt};
  rt::Key KeyTaller{this, kn("KeyTaller"), TALLER, kf::DupOpt};
  rt::Key KeyPersona{this, kn("KeyPersona"), PERSONA, kf::DupOpt};
  rt::Key keyTipo{this, kn("keyTipo"), TIPO, kf::DupOpt};
};

// MARCA, MEDIDA and TIPO have the same types and sizes as in LlantasRecord, so their values can be
// carried over from the tyre without loss.
struct SalLantasRecord : DictRecord {
  SalLantasRecord() : DictRecord("SLA", "sla:") {}
  rt::LongField ID{this, "ID"};
  rt::DateField FECHA{this, "FECHA"};
  rt::LongField SERIE{this, "SERIE"};
  rt::CStringField MARCA{this, "MARCA", 41};
  rt::CStringField MEDIDA{this, "MEDIDA", 41};
  rt::CStringField TIPO{this, "TIPO", 41};
  rt::CStringField MOTIVO{this, "MOTIVO", 41};
  rt::LongField AUTORIZA{this, "AUTORIZA"};

  // Auto-numbered and unique like the other ID keys here, but without the Primary flag.
  rt::Key KeyId{this, kn("KeyId"), ID, kf::UniqueOptAuto};
  rt::Key KeyFecha{this, kn("KeyFecha"), FECHA, kf::Dup};
  // Duplicates are allowed, so one tyre may have several exit rows.
  rt::Key KeySerie{this, kn("KeySerie"), SERIE, kf::Dup};
  rt::Key KeyAutoriza{this, kn("KeyAutoriza"), AUTORIZA, kf::Dup};
};

struct AceitesRecord : DictRecord {
  AceitesRecord() : DictRecord("ACE", "ace:") {}
  rt::LongField ID{this, "ID"};
  rt::StringField CONCEPTO{this, "CONCEPTO", 30};
  rt::CStringField TIPO{this, "TIPO", 41};
  rt::StringField UNIDAD{this, "UNIDAD", 10};
  rt::DateField FECHA{this, "FECHA"};
  rt::DecimalField KILOMETRAJE{this, "KILOMETRAJE", 11, 0};
  rt::StringField CODIGO{this, "CODIGO", 16};
  rt::DecimalField CANTIDAD{this, "CANTIDAD", 7, 2};
  rt::StringField UM{this, "UM", 20};
  rt::DecimalField PRECIOUNITARIO{this, "PRECIOUNITARIO", 11, 2};
  rt::DecimalField IMPORTE{this, "IMPORTE", 11, 2};
  rt::MemoField NOTAS{this, "Notas", 1000};

  rt::Key KeyId{this, kn("KeyId"), ID, kf::PrimaryAuto};
  rt::Key KeyUnidad{this, kn("KeyUnidad"), UNIDAD, kf::Dup};
  rt::Key KeyFecha{this, kn("KeyFecha"), FECHA, kf::Dup};
  // Built on CODIGO; there is no field named after the key.
  rt::Key keyAceite{this, kn("keyAceite"), CODIGO, kf::DupOpt};
};

// HviajesRecord is not the same layout: some names, types and sizes differ, so rows can't be
// copied across by position.
struct ViajesRecord : DictRecord {
  ViajesRecord() : DictRecord("VIA", "via:") {}
  rt::LongField ID{this, "ID"};
  rt::StringField UNIDAD{this, "UNIDAD", 10};
  rt::StringField CHOFER{this, "CHOFER", 10};
  rt::DateField INICIO{this, "INICIO"};
  rt::TimeField HORA{this, "HORA"};
  rt::DecimalField KILOMETRAJE{this, "KILOMETRAJE", 11, 0};
  rt::DateField FIN{this, "FIN"};
  rt::CStringField ORIGEN{this, "ORIGEN", 41};
  rt::CStringField DESTINO{this, "DESTINO", 41};
  rt::DecimalField RECORRIDO{this, "RECORRIDO", 11, 2};

  rt::Key keyId{this, kn("keyId"), ID, kf::PrimaryAuto};
  // Sorts by INICIO, the start date; this record has no field called FECHA.
  rt::Key keyFecha{this, kn("keyFecha"), INICIO, kf::DupOpt};
  // Child key of the relation from ciudades, which matches ORIGEN against a city's NOMBRE. DESTINO
  // has no key of its own.
  rt::Key keyOrigen{this, kn("keyOrigen"), ORIGEN, kf::DupOpt};
  rt::Key keyUnidad{this, kn("keyUnidad"), UNIDAD, kf::Dup};
  rt::Key keyChofer{this, kn("keyChofer"), CHOFER, kf::Dup};
};

struct ViaparadasRecord : DictRecord {
  ViaparadasRecord() : DictRecord("VIP", "vip:") {}
  rt::LongField ID{this, "ID"};
  // Holds VIA.ID, as a decimal without places where the trip itself has a long.
  rt::DecimalField VIAJE{this, "VIAJE", 11, 0};
  rt::DateField FECHA{this, "FECHA"};
  rt::TimeField HORA{this, "HORA"};
  rt::CStringField LUGAR{this, "LUGAR", 41};
  rt::DecimalField KILOMETRAJE{this, "KILOMETRAJE", 11, 2};

  rt::Key KeyId{this, kn("KeyId"), ID, kf::PrimaryAuto};
  // Deleting a trip cascades to its stops through this key.
  rt::Key KeyViaje{this, kn("KeyViaje"), VIAJE, kf::Dup};
};

// Two fields point at the same drivers file: CHOFER by way of choferes and COPILOTO by way of its
// alias copilotos, so both can be resolved for one row.
struct CalviajesRecord : DictRecord {
  CalviajesRecord() : DictRecord("CVI", "cvi:") {}
  rt::LongField ID{this, "ID"};
  rt::StringField UNIDAD{this, "UNIDAD", 10};
  rt::DateField FECHA{this, "FECHA"};
  rt::TimeField HORA{this, "HORA"};
  rt::CStringField ORIGEN{this, "ORIGEN", 41};
  rt::CStringField DESTINO{this, "DESTINO", 41};
  rt::StringField CHOFER{this, "CHOFER", 10};
  rt::StringField COPILOTO{this, "COPILOTO", 10};
  rt::DateField FECHALLEGADA{this, "FECHALLEGADA"};
  rt::TimeField HORALLEGADA{this, "HORALLEGADA"};
  rt::DecimalField DISTANCIA{this, "DISTANCIA", 11, 2};
  rt::StringField MEDIDA{this, "MEDIDA", 20};
  rt::ByteField VIAJEREDONDO{this, "VIAJEREDONDO"};
  rt::DateField FECHAREGRESO{this, "FECHAREGRESO"};
  rt::TimeField HORAREGRESO{this, "HORAREGRESO"};
  rt::ByteField VIAJERECURRENTE{this, "VIAJERECURRENTE"};
  // Fourteen separate byte fields, LUN to DOM and the same seven names with an R in front, not a
  // bit mask; each has to be read and set by itself.
  rt::ByteField LUN{this, "LUN"};
  rt::ByteField MAR{this, "MAR"};
  rt::ByteField MIE{this, "MIE"};
  rt::ByteField JUE{this, "JUE"};
  rt::ByteField VIE{this, "VIE"};
  rt::ByteField SAB{this, "SAB"};
  rt::ByteField DOM{this, "DOM"};
  rt::ByteField RLUN{this, "RLUN"};
  rt::ByteField RMAR{this, "RMAR"};
  rt::ByteField RMIE{this, "RMIE"};
  rt::ByteField RJUE{this, "RJUE"};
  rt::ByteField RVIE{this, "RVIE"};
  rt::ByteField RSAB{this, "RSAB"};
  rt::ByteField RDOM{this, "RDOM"};
  rt::StringField NOTAS{this, "NOTAS", 255};

  rt::Key keyId{this, kn("keyId"), ID, kf::PrimaryAuto};
  rt::Key keyFecha{this, kn("keyFecha"), FECHA, kf::DupOpt};
  rt::Key keyOrigen{this, kn("keyOrigen"), ORIGEN, kf::DupOpt};
  rt::Key keyUnidad{this, kn("keyUnidad"), UNIDAD, kf::Dup};
  rt::Key keyChofer{this, kn("keyChofer"), CHOFER, kf::Dup};
  rt::Key keyCopiloto{this, kn("keyCopiloto"), COPILOTO, kf::DupOpt};
};

struct EscalasRecord : DictRecord {
  EscalasRecord() : DictRecord("SCL", "scl:") {}
  rt::LongField ID{this, "ID"};
  // Holds CVI.ID, a row of calviajes; the field of the same name in ViaparadasRecord refers to
  // viajes instead.
  rt::LongField VIAJE{this, "VIAJE"};
  rt::CStringField CIUDAD{this, "CIUDAD", 41};
  rt::DateField FECHA{this, "FECHA"};
  rt::TimeField HORA{this, "HORA"};

  rt::Key KeyId{this, kn("KeyId"), ID, kf::PrimaryAuto};
  rt::Key KeyViaje{this, kn("KeyViaje"), VIAJE, kf::Dup};
};

// HbitacoraRecord has the same fields and keys; only the prefixes differ.
struct BitacoraRecord : DictRecord {
  BitacoraRecord() : DictRecord("BIT", "bit:") {}
  rt::LongField ID{this, "ID"};
  rt::DateField FECHA{this, "FECHA"};
  rt::TimeField HORA{this, "HORA"};
  rt::StringField UNIDAD{this, "UNIDAD", 10};
  rt::StringField CHOFER{this, "CHOFER", 10};
  rt::MemoField NOTA{this, "Nota", 1000};

  rt::Key keyUnidad{this, kn("keyUnidad"), UNIDAD, kf::DupOpt};
  rt::Key keyChofer{this, kn("keyChofer"), CHOFER, kf::DupOpt};
  rt::Key keyId{this, kn("keyId"), ID, kf::PrimaryAuto};
  rt::Key keyFecha{this, kn("keyFecha"), FECHA, kf::Dup};
};

// Parent of imaSin and child of both choferes and companias; HsiniestrosRecord repeats the layout.
struct SiniestrosRecord : DictRecord {
  SiniestrosRecord() : DictRecord("SIN", "sin:") {}
  rt::LongField ID{this, "ID"};
  rt::DateField FECHA{this, "FECHA"};
  rt::TimeField HORA{this, "HORA"};
  rt::StringField UNIDAD{this, "UNIDAD", 10};
  rt::StringField CHOFER{this, "CHOFER", 10};
  rt::StringField LUGAR{this, "LUGAR", 60};
  rt::CStringField TIPO{this, "TIPO", 41};
  // A company CODIGO, related to companias itself and not to its alias Aseguradoras.
  rt::StringField ASEGURADORA{this, "ASEGURADORA", 10};
  rt::StringField AGENTE{this, "AGENTE", 40};
  // The three amounts have 9 digits, 2 of them decimals, so 9999999.99 is the upper limit.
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

struct ImaSinRecord : DictRecord {
  ImaSinRecord() : DictRecord("ISI", "isi:") {}
  rt::LongField ID{this, "ID"};
  // Spelled SINESTRO in the member and the registered name, while the key is KeySiniestro; it
  // holds SIN.ID.
  rt::LongField SINESTRO{this, "SINESTRO"};
  rt::StringField ARCHIVO{this, "ARCHIVO", 255};
  rt::StringField DESCRIPCION{this, "DESCRIPCION", 60};

  rt::Key KeyId{this, kn("KeyId"), ID, kf::PrimaryAuto};
  // The cascade from siniestros finds a claim's rows by this key, and Dup allows several for one
  // claim.
  rt::Key KeySiniestro{this, kn("KeySiniestro"), SINESTRO, kf::Dup};
};

// Shares its layout with HinfraccionesRecord; keep field order and sizes the same in both.
struct InfraccionesRecord : DictRecord {
  InfraccionesRecord() : DictRecord("INF", "inf:") {}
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
  // DOCUMENTO may repeat, so a search by it can meet more than one row; ID is the unique handle.
  rt::Key keyDocumento{this, kn("keyDocumento"), DOCUMENTO, kf::Dup};
  rt::Key keyFecha{this, kn("keyFecha"), FECHA, kf::Dup};
  rt::Key keyMotivo{this, kn("keyMotivo"), MOTIVO, kf::Dup};
  rt::Key keyChofer{this, kn("keyChofer"), CHOFER, kf::Dup};
  rt::Key keyPago{this, kn("keyPago"), PAGADA, kf::Dup};
};

// One buffer per table for the whole program: code that reads another row into one of these
// overwrites what an earlier caller left there.
extern CargasRecord CAR;
extern LlantasRecord LLA;
extern MontajesRecord MON;
extern SalLantasRecord SLA;
extern AceitesRecord ACE;
extern ViajesRecord VIA;
extern ViaparadasRecord VIP;
extern CalviajesRecord CVI;
extern EscalasRecord SCL;
extern BitacoraRecord BIT;
extern SiniestrosRecord SIN;
extern ImaSinRecord ISI;
extern InfraccionesRecord INF;

// The file name noted beside each table is set in operations.cpp and has to be changed in both
// places.
extern rt::TableDef cargas;        // "mq000007.tps"
extern rt::TableDef llantas;       // "mq000031.tps"
extern rt::TableDef montajes;      // "mq000036.tps"; a new mounting is a mounting by a workshop
extern rt::TableDef salLantas;     // "mq000057.tps"
extern rt::TableDef aceites;       // "mq000002.tps"
extern rt::TableDef viajes;        // "mq000066.tps"
extern rt::TableDef viaparadas;    // "mq000067.tps"
extern rt::TableDef calviajes;     // "mq000004.tps"
extern rt::TableDef escalas;       // "mq000024.tps"
extern rt::TableDef bitacora;      // "mq000003.tps"
extern rt::TableDef siniestros;    // "mq000061.tps"
extern rt::TableDef imaSin;        // "mq000028.tps"
extern rt::TableDef infracciones;  // "mq000029.tps"

// Appends the tables in their declared order and the relations in which they
// are the parent, in registration order.
void declareOperations(std::vector<rt::TableDef*>& tables, std::vector<rt::RelationDef>& relations);

}  // namespace dict
