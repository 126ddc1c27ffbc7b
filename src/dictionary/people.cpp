/*
 * Defines the buffers and tables for drivers, persons, companies, contacts and cities, and
 * registers the relations they head. An alias shares its base's file name but has its own record
 * buffer, so a second row of the same file can be held beside the first; some aliases also head
 * relations. declarePeople appends the tables first and then the relations grouped by parent. No
 * relation here passes on a changed key value, and only a few delete their children.
 */
#include "dictionary/people.h"

#include "dictionary/operations.h"
#include "dictionary/purchasing.h"
#include "dictionary/vehicles.h"
#include "dictionary/workorders.h"

namespace dict {

ChoferesRecord CHO;
// An alias gets a second object of the same layout, with a prefix and key prefix of its own, so
// filling it leaves CHO untouched.
ChoferesRecord ESC{"ESC", "esc:"};
ChoferesRecord COP{"COP", ""};
HisChoRecord HCH;
TelefonoChoferRecord TEC;
TelefonoChoferRecord TIT{"TIT", "tit:"};
PersonasRecord PERS;
PersonasRecord AUO{"AUO", "auo:"};
PersonasRecord ASI{"ASI", ""};
CompaniasRecord COM;
CompaniasRecord EST3{"EST3", ""};
CompaniasRecord EST4{"EST4", ""};
CompaniasRecord ASE{"ASE", ""};
CompaniasRecord AGE1{"AGE1", ""};
ContactosRecord CNT;
CiudadesRecord CIU;
CiudadesRecord CIU2{"CIU2", ""};

rt::TableDef choferes = table("choferes", "mq000008.tps", CHO);
// The file name is written out again because alias does not read it from the base; if a base's
// file is renamed, its aliases must follow.
rt::TableDef EstatusChoferes = alias("EstatusChoferes", "mq000008.tps", ESC, choferes);
rt::TableDef copilotos = alias("copilotos", "mq000008.tps", COP, choferes);
rt::TableDef HisCho = table("HisCho", "HISCHO", HCH);
rt::TableDef telefonoChofer = table("telefonoChofer", "mq000063.tps", TEC);
rt::TableDef TiposTelefono = alias("TiposTelefono", "mq000063.tps", TIT, telefonoChofer);
rt::TableDef personas = table("personas", "mq000051.tps", PERS);
rt::TableDef autorizaorden = alias("autorizaorden", "mq000051.tps", AUO, personas);
rt::TableDef AsignaReparacion = alias("AsignaReparacion", "mq000051.tps", ASI, personas);
rt::TableDef companias = table("companias", "mq000011.tps", COM);
rt::TableDef Estacion2 = alias("Estacion2", "mq000011.tps", EST3, companias);
rt::TableDef Estacion3 = alias("Estacion3", "mq000011.tps", EST4, companias);
rt::TableDef Aseguradoras = alias("Aseguradoras", "mq000011.tps", ASE, companias);
rt::TableDef agenautos = alias("agenautos", "mq000011.tps", AGE1, companias);
rt::TableDef contactos = table("contactos", "mq000014.tps", CNT);
rt::TableDef ciudades = table("ciudades", "mq000009.tps", CIU);
rt::TableDef Ciudades2 = alias("Ciudades2", "mq000009.tps", CIU2, ciudades);

void declarePeople(std::vector<rt::TableDef*>& tables, std::vector<rt::RelationDef>& relations) {
  tables.insert(tables.end(),
                {&choferes, &EstatusChoferes, &copilotos, &HisCho, &telefonoChofer, &TiposTelefono,
                 &personas, &autorizaorden, &AsignaReparacion, &companias, &Estacion2, &Estacion3,
                 &Aseguradoras, &agenautos, &contactos, &ciudades, &Ciudades2});

  // There are two kinds of driver link. Trips, claims, logbook entries, fines, otmobra and
  // unidades hold the driver's CODIGO and are kept when the driver is deleted; telefonoChofer,
  // fotos and HisCho hold the driver's ID and are deleted too.
  relations.push_back(
      relation(choferes, calviajes, CVI.keyChofer, CHO.CODIGO, CVI.CHOFER, kNone, kNone));
  relations.push_back(
      relation(choferes, telefonoChofer, TEC.KeyChofer, CHO.ID, TEC.CHOFER, kNone, kCascade));
  relations.push_back(
      relation(choferes, fotos, FOT.KeyChofer, CHO.ID, FOT.CHOFER, kNone, kCascade));
  relations.push_back(
      relation(choferes, otmobra, MOB.KeyEmpleado, CHO.CODIGO, MOB.EMPLEADO, kNone, kNone));
  relations.push_back(
      relation(choferes, HisCho, HCH.KeyChofer, CHO.ID, HCH.CHOFER, kNone, kCascade));
  relations.push_back(
      relation(choferes, siniestros, SIN.keyChofer, CHO.CODIGO, SIN.CHOFER, kNone, kNone));
  relations.push_back(
      relation(choferes, bitacora, BIT.keyChofer, CHO.CODIGO, BIT.CHOFER, kNone, kNone));
  relations.push_back(
      relation(choferes, infracciones, INF.keyChofer, CHO.CODIGO, INF.CHOFER, kNone, kNone));
  relations.push_back(
      relation(choferes, viajes, VIA.keyChofer, CHO.CODIGO, VIA.CHOFER, kNone, kNone));
  relations.push_back(
      relation(choferes, unidades, UNI.PorChofer, CHO.CODIGO, UNI.CHOFER, kNone, kNone));

  // calviajes has a second link to a driver, COPILOTO, and the alias gives it a parent of its own
  // beside choferes.
  relations.push_back(
      relation(copilotos, calviajes, CVI.keyCopiloto, COP.CODIGO, CVI.COPILOTO, kNone, kNone));

  // These children store the person's ID, not a code. None on delete means that removing a person
  // leaves them as they are, ID included.
  relations.push_back(
      relation(personas, salLantas, SLA.KeyAutoriza, PERS.ID, SLA.AUTORIZA, kNone, kNone));
  relations.push_back(
      relation(personas, prorep, PRE.KeyPersona, PERS.ID, PRE.SOLICITA, kNone, kNone));
  relations.push_back(
      relation(personas, ordComParent, OCO.KeySolicita, PERS.ID, OCO.SOLICITA, kNone, kNone));
  relations.push_back(
      relation(personas, montajes, MON.KeyPersona, PERS.ID, MON.PERSONA, kNone, kNone));
  relations.push_back(
      relation(personas, otparent, OTP.KeyAsignar, PERS.ID, OTP.ASIGNADO, kNone, kNone));

  // otparent names two persons, ASIGNADO and AUTORIZA; the second is resolved through the alias so
  // that both rows can be in memory at once.
  relations.push_back(
      relation(autorizaorden, otparent, OTP.KeyAutoriza, AUO.ID, OTP.AUTORIZA, kNone, kNone));

  relations.push_back(
      relation(AsignaReparacion, reparaciones, REP.KeyRealiza, ASI.ID, REP.ASIGNADO, kNone, kNone));

  // Companies are linked by CODIGO whatever part they play in the child, such as TALLER in
  // montajes or ASEGURADORA in siniestros.
  relations.push_back(
      relation(companias, compras, COMP.KeyAcreedor, COM.CODIGO, COMP.ACREEDOR, kNone, kNone));
  relations.push_back(relation(companias, siniestros, SIN.keyAseguradora, COM.CODIGO,
                               SIN.ASEGURADORA, kNone, kNone));
  relations.push_back(
      relation(companias, reparaciones, REP.KeyEmpresa, COM.CODIGO, REP.EMPRESA, kNone, kNone));
  relations.push_back(
      relation(companias, montajes, MON.KeyTaller, COM.CODIGO, MON.TALLER, kNone, kNone));
  relations.push_back(
      relation(companias, otparent, OTP.KeyEmpresa, COM.CODIGO, OTP.EMPRESA, kNone, kNone));
  relations.push_back(
      relation(companias, gasdiv, GDI.KeyAcreedor, COM.CODIGO, GDI.ACREEDOR, kNone, kNone));
  relations.push_back(
      relation(companias, ordComParent, OCO.KeyAcreedor, COM.CODIGO, OCO.ACREEDOR, kNone, kNone));
  relations.push_back(
      relation(companias, otmobra, MOB.KeyEmpresa, COM.CODIGO, MOB.EMPRESA, kNone, kNone));
  // The only company relation that cascades: a company's contacts are deleted with it, its other
  // records stay.
  relations.push_back(
      relation(companias, contactos, CNT.KeyCia, COM.CODIGO, CNT.CIA, kNone, kCascade));

  relations.push_back(relation(Aseguradoras, polizas, POL.keyAseguradora, ASE.CODIGO,
                               POL.ASEGURADORA, kNone, kNone));

  relations.push_back(
      relation(agenautos, unidades, UNI.KeyAgencia, AGE1.CODIGO, UNI.AGENCIA, kNone, kNone));

  // Cities are linked by NOMBRE, not by a number. If "Merida" is renamed "Merida Centro", stored
  // trips keep "Merida" and no longer match, since the update rule is None.
  relations.push_back(
      relation(ciudades, calviajes, CVI.keyOrigen, CIU.NOMBRE, CVI.ORIGEN, kNone, kNone));
  relations.push_back(
      relation(ciudades, viajes, VIA.keyOrigen, CIU.NOMBRE, VIA.ORIGEN, kNone, kNone));
}

}  // namespace dict
