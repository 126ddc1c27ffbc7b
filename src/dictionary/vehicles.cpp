/*
 * Creates the global buffers and table definitions for vehicles and their sub-records, and
 * registers the relations in which the vehicle table is the parent. The buffers come first, the
 * table definitions are built on them, and declareVehicles later hands out pointers to those
 * tables. The relations also refer to buffers and tables defined in other dictionary sources, so
 * that function belongs after start-up construction, not in a global's initialiser.
 */
#include "dictionary/vehicles.h"

#include "dictionary/operations.h"
#include "dictionary/purchasing.h"
#include "dictionary/workorders.h"

namespace dict {

// Globals in one source file are constructed from top to bottom, so these buffers must stay above
// the table definitions that use them.
UnidadesRecord UNI;
AccesoriosRecord ACC;
CamunidadRecord CAU;
DoctosRecord DOC;
FotosRecord FOT;
LlanUnidRecord LLU;
// Each alias has a buffer of its own, so filling it does not overwrite UNI. UNI2 also passes a
// separate key prefix, while UNI3 passes the same empty one that UNI gets by default.
UnidadesRecord UNI2{"UNI2", "uni2:"};
UnidadesRecord UNI3{"UNI3", ""};

namespace {
// By name, so that it serves any buffer of the layout (the aliases' too).
void primeUnidades(rt::Record& r) {
  // A record without this field is left as it is. The text has 10 characters and the field is
  // declared with 11.
  if (rt::Field* f = r.field("MEDICION")) f->assign(rt::Value("KILOMETROS"));
}
}  // namespace

rt::TableDef unidades = table("unidades", "mq000064.tps", UNI, primeUnidades);
rt::TableDef accesorios = table("accesorios", "mq000001.tps", ACC);
rt::TableDef camunidad = table("camunidad", "mq000006.tps", CAU);
rt::TableDef doctos = table("doctos", "mq000022.tps", DOC);
rt::TableDef fotos = table("fotos", "mq000025.tps", FOT);
rt::TableDef llanUnid = table("llanUnid", "mq000035.tps", LLU);
// The aliases name the same file as `unidades` and take that definition as an argument, so they
// must follow it. The priming function is passed again for each alias.
rt::TableDef Unidades2 = alias("Unidades2", "mq000064.tps", UNI2, unidades, primeUnidades);
rt::TableDef Unidades3 = alias("Unidades3", "mq000064.tps", UNI3, unidades, primeUnidades);

// Appends to both lists and keeps what they already hold; a second call on the same lists would
// add everything twice.
void declareVehicles(std::vector<rt::TableDef*>& tables, std::vector<rt::RelationDef>& relations) {
  tables.insert(tables.end(), {&unidades, &accesorios, &camunidad, &doctos, &fotos, &llanUnid,
                               &Unidades2, &Unidades3});

  // Operational tables such as this one are linked through the vehicle's CODIGO, a text. The child
  // key named in the call is the one on the child field that is compared.
  relations.push_back(
      relation(unidades, calviajes, CVI.keyUnidad, UNI.CODIGO, CVI.UNIDAD, kNone, kNone));
  relations.push_back(
      relation(unidades, gralgastos, GRA.KeyUnidad, UNI.CODIGO, GRA.UNIDAD, kNone, kNone));
  relations.push_back(
      relation(unidades, pagoImpuestos, PIM.keyUnidad, UNI.CODIGO, PIM.UNIDAD, kNone, kCascade));
  relations.push_back(
      relation(unidades, pagoSeguros, PSE.keyUnidad, UNI.CODIGO, PSE.UNIDAD, kNone, kCascade));
  // The sub-records declared beside the vehicle are linked through its numeric ID. An accessory
  // with UNIDAD 7 belongs to the vehicle with ID 7, whatever that vehicle's CODIGO is.
  relations.push_back(
      relation(unidades, accesorios, ACC.KeyUnidad, UNI.ID, ACC.UNIDAD, kNone, kCascade));
  relations.push_back(
      relation(unidades, reparaciones, REP.KeyUnidad, UNI.CODIGO, REP.UNIDAD, kNone, kNone));
  relations.push_back(
      relation(unidades, polizas, POL.keyUnidad, UNI.CODIGO, POL.UNIDAD, kNone, kCascade));
  relations.push_back(
      relation(unidades, fotos, FOT.KeyUnidad, UNI.ID, FOT.UNIDAD, kNone, kCascade));
  relations.push_back(
      relation(unidades, coberturas, COB.KeyUnidad, UNI.CODIGO, COB.UNIDAD, kNone, kCascade));
  relations.push_back(
      relation(unidades, camunidad, CAU.KeyUnidad, UNI.ID, CAU.UNIDAD, kNone, kCascade));
  relations.push_back(
      relation(unidades, gasdiv, GDI.KeyUnidad, UNI.CODIGO, GDI.UNIDAD, kNone, kNone));
  relations.push_back(
      relation(unidades, aceites, ACE.KeyUnidad, UNI.CODIGO, ACE.UNIDAD, kNone, kNone));
  relations.push_back(
      relation(unidades, otparent, OTP.KeyUnidad, UNI.CODIGO, OTP.UNIDAD, kNone, kNone));
  relations.push_back(
      relation(unidades, prorep, PRE.KeyUnidad, UNI.CODIGO, PRE.UNIDAD, kNone, kNone));
  relations.push_back(
      relation(unidades, doctos, DOC.KeyUnidad, UNI.ID, DOC.UNIDAD, kNone, kCascade));
  relations.push_back(
      relation(unidades, montajes, MON.KeyUnidad, UNI.CODIGO, MON.UNIDAD, kNone, kNone));
  relations.push_back(
      relation(unidades, llanUnid, LLU.KeyUnidad, UNI.ID, LLU.UNIDAD, kNone, kCascade));
  // This table is linked by CODIGO and still cascades, so the kind of link does not tell which
  // rule applies; check the last argument of each relation.
  relations.push_back(
      relation(unidades, llantas, LLA.keyUnidad, UNI.CODIGO, LLA.UNIDAD, kNone, kCascade));
  relations.push_back(
      relation(unidades, siniestros, SIN.keyUnidad, UNI.CODIGO, SIN.UNIDAD, kNone, kNone));
  relations.push_back(
      relation(unidades, bitacora, BIT.keyUnidad, UNI.CODIGO, BIT.UNIDAD, kNone, kNone));
  relations.push_back(
      relation(unidades, infracciones, INF.keyUnidad, UNI.CODIGO, INF.UNIDAD, kNone, kNone));
  relations.push_back(
      relation(unidades, viajes, VIA.keyUnidad, UNI.CODIGO, VIA.UNIDAD, kNone, kNone));
  relations.push_back(
      relation(unidades, servicios, SER.KeyUnidad, UNI.CODIGO, SER.UNIDAD, kNone, kNone));
  relations.push_back(
      relation(unidades, cargas, CAR.KeyUnidad, UNI.CODIGO, CAR.UNIDAD, kNone, kCascade));
}

}  // namespace dict
