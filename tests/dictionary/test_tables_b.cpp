// The code-list, work-order, operations and purchasing tables: their files,
// what they keep and how their keys order it, aliases, initial values and
// relations.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "classlib/registry.h"
#include "dictionary/codelists.h"
#include "dictionary/dictionary.h"
#include "dictionary/operations.h"
#include "dictionary/purchasing.h"
#include "dictionary/workorders.h"
#include "runtime/message.h"
#include "runtime/tablefile.h"
#include "runtime/text.h"
#include "stored_tables.h"
#include "testutil/files.h"

namespace {

using DeclareFn = void (*)(std::vector<rt::TableDef*>&, std::vector<rt::RelationDef>&);

// What one or more declare functions append, with the tables as pointers to the dictionary's own
// definitions and the relations held by value. The loops below range straight over a member of a
// returned Group. The language keeps the whole temporary alive for such a loop, so no named copy
// is needed there.
struct Group {
  std::vector<rt::TableDef*> tables;
  std::vector<rt::RelationDef> relations;
};

// Runs one declare function on empty lists, so the result holds that part alone and its order is
// the order of declaration.
Group declared(DeclareFn fn) {
  Group g;
  fn(g.tables, g.relations);
  return g;
}

// Appends the four parts into one group, code lists first. Checks across parts, such as distinct
// prefixes, need this joined list, because a clash between two parts shows in neither part alone.
Group declaredAll() {
  Group g;
  for (DeclareFn fn : {dict::declareCodeLists, dict::declareWorkOrders, dict::declareOperations,
                       dict::declarePurchasing})
    fn(g.tables, g.relations);
  return g;
}

// The code-list aliases: label, field prefix, key prefix.
struct AliasCase {
  const char* label;
  const char* prefix;
  const char* keyPrefix;
};

// The key prefix is written out since it does not follow from the field prefix by one rule: MOE
// pairs with "moe", but MOD with "MOD". The list feeds both files() and AliasesMirrorTheirBase, so
// a new code-list alias belongs here.
const std::vector<AliasCase> kCodeListAliases = {
    {"Modalidades", "MOD", "MOD"},
    {"MotivosEgresos", "MOE", "moe"},
    {"estatusLlantas", "ESL", "esl"},
    {"Especialidades", "ESP", "ESP"},
    {"TipoOrdenTrabajo", "TIP3", "TIP3"},
    {"ubicacionLlantas", "UBL", "ubl"},
    {"marcasLlantas", "MAL", "mal"},
    {"tipoImpuesto", "TII", "tii"},
    {"EstatusReparacion", "ESE", "ese"},
    {"tipoSiniestro", "TSI", "tsi"},
    {"MarcasRefacciones", "MAR1", "MAR1"},
    {"CategoriaRefacciones", "CAT", "CAT"},
    {"TipoReparacion", "TIP4", "TIP4"},
    {"TipoCombustible", "TIP2", "TIP2"},
    {"medidasLlantas3", "MED3", "MED3"},
    {"medidasLlantas2", "MED2", "MED2"},
    {"EstatusOrdenTrabajo", "EST2", "EST2"},
    {"MarcasAccesorios", "MAA", "maa"},
    {"TiposAccesorios", "TIA", "tia"},
    {"modeloLlantas", "MOL", "mol"},
    {"EstatusVehiculos", "EST1", "EST1"},
    {"TiposLlantas", "TIP1", "TIP1"},
    {"MedidaLlanta", "MED", "MED"},
    {"DeptosUnidad", "DEPA", "depa"},
    {"FabAutos", "FAB1", "FAB1"},
    {"TipoAutos", "TI", "ti"},
    {"LugFotos", "LUF", "luf"},
    {"Autores", "AU", "au"},
    {"ColorCarroceri", "COC", "coc"},
    {"ColorInteriores", "COI", "coi"},
    {"tipoGastos", "TGA", "tga"},
    {"estatusOC", "EOC", "eoc"},
    {"motivoInfraccion", "MOI", "moi"},
    {"TipoServicio", "TIS", "tis"},
    {"Vias", "VIA1", "VIA1"},
    {"UbicacionRefacciones", "UBI1", "UBI1"},
    {"UM", "UM", "UM"},
};

// The file each table keeps its rows in: the installed program's data.
std::map<std::string, std::string> files() {
  // Keyed by table label, in the label's exact case. Several labels may share a file:
  // ordComParent, Orden2 and orden3 all name mq000039.tps.
  std::map<std::string, std::string> out = {
      {"chtablas", "chtablas.tps"},      {"mtablas", "mtablas.tps"},
      {"otparent", "mq000043.tps"},      {"otpartes", "mq000044.tps"},
      {"otrefa", "mq000045.tps"},        {"otllantas", "mq000041.tps"},
      {"ordenManoObra", "mq000040.tps"}, {"otservicios", "mq000046.tps"},
      {"otmobra", "mq000042.tps"},       {"datosot", "mq000017.tps"},
      {"reparaciones", "mq000056.tps"},  {"parRepara", "mq000049.tps"},
      {"refRepara", "mq000055.tps"},     {"llantasRepara", "mq000034.tps"},
      {"moRepara", "mq000037.tps"},      {"spRepara", "mq000062.tps"},
      {"datosrp", "mq000018.tps"},       {"prorep", "mq000053.tps"},
      {"deprorep", "mq000020.tps"},      {"servicios", "mq000058.tps"},
      {"cargas", "mq000007.tps"},        {"llantas", "mq000031.tps"},
      {"montajes", "mq000036.tps"},      {"salLantas", "mq000057.tps"},
      {"aceites", "mq000002.tps"},       {"viajes", "mq000066.tps"},
      {"viaparadas", "mq000067.tps"},    {"calviajes", "mq000004.tps"},
      {"escalas", "mq000024.tps"},       {"bitacora", "mq000003.tps"},
      {"siniestros", "mq000061.tps"},    {"imaSin", "mq000028.tps"},
      {"infracciones", "mq000029.tps"},  {"ordComParent", "mq000039.tps"},
      {"Orden2", "mq000039.tps"},        {"orden3", "mq000039.tps"},
      {"ordComChild", "mq000038.tps"},   {"llantasOC", "mq000033.tps"},
      {"datosoc", "mq000016.tps"},       {"compras", "mq000012.tps"},
      {"comprasChild", "mq000013.tps"},  {"llantasCompra", "mq000032.tps"},
      {"datoscom", "mq000015.tps"},      {"ensarefa", "mq000023.tps"},
      {"kardex", "mq000030.tps"},        {"polizas", "mq000052.tps"},
      {"coberturas", "mq000010.tps"},    {"calendarioPolizas", "CALENDAR"},
      {"pagoSeguros", "mq000048.tps"},   {"pagoImpuestos", "mq000047.tps"},
      {"gasdiv", "mq000026.tps"},        {"gralgastos", "mq000027.tps"},
  };
  // A code-list alias has no file of its own but reads the shared list file, so the labels are
  // added from the alias list instead of being repeated above.
  for (const AliasCase& a : kCodeListAliases) out[a.label] = "chtablas.tps";
  return out;
}

// Relations of a group: count, delete cascades, update cascades.
struct RelationTotals {
  int count;
  int deleteCascades;
  int updateCascades;
};

// A relation that cascades on both rules counts in both totals. This is how the code lists reach
// {22, 1, 1}: the one link from mtablas to chtablas supplies both ones.
RelationTotals totals(const std::vector<rt::RelationDef>& rels) {
  RelationTotals t{static_cast<int>(rels.size()), 0, 0};
  for (const rt::RelationDef& r : rels) {
    if (r.deleteRule == rt::RelationRule::Cascade) ++t.deleteCascades;
    if (r.updateRule == rt::RelationRule::Cascade) ++t.updateCascades;
  }
  return t;
}

// The nested braces in partCases() fill RelationTotals by position: {15, 12, 0} means fifteen
// relations, twelve that cascade a delete and none that cascades an update.
struct PartCase {
  const char* name;
  DeclareFn fn;
  RelationTotals relations;
};

std::vector<PartCase> partCases() {
  return {
      {"codelists", dict::declareCodeLists, {22, 1, 1}},
      {"workorders", dict::declareWorkOrders, {15, 12, 0}},
      {"operations", dict::declareOperations, {8, 3, 0}},
      {"purchasing", dict::declarePurchasing, {10, 6, 0}},
  };
}

TEST(TablesB, EachTableReadsTheFileOfItsData) {
  storedtables::expectFiles(declaredAll().tables, files());
}

TEST(TablesB, EveryTableKeepsAndOrdersItsRowsAsItsKeysSay) {
  storedtables::expectRowsKeptAndOrdered(declaredAll().tables);
}

TEST(TablesB, RelationTotalsOfEachPart) {
  for (const PartCase& part : partCases()) {
    // Names the part in any failure message, which would otherwise show only two numbers.
    SCOPED_TRACE(part.name);
    RelationTotals t = totals(declared(part.fn).relations);
    EXPECT_EQ(t.count, part.relations.count);
    EXPECT_EQ(t.deleteCascades, part.relations.deleteCascades);
    EXPECT_EQ(t.updateCascades, part.relations.updateCascades);
  }
}

// An alias is the parent of one relation at most.
TEST(TablesB, AnAliasIsTheParentOfOneRelationAtMost) {
  // Compares definitions by address. Base tables are left out because they may have many children,
  // as otparent does with seven.
  std::set<const rt::TableDef*> aliasParents;
  for (const rt::RelationDef& r : declaredAll().relations)
    if (r.parent->isAlias()) {
      // insert() returns false in second when the alias is already in the set, which means a
      // second relation names it as parent.
      EXPECT_TRUE(aliasParents.insert(r.parent).second) << r.parent->label;
    }
  // Guards against an empty pass: if no alias were a parent, the loop above would check nothing
  // and still succeed.
  EXPECT_FALSE(aliasParents.empty());
}

TEST(TablesB, LabelsAndPrefixesAreDistinct) {
  Group g = declaredAll();
  std::set<std::string> labels, prefixes;
  for (const rt::TableDef* t : g.tables) {
    EXPECT_TRUE(labels.insert(t->label).second) << t->label;
    // Prefixes are compared in upper case, so "Cob" and "COB" would count as a clash, while labels
    // are compared exactly as spelled.
    EXPECT_TRUE(prefixes.insert(rt::toUpper(t->record->prefix())).second) << t->record->prefix();
  }
}

TEST(TablesB, KeysAreCaseInsensitiveWithOnePrimaryAtMost) {
  for (const rt::TableDef* t : declaredAll().tables) {
    SCOPED_TRACE(t->label);
    int primaries = 0;
    for (const rt::Key* k : t->record->keys()) {
      EXPECT_TRUE(k->noCase()) << k->registeredName();
      // For an alias this shows that its key points into the alias's own buffer and not into that
      // of the base table.
      EXPECT_EQ(k->component().owner(), t->record) << k->registeredName();
      if (k->primary()) ++primaries;
      // An auto-numbered key numbers a LONG.
      if (k->autoNumber()) {
        EXPECT_EQ(k->component().type(), rt::FieldType::Long);
      }
    }
    // salLantas is the one table expected to have no primary key; for the others a missing primary
    // fails just as a second one does.
    EXPECT_EQ(primaries, t->label == "salLantas" ? 0 : 1);
  }
}

// Every link joins a parent field to the child key's own field; the parent
// field belongs to the parent's buffer.
TEST(TablesB, RelationsLinkThroughTheChildKey) {
  for (const rt::RelationDef& r : declaredAll().relations) {
    SCOPED_TRACE(r.parent->label + " -> " + r.child->label);
    // A fatal check, as the key is dereferenced next. It ends the whole test, so relations later
    // in the list are not looked at after such a failure.
    ASSERT_NE(r.childKey, nullptr);
    EXPECT_EQ(r.childKey->owner(), r.child->record);
    // The relation from TipoAutos has a child key but no field links, so it must leave the loop
    // before the check for exactly one link.
    if (r.parent->label == "TipoAutos") {
      EXPECT_TRUE(r.links.empty());
      continue;
    }
    ASSERT_EQ(r.links.size(), 1u);
    EXPECT_EQ(r.links[0].parent->owner(), r.parent->record);
    // Compares addresses: the link must use the very field object the child key is built on, not
    // merely one of the same name.
    EXPECT_EQ(r.links[0].child, &r.childKey->component());
  }
}

// The update rule comes before the delete rule here, the reverse of RelationTotals. Both have the
// same type, so swapped values would still compile. A null parentField marks a relation without
// links.
struct RelationCase {
  const char* parent;
  const char* child;
  const char* childKey;
  const char* parentField;
  rt::RelationRule onUpdate;
  rt::RelationRule onDelete;
};

TEST(TablesB, SpotChecksOfRelations) {
  const rt::RelationRule none = rt::RelationRule::None, cascade = rt::RelationRule::Cascade;
  const std::vector<RelationCase> cases = {
      {"mtablas", "chtablas", "cht:KeyTipo", "MTA:TIPO", cascade, cascade},
      {"chtablas", "refacciones", "ref:KeyUM", "CHT:CONCEPTO", none, none},
      {"TipoAutos", "unidades", "UNI:KeyTipo", nullptr, none, none},
      {"TipoCombustible", "cargas", "CAR:KeyCombustible", "TIP2:CONCEPTO", none, none},
      {"otparent", "datosot", "dot:KeyOT", "OTP:ID", none, none},
      {"otparent", "otmobra", "mob:KeyOrden", "OTP:ID", none, cascade},
      {"parRepara", "partes", "pts:KeyCodigo", "PARE:CODIGO", none, none},
      {"cargas", "companias", "com:KeyCodigo", "CAR:ESTACION", none, none},
      {"viajes", "viaparadas", "vip:KeyViaje", "VIA:ID", none, cascade},
      {"siniestros", "imaSin", "isi:KeySiniestro", "SIN:ID", none, cascade},
      {"datosoc", "ordComParent", "oco:KeyFolio", "DOCO:OC", none, none},
      {"ordComParent", "compras", "comp:KeyOrden", "OCO:FOLIO", none, none},
      {"polizas", "coberturas", "Cob:KeyPoliza", "POL:NUMERO", none, cascade},
      {"polizas", "pagoSeguros", "pse:keyPoliza", "POL:NUMERO", none, none},
  };
  // Kept in a named vector because found points into it after the search loop has ended.
  std::vector<rt::RelationDef> rels = declaredAll().relations;
  for (const RelationCase& c : cases) {
    SCOPED_TRACE(std::string(c.parent) + " -> " + c.child);
    const rt::RelationDef* found = nullptr;
    // Matches on the two labels only and does not stop at the first hit, so if two relations
    // joined the same pair, the later one would be checked.
    for (const rt::RelationDef& r : rels)
      if (r.parent->label == c.parent && r.child->label == c.child) found = &r;
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->childKey->registeredName(), c.childKey);
    // Skipped for TipoAutos, whose list of links is empty and has no element 0 to read.
    if (c.parentField) {
      EXPECT_EQ(found->links.at(0).parent->qualifiedName(), c.parentField);
    }
    EXPECT_EQ(found->updateRule, c.onUpdate);
    EXPECT_EQ(found->deleteRule, c.onDelete);
  }
}

// Cascades run in registration order: the order the parents list them.
TEST(TablesB, CascadesOfAWorkOrderInOrder) {
  std::vector<std::string> children;
  for (const rt::RelationDef& r : declared(dict::declareWorkOrders).relations)
    if (r.parent == &dict::otparent) children.push_back(r.child->label);
  // The vector comparison checks order as well as content. datosot stands first in the list
  // although its delete rule is None; the list covers each relation of otparent, not just the
  // cascading ones.
  EXPECT_EQ(children,
            (std::vector<std::string>{"datosot", "otservicios", "otpartes", "ordenManoObra",
                                      "otllantas", "otrefa", "otmobra"}));
}

// For a type other than Decimal, places is not compared, and the 0 in those rows only fills the
// slot.
struct FieldCase {
  const rt::Field* field;
  const char* name;
  rt::FieldType type;
  int size;  // characters or bytes; for a decimal its digits
  int places;
};

TEST(TablesB, SpotChecksOfFields) {
  using T = rt::FieldType;
  // Names are compared in their exact case, so a memo is listed as "OTP:Notas" while its member is
  // NOTAS. A decimal of 5 and 2 has five digits in all, two of them after the point. Time, Byte
  // and Long fields are expected to report size 0.
  const std::vector<FieldCase> cases = {
      {&dict::CHT.CONCEPTO, "CHT:CONCEPTO", T::CString, 41, 0},
      {&dict::MTA.CONCEPTO, "MTA:CONCEPTO", T::CString, 52, 0},
      {&dict::MOD.TIPO, "MOD:TIPO", T::Decimal, 11, 0},
      {&dict::OTP.TASAIMPUESTOS, "OTP:TASAIMPUESTOS", T::Decimal, 5, 2},
      {&dict::OTP.NOTAS, "OTP:Notas", T::Memo, 1000, 0},
      {&dict::REP.NOTAS, "REP:NOTAS", T::String, 255, 0},
      {&dict::SER.UNIDADTIEMPO, "SER:UNIDADTIEMPO", T::CString, 8, 0},
      {&dict::DPR.NOTAS, "DPR:Notas", T::Memo, 1000, 0},
      {&dict::MON.EJE, "MON:EJE", T::Decimal, 1, 0},
      {&dict::MON.E_T, "MON:E_T", T::String, 7, 0},
      {&dict::VIP.VIAJE, "VIP:VIAJE", T::Decimal, 11, 0},
      {&dict::CVI.HORA, "CVI:HORA", T::Time, 0, 0},
      {&dict::CVI.RDOM, "CVI:RDOM", T::Byte, 0, 0},
      {&dict::BIT.NOTA, "BIT:Nota", T::Memo, 1000, 0},
      {&dict::SIN.DESCRIPCION, "SIN:Descripcion", T::Memo, 1000, 0},
      {&dict::ACE.UM, "ACE:UM", T::String, 20, 0},
      {&dict::ACE.CANTIDAD, "ACE:CANTIDAD", T::Decimal, 7, 2},
      {&dict::INF.PLAZO, "INF:PLAZO", T::Decimal, 3, 0},
      {&dict::LLO.IMPORTE, "LLO:IMPORTE", T::Decimal, 7, 2},
      {&dict::LLC.COSTO, "LLC:COSTO", T::Decimal, 9, 2},
      {&dict::POL.FORMAPAGO, "POL:FORMAPAGO", T::CString, 20, 0},
      {&dict::CAP.UNIDAD, "CAP:UNIDAD", T::Long, 0, 0},
      {&dict::OR2.NOTAS, "OR2:Notas", T::Memo, 1000, 0},
      {&dict::GDI.CONCEPTO, "GDI:CONCEPTO", T::CString, 61, 0},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.field->qualifiedName(), c.name);
    EXPECT_EQ(c.field->type(), c.type);
    // Decimals are measured by digits() and places(), the other types by size(), so the size
    // column has two meanings and the type decides which one applies.
    if (c.type == T::Decimal) {
      EXPECT_EQ(c.field->digits(), c.size);
      EXPECT_EQ(c.field->places(), c.places);
    } else {
      EXPECT_EQ(c.field->size(), c.size);
    }
  }
  // A memo is found under the name its table binds, in any case.
  EXPECT_EQ(dict::OTP.field("otp:Notas"), &dict::OTP.NOTAS);
  EXPECT_EQ(dict::SIN.field("sin:Descripcion"), &dict::SIN.DESCRIPCION);
  // Texts keep their sizes: a payment form keeps 19 characters.
  dict::PolizasRecord pol;
  // Gives 23 characters to a CString of size 20. One place goes to the terminator, so the first 19
  // stay and the rest are cut off.
  pol.FORMAPAGO = "12345678901234567890123";
  EXPECT_EQ(pol.FORMAPAGO.get(), "1234567890123456789");
}

struct KeyCase {
  const rt::Key* key;
  const char* name;
  const rt::Field* component;
  unsigned flags;
};

TEST(TablesB, SpotChecksOfKeys) {
  using K = rt::Key;
  // A key without Dup is unique, hence the name uniqueOpt. Most rows add Opt; the two with plain
  // dup, inf:keyPago and or3:KeySolicita, check that it is absent. The flags are compared as a
  // whole, so an extra flag fails too.
  const unsigned dup = K::Dup | K::NoCase, dupOpt = dup | K::Opt, uniqueOpt = K::Opt | K::NoCase;
  const std::vector<KeyCase> cases = {
      {&dict::CHT.KeyConcepto, "cht:KeyConcepto", &dict::CHT.CONCEPTO, dupOpt},
      {&dict::MTA.KeyTipo, "mta:KeyTipo", &dict::MTA.TIPO, uniqueOpt},
      {&dict::REP.KeyRealiza, "rep:KeyRealiza", &dict::REP.ASIGNADO, dupOpt},
      {&dict::REP.KeyAsignado, "rep:KeyAsignado", &dict::REP.ASIGNADO, dupOpt},
      {&dict::MOB.KeyOrden, "mob:KeyOrden", &dict::MOB.ORDEN, uniqueOpt | K::AutoNumber},
      {&dict::PRE.KeyPersona, "pre:KeyPersona", &dict::PRE.SOLICITA, dupOpt},
      {&dict::SER.KeyProximafecha, "SER:KeyProximafecha", &dict::SER.PROXIMAFECHA, dupOpt},
      {&dict::LLA.keySerie, "lla:keySerie", &dict::LLA.SERIE, uniqueOpt},
      {&dict::SLA.KeyId, "sla:KeyId", &dict::SLA.ID, uniqueOpt | K::AutoNumber},
      {&dict::MON.keyTipo, "MON:keyTipo", &dict::MON.TIPO, dupOpt},
      {&dict::ACE.keyAceite, "ace:keyAceite", &dict::ACE.CODIGO, dupOpt},
      {&dict::VIA.keyFecha, "via:keyFecha", &dict::VIA.INICIO, dupOpt},
      {&dict::INF.keyPago, "inf:keyPago", &dict::INF.PAGADA, dup},
      {&dict::OR3.KeySolicita, "or3:KeySolicita", &dict::OR3.SOLICITA, dup},
      {&dict::COMP.KeyOrden, "comp:KeyOrden", &dict::COMP.ORDENCOMPRA, dupOpt},
      {&dict::POL.keyVencimiento, "POL:keyVencimiento", &dict::POL.VENCE, dupOpt},
      {&dict::GRA.KeyUnidad, "gra:KeyUnidad", &dict::GRA.UNIDAD, uniqueOpt},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.key->registeredName(), c.name);
    EXPECT_EQ(&c.key->component(), c.component);
    EXPECT_EQ(c.key->flags(), c.flags);
  }
  // Keys are found by their registered name in any case.
  EXPECT_EQ(dict::CVI.key("CVI:KEYCOPILOTO"), &dict::CVI.keyCopiloto);
}

// An alias has the layout and keys of its base under its own prefixes.
TEST(TablesB, AliasesMirrorTheirBase) {
  // Stores pointers into kCodeListAliases, which is constant and outlives the test.
  std::map<std::string, const AliasCase*> codeLists;
  for (const AliasCase& a : kCodeListAliases) codeLists[a.label] = &a;
  for (const rt::TableDef* t : declaredAll().tables) {
    if (!t->isAlias()) continue;
    SCOPED_TRACE(t->label);
    const rt::Record& a = *t->record;
    const rt::Record& b = *t->base->record;
    // The alias must have a record buffer of its own, otherwise moving through the alias would
    // overwrite the current row of the base.
    EXPECT_NE(&a, &b);
    // Fatal, because the loop below walks both field lists with one index and would run past the
    // shorter one.
    ASSERT_EQ(a.fields().size(), b.fields().size());
    for (std::size_t i = 0; i < a.fields().size(); ++i) {
      EXPECT_EQ(a.fields()[i]->name(), b.fields()[i]->name());
      EXPECT_EQ(a.fields()[i]->type(), b.fields()[i]->type());
      EXPECT_EQ(a.fields()[i]->size(), b.fields()[i]->size());
      EXPECT_EQ(a.fields()[i]->digits(), b.fields()[i]->digits());
      EXPECT_EQ(a.fields()[i]->places(), b.fields()[i]->places());
    }
    ASSERT_EQ(a.keys().size(), b.keys().size());
    std::string keyPrefix;
    if (auto it = codeLists.find(t->label); it != codeLists.end()) {
      EXPECT_EQ(a.prefix(), it->second->prefix);
      keyPrefix = it->second->keyPrefix;
    } else {
      // An alias outside the code lists has no entry to look up; its key prefix is expected to be
      // its field prefix in lower case.
      keyPrefix = rt::toLower(a.prefix());
    }
    for (std::size_t i = 0; i < a.keys().size(); ++i) {
      const rt::Key& ka = *a.keys()[i];
      const rt::Key& kb = *b.keys()[i];
      EXPECT_EQ(ka.flags(), kb.flags());
      // The component fields belong to different records, so their addresses cannot match; their
      // position in the record is compared instead.
      EXPECT_EQ(ka.component().index(), kb.component().index());
      std::string base = kb.registeredName();
      // Keeps the base name from its colon on and puts the alias's key prefix in front:
      // "cht:KeyConcepto" with "moe" gives "moe:KeyConcepto".
      EXPECT_EQ(ka.registeredName(), keyPrefix + base.substr(base.find(':')));
    }
  }
}

TEST(TablesB, NewRecordsTakeTheirInitialValues) {
  // A local record receives the initial values, so the dictionary's shared buffers stay untouched.
  dict::ReparacionesRecord rep;
  dict::reparaciones.primeFields(rep);
  EXPECT_EQ(rep.ASIGNAR.get(), "TALLER");

  dict::ServiciosRecord ser;
  dict::servicios.primeFields(ser);
  EXPECT_EQ(ser.PROGRAMARTIEMPO.get(), 1);
  EXPECT_EQ(ser.UNIDADTIEMPO.get(), "DIAS");
  EXPECT_EQ(ser.AVISOTIEMPO.get(), 1);
  EXPECT_EQ(ser.PROGRAMARDISTANCIA.get(), 1);
  EXPECT_EQ(ser.AVISODISTANCIA.get(), 1);
  EXPECT_TRUE(ser.PERIODICIDAD.isBlank());
  EXPECT_TRUE(ser.DISTANCIA.isBlank());

  dict::MontajesRecord mon;
  dict::montajes.primeFields(mon);
  EXPECT_EQ(mon.E_T.get(), "Taller");
  EXPECT_EQ(mon.TIPO.get(), "Montaje");

  // The other tables of these Parts prime nothing.
  for (const rt::TableDef* t : declaredAll().tables) {
    // Tables are picked out by address. A table that starts to prime its fields must be added
    // here, and one that stops must be removed.
    bool primes = t == &dict::reparaciones || t == &dict::servicios || t == &dict::montajes;
    EXPECT_EQ(static_cast<bool>(t->primeFields), primes) << t->label;
  }
}

// The dictionary over table files of a working folder of its own.
class DictionaryFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testutil::newFolder("vz_dict_b");
    ASSERT_FALSE(dir_.empty());
    rt::setWorkingFolder(dir_);
    // Records each message and answers No, so no test waits for a user and a test can check that
    // nothing was asked. The lambda captures this fixture, so TearDown must put the old responder
    // back before the fixture is gone.
    old_ = rt::setMessageResponder([this](const rt::MessageRequest& m) {
      messages_.push_back(m.text);
      return rt::ButtonNo;
    });
    dict::DictionaryInit();
  }
  void TearDown() override {
    // The dictionary is shut down before the working folder is reset and deleted, the reverse of
    // the order in SetUp.
    dict::DictionaryKill();
    rt::setMessageResponder(old_);
    rt::setWorkingFolder("");
    std::filesystem::remove_all(dir_);
  }

  // Inserts the buffer's values as a new record of the table.
  void insert(rt::TableDef& t, const std::function<void()>& fill) {
    // Primes first and fills afterwards, so the values given by fill stand over the initial ones.
    // fill writes to the table's shared buffer in dict. A failed ASSERT leaves only this helper;
    // the calling test goes on.
    cl::FileManager& fm = cl::access(t);
    ASSERT_EQ(fm.PrimeRecord(), 0) << t.label;
    fill();
    ASSERT_EQ(fm.Insert(), 0) << t.label;
  }

  // Rows of the table whose key field equals the value.
  int count(rt::TableDef& t, rt::Key& key, const rt::Value& value) {
    cl::FileManager& fm = cl::access(t);
    int n = 0;
    // Puts the value in the key field, starts the key order from there and reads on while the text
    // stays equal. Equal keys lie side by side, so the first different row ends the count. The
    // table's shared buffer is overwritten, so a caller must fetch its row again before using it.
    key.component().assign(value);
    fm.SetOrderFrom(key);
    while (fm.TryNext() == 0 && key.component().value().toText() == value.toText()) ++n;
    return n;
  }

  std::string dir_;
  rt::MessageResponder old_;
  std::vector<std::string> messages_;
};

// A list's new number reaches its entries; deleting the list deletes them.
TEST_F(DictionaryFiles, CodeListCarriesItsNumberIntoItsEntries) {
  cl::RelationManager& lists = cl::relate(dict::mtablas);
  ASSERT_EQ(lists.Open(), 0);
  ASSERT_EQ(cl::relate(dict::chtablas).Open(), 0);
  insert(dict::mtablas, [] {
    dict::MTA.TIPO = rt::Decimal(2510);
    dict::MTA.CONCEPTO = "Estatus de choferes";
  });
  for (const char* text : {"ACTIVO", "BAJA"}) {
    insert(dict::chtablas, [text] {
      dict::CHT.TIPO = rt::Decimal(2510);
      dict::CHT.CONCEPTO = text;
    });
  }
  // An entry of another list, number 300, as a control: neither the renumbering nor the delete
  // below may touch it.
  insert(dict::chtablas, [] {
    dict::CHT.TIPO = rt::Decimal(300);
    dict::CHT.CONCEPTO = "EXCESO DE VELOCIDAD";
  });

  // Fetches the stored list by its old number before changing it, so that Update starts from the
  // row with 2510 and can carry 2520 to the two entries.
  dict::MTA.TIPO = rt::Decimal(2510);
  ASSERT_EQ(cl::access(dict::mtablas).TryFetch(dict::MTA.KeyTipo), 0);
  dict::MTA.TIPO = rt::Decimal(2520);
  ASSERT_EQ(lists.Update(), 0);
  EXPECT_EQ(count(dict::chtablas, dict::CHT.KeyTipo, 2510), 0);
  EXPECT_EQ(count(dict::chtablas, dict::CHT.KeyTipo, 2520), 2);

  dict::MTA.TIPO = rt::Decimal(2520);
  ASSERT_EQ(cl::access(dict::mtablas).TryFetch(dict::MTA.KeyTipo), 0);
  ASSERT_EQ(lists.Delete(false), 0);
  EXPECT_EQ(count(dict::chtablas, dict::CHT.KeyTipo, 2520), 0);
  // The cascade is limited to the deleted list's number, so the entry under 300 is still there.
  EXPECT_EQ(count(dict::chtablas, dict::CHT.KeyTipo, 300), 1);
  // Neither the update nor the delete may have raised a message; the responder would have recorded
  // it.
  EXPECT_TRUE(messages_.empty());
  cl::relate(dict::chtablas).Close();
  lists.Close();
}

// Deleting a work order deletes its lines and keeps its print lines.
TEST_F(DictionaryFiles, WorkOrderDeleteKeepsPrintLines) {
  cl::RelationManager& orders = cl::relate(dict::otparent);
  ASSERT_EQ(orders.Open(), 0);
  insert(dict::otparent, [] { dict::OTP.UNIDAD = "U1"; });
  // Copied out of the buffer, because the lines below need the number whatever the buffer holds
  // later. The test never sets it, so a value above zero shows that the insert numbered the order.
  const int id = dict::OTP.ID;
  ASSERT_GT(id, 0);
  insert(dict::otservicios, [id] { dict::ORS.ORDEN = id; });
  insert(dict::otllantas, [id] { dict::ORL.ORDEN = id; });
  // The contrast case: the relation to datosot has no delete rule, while the two tables filled
  // above are expected to lose their rows.
  insert(dict::datosot, [id] { dict::DOT.OT = id; });

  dict::OTP.ID = id;
  ASSERT_EQ(cl::access(dict::otparent).TryFetch(dict::OTP.KeyId), 0);
  ASSERT_EQ(orders.Delete(false), 0);
  EXPECT_EQ(count(dict::otservicios, dict::ORS.KeyOrden, id), 0);
  EXPECT_EQ(count(dict::otllantas, dict::ORL.KeyOrden, id), 0);
  EXPECT_EQ(count(dict::datosot, dict::DOT.KeyOT, id), 1);
  orders.Close();
}

}  // namespace
