/*
 * Creates the global buffers and table definitions for work orders, repairs, repair programmes and
 * services, with starting values for new repairs and new services. declareWorkOrders then appends
 * the tables and their parent relations to the caller's lists. Most line tables cascade from their
 * parent, while the two CONCEPTO tables do not. Relations from a vehicle to these tables are
 * registered by the vehicle source, not here.
 */
#include "dictionary/workorders.h"

#include "dictionary/catalogues.h"

namespace dict {

// These must stay above the table definitions, which are built on them in top-to-bottom order.
OtparentRecord OTP;
OtpartesRecord XPA1;
OtrefaRecord OTR;
OtllantasRecord ORL;
OrdenManoObraRecord OMO;
OtserviciosRecord ORS;
OtmobraRecord MOB;
DatosotRecord DOT;
ReparacionesRecord REP;
ParReparaRecord PARE;
RefReparaRecord RERE;
LlantasReparaRecord LLR;
MoReparaRecord MOR;
SpReparaRecord SPR;
DatosrpRecord DRP;
ProrepRecord PRE;
DeprorepRecord DPR;
ServiciosRecord SER;

namespace {
// By name, so that it serves any buffer of the layout.
void set(rt::Record& r, const char* name, const rt::Value& v) {
  // A name the record lacks is skipped without any sign, so a misspelt name in the priming
  // functions below would simply leave that field without its default.
  if (rt::Field* f = r.field(name)) f->assign(v);
}

// A new repair is done by a workshop.
void primeReparaciones(rt::Record& r) { set(r, "ASIGNAR", rt::Value("TALLER")); }
// A new service is scheduled and warned by time (days) and by distance.
void primeServicios(rt::Record& r) {
  set(r, "PROGRAMARTIEMPO", rt::Value(1));
  set(r, "UNIDADTIEMPO", rt::Value("DIAS"));
  set(r, "AVISOTIEMPO", rt::Value(1));
  set(r, "PROGRAMARDISTANCIA", rt::Value(1));
  set(r, "AVISODISTANCIA", rt::Value(1));
}
}  // namespace

rt::TableDef otparent = table("otparent", "mq000043.tps", OTP);
rt::TableDef otpartes = table("otpartes", "mq000044.tps", XPA1);
rt::TableDef otrefa = table("otrefa", "mq000045.tps", OTR);
rt::TableDef otllantas = table("otllantas", "mq000041.tps", ORL);
rt::TableDef ordenManoObra = table("ordenManoObra", "mq000040.tps", OMO);
rt::TableDef otservicios = table("otservicios", "mq000046.tps", ORS);
rt::TableDef otmobra = table("otmobra", "mq000042.tps", MOB);
rt::TableDef datosot = table("datosot", "mq000017.tps", DOT);
// The last argument supplies the starting values for a new row; tables declared without it have no
// priming function.
rt::TableDef reparaciones = table("reparaciones", "mq000056.tps", REP, primeReparaciones);
rt::TableDef parRepara = table("parRepara", "mq000049.tps", PARE);
rt::TableDef refRepara = table("refRepara", "mq000055.tps", RERE);
rt::TableDef llantasRepara = table("llantasRepara", "mq000034.tps", LLR);
rt::TableDef moRepara = table("moRepara", "mq000037.tps", MOR);
rt::TableDef spRepara = table("spRepara", "mq000062.tps", SPR);
rt::TableDef datosrp = table("datosrp", "mq000018.tps", DRP);
rt::TableDef prorep = table("prorep", "mq000053.tps", PRE);
rt::TableDef deprorep = table("deprorep", "mq000020.tps", DPR);
rt::TableDef servicios = table("servicios", "mq000058.tps", SER, primeServicios);

void declareWorkOrders(std::vector<rt::TableDef*>& tables,
                       std::vector<rt::RelationDef>& relations) {
  // `servicios` is listed as a table, though no relation below has it as parent.
  tables.insert(tables.end(),
                {&otparent, &otpartes, &otrefa, &otllantas, &ordenManoObra, &otservicios, &otmobra,
                 &datosot, &reparaciones, &parRepara, &refRepara, &llantasRepara, &moRepara,
                 &spRepara, &datosrp, &prorep, &deprorep, &servicios});
  // Orders are linked by ID, not by the FOLIO they also carry. This relation has no cascade,
  // unlike those of the order's other line tables, so its rows need separate handling.
  relations.push_back(relation(otparent, datosot, DOT.KeyOT, OTP.ID, DOT.OT, kNone, kNone));
  relations.push_back(
      relation(otparent, otservicios, ORS.KeyOrden, OTP.ID, ORS.ORDEN, kNone, kCascade));
  relations.push_back(
      relation(otparent, otpartes, XPA1.KeyOrden, OTP.ID, XPA1.ORDEN, kNone, kCascade));
  relations.push_back(
      relation(otparent, ordenManoObra, OMO.KeyOrden, OTP.ID, OMO.ORDEN, kNone, kCascade));
  relations.push_back(
      relation(otparent, otllantas, ORL.KeyOrden, OTP.ID, ORL.ORDEN, kNone, kCascade));
  relations.push_back(relation(otparent, otrefa, OTR.KeyOrden, OTP.ID, OTR.ORDEN, kNone, kCascade));
  relations.push_back(
      relation(otparent, otmobra, MOB.KeyOrden, OTP.ID, MOB.ORDEN, kNone, kCascade));
  // Repairs have no ID field, so FOLIO plays that part: a line with REPARACION 12 belongs to the
  // repair with FOLIO 12. As with `datosot`, this table does not cascade.
  relations.push_back(relation(reparaciones, datosrp, DRP.KeyFP, REP.FOLIO, DRP.FP, kNone, kNone));
  relations.push_back(relation(reparaciones, parRepara, PARE.KeyReparacion, REP.FOLIO,
                               PARE.REPARACION, kNone, kCascade));
  relations.push_back(relation(reparaciones, llantasRepara, LLR.KeyReparacion, REP.FOLIO,
                               LLR.REPARACION, kNone, kCascade));
  relations.push_back(relation(reparaciones, spRepara, SPR.KeyReparacion, REP.FOLIO, SPR.REPARACION,
                               kNone, kCascade));
  relations.push_back(relation(reparaciones, moRepara, MOR.KeyReparacion, REP.FOLIO, MOR.REPARACION,
                               kNone, kCascade));
  relations.push_back(relation(reparaciones, refRepara, RERE.KeyReparacion, REP.FOLIO,
                               RERE.REPARACION, kNone, kCascade));
  // Here a repair line is on the parent side and the catalogue `partes` on the other, joined by
  // part code. Without a cascade, the line does not carry the catalogue row along.
  relations.push_back(
      relation(parRepara, partes, PTS.KeyCodigo, PARE.CODIGO, PTS.CODIGO, kNone, kNone));
  // REPARACION in these rows holds the ID of a `prorep` row, not the FOLIO of a repair.
  relations.push_back(
      relation(prorep, deprorep, DPR.KeyReparacion, PRE.ID, DPR.REPARACION, kNone, kCascade));
}

}  // namespace dict
