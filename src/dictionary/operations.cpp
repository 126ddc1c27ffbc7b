/*
 * Defines the record buffers and tables of the operations files, with a priming function for new
 * mountings, and lists the tables and the relations they head. Relations hold only the addresses
 * of tables, keys and fields, some of them defined in other areas, so declareOperations reads none
 * of their contents.
 */
#include "dictionary/operations.h"

#include "dictionary/people.h"
#include "dictionary/workorders.h"

namespace dict {

CargasRecord CAR;
LlantasRecord LLA;
MontajesRecord MON;
SalLantasRecord SLA;
AceitesRecord ACE;
ViajesRecord VIA;
ViaparadasRecord VIP;
CalviajesRecord CVI;
EscalasRecord SCL;
BitacoraRecord BIT;
SiniestrosRecord SIN;
ImaSinRecord ISI;
InfraccionesRecord INF;

namespace {
// By name, so that it serves any buffer of the layout.
void set(rt::Record& r, const char* name, const rt::Value& v) {
  // A name the record lacks is skipped without an error.
  if (rt::Field* f = r.field(name)) f->assign(v);
}

// A new mounting is a mounting by a workshop.
void primeMontajes(rt::Record& r) {
  set(r, "E_T", rt::Value("Taller"));
  set(r, "TIPO", rt::Value("Montaje"));
}
}  // namespace

rt::TableDef cargas = table("cargas", "mq000007.tps", CAR);
rt::TableDef llantas = table("llantas", "mq000031.tps", LLA);
// Both primed values fit their fields: "Taller" is 6 characters in an E_T of 7, "Montaje" 7 in a
// TIPO of 11.
rt::TableDef montajes = table("montajes", "mq000036.tps", MON, primeMontajes);
rt::TableDef salLantas = table("salLantas", "mq000057.tps", SLA);
rt::TableDef aceites = table("aceites", "mq000002.tps", ACE);
rt::TableDef viajes = table("viajes", "mq000066.tps", VIA);
rt::TableDef viaparadas = table("viaparadas", "mq000067.tps", VIP);
rt::TableDef calviajes = table("calviajes", "mq000004.tps", CVI);
rt::TableDef escalas = table("escalas", "mq000024.tps", SCL);
rt::TableDef bitacora = table("bitacora", "mq000003.tps", BIT);
rt::TableDef siniestros = table("siniestros", "mq000061.tps", SIN);
rt::TableDef imaSin = table("imaSin", "mq000028.tps", ISI);
rt::TableDef infracciones = table("infracciones", "mq000029.tps", INF);

void declareOperations(std::vector<rt::TableDef*>& tables,
                       std::vector<rt::RelationDef>& relations) {
  tables.insert(tables.end(),
                {&cargas, &llantas, &montajes, &salLantas, &aceites, &viajes, &viaparadas,
                 &calviajes, &escalas, &bitacora, &siniestros, &imaSin, &infracciones});
  // Here the fuel load is the parent and the company the child, found by its code. Both rules must
  // stay None: a cascading delete would take the company away with one load.
  relations.push_back(
      relation(cargas, companias, COM.KeyCodigo, CAR.ESTACION, COM.CODIGO, kNone, kNone));
  // The tyre relations link on SERIE, not ID, and delete nothing, so mountings and exits outlast
  // the tyre's own row.
  relations.push_back(
      relation(llantas, salLantas, SLA.KeySerie, LLA.SERIE, SLA.SERIE, kNone, kNone));
  relations.push_back(
      relation(llantas, otllantas, ORL.KeySerie, LLA.SERIE, ORL.SERIE, kNone, kNone));
  relations.push_back(
      relation(llantas, llantasRepara, LLR.KeySerie, LLA.SERIE, LLR.SERIE, kNone, kNone));
  relations.push_back(
      relation(llantas, montajes, MON.KeyLlanta, LLA.SERIE, MON.LLANTA, kNone, kNone));
  // Stops are deleted with their trip. The two sides differ in type: VIA.ID is a long, VIP.VIAJE a
  // decimal without places.
  relations.push_back(
      relation(viajes, viaparadas, VIP.KeyViaje, VIA.ID, VIP.VIAJE, kNone, kCascade));
  relations.push_back(
      relation(calviajes, escalas, SCL.KeyViaje, CVI.ID, SCL.VIAJE, kNone, kCascade));
  relations.push_back(
      relation(siniestros, imaSin, ISI.KeySiniestro, SIN.ID, ISI.SINESTRO, kNone, kCascade));
}

}  // namespace dict
