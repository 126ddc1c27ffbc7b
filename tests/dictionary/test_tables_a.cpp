// Declarations of the vehicle, shell, history, catalogue and people tables:
// counts, names as registered, aliases, initial values and relations.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "dictionary/catalogues.h"
#include "dictionary/history.h"
#include "dictionary/people.h"
#include "dictionary/shelltables.h"
#include "dictionary/vehicles.h"

namespace {

using DeclareFn = void (*)(std::vector<rt::TableDef*>&, std::vector<rt::RelationDef>&);

struct HalfA {
  std::vector<rt::TableDef*> tables;
  std::vector<rt::RelationDef> relations;
  HalfA() {
    for (DeclareFn fn : {dict::declareVehicles, dict::declareShellTables, dict::declareHistory,
                         dict::declareCatalogues, dict::declarePeople})
      fn(tables, relations);
  }
  rt::TableDef* find(const std::string& label) const {
    for (rt::TableDef* t : tables)
      if (t->label == label) return t;
    return nullptr;
  }
};

const HalfA& half() {
  static const HalfA h;
  return h;
}

std::string join(const std::vector<std::string>& v) {
  std::string out;
  for (const std::string& s : v) out += (out.empty() ? "" : ",") + s;
  return out;
}

std::string keyNames(const rt::Record& r) {
  std::vector<std::string> v;
  for (const rt::Key* k : r.keys()) v.push_back(k->registeredName());
  return join(v);
}

std::string autoKeyNames(const rt::Record& r) {
  std::vector<std::string> v;
  for (const rt::Key* k : r.keys())
    if (k->autoNumber()) v.push_back(k->registeredName());
  return join(v);
}

int countOf(const rt::Record& r, rt::FieldType type) {
  int n = 0;
  for (const rt::Field* f : r.fields()) n += f->type() == type;
  return n;
}

struct TableCase {
  const char* label;
  const char* prefix;
  const char* file;
  const char* base;  // "" for a base table
  int fields;        // layout fields, without groups, memos and blobs
  int memos;
  int blobs;
  const char* keys;  // registered names, in registration order
  const char* autoKeys;
};

const std::vector<TableCase> kTables = {
    // Vehicles
    {"unidades", "UNI", "mq000064.tps", "", 36, 2, 0,
     "UNI:KeyCodigo,UNI:KeyId,UNI:KeyTipo,UNI:KeyAgencia,UNI:KeyDescripcion,UNI:PorChofer",
     "UNI:KeyId"},
    {"accesorios", "ACC", "mq000001.tps", "", 5, 1, 0,
     "acc:KeyId,acc:KeyUnidad,acc:KeyTipo,acc:KeyMarca", "acc:KeyId"},
    {"camunidad", "CAU", "mq000006.tps", "", 4, 0, 0,
     "cau:KeyId,cau:KeyUnidad,cau:KeyCampo,cau:KeyValor", "cau:KeyId"},
    {"doctos", "DOC", "mq000022.tps", "", 4, 0, 1, "DOC:KeyUnidad,DOC:KeyId", "DOC:KeyId"},
    {"fotos", "FOT", "mq000025.tps", "", 8, 0, 1, "FOT:Keyid,FOT:KeyUnidad,FOT:KeyChofer",
     "FOT:Keyid"},
    {"llanUnid", "LLU", "mq000035.tps", "", 8, 0, 0,
     "llu:KeyMedida,llu:KeyId,llu:KeyEje,llu:KeyUnidad", "llu:KeyId"},
    {"Unidades2", "UNI2", "mq000064.tps", "unidades", 36, 2, 0,
     "uni2:KeyCodigo,uni2:KeyId,uni2:KeyTipo,uni2:KeyAgencia,uni2:KeyDescripcion,uni2:PorChofer",
     "uni2:KeyId"},
    {"Unidades3", "UNI3", "mq000064.tps", "unidades", 36, 2, 0,
     "UNI3:KeyCodigo,UNI3:KeyId,UNI3:KeyTipo,UNI3:KeyAgencia,UNI3:KeyDescripcion,UNI3:PorChofer",
     "UNI3:KeyId"},
    // Shell and settings
    {"usuarios", "USU", "mq000065.tps", "", 4, 0, 0, "usu:KeyNombre,usu:KeyId", "usu:KeyId"},
    {"permisos", "PER", "PERMISOS", "", 10, 0, 0, "PER:KeyId,PER:KeyUsuario,PER:KeyOpcion",
     "PER:KeyId"},
    {"opciones", "OPC", "OPCIONES", "", 2, 0, 0, "OPC:KeyNumero", "OPC:KeyNumero"},
    {"camposdef", "CDE", "mq000005.tps", "", 2, 0, 0, "cde:KeyId,cde:KeyCampo", "cde:KeyId"},
    {"colorsis", "CSI", "COLORSIS", "", 11, 0, 0, "csi:KeyId", "csi:KeyId"},
    {"default", "DEF", "mq000019.tps", "", 6, 0, 0, "def:Keyid", ""},
    {"Lineas", "LIN", "LINEAS", "", 2, 0, 0, "LIN:KeyEmpresa", ""},
    // History
    {"hbitacora", "HBI", "hb000001.tps", "", 5, 1, 0,
     "hbi:keyUnidad,hbi:keyChofer,hbi:keyId,hbi:keyFecha", "hbi:keyId"},
    {"HCargas", "CAR1", "hc000001.tps", "", 14, 0, 0,
     "CAR1:KeyCombustible,CAR1:KeyFolio,CAR1:KeyFecha,CAR1:KeyUnidad,CAR1:KeyEstacion",
     "CAR1:KeyFolio"},
    {"hinfracciones", "HIN", "hi000001.tps", "", 11, 1, 0,
     "hin:keyUnidad,hin:keyId,hin:keyDocumento,hin:keyFecha,hin:keyMotivo,hin:keyChofer,"
     "hin:keyPago",
     "hin:keyId"},
    {"hsiniestros", "HSI", "hs000001.tps", "", 12, 1, 0,
     "hsi:keyId,hsi:keyTipo,hsi:keyFecha,hsi:keyUnidad,hsi:keyChofer,hsi:keyAseguradora",
     "hsi:keyId"},
    {"hviajes", "HVI", "hv000001.tps", "", 11, 0, 0,
     "hvi:KeyId,hvi:KeyFecha,hvi:KeyReferencia,hvi:KeyOrigen,hvi:KeyDestino,hvi:KeyUnidad,"
     "hvi:KeyChofer",
     "hvi:KeyId"},
    {"hviaparadas", "VIP1", "hpv00001.tps", "", 6, 0, 0, "vip1:KeyId,vip1:KeyViaje", "vip1:KeyId"},
    // Catalogues
    {"partes", "PTS", "mq000050.tps", "", 4, 0, 0, "pts:KeyCodigo,pts:keyId,pts:KeyDescripcion",
     "pts:KeyCodigo,pts:keyId"},
    {"serviciosPreventivo", "SEP", "mq000059.tps", "", 4, 0, 0,
     "sep:keyId,sep:keyCodigo,sep:keyTipo", "sep:keyId"},
    {"refacciones", "REF", "mq000054.tps", "", 21, 0, 0,
     "ref:KeyCodigo,ref:KeyId,ref:KeyUM,ref:KeyMarca,ref:KeyDescripcion,ref:KeyCategoria,"
     "ref:KeyUbicacion",
     "ref:KeyId"},
    {"A2Refacciones", "A2R", "mq000054.tps", "refacciones", 21, 0, 0,
     "A2R:KeyCodigo,A2R:KeyId,A2R:KeyUM,A2R:KeyMarca,A2R:KeyDescripcion,A2R:KeyCategoria,"
     "A2R:KeyUbicacion",
     "A2R:KeyId"},
    {"ARefacciones", "ARE2", "mq000054.tps", "refacciones", 21, 0, 0,
     "ARE2:KeyCodigo,ARE2:KeyId,ARE2:KeyUM,ARE2:KeyMarca,ARE2:KeyDescripcion,ARE2:KeyCategoria,"
     "ARE2:KeyUbicacion",
     "ARE2:KeyId"},
    {"descrep", "DER", "mq000021.tps", "", 2, 0, 0, "der:KeyDescripcion,der:KeyId", "der:KeyId"},
    {"serviciosUnidades", "SERU", "mq000060.tps", "", 9, 0, 0,
     "seru:KeyCodigo,seru:KeyDescripcion,seru:KeyCategoria,seru:Imp1", "seru:KeyCodigo"},
    {"AServicios", "ASE2", "mq000060.tps", "serviciosUnidades", 9, 0, 0,
     "ASE2:KeyCodigo,ASE2:KeyDescripcion,ASE2:KeyCategoria,ASE2:Imp1", "ASE2:KeyCodigo"},
    {"A2Servicios", "A2S", "mq000060.tps", "serviciosUnidades", 9, 0, 0,
     "A2S:KeyCodigo,A2S:KeyDescripcion,A2S:KeyCategoria,A2S:Imp1", "A2S:KeyCodigo"},
    // People and companies
    {"choferes", "CHO", "mq000008.tps", "", 9, 2, 0,
     "CHO:keyVenceLicencia,CHO:KeyCodigo,CHO:KeyId,CHO:KeyNombre", "CHO:KeyId"},
    {"EstatusChoferes", "ESC", "mq000008.tps", "choferes", 9, 2, 0,
     "esc:keyVenceLicencia,esc:KeyCodigo,esc:KeyId,esc:KeyNombre", "esc:KeyId"},
    {"copilotos", "COP", "mq000008.tps", "choferes", 9, 2, 0,
     "COP:keyVenceLicencia,COP:KeyCodigo,COP:KeyId,COP:KeyNombre", "COP:KeyId"},
    {"HisCho", "HCH", "HISCHO", "", 5, 0, 0, "hch:KeyId,hch:KeyChofer", "hch:KeyId"},
    {"telefonoChofer", "TEC", "mq000063.tps", "", 4, 0, 0, "tec:KeyId,tec:KeyChofer", "tec:KeyId"},
    {"TiposTelefono", "TIT", "mq000063.tps", "telefonoChofer", 4, 0, 0, "tit:KeyId,tit:KeyChofer",
     "tit:KeyId"},
    {"personas", "PERS", "mq000051.tps", "", 2, 0, 0, "pers:KeyId", "pers:KeyId"},
    {"autorizaorden", "AUO", "mq000051.tps", "personas", 2, 0, 0, "auo:KeyId", "auo:KeyId"},
    {"AsignaReparacion", "ASI", "mq000051.tps", "personas", 2, 0, 0, "ASI:KeyId", "ASI:KeyId"},
    {"companias", "COM", "mq000011.tps", "", 12, 2, 0, "com:KeyCodigo,com:KeyId,com:KeyNombre",
     "com:KeyId"},
    {"Estacion2", "EST3", "mq000011.tps", "companias", 12, 2, 0,
     "EST3:KeyCodigo,EST3:KeyId,EST3:KeyNombre", "EST3:KeyId"},
    {"Estacion3", "EST4", "mq000011.tps", "companias", 12, 2, 0,
     "EST4:KeyCodigo,EST4:KeyId,EST4:KeyNombre", "EST4:KeyId"},
    {"Aseguradoras", "ASE", "mq000011.tps", "companias", 12, 2, 0,
     "ASE:KeyCodigo,ASE:KeyId,ASE:KeyNombre", "ASE:KeyId"},
    {"agenautos", "AGE1", "mq000011.tps", "companias", 12, 2, 0,
     "AGE1:KeyCodigo,AGE1:KeyId,AGE1:KeyNombre", "AGE1:KeyId"},
    {"contactos", "CNT", "mq000014.tps", "", 6, 0, 0, "cnt:KeyId,cnt:KeyCia,cnt:KeyNombre",
     "cnt:KeyId"},
    {"ciudades", "CIU", "mq000009.tps", "", 3, 0, 0, "CIU:KeyNombre,CIU:KeyId", "CIU:KeyId"},
    {"Ciudades2", "CIU2", "mq000009.tps", "ciudades", 3, 0, 0, "CIU2:KeyNombre,CIU2:KeyId",
     "CIU2:KeyId"},
};

TEST(TablesA, DeclaresTheTablesInOrder) {
  ASSERT_EQ(half().tables.size(), kTables.size());
  for (std::size_t i = 0; i < kTables.size(); ++i)
    EXPECT_EQ(half().tables[i]->label, kTables[i].label) << "position " << i;
}

TEST(TablesA, EachTableAsDeclared) {
  int bases = 0, aliases = 0, autoKeysOnBases = 0;
  for (const TableCase& c : kTables) {
    SCOPED_TRACE(c.label);
    const rt::TableDef* t = half().find(c.label);
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->record, nullptr);
    const rt::Record& r = *t->record;
    EXPECT_EQ(r.prefix(), c.prefix);
    EXPECT_EQ(t->fileName, c.file);
    EXPECT_EQ(t->file().fileName, c.file);
    if (*c.base) {
      ASSERT_TRUE(t->isAlias());
      EXPECT_EQ(t->base->label, c.base);
      EXPECT_NE(t->record, t->base->record);
      ++aliases;
    } else {
      EXPECT_FALSE(t->isAlias());
      ++bases;
    }
    int memos = countOf(r, rt::FieldType::Memo), blobs = countOf(r, rt::FieldType::Blob);
    EXPECT_EQ(static_cast<int>(r.fields().size()) - memos - blobs, c.fields);
    EXPECT_EQ(memos, c.memos);
    EXPECT_EQ(blobs, c.blobs);
    EXPECT_EQ(keyNames(r), c.keys);
    EXPECT_EQ(autoKeyNames(r), c.autoKeys);
    if (!*c.base)
      for (const rt::Key* k : r.keys()) autoKeysOnBases += k->autoNumber();
    for (const rt::Key* k : r.keys()) {
      EXPECT_TRUE(k->noCase()) << k->registeredName();
      EXPECT_EQ(k->component().owner(), &r) << k->registeredName();
    }
    for (const rt::Field* f : r.fields())
      if (f->type() == rt::FieldType::Memo) {
        EXPECT_EQ(f->size(), 1000) << f->name();
      }
  }
  EXPECT_EQ(bases, 31);
  EXPECT_EQ(aliases, 16);
  EXPECT_EQ(autoKeysOnBases, 30);
}

// An alias has its base's layout and key kinds field for field.
TEST(TablesA, AliasesMirrorTheirBase) {
  for (const rt::TableDef* t : half().tables) {
    if (!t->isAlias()) continue;
    SCOPED_TRACE(t->label);
    const rt::Record& a = *t->record;
    const rt::Record& b = *t->base->record;
    ASSERT_EQ(a.fields().size(), b.fields().size());
    for (std::size_t i = 0; i < a.fields().size(); ++i) {
      EXPECT_EQ(a.fields()[i]->name(), b.fields()[i]->name());
      EXPECT_EQ(a.fields()[i]->type(), b.fields()[i]->type());
      EXPECT_EQ(a.fields()[i]->size(), b.fields()[i]->size());
      EXPECT_EQ(a.fields()[i]->digits(), b.fields()[i]->digits());
      EXPECT_EQ(a.fields()[i]->places(), b.fields()[i]->places());
    }
    ASSERT_EQ(a.keys().size(), b.keys().size());
    for (std::size_t i = 0; i < a.keys().size(); ++i) {
      EXPECT_EQ(a.keys()[i]->flags(), b.keys()[i]->flags());
      EXPECT_EQ(a.keys()[i]->component().index(), b.keys()[i]->component().index());
    }
  }
}

TEST(TablesA, KeyKinds) {
  struct Case {
    rt::Key* key;
    bool unique, optional, primary, autoNumber;
  };
  const Case cases[] = {
      {&dict::UNI.KeyCodigo, true, true, false, false},
      {&dict::UNI.KeyId, true, true, true, true},
      {&dict::UNI.KeyDescripcion, false, false, false, false},
      {&dict::UNI.PorChofer, false, true, false, false},
      {&dict::FOT.KeyUnidad, false, false, false, false},
      {&dict::FOT.KeyChofer, false, true, false, false},
      {&dict::DEF.Keyid, true, true, true, false},
      {&dict::LIN.KeyEmpresa, true, true, true, false},
      {&dict::PTS.KeyCodigo, true, true, false, true},
      {&dict::HVI.KeyReferencia, true, true, false, false},
      {&dict::CHO.KeyNombre, false, false, false, false},
      {&dict::COM.KeyNombre, false, true, false, false},
      {&dict::CIU.KeyNombre, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key->registeredName());
    EXPECT_EQ(c.key->unique(), c.unique);
    EXPECT_EQ(c.key->optional(), c.optional);
    EXPECT_EQ(c.key->primary(), c.primary);
    EXPECT_EQ(c.key->autoNumber(), c.autoNumber);
  }
}

TEST(TablesA, FieldTypesAndSizes) {
  struct Case {
    rt::Field* field;
    rt::FieldType type;
    int size, digits, places, capacity;  // capacity only for texts
  };
  using T = rt::FieldType;
  const Case cases[] = {
      {&dict::UNI.ID, T::Long, 0, 0, 0, 0},
      {&dict::UNI.CODIGO, T::String, 10, 0, 0, 10},
      {&dict::UNI.DESCRIPCION, T::CString, 31, 0, 0, 30},
      {&dict::UNI.KILOMETRAJE, T::Decimal, 0, 11, 0, 0},
      {&dict::UNI.LITROS, T::Decimal, 0, 5, 2, 0},
      {&dict::UNI.FUELINYECTION, T::Byte, 0, 0, 0, 0},
      {&dict::UNI.PUERTAS, T::Short, 0, 0, 0, 0},
      {&dict::UNI.FECHA_DE_COMPRA, T::Date, 0, 0, 0, 0},
      {&dict::UNI.FOTO, T::String, 255, 0, 0, 255},
      {&dict::UNI.NOTAS, T::Memo, 1000, 0, 0, 1000},
      {&dict::DOC.IMAGEN, T::Blob, 0, 0, 0, 0},
      {&dict::LLU.EJE, T::Decimal, 0, 1, 0, 0},
      {&dict::DEF.ID, T::Decimal, 0, 1, 0, 0},
      {&dict::DEF.UNIDADCARGA, T::CString, 8, 0, 0, 7},
      {&dict::HBI.HORA, T::Time, 0, 0, 0, 0},
      {&dict::HVI.ID, T::Decimal, 0, 11, 0, 0},
      {&dict::VIP1.LUGAR, T::String, 100, 0, 0, 100},
      {&dict::SERU.CODIGO, T::String, 10, 0, 0, 10},
      {&dict::REF.CODIGO, T::String, 16, 0, 0, 16},
      {&dict::HCH.MOTIVOEGRESO, T::CString, 101, 0, 0, 100},
      {&dict::CHO.EMAIL, T::String, 200, 0, 0, 200},
      {&dict::COM.C_P, T::Long, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field->qualifiedName());
    EXPECT_EQ(c.field->type(), c.type);
    EXPECT_EQ(c.field->size(), c.size);
    EXPECT_EQ(c.field->digits(), c.digits);
    EXPECT_EQ(c.field->places(), c.places);
    if (c.field->isText() && c.type != T::Blob) {
      EXPECT_EQ(static_cast<rt::TextField*>(c.field)->capacity(), c.capacity);
    }
  }
}

// Auto-numbered fields are LONGs except HVI:ID and SERU:CODIGO.
TEST(TablesA, AutoNumberedFieldTypes) {
  for (const rt::TableDef* t : half().tables)
    for (const rt::Key* k : t->record->keys()) {
      if (!k->autoNumber()) continue;
      const rt::Field& f = k->component();
      if (&f == &dict::HVI.ID)
        EXPECT_EQ(f.type(), rt::FieldType::Decimal);
      else if (&f == &dict::SERU.CODIGO || f.owner() == &dict::ASE2 || f.owner() == &dict::A2S)
        EXPECT_EQ(f.type(), rt::FieldType::String);
      else
        EXPECT_EQ(f.type(), rt::FieldType::Long) << k->registeredName();
    }
}

// Memos are bound for expressions under the names the tables register.
TEST(TablesA, MemoNames) {
  const std::pair<const rt::Field*, const char*> cases[] = {
      {&dict::UNI.CONDICIONESMECANICAS, "UNI:CondicionesMecanicas"},
      {&dict::UNI.NOTAS, "UNI:Notas"},
      {&dict::ACC.NOTAS, "ACC:Notas"},
      {&dict::HBI.NOTA, "HBI:Nota"},
      {&dict::HIN.NOTAS, "HIN:Notas"},
      {&dict::HSI.DESCRIPCION, "HSI:Descripcion"},
      {&dict::CHO.DIRECCION, "CHO:Direccion"},
      {&dict::CHO.NOTAS, "CHO:Notas"},
      {&dict::COM.NOTAS, "COM:Notas"},
      {&dict::COM.DIRECCION, "COM:Direccion"},
  };
  for (const auto& [field, name] : cases) EXPECT_EQ(field->qualifiedName(), name);
  EXPECT_EQ(dict::UNI.field("uni:condicionesmecanicas"), &dict::UNI.CONDICIONESMECANICAS);
  EXPECT_EQ(dict::UNI2.field("UNI2:NOTAS"), &dict::UNI2.NOTAS);
}

TEST(TablesA, FieldsAndKeysAreFoundByTheirNames) {
  EXPECT_EQ(dict::UNI.field("UNI:FECHA_DE_COMPRA"), &dict::UNI.FECHA_DE_COMPRA);
  EXPECT_EQ(dict::UNI.key("UNI:KeyCodigo"), &dict::UNI.KeyCodigo);
  EXPECT_EQ(dict::UNI2.key("uni2:KeyCodigo"), &dict::UNI2.KeyCodigo);
  EXPECT_EQ(dict::ACC.key("acc:KeyUnidad"), &dict::ACC.KeyUnidad);
  EXPECT_EQ(dict::CAR1.field("CAR1:KILOMETRAJE_ACTUAL"), &dict::CAR1.KILOMETRAJE_ACTUAL);
  EXPECT_EQ(dict::HVI.field("HVI:DESTRINO"), &dict::HVI.DESTRINO);
  EXPECT_EQ(dict::UNI.field("UNI2:CODIGO"), nullptr);
}

TEST(TablesA, InitialValues) {
  struct Case {
    rt::TableDef* table;
    rt::TextField* field;
    const char* value;
  };
  const Case cases[] = {
      {&dict::unidades, &dict::UNI.MEDICION, "KILOMETROS"},
      {&dict::Unidades2, &dict::UNI2.MEDICION, "KILOMETROS"},
      {&dict::Unidades3, &dict::UNI3.MEDICION, "KILOMETROS"},
      {&dict::default_, &dict::DEF.UNIDADCARGA, "Litros"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table->label);
    rt::Record& r = *c.table->record;
    r.clear();
    ASSERT_TRUE(c.table->primeFields);
    c.table->primeFields(r);
    EXPECT_EQ(c.field->get(), c.value);
    for (const rt::Field* f : r.fields())
      if (f != c.field) {
        EXPECT_TRUE(f->isBlank()) << f->name();
      }
    r.clear();
  }
  // No other table of these Parts primes anything.
  int primed = 0;
  for (const rt::TableDef* t : half().tables) primed += !t->isAlias() && t->primeFields;
  EXPECT_EQ(primed, 2);
}

TEST(TablesA, NarrowFieldsRefuseWhatDoesNotFit) {
  dict::LlanUnidRecord llu;
  EXPECT_TRUE(llu.EJE.assign(rt::Value(9)));
  EXPECT_FALSE(llu.EJE.assign(rt::Value(10)));
  EXPECT_EQ(llu.EJE.get(), rt::Decimal(9));
  dict::UnidadesRecord uni;
  uni.DESCRIPCION = std::string(40, 'x');
  EXPECT_EQ(uni.DESCRIPCION.get().size(), 30u);
}

// The users' password field holds a whole libsodium Argon2id hash string
// (crypto_pwhash_STRBYTES is 128 with its ending zero).
TEST(TablesA, PasswordFieldHoldsAHashString) {
  dict::UsuariosRecord usu;
  std::string hash =
      "$argon2id$v=19$m=65536,t=2,p=1$" + std::string(22, 'a') + "$" + std::string(43, 'b');
  usu.PASSWORD = hash;
  EXPECT_EQ(usu.PASSWORD.get(), hash);
  EXPECT_GE(usu.PASSWORD.capacity(), 127);
}

TEST(TablesA, Relations) {
  struct ParentCase {
    const char* parent;
    int relations, deleteCascades;
  };
  const ParentCase cases[] = {
      {"unidades", 24, 11},       {"usuarios", 1, 1},
      {"permisos", 1, 0},         {"camposdef", 1, 0},
      {"partes", 1, 0},           {"serviciosPreventivo", 3, 0},
      {"refacciones", 7, 1},      {"serviciosUnidades", 1, 1},
      {"choferes", 10, 3},        {"copilotos", 1, 0},
      {"personas", 5, 0},         {"autorizaorden", 1, 0},
      {"AsignaReparacion", 1, 0}, {"companias", 9, 1},
      {"Aseguradoras", 1, 0},     {"agenautos", 1, 0},
      {"ciudades", 2, 0},
  };
  std::map<std::string, std::pair<int, int>> seen;
  int updateCascades = 0;
  for (const rt::RelationDef& r : half().relations) {
    ASSERT_NE(r.parent, nullptr);
    ASSERT_NE(r.child, nullptr);
    auto& [n, cascades] = seen[r.parent->label];
    ++n;
    cascades += r.deleteRule == rt::RelationRule::Cascade;
    updateCascades += r.updateRule == rt::RelationRule::Cascade;
    EXPECT_TRUE(r.deleteRule == rt::RelationRule::None ||
                r.deleteRule == rt::RelationRule::Cascade);
    ASSERT_EQ(r.links.size(), 1u) << r.parent->label << " > " << r.child->label;
    EXPECT_EQ(r.childKey->owner(), r.child->record);
    EXPECT_EQ(r.links[0].parent->owner(), r.parent->record);
    EXPECT_EQ(r.links[0].child->owner(), r.child->record);
    EXPECT_EQ(&r.childKey->component(), r.links[0].child)
        << r.parent->label << " > " << r.child->label;
  }
  int total = 0, totalCascades = 0;
  for (const ParentCase& c : cases) {
    EXPECT_EQ(seen[c.parent].first, c.relations) << c.parent;
    EXPECT_EQ(seen[c.parent].second, c.deleteCascades) << c.parent;
    total += c.relations;
    totalCascades += c.deleteCascades;
  }
  EXPECT_EQ(seen.size(), std::size(cases));
  EXPECT_EQ(half().relations.size(), static_cast<std::size_t>(total));
  EXPECT_EQ(total, 70);
  EXPECT_EQ(totalCascades, 18);
  EXPECT_EQ(updateCascades, 0);
}

// Deleting a vehicle visits its children in this order; the starred ones
// cascade.
TEST(TablesA, VehicleRelationsInRegistrationOrder) {
  std::string order;
  for (const rt::RelationDef& r : half().relations)
    if (r.parent == &dict::unidades)
      order += r.child->label + (r.deleteRule == rt::RelationRule::Cascade ? "*" : "") + " ";
  EXPECT_EQ(order,
            "calviajes gralgastos pagoImpuestos* pagoSeguros* accesorios* reparaciones polizas* "
            "fotos* coberturas* camunidad* gasdiv aceites otparent prorep doctos* montajes "
            "llanUnid* llantas* siniestros bitacora infracciones viajes servicios cargas* ");
}

// Sub-records hang from the vehicle by number; every other table by code.
TEST(TablesA, VehicleLinks) {
  for (const rt::RelationDef& r : half().relations) {
    if (r.parent != &dict::unidades) continue;
    bool byId = r.child == &dict::accesorios || r.child == &dict::fotos ||
                r.child == &dict::camunidad || r.child == &dict::doctos ||
                r.child == &dict::llanUnid;
    EXPECT_EQ(r.links[0].parent, byId ? static_cast<rt::Field*>(&dict::UNI.ID)
                                      : static_cast<rt::Field*>(&dict::UNI.CODIGO))
        << r.child->label;
  }
}

}  // namespace
