/*
 * Describes the vehicle row and its sub-record rows as structs whose members are the fields and
 * keys themselves. Each member receives the enclosing record and its own name while it is
 * constructed, and C++ constructs members in declaration order, so the order of the lines matters.
 * The base class gets its prefixes before any member is built. One shared buffer exists for each
 * layout, with two more of the vehicle layout for the aliases. Sub-records point to their vehicle
 * by numeric ID and not by its code.
 */
#pragma once
// Vehicle tables: the vehicle, its sub-records and two aliases of the vehicle
// table.

#include <vector>

#include "dictionary/declare.h"

namespace dict {

struct UnidadesRecord : DictRecord {
  // The defaults serve the main buffer UNI; the alias buffers pass their own names. `explicit`
  // keeps a plain string from being converted into a whole record.
  explicit UnidadesRecord(const char* prefix = "UNI", const char* keyPrefix = "")
      : DictRecord(prefix, keyPrefix) {}
  // Accessories, extra fields, documents, photographs and tyre rows store this number in their
  // UNIDAD field.
  rt::LongField ID{this, "ID"};
  // Work orders, repairs and services store this text in their UNIDAD field, which is also 10
  // wide. A change of width here has to be made there as well.
  rt::StringField CODIGO{this, "CODIGO", 10};
  rt::CStringField DESCRIPCION{this, "DESCRIPCION", 31};
  rt::CStringField PLACAFEDERAL{this, "PLACAFEDERAL", 11};
  rt::CStringField PLACAESTATAL{this, "PLACAESTATAL", 11};
  rt::CStringField MODALIDAD{this, "MODALIDAD", 41};
  rt::CStringField FABRICANTE{this, "FABRICANTE", 41};
  rt::CStringField TIPO{this, "TIPO", 41};
  rt::DecimalField MODELO{this, "MODELO", 5, 0};
  rt::DecimalField KILOMETRAJE{this, "KILOMETRAJE", 11, 0};
  // primeUnidades finds this field by the text "MEDICION". If that text changed on one side only,
  // new vehicles would silently lose their default.
  rt::CStringField MEDICION{this, "MEDICION", 11};
  rt::CStringField ESTATUS{this, "ESTATUS", 41};
  rt::CStringField CHASIS{this, "CHASIS", 21};
  rt::CStringField CAPACIDAD{this, "CAPACIDAD", 11};
  // A 10-character text, whereas CHOFER in FotosRecord is a number, so the two cannot be compared
  // directly.
  rt::StringField CHOFER{this, "CHOFER", 10};
  rt::CStringField TANQUE{this, "TANQUE", 11};
  rt::CStringField TRANSMISION{this, "TRANSMISION", 21};
  rt::ShortField PUERTAS{this, "PUERTAS"};
  rt::CStringField DEPARTAMENTO{this, "DEPARTAMENTO", 41};
  // COLOR
  rt::CStringField COLORCARROCERIA{this, "COLORCARROCERIA", 41};
  rt::CStringField COLORINTERIORES{this, "COLORINTERIORES", 41};
  // NEUMATICOS
  rt::CStringField TIPONEUMATICO{this, "TIPONEUMATICO", 41};
  rt::DecimalField NUMERO{this, "NUMERO", 3, 0};
  rt::CStringField MEDIDA{this, "MEDIDA", 41};
  rt::ShortField LIBRAS{this, "LIBRAS"};
  // MOTOR
  rt::CStringField NUMERO_MOTOR{this, "NUMERO_MOTOR", 21};
  rt::DecimalField LITROS{this, "LITROS", 5, 2};
  rt::ShortField CILINDROS{this, "CILINDROS"};
  rt::ByteField FUELINYECTION{this, "FUELINYECTION"};
  // COMPRA
  rt::DateField FECHA_DE_COMPRA{this, "FECHA_DE_COMPRA"};
  rt::StringField AGENCIA{this, "AGENCIA", 10};
  rt::DecimalField PRECIO_COMPRA{this, "PRECIO_COMPRA", 11, 2};
  rt::DecimalField IMPUESTO_COMPRA{this, "IMPUESTO_COMPRA", 11, 2};
  rt::DecimalField TOTAL_COMPRA{this, "TOTAL_COMPRA", 11, 2};
  rt::DecimalField KILOMETRAJECOMPRA{this, "KILOMETRAJECOMPRA", 11, 0};
  rt::StringField FOTO{this, "FOTO", 255};
  // For the memo fields the member name and the name string differ in letter case. Lookups by name
  // should use the spelling in the string.
  rt::MemoField CONDICIONESMECANICAS{this, "CondicionesMecanicas", 1000};
  rt::MemoField NOTAS{this, "Notas", 1000};

  // CODIGO has to be unique because many relations identify a vehicle by it. This key comes before
  // the primary one, so do not take the first declared key for the primary key.
  rt::Key KeyCodigo{this, kn("KeyCodigo"), CODIGO, kf::UniqueOpt};
  rt::Key KeyId{this, kn("KeyId"), ID, kf::PrimaryAuto};
  rt::Key KeyTipo{this, kn("KeyTipo"), TIPO, kf::DupOpt};
  rt::Key KeyAgencia{this, kn("KeyAgencia"), AGENCIA, kf::DupOpt};
  rt::Key KeyDescripcion{this, kn("KeyDescripcion"), DESCRIPCION, kf::Dup};
  rt::Key PorChofer{this, kn("PorChofer"), CHOFER, kf::DupOpt};
};

// Rows go with their vehicle through a cascading relation on UNIDAD, which holds the vehicle's ID.
struct AccesoriosRecord : DictRecord {
  AccesoriosRecord() : DictRecord("ACC", "acc:") {}
  rt::LongField ID{this, "ID"};
  rt::LongField UNIDAD{this, "UNIDAD"};
  rt::CStringField TIPO{this, "TIPO", 41};
  rt::CStringField MARCA{this, "MARCA", 41};
  rt::CStringField MODELO{this, "MODELO", 21};
  rt::MemoField NOTAS{this, "Notas", 1000};

  rt::Key KeyId{this, kn("KeyId"), ID, kf::PrimaryAuto};
  rt::Key KeyUnidad{this, kn("KeyUnidad"), UNIDAD, kf::Dup};
  rt::Key KeyTipo{this, kn("KeyTipo"), TIPO, kf::Dup};
  rt::Key KeyMarca{this, kn("KeyMarca"), MARCA, kf::Dup};
};

// Holds extra attributes as pairs of CAMPO and VALOR, so a vehicle can carry a new attribute
// without a new column. No key forbids the same CAMPO twice for one vehicle; code that expects a
// single value has to allow for several.
struct CamunidadRecord : DictRecord {
  CamunidadRecord() : DictRecord("CAU", "cau:") {}
  rt::LongField ID{this, "ID"};
  rt::LongField UNIDAD{this, "UNIDAD"};
  rt::CStringField CAMPO{this, "CAMPO", 41};
  rt::CStringField VALOR{this, "VALOR", 41};

  rt::Key KeyId{this, kn("KeyId"), ID, kf::PrimaryAuto};
  rt::Key KeyUnidad{this, kn("KeyUnidad"), UNIDAD, kf::Dup};
  rt::Key KeyCampo{this, kn("KeyCampo"), CAMPO, kf::Dup};
  rt::Key KeyValor{this, kn("KeyValor"), VALOR, kf::Dup};
};

// The document's contents sit in the row itself, in IMAGEN; there is no field for a file name,
// unlike in FotosRecord.
struct DoctosRecord : DictRecord {
  DoctosRecord() : DictRecord("DOC", "") {}
  rt::LongField ID{this, "ID"};
  rt::LongField UNIDAD{this, "UNIDAD"};
  rt::StringField DESCRIPCION{this, "DESCRIPCION", 60};
  rt::CStringField TIPO{this, "TIPO", 41};
  rt::BlobField IMAGEN{this, "IMAGEN"};

  rt::Key KeyUnidad{this, kn("KeyUnidad"), UNIDAD, kf::Dup};
  rt::Key KeyId{this, kn("KeyId"), ID, kf::PrimaryAuto};
};

// A row has links to both a vehicle and a CHOFER, each a number with its own key. It has room for
// a file name in ARCHIVO as well as for the picture data in IMAGEN.
struct FotosRecord : DictRecord {
  FotosRecord() : DictRecord("FOT", "") {}
  rt::LongField ID{this, "ID"};
  rt::LongField UNIDAD{this, "UNIDAD"};
  rt::LongField CHOFER{this, "CHOFER"};
  rt::CStringField DESCRIPCION{this, "DESCRIPCION", 51};
  rt::CStringField AUTOR{this, "AUTOR", 41};
  rt::DateField FECHA{this, "FECHA"};
  rt::StringField ARCHIVO{this, "ARCHIVO", 255};
  rt::CStringField LUGAR{this, "LUGAR", 41};
  rt::BlobField IMAGEN{this, "IMAGEN"};

  // Spelled `Keyid`, with a small i, in both the member and the name string.
  rt::Key Keyid{this, kn("Keyid"), ID, kf::PrimaryAuto};
  rt::Key KeyUnidad{this, kn("KeyUnidad"), UNIDAD, kf::Dup};
  rt::Key KeyChofer{this, kn("KeyChofer"), CHOFER, kf::DupOpt};
};

// Each row describes one EJE of a vehicle. The key on EJE allows duplicates and does not include
// UNIDAD, so the keys do not prevent two rows for the same EJE of the same vehicle.
struct LlanUnidRecord : DictRecord {
  LlanUnidRecord() : DictRecord("LLU", "llu:") {}
  rt::LongField ID{this, "ID"};
  rt::LongField UNIDAD{this, "UNIDAD"};
  rt::DecimalField EJE{this, "EJE", 1, 0};
  rt::DecimalField CANTIDAD{this, "CANTIDAD", 1, 0};
  rt::CStringField MEDIDA{this, "MEDIDA", 41};
  rt::CStringField PRESION{this, "PRESION", 11};
  rt::DecimalField MONTADOS{this, "MONTADOS", 3, 0};
  rt::StringField LADOSMONTADOS{this, "LADOSMONTADOS", 10};

  rt::Key KeyMedida{this, kn("KeyMedida"), MEDIDA, kf::DupOpt};
  rt::Key KeyId{this, kn("KeyId"), ID, kf::PrimaryAuto};
  rt::Key KeyEje{this, kn("KeyEje"), EJE, kf::DupOpt};
  rt::Key KeyUnidad{this, kn("KeyUnidad"), UNIDAD, kf::DupOpt};
};

// These buffers are shared by the whole program: assigning a field here is visible to every other
// user of the same buffer. Copy out what must survive a later use.
extern UnidadesRecord UNI;
extern AccesoriosRecord ACC;
extern CamunidadRecord CAU;
extern DoctosRecord DOC;
extern FotosRecord FOT;
extern LlanUnidRecord LLU;
extern UnidadesRecord UNI2;
extern UnidadesRecord UNI3;

extern rt::TableDef unidades;    // "mq000064.tps"; a new vehicle measures in "KILOMETROS"
extern rt::TableDef accesorios;  // "mq000001.tps"
extern rt::TableDef camunidad;   // "mq000006.tps"
extern rt::TableDef doctos;      // "mq000022.tps"
extern rt::TableDef fotos;       // "mq000025.tps"
extern rt::TableDef llanUnid;    // "mq000035.tps"
extern rt::TableDef Unidades2;   // alias of unidades
extern rt::TableDef Unidades3;   // alias of unidades

// Fills the caller's lists with pointers to the global definitions above; the caller does not own
// them.
void declareVehicles(std::vector<rt::TableDef*>& tables, std::vector<rt::RelationDef>& relations);

}  // namespace dict
