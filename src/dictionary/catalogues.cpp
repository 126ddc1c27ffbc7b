#include "dictionary/catalogues.h"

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
  (void)relations;
}

}  // namespace dict
