/*
 * Defines the records and tables of the code lists and registers them with their relations. Two
 * real tables hold the data; every other table definition is an alias over chtablas with a record
 * of its own, so several lists can be addressed side by side. Static initialization builds the
 * records first, then the base tables, then the aliases, and declareCodeLists later collects their
 * addresses. Most relations go from an alias to a table that stores the text of an entry, whereas
 * the link between the two real tables goes by list number.
 */
#include "dictionary/codelists.h"

#include "dictionary/catalogues.h"
#include "dictionary/operations.h"
#include "dictionary/purchasing.h"
#include "dictionary/vehicles.h"
#include "dictionary/workorders.h"

namespace dict {

// CHT uses the default prefixes of its struct and belongs to the base table; the other
// ChtablasRecord objects each belong to one alias. A new list needs a record here, an alias below,
// an entry in the insert list and the matching extern declarations.
ChtablasRecord CHT;
MtablasRecord MTA;
ChtablasRecord MOD("MOD", "");
ChtablasRecord MOE("MOE", "moe:");
ChtablasRecord ESL("ESL", "esl:");
ChtablasRecord ESP("ESP", "");
ChtablasRecord TIP3("TIP3", "");
ChtablasRecord UBL("UBL", "ubl:");
ChtablasRecord MAL("MAL", "mal:");
ChtablasRecord TII("TII", "tii:");
ChtablasRecord ESE("ESE", "ese:");
ChtablasRecord TSI("TSI", "tsi:");
ChtablasRecord MAR1("MAR1", "");
ChtablasRecord CAT("CAT", "");
ChtablasRecord TIP4("TIP4", "");
ChtablasRecord TIP2("TIP2", "");
ChtablasRecord MED3("MED3", "");
ChtablasRecord MED2("MED2", "");
ChtablasRecord EST2("EST2", "");
ChtablasRecord MAA("MAA", "maa:");
ChtablasRecord TIA("TIA", "tia:");
ChtablasRecord MOL("MOL", "mol:");
ChtablasRecord EST1("EST1", "");
ChtablasRecord TIP1("TIP1", "");
ChtablasRecord MED("MED", "");
ChtablasRecord DEPA("DEPA", "depa:");
ChtablasRecord FAB1("FAB1", "");
ChtablasRecord TI("TI", "ti:");
ChtablasRecord LUF("LUF", "luf:");
ChtablasRecord AU("AU", "au:");
ChtablasRecord COC("COC", "coc:");
ChtablasRecord COI("COI", "coi:");
ChtablasRecord TGA("TGA", "tga:");
ChtablasRecord EOC("EOC", "eoc:");
ChtablasRecord MOI("MOI", "moi:");
ChtablasRecord TIS("TIS", "tis:");
ChtablasRecord VIA1("VIA1", "");
ChtablasRecord UBI1("UBI1", "");
ChtablasRecord UM("UM", "");

// Both base tables come before the aliases because alias() takes chtablas as an argument, and
// initialization within a source file runs from top to bottom.
rt::TableDef chtablas = table("chtablas", "chtablas.tps", CHT);
rt::TableDef mtablas = table("mtablas", "mtablas.tps", MTA);
// No list number is passed to alias(), so the definition itself does not tie the alias to a list.
// Code that reads through it has to select the TIPO.
rt::TableDef Modalidades = alias("Modalidades", "chtablas.tps", MOD, chtablas);
rt::TableDef MotivosEgresos = alias("MotivosEgresos", "chtablas.tps", MOE, chtablas);
rt::TableDef estatusLlantas = alias("estatusLlantas", "chtablas.tps", ESL, chtablas);
rt::TableDef Especialidades = alias("Especialidades", "chtablas.tps", ESP, chtablas);
rt::TableDef TipoOrdenTrabajo = alias("TipoOrdenTrabajo", "chtablas.tps", TIP3, chtablas);
rt::TableDef ubicacionLlantas = alias("ubicacionLlantas", "chtablas.tps", UBL, chtablas);
rt::TableDef marcasLlantas = alias("marcasLlantas", "chtablas.tps", MAL, chtablas);
rt::TableDef tipoImpuesto = alias("tipoImpuesto", "chtablas.tps", TII, chtablas);
rt::TableDef EstatusReparacion = alias("EstatusReparacion", "chtablas.tps", ESE, chtablas);
rt::TableDef tipoSiniestro = alias("tipoSiniestro", "chtablas.tps", TSI, chtablas);
rt::TableDef MarcasRefacciones = alias("MarcasRefacciones", "chtablas.tps", MAR1, chtablas);
rt::TableDef CategoriaRefacciones = alias("CategoriaRefacciones", "chtablas.tps", CAT, chtablas);
rt::TableDef TipoReparacion = alias("TipoReparacion", "chtablas.tps", TIP4, chtablas);
rt::TableDef TipoCombustible = alias("TipoCombustible", "chtablas.tps", TIP2, chtablas);
rt::TableDef medidasLlantas3 = alias("medidasLlantas3", "chtablas.tps", MED3, chtablas);
rt::TableDef medidasLlantas2 = alias("medidasLlantas2", "chtablas.tps", MED2, chtablas);
rt::TableDef EstatusOrdenTrabajo = alias("EstatusOrdenTrabajo", "chtablas.tps", EST2, chtablas);
rt::TableDef MarcasAccesorios = alias("MarcasAccesorios", "chtablas.tps", MAA, chtablas);
rt::TableDef TiposAccesorios = alias("TiposAccesorios", "chtablas.tps", TIA, chtablas);
rt::TableDef modeloLlantas = alias("modeloLlantas", "chtablas.tps", MOL, chtablas);
rt::TableDef EstatusVehiculos = alias("EstatusVehiculos", "chtablas.tps", EST1, chtablas);
rt::TableDef TiposLlantas = alias("TiposLlantas", "chtablas.tps", TIP1, chtablas);
rt::TableDef MedidaLlanta = alias("MedidaLlanta", "chtablas.tps", MED, chtablas);
rt::TableDef DeptosUnidad = alias("DeptosUnidad", "chtablas.tps", DEPA, chtablas);
rt::TableDef FabAutos = alias("FabAutos", "chtablas.tps", FAB1, chtablas);
rt::TableDef TipoAutos = alias("TipoAutos", "chtablas.tps", TI, chtablas);
rt::TableDef LugFotos = alias("LugFotos", "chtablas.tps", LUF, chtablas);
rt::TableDef Autores = alias("Autores", "chtablas.tps", AU, chtablas);
rt::TableDef ColorCarroceri = alias("ColorCarroceri", "chtablas.tps", COC, chtablas);
rt::TableDef ColorInteriores = alias("ColorInteriores", "chtablas.tps", COI, chtablas);
rt::TableDef tipoGastos = alias("tipoGastos", "chtablas.tps", TGA, chtablas);
rt::TableDef estatusOC = alias("estatusOC", "chtablas.tps", EOC, chtablas);
rt::TableDef motivoInfraccion = alias("motivoInfraccion", "chtablas.tps", MOI, chtablas);
rt::TableDef TipoServicio = alias("TipoServicio", "chtablas.tps", TIS, chtablas);
rt::TableDef Vias = alias("Vias", "chtablas.tps", VIA1, chtablas);
rt::TableDef UbicacionRefacciones = alias("UbicacionRefacciones", "chtablas.tps", UBI1, chtablas);
// The trailing underscore exists only in the C++ name, since UM is already the record in this
// namespace. Code that looks for the table by its label has to use "UM".
rt::TableDef UM_ = alias("UM", "chtablas.tps", UM, chtablas);

// Adds to the end of both vectors and leaves existing entries alone. It reads records and tables
// from other source files, such as REF and llantas, so it must not be called from the initializer
// of a global object, where those may not be constructed yet.
void declareCodeLists(std::vector<rt::TableDef*>& tables, std::vector<rt::RelationDef>& relations) {
  // The vector receives addresses, not copies. They stay valid because the tables are globals that
  // live until the program ends. The two base tables go in ahead of the aliases.
  tables.insert(tables.end(), {&chtablas,
                               &mtablas,
                               &Modalidades,
                               &MotivosEgresos,
                               &estatusLlantas,
                               &Especialidades,
                               &TipoOrdenTrabajo,
                               &ubicacionLlantas,
                               &marcasLlantas,
                               &tipoImpuesto,
                               &EstatusReparacion,
                               &tipoSiniestro,
                               &MarcasRefacciones,
                               &CategoriaRefacciones,
                               &TipoReparacion,
                               &TipoCombustible,
                               &medidasLlantas3,
                               &medidasLlantas2,
                               &EstatusOrdenTrabajo,
                               &MarcasAccesorios,
                               &TiposAccesorios,
                               &modeloLlantas,
                               &EstatusVehiculos,
                               &TiposLlantas,
                               &MedidaLlanta,
                               &DeptosUnidad,
                               &FabAutos,
                               &TipoAutos,
                               &LugFotos,
                               &Autores,
                               &ColorCarroceri,
                               &ColorInteriores,
                               &tipoGastos,
                               &estatusOC,
                               &motivoInfraccion,
                               &TipoServicio,
                               &Vias,
                               &UbicacionRefacciones,
                               &UM_});
  // The parent is the base table, not the alias UM_, and the join compares CONCEPTO with the unit
  // text alone. TIPO takes no part, so the link does not limit itself to list 1400.
  relations.push_back(
      relation(chtablas, refacciones, REF.KeyUM, CHT.CONCEPTO, REF.UNIDAD_DE_MEDIDA, kNone, kNone));
  // The only relation that carries a new number into its children.
  relations.push_back(
      relation(mtablas, chtablas, CHT.KeyTipo, MTA.TIPO, CHT.TIPO, kCascade, kCascade));
  // The tyre table llantas is the child of six lists, each through its own field and key: status,
  // location, brand, model, type and size. It stores the entry's text, and with kNone in both
  // slots a reworded entry leaves the old text in existing rows.
  relations.push_back(
      relation(estatusLlantas, llantas, LLA.keyEstatus, ESL.CONCEPTO, LLA.ESTATUS, kNone, kNone));
  relations.push_back(relation(ubicacionLlantas, llantas, LLA.keyUbicacion, UBL.CONCEPTO,
                               LLA.UBICACION, kNone, kNone));
  relations.push_back(
      relation(marcasLlantas, llantas, LLA.keyMarca, MAL.CONCEPTO, LLA.MARCA, kNone, kNone));
  relations.push_back(
      relation(tipoImpuesto, pagoImpuestos, PIM.keyTipo, TII.CONCEPTO, PIM.TIPO, kNone, kNone));
  // reparaciones is linked twice, here by ESTATUS and further down by TIPO. The two parents are
  // aliases of the same file, so the alias record and the child key must be kept paired.
  relations.push_back(relation(EstatusReparacion, reparaciones, REP.KeyEstatus, ESE.CONCEPTO,
                               REP.ESTATUS, kNone, kNone));
  relations.push_back(
      relation(tipoSiniestro, siniestros, SIN.keyTipo, TSI.CONCEPTO, SIN.TIPO, kNone, kNone));
  // Brand, category and location of a spare part come from three aliases, each joined to its own
  // text field in REF. Together with the unit relation above, this makes refacciones a child of
  // four links from the code lists.
  relations.push_back(relation(MarcasRefacciones, refacciones, REF.KeyMarca, MAR1.CONCEPTO,
                               REF.MARCA, kNone, kNone));
  relations.push_back(relation(CategoriaRefacciones, refacciones, REF.KeyCategoria, CAT.CONCEPTO,
                               REF.CATEGORIA, kNone, kNone));
  relations.push_back(
      relation(TipoReparacion, reparaciones, REP.KeyTipo, TIP4.CONCEPTO, REP.TIPO, kNone, kNone));
  // Fuel loads keep the fuel's text in CAR.COMBUSTIBLE, so rewording a fuel entry does not reach
  // loads already recorded.
  relations.push_back(relation(TipoCombustible, cargas, CAR.KeyCombustible, TIP2.CONCEPTO,
                               CAR.COMBUSTIBLE, kNone, kNone));
  // Only the status of a work order is linked here; TipoOrdenTrabajo is registered as a table but
  // has no relation in this function.
  relations.push_back(relation(EstatusOrdenTrabajo, otparent, OTP.KeyEstatus, EST2.CONCEPTO,
                               OTP.ESTATUS, kNone, kNone));
  relations.push_back(
      relation(modeloLlantas, llantas, LLA.keyModelo, MOL.CONCEPTO, LLA.MODELO, kNone, kNone));
  relations.push_back(
      relation(TiposLlantas, llantas, LLA.keyTipo, TIP1.CONCEPTO, LLA.TIPO, kNone, kNone));
  // Three aliases show list 2000, but only MedidaLlanta is the parent of a relation.
  // medidasLlantas2 and medidasLlantas3 are registered as tables alone, so size lookups that
  // follow a relation to llantas have to go through MedidaLlanta.
  relations.push_back(
      relation(MedidaLlanta, llantas, LLA.keyMedida, MED.CONCEPTO, LLA.MEDIDA, kNone, kNone));
  // Registered without a link: it carries no action and joins no fields.
  relations.push_back(rt::RelationDef{&TipoAutos, &unidades, &UNI.KeyTipo, {}, kNone, kNone});
  relations.push_back(
      relation(tipoGastos, gasdiv, GDI.KeyTipo, TGA.CONCEPTO, GDI.TIPO, kNone, kNone));
  // The status belongs to the purchase order itself, so the child is ordComParent; the order lines
  // in ordComChild are linked to spare parts in declareCatalogues instead.
  relations.push_back(
      relation(estatusOC, ordComParent, OCO.KeyEstatus, EOC.CONCEPTO, OCO.ESTATUS, kNone, kNone));
  relations.push_back(relation(motivoInfraccion, infracciones, INF.keyMotivo, MOI.CONCEPTO,
                               INF.MOTIVO, kNone, kNone));
  relations.push_back(
      relation(TipoServicio, servicios, SER.KeyTipo, TIS.CONCEPTO, SER.TIPO, kNone, kNone));
  // UBI1 is the spare parts location list, distinct from UBL, which serves the tyres. Both join on
  // CONCEPTO, so swapping the records would still compile and would pair the link with the wrong
  // alias.
  relations.push_back(relation(UbicacionRefacciones, refacciones, REF.KeyUbicacion, UBI1.CONCEPTO,
                               REF.UBICACION, kNone, kNone));
}

}  // namespace dict
