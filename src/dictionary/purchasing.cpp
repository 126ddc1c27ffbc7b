/*
 * Defines the purchasing, stock, insurance and expense records, binds each to a table definition,
 * and registers the tables and their relations. The records come first, then the tables that refer
 * to them, since globals in one source file are constructed from top to bottom. declarePurchasing
 * then hands out pointers to these globals, so the caller's list does not own them.
 */
#include "dictionary/purchasing.h"

namespace dict {

OrdComParentRecord OCO;
OrdComParentRecord OR2("OR2", "or2:");
OrdComParentRecord OR3("OR3", "or3:");
OrdComChildRecord ORR;
LlantasOCRecord LLO;
DatosocRecord DOCO;
ComprasRecord COMP;
ComprasChildRecord COCH;
LlantasCompraRecord LLC;
DatoscomRecord DCO;
EnsarefaRecord ENS;
KardexRecord KAR;
PolizasRecord POL;
CoberturasRecord COB;
CalendarioPolizasRecord CAP;
PagoSegurosRecord PSE;
PagoImpuestosRecord PIM;
GasdivRecord GDI;
GralgastosRecord GRA;

rt::TableDef ordComParent = table("ordComParent", "mq000039.tps", OCO);
// Shares the file of ordComParent but has its own record, so two orders can be held at once. It
// takes ordComParent as an argument and therefore has to be defined after it.
rt::TableDef Orden2 = alias("Orden2", "mq000039.tps", OR2, ordComParent);
rt::TableDef orden3 = alias("orden3", "mq000039.tps", OR3, ordComParent);
rt::TableDef ordComChild = table("ordComChild", "mq000038.tps", ORR);
rt::TableDef llantasOC = table("llantasOC", "mq000033.tps", LLO);
rt::TableDef datosoc = table("datosoc", "mq000016.tps", DOCO);
rt::TableDef compras = table("compras", "mq000012.tps", COMP);
rt::TableDef comprasChild = table("comprasChild", "mq000013.tps", COCH);
rt::TableDef llantasCompra = table("llantasCompra", "mq000032.tps", LLC);
rt::TableDef datoscom = table("datoscom", "mq000015.tps", DCO);
rt::TableDef ensarefa = table("ensarefa", "mq000023.tps", ENS);
rt::TableDef kardex = table("kardex", "mq000030.tps", KAR);
rt::TableDef polizas = table("polizas", "mq000052.tps", POL);
rt::TableDef coberturas = table("coberturas", "mq000010.tps", COB);
rt::TableDef calendarioPolizas = table("calendarioPolizas", "CALENDAR", CAP);
rt::TableDef pagoSeguros = table("pagoSeguros", "mq000048.tps", PSE);
rt::TableDef pagoImpuestos = table("pagoImpuestos", "mq000047.tps", PIM);
rt::TableDef gasdiv = table("gasdiv", "mq000026.tps", GDI);
rt::TableDef gralgastos = table("gralgastos", "mq000027.tps", GRA);

void declarePurchasing(std::vector<rt::TableDef*>& tables,
                       std::vector<rt::RelationDef>& relations) {
  tables.insert(tables.end(), {&ordComParent, &Orden2, &orden3, &ordComChild, &llantasOC, &datosoc,
                               &compras, &comprasChild, &llantasCompra, &datoscom, &ensarefa,
                               &kardex, &polizas, &coberturas, &calendarioPolizas, &pagoSeguros,
                               &pagoImpuestos, &gasdiv, &gralgastos});
  // The arguments run parent, child, the child's key, the linked field on each side, then two
  // actions, the last being the one for deletes. Deleting an order does not cascade to its
  // purchases.
  relations.push_back(
      relation(ordComParent, compras, COMP.KeyOrden, OCO.FOLIO, COMP.ORDENCOMPRA, kNone, kNone));
  // Tyre lines belong to their order: deleting order folio 120 also deletes the rows whose
  // FOLIOORDEN is 120.
  relations.push_back(
      relation(ordComParent, llantasOC, LLO.KeyOrden, OCO.FOLIO, LLO.FOLIOORDEN, kNone, kCascade));
  relations.push_back(
      relation(ordComParent, ordComChild, ORR.KeyOrden, OCO.FOLIO, ORR.ORDEN, kNone, kCascade));
  // Here the line is the first side and the order the second, reached through its folio key, so
  // this relation leads from a line to its order.
  relations.push_back(
      relation(datosoc, ordComParent, OCO.KeyFolio, DOCO.OC, OCO.FOLIO, kNone, kNone));
  relations.push_back(
      relation(compras, datoscom, DCO.KeyCompra, COMP.FOLIO, DCO.COMPRA, kNone, kNone));
  relations.push_back(
      relation(compras, llantasCompra, LLC.KeyCompra, COMP.FOLIO, LLC.COMPRA, kNone, kCascade));
  relations.push_back(
      relation(compras, comprasChild, COCH.KeyCompra, COMP.FOLIO, COCH.COMPRA, kNone, kCascade));
  // Payments are not cascaded, so deleting a policy does not take its payment rows along.
  relations.push_back(
      relation(polizas, pagoSeguros, PSE.keyPoliza, POL.NUMERO, PSE.POLIZA, kNone, kNone));
  relations.push_back(
      relation(polizas, calendarioPolizas, CAP.keyPoliza, POL.NUMERO, CAP.NUMERO, kNone, kCascade));
  // Policies of one number share its coverages: they go with the last one.
  rt::RelationDef coverages =
      relation(polizas, coberturas, COB.KeyPoliza, POL.NUMERO, COB.POLIZA, kNone, kCascade);
  // Has to be set before push_back, which stores a copy. With two policies numbered A1, deleting
  // the first keeps the A1 coverages and deleting the second removes them.
  coverages.sharedBy = &POL.keyPoliza;
  relations.push_back(coverages);
}

}  // namespace dict
