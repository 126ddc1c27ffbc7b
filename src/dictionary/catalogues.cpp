/*
 * Defines the global records and table definitions of the catalogues, then registers the tables
 * together with the relations in which they are the parent. A record is passed to its table
 * definition, and an alias also takes the base definition, so the order down the file is record,
 * base table, alias. The relations also use records defined in other source files, so they are
 * built inside declareCatalogues, which has to run once static initialization has finished.
 */
#include "dictionary/catalogues.h"

#include "dictionary/operations.h"
#include "dictionary/purchasing.h"
#include "dictionary/workorders.h"

namespace dict {

PartesRecord PTS;
ServiciosPreventivoRecord SEP;
RefaccionesRecord REF;
RefaccionesRecord A2R{"A2R", ""};
RefaccionesRecord ARE2{"ARE2", ""};
DescrepRecord DER;
ServiciosUnidadesRecord SERU;
ServiciosUnidadesRecord ASE2{"ASE2", ""};
ServiciosUnidadesRecord A2S{"A2S", ""};

rt::TableDef partes = table("partes", "mq000050.tps", PTS);
rt::TableDef serviciosPreventivo = table("serviciosPreventivo", "mq000059.tps", SEP);
rt::TableDef refacciones = table("refacciones", "mq000054.tps", REF);
// An alias repeats the file name of its base table but brings its own record, so the two names
// must stay equal if the file is ever renamed.
rt::TableDef A2Refacciones = alias("A2Refacciones", "mq000054.tps", A2R, refacciones);
rt::TableDef ARefacciones = alias("ARefacciones", "mq000054.tps", ARE2, refacciones);
rt::TableDef descrep = table("descrep", "mq000021.tps", DER);
rt::TableDef serviciosUnidades = table("serviciosUnidades", "mq000060.tps", SERU);
rt::TableDef AServicios = alias("AServicios", "mq000060.tps", ASE2, serviciosUnidades);
rt::TableDef A2Servicios = alias("A2Servicios", "mq000060.tps", A2S, serviciosUnidades);

void declareCatalogues(std::vector<rt::TableDef*>& tables,
                       std::vector<rt::RelationDef>& relations) {
  tables.insert(tables.end(),
                {&partes, &serviciosPreventivo, &refacciones, &A2Refacciones, &ARefacciones,
                 &descrep, &serviciosUnidades, &AServicios, &A2Servicios});

  relations.push_back(
      relation(partes, otpartes, XPA1.KeyCodigo, PTS.CODIGO, XPA1.CODIGO, kNone, kNone));

  relations.push_back(relation(serviciosPreventivo, spRepara, SPR.KeyServicio, SEP.CODIGO,
                               SPR.SERVICIO, kNone, kNone));
  relations.push_back(relation(serviciosPreventivo, servicios, SER.KeyCodigo, SEP.CODIGO,
                               SER.CODIGO, kNone, kNone));
  relations.push_back(relation(serviciosPreventivo, otservicios, ORS.KeyServicio, SEP.CODIGO,
                               ORS.SERVICIO, kNone, kNone));

  // The stock movements are the one child of refacciones with a cascade, and it sits in the last
  // slot, so a changed code is not carried into them.
  relations.push_back(
      relation(refacciones, kardex, KAR.KeyRefaccion, REF.CODIGO, KAR.REFACCION, kNone, kCascade));
  relations.push_back(
      relation(refacciones, ensarefa, ENS.KeyRefaccion, REF.CODIGO, ENS.REFACCION, kNone, kNone));
  relations.push_back(
      relation(refacciones, aceites, ACE.keyAceite, REF.CODIGO, ACE.CODIGO, kNone, kNone));
  relations.push_back(
      relation(refacciones, otrefa, OTR.KeyRefaccion, REF.CODIGO, OTR.REFACCION, kNone, kNone));
  relations.push_back(relation(refacciones, comprasChild, COCH.KeyRefaccion, REF.CODIGO,
                               COCH.REFACCION, kNone, kNone));
  relations.push_back(relation(refacciones, ordComChild, ORR.KeyRefaccion, REF.CODIGO,
                               ORR.REFACCION, kNone, kNone));
  relations.push_back(
      relation(refacciones, refRepara, RERE.KeyCodigo, REF.CODIGO, RERE.CODIGO, kNone, kNone));

  // spRepara has two parents here, both joined on SPR.SERVICIO through the same key. The link from
  // serviciosPreventivo takes no action, while this one cascades in its last slot.
  relations.push_back(relation(serviciosUnidades, spRepara, SPR.KeyServicio, SERU.CODIGO,
                               SPR.SERVICIO, kNone, kCascade));
}

}  // namespace dict
