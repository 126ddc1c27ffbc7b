// The vehicle, shell, history, catalogue and people tables: their files,
// what they keep and how their keys order it, aliases, initial values and
// relations.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "dictionary/catalogues.h"
#include "dictionary/history.h"
#include "dictionary/people.h"
#include "dictionary/shelltables.h"
#include "dictionary/vehicles.h"
#include "stored_tables.h"

namespace {

using DeclareFn = void (*)(std::vector<rt::TableDef*>&, std::vector<rt::RelationDef>&);

// Collects what the five declare functions register. The relation list also names children such as
// calviajes and cargas that have no entry in kFiles, so a relation's child need not be among these
// tables.
struct HalfA {
  std::vector<rt::TableDef*> tables;
  std::vector<rt::RelationDef> relations;
  HalfA() {
    // The call order decides the order of both lists, and VehicleRelationsInRegistrationOrder
    // compares the vehicle relations in exactly that sequence.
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

// Built once, on the first call from a running test, and shared by the tests after it. The
// reference is const, but the TableDef pointers inside still lead to the shared, writable
// dictionary records.
const HalfA& half() {
  static const HalfA h;
  return h;
}

// The file each table keeps its rows in: the installed program's data.
const std::map<std::string, std::string> kFiles = {
    {"unidades", "mq000064.tps"},
    {"accesorios", "mq000001.tps"},
    {"camunidad", "mq000006.tps"},
    {"doctos", "mq000022.tps"},
    {"fotos", "mq000025.tps"},
    {"llanUnid", "mq000035.tps"},
    {"Unidades2", "mq000064.tps"},
    {"Unidades3", "mq000064.tps"},
    {"usuarios", "mq000065.tps"},
    {"permisos", "PERMISOS"},
    {"opciones", "OPCIONES"},
    {"camposdef", "mq000005.tps"},
    {"colorsis", "COLORSIS"},
    {"default", "mq000019.tps"},
    {"Lineas", "LINEAS"},
    {"hbitacora", "hb000001.tps"},
    {"HCargas", "hc000001.tps"},
    {"hinfracciones", "hi000001.tps"},
    {"hsiniestros", "hs000001.tps"},
    {"hviajes", "hv000001.tps"},
    {"hviaparadas", "hpv00001.tps"},
    {"partes", "mq000050.tps"},
    {"serviciosPreventivo", "mq000059.tps"},
    {"refacciones", "mq000054.tps"},
    {"A2Refacciones", "mq000054.tps"},
    {"ARefacciones", "mq000054.tps"},
    {"descrep", "mq000021.tps"},
    {"serviciosUnidades", "mq000060.tps"},
    {"AServicios", "mq000060.tps"},
    {"A2Servicios", "mq000060.tps"},
    {"choferes", "mq000008.tps"},
    {"EstatusChoferes", "mq000008.tps"},
    {"copilotos", "mq000008.tps"},
    {"HisCho", "HISCHO"},
    {"telefonoChofer", "mq000063.tps"},
    {"TiposTelefono", "mq000063.tps"},
    {"personas", "mq000051.tps"},
    {"autorizaorden", "mq000051.tps"},
    {"AsignaReparacion", "mq000051.tps"},
    {"companias", "mq000011.tps"},
    {"Estacion2", "mq000011.tps"},
    {"Estacion3", "mq000011.tps"},
    {"Aseguradoras", "mq000011.tps"},
    {"agenautos", "mq000011.tps"},
    {"contactos", "mq000014.tps"},
    {"ciudades", "mq000009.tps"},
    {"Ciudades2", "mq000009.tps"},
};

// An alias has its own entry in kFiles with the same file as its base: Unidades2 and Unidades3
// both name mq000064.tps, as unidades does.
TEST(TablesA, EachTableReadsTheFileOfItsData) { storedtables::expectFiles(half().tables, kFiles); }

TEST(TablesA, EveryTableKeepsAndOrdersItsRowsAsItsKeysSay) {
  storedtables::expectRowsKeptAndOrdered(half().tables);
}

// An alias has its base's layout and key kinds field for field.
TEST(TablesA, AliasesMirrorTheirBase) {
  for (const rt::TableDef* t : half().tables) {
    // A table that is not an alias has no base to compare with, so it is passed over before base
    // is dereferenced below.
    if (!t->isAlias()) continue;
    SCOPED_TRACE(t->label);
    const rt::Record& a = *t->record;
    const rt::Record& b = *t->base->record;
    // The sizes must match before the loop indexes both lists with one counter. A failed ASSERT
    // leaves the whole test, so aliases later in the list then go unchecked.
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
      // Keys are compared by the position of their field in the record. An alias has field objects
      // of its own, so comparing addresses would fail even for identical layouts.
      EXPECT_EQ(a.keys()[i]->component().index(), b.keys()[i]->component().index());
    }
  }
}

TEST(TablesA, KeyKinds) {
  struct Case {
    rt::Key* key;
    // The four flags vary independently in the rows below: PTS.KeyCodigo numbers itself without
    // being primary, while DEF.Keyid is primary without numbering itself.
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
    // Texts and memos declare a size, decimals declare digits and places, and the other types
    // leave all of these at 0. A CString's size includes its ending zero, so size 31 gives
    // capacity 30, whereas a String of size 10 holds 10 characters.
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
    // The cast to TextField is unchecked, so it must stay behind isText(). Blobs are left out as
    // well, so the 0 in the capacity column for DOC.IMAGEN, as for numbers and dates, is never
    // compared.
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
      // Exceptions are recognised by the address of the field in the shared record. For ASE2 and
      // A2S the owning record is tested instead, so whatever auto-numbered key they have must lead
      // to a String.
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
  // Lookup ignores case: the all-lowercase name finds the field registered as
  // UNI:CondicionesMecanicas.
  EXPECT_EQ(dict::UNI.field("uni:condicionesmecanicas"), &dict::UNI.CONDICIONESMECANICAS);
  // An alias resolves names under its own prefix and returns its own field object, not the one of
  // UNI.
  EXPECT_EQ(dict::UNI2.field("UNI2:NOTAS"), &dict::UNI2.NOTAS);
}

TEST(TablesA, FieldsAndKeysAreFoundByTheirNames) {
  EXPECT_EQ(dict::UNI.field("UNI:FECHA_DE_COMPRA"), &dict::UNI.FECHA_DE_COMPRA);
  EXPECT_EQ(dict::UNI.key("UNI:KeyCodigo"), &dict::UNI.KeyCodigo);
  EXPECT_EQ(dict::UNI2.key("uni2:KeyCodigo"), &dict::UNI2.KeyCodigo);
  EXPECT_EQ(dict::ACC.key("acc:KeyUnidad"), &dict::ACC.KeyUnidad);
  EXPECT_EQ(dict::CAR1.field("CAR1:KILOMETRAJE_ACTUAL"), &dict::CAR1.KILOMETRAJE_ACTUAL);
  EXPECT_EQ(dict::HVI.field("HVI:DESTRINO"), &dict::HVI.DESTRINO);
  // The prefix is part of the name. CODIGO exists in UNI, but asking UNI for it under the prefix
  // UNI2 gives null.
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
    // This is the table's shared record, not a copy. It is cleared first so that values left by an
    // earlier test can't pass for primed ones or make the blank checks fail.
    rt::Record& r = *c.table->record;
    r.clear();
    // primeFields may be empty, as the count at the end of this test relies on, so it is checked
    // before being called.
    ASSERT_TRUE(c.table->primeFields);
    c.table->primeFields(r);
    EXPECT_EQ(c.field->get(), c.value);
    // Priming must touch nothing but the expected field: for unidades, MEDICION becomes KILOMETROS
    // and the rest of the record stays blank.
    for (const rt::Field* f : r.fields())
      if (f != c.field) {
        EXPECT_TRUE(f->isBlank()) << f->name();
      }
    // Leaves the shared record blank again for the tests that follow.
    r.clear();
  }
  // No other table of these Parts primes anything.
  int primed = 0;
  // Each condition adds 0 or 1. Unidades2 and Unidades3 prime their records too but are skipped as
  // aliases, which leaves unidades and default, hence 2.
  for (const rt::TableDef* t : half().tables) primed += !t->isAlias() && t->primeFields;
  EXPECT_EQ(primed, 2);
}

TEST(TablesA, NarrowFieldsRefuseWhatDoesNotFit) {
  dict::LlanUnidRecord llu;
  // EJE is a decimal of one digit and no places, so 9 is the largest value it takes. Assigning 10
  // returns false and leaves the earlier 9 in place.
  EXPECT_TRUE(llu.EJE.assign(rt::Value(9)));
  EXPECT_FALSE(llu.EJE.assign(rt::Value(10)));
  EXPECT_EQ(llu.EJE.get(), rt::Decimal(9));
  dict::UnidadesRecord uni;
  // Text behaves differently from numbers: it is cut to capacity without an error. Of the 40
  // characters, 30 remain, since one of the 31 bytes is for the ending zero.
  uni.DESCRIPCION = std::string(40, 'x');
  EXPECT_EQ(uni.DESCRIPCION.get().size(), 30u);
}

// The users' password field holds a whole libsodium Argon2id hash string
// (crypto_pwhash_STRBYTES is 128 with its ending zero).
TEST(TablesA, PasswordFieldHoldsAHashString) {
  dict::UsuariosRecord usu;
  // The sample is 97 characters long: 31 for the prefix with its parameters, 22 for the salt, a
  // dollar sign and 43 for the hash. Text that is too long is cut silently, and a cut hash could
  // no longer be verified, so the string must come back whole.
  std::string hash =
      "$argon2id$v=19$m=65536,t=2,p=1$" + std::string(22, 'a') + "$" + std::string(43, 'b');
  usu.PASSWORD = hash;
  EXPECT_EQ(usu.PASSWORD.get(), hash);
  // The longest string libsodium may produce has 127 characters besides the zero, more than the
  // sample uses, so the capacity is checked separately.
  EXPECT_GE(usu.PASSWORD.capacity(), 127);
}

TEST(TablesA, Relations) {
  struct ParentCase {
    const char* parent;
    // For each parent, the number of relations it heads and how many of those delete their
    // children along with it. Unidades heads 24, of which 11 cascade.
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
    // The lines below dereference parent and child, so a null must end the test here.
    ASSERT_NE(r.parent, nullptr);
    ASSERT_NE(r.child, nullptr);
    // The first access to a label creates the pair as 0 and 0. The two names are references into
    // the map, so the additions below update the stored counts.
    auto& [n, cascades] = seen[r.parent->label];
    ++n;
    cascades += r.deleteRule == rt::RelationRule::Cascade;
    updateCascades += r.updateRule == rt::RelationRule::Cascade;
    EXPECT_TRUE(r.deleteRule == rt::RelationRule::None ||
                r.deleteRule == rt::RelationRule::Cascade);
    // Exactly one field pair ties child to parent, which is what lets the checks below look at
    // links[0] alone.
    ASSERT_EQ(r.links.size(), 1u) << r.parent->label << " > " << r.child->label;
    EXPECT_EQ(r.childKey->owner(), r.child->record);
    EXPECT_EQ(r.links[0].parent->owner(), r.parent->record);
    EXPECT_EQ(r.links[0].child->owner(), r.child->record);
    // The linked child field must be the one the child key is built on, because otherwise that key
    // could not be used to find the children of a given parent.
    EXPECT_EQ(&r.childKey->component(), r.links[0].child)
        << r.parent->label << " > " << r.child->label;
  }
  int total = 0, totalCascades = 0;
  for (const ParentCase& c : cases) {
    // Indexing adds a missing parent with zero counts, so an expected parent without relations
    // fails here instead of being overlooked.
    EXPECT_EQ(seen[c.parent].first, c.relations) << c.parent;
    EXPECT_EQ(seen[c.parent].second, c.deleteCascades) << c.parent;
    total += c.relations;
    totalCascades += c.deleteCascades;
  }
  // After the loop above, seen contains all the expected parents, so a larger size means that some
  // relation has a parent missing from the list.
  EXPECT_EQ(seen.size(), std::size(cases));
  EXPECT_EQ(half().relations.size(), static_cast<std::size_t>(total));
  // The fixed totals also catch an edit to the rows above: 70 relations and 18 delete cascades are
  // the sums of the two columns.
  EXPECT_EQ(total, 70);
  EXPECT_EQ(totalCascades, 18);
  EXPECT_EQ(updateCascades, 0);
}

// Deleting a vehicle visits its children in this order; the starred ones
// cascade.
TEST(TablesA, VehicleRelationsInRegistrationOrder) {
  std::string order;
  // The names are joined in list order, each followed by a space, so the expected text ends in one
  // too. It has 24 names and 11 stars, matching the unidades row in the Relations test.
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
    // These five children hold the vehicle's ID. The other vehicle relations must link through
    // CODIGO, so a new child that links by number has to be added here.
    bool byId = r.child == &dict::accesorios || r.child == &dict::fotos ||
                r.child == &dict::camunidad || r.child == &dict::doctos ||
                r.child == &dict::llanUnid;
    // ID and CODIGO are fields of different types, so both addresses are cast to Field* to give
    // the conditional one common type.
    EXPECT_EQ(r.links[0].parent, byId ? static_cast<rt::Field*>(&dict::UNI.ID)
                                      : static_cast<rt::Field*>(&dict::UNI.CODIGO))
        << r.child->label;
  }
}

}  // namespace
