#include "dictionary/vehicles.h"

namespace dict {

UnidadesRecord UNI;
AccesoriosRecord ACC;
CamunidadRecord CAU;
DoctosRecord DOC;
FotosRecord FOT;
LlanUnidRecord LLU;
UnidadesRecord UNI2{"UNI2", "uni2:"};
UnidadesRecord UNI3{"UNI3", ""};

namespace {
void primeUnidades(rt::Record& r) { static_cast<UnidadesRecord&>(r).MEDICION = "KILOMETROS"; }
}  // namespace

rt::TableDef unidades = table("unidades", "mq000064.tps", UNI, primeUnidades);
rt::TableDef accesorios = table("accesorios", "mq000001.tps", ACC);
rt::TableDef camunidad = table("camunidad", "mq000006.tps", CAU);
rt::TableDef doctos = table("doctos", "mq000022.tps", DOC);
rt::TableDef fotos = table("fotos", "mq000025.tps", FOT);
rt::TableDef llanUnid = table("llanUnid", "mq000035.tps", LLU);
rt::TableDef Unidades2 = alias("Unidades2", "mq000064.tps", UNI2, unidades, primeUnidades);
rt::TableDef Unidades3 = alias("Unidades3", "mq000064.tps", UNI3, unidades, primeUnidades);

void declareVehicles(std::vector<rt::TableDef*>& tables, std::vector<rt::RelationDef>& relations) {
  tables.insert(tables.end(), {&unidades, &accesorios, &camunidad, &doctos, &fotos, &llanUnid,
                               &Unidades2, &Unidades3});

  relations.push_back(
      relation(unidades, accesorios, ACC.KeyUnidad, UNI.ID, ACC.UNIDAD, kNone, kCascade));
  relations.push_back(
      relation(unidades, fotos, FOT.KeyUnidad, UNI.ID, FOT.UNIDAD, kNone, kCascade));
  relations.push_back(
      relation(unidades, camunidad, CAU.KeyUnidad, UNI.ID, CAU.UNIDAD, kNone, kCascade));
  relations.push_back(
      relation(unidades, doctos, DOC.KeyUnidad, UNI.ID, DOC.UNIDAD, kNone, kCascade));
  relations.push_back(
      relation(unidades, llanUnid, LLU.KeyUnidad, UNI.ID, LLU.UNIDAD, kNone, kCascade));
}

}  // namespace dict
