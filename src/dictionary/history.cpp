/*
 * Defines the record buffers and tables of the history files and appends the tables to the
 * dictionary's list; the relations parameter stays unnamed because nothing is added to it.
 */
#include "dictionary/history.h"

namespace dict {

HbitacoraRecord HBI;
HCargasRecord CAR1;
HinfraccionesRecord HIN;
HsiniestrosRecord HSI;
HviajesRecord HVI;
HviaparadasRecord VIP1;

// A table keeps the address of its record, so both are globals.
rt::TableDef hbitacora = table("hbitacora", "hb000001.tps", HBI);
rt::TableDef HCargas = table("HCargas", "hc000001.tps", CAR1);
rt::TableDef hinfracciones = table("hinfracciones", "hi000001.tps", HIN);
rt::TableDef hsiniestros = table("hsiniestros", "hs000001.tps", HSI);
rt::TableDef hviajes = table("hviajes", "hv000001.tps", HVI);
rt::TableDef hviaparadas = table("hviaparadas", "hpv00001.tps", VIP1);

void declareHistory(std::vector<rt::TableDef*>& tables, std::vector<rt::RelationDef>&) {
  tables.insert(tables.end(),
                {&hbitacora, &HCargas, &hinfracciones, &hsiniestros, &hviajes, &hviaparadas});
}

}  // namespace dict
