#pragma once
// Code lists: the entries of every list share one table, a second table names
// the lists, and aliases over the entries serve one list (or one showing of a
// list) each, limited to its type by the reader's filter.

#include <vector>

#include "dictionary/declare.h"

namespace dict {

// An entry of a code list; the aliases use the same layout under their own
// prefixes.
struct ChtablasRecord : DictRecord {
  explicit ChtablasRecord(const char* prefix = "CHT", const char* keyPrefix = "cht:")
      : DictRecord(prefix, keyPrefix) {}
  rt::LongField ID{this, "ID"};
  rt::DecimalField TIPO{this, "TIPO", 11, 0};
  rt::CStringField CONCEPTO{this, "CONCEPTO", 41};

  rt::Key KeyId{this, kn("KeyId"), ID, kf::PrimaryAuto};
  rt::Key KeyTipo{this, kn("KeyTipo"), TIPO, kf::Dup};
  rt::Key KeyConcepto{this, kn("KeyConcepto"), CONCEPTO, kf::DupOpt};
};

// One row per code list.
struct MtablasRecord : DictRecord {
  MtablasRecord() : DictRecord("MTA", "mta:") {}
  rt::LongField ID{this, "ID"};
  rt::DecimalField TIPO{this, "TIPO", 11, 0};
  rt::CStringField CONCEPTO{this, "CONCEPTO", 52};

  rt::Key KeyId{this, kn("KeyId"), ID, kf::PrimaryAuto};
  rt::Key KeyTipo{this, kn("KeyTipo"), TIPO, kf::UniqueOpt};
};

extern ChtablasRecord CHT;
extern MtablasRecord MTA;
extern ChtablasRecord MOD;
extern ChtablasRecord MOE;
extern ChtablasRecord ESL;
extern ChtablasRecord ESP;
extern ChtablasRecord TIP3;
extern ChtablasRecord UBL;
extern ChtablasRecord MAL;
extern ChtablasRecord TII;
extern ChtablasRecord ESE;
extern ChtablasRecord TSI;
extern ChtablasRecord MAR1;
extern ChtablasRecord CAT;
extern ChtablasRecord TIP4;
extern ChtablasRecord TIP2;
extern ChtablasRecord MED3;
extern ChtablasRecord MED2;
extern ChtablasRecord EST2;
extern ChtablasRecord MAA;
extern ChtablasRecord TIA;
extern ChtablasRecord MOL;
extern ChtablasRecord EST1;
extern ChtablasRecord TIP1;
extern ChtablasRecord MED;
extern ChtablasRecord DEPA;
extern ChtablasRecord FAB1;
extern ChtablasRecord TI;
extern ChtablasRecord LUF;
extern ChtablasRecord AU;
extern ChtablasRecord COC;
extern ChtablasRecord COI;
extern ChtablasRecord TGA;
extern ChtablasRecord EOC;
extern ChtablasRecord MOI;
extern ChtablasRecord TIS;
extern ChtablasRecord VIA1;
extern ChtablasRecord UBI1;
extern ChtablasRecord UM;

extern rt::TableDef chtablas;              // "chtablas.tps"
extern rt::TableDef mtablas;               // "mtablas.tps"
extern rt::TableDef Modalidades;           // list 750
extern rt::TableDef MotivosEgresos;        // list 1530
extern rt::TableDef estatusLlantas;        // list 2100
extern rt::TableDef Especialidades;        // list 1520
extern rt::TableDef TipoOrdenTrabajo;      // list 3000
extern rt::TableDef ubicacionLlantas;      // list 2300
extern rt::TableDef marcasLlantas;         // list 1800
extern rt::TableDef tipoImpuesto;          // list 2750
extern rt::TableDef EstatusReparacion;     // list 1650
extern rt::TableDef tipoSiniestro;         // list 400
extern rt::TableDef MarcasRefacciones;     // list 1200
extern rt::TableDef CategoriaRefacciones;  // list 1300
extern rt::TableDef TipoReparacion;        // list 1600
extern rt::TableDef TipoCombustible;       // list 1550
extern rt::TableDef medidasLlantas3;       // list 2000
extern rt::TableDef medidasLlantas2;       // list 2000
extern rt::TableDef EstatusOrdenTrabajo;   // list 3100
extern rt::TableDef MarcasAccesorios;      // list 1000
extern rt::TableDef TiposAccesorios;       // list 1100
extern rt::TableDef modeloLlantas;         // list 1900
extern rt::TableDef EstatusVehiculos;      // list 900
extern rt::TableDef TiposLlantas;          // list 2200
extern rt::TableDef MedidaLlanta;          // list 2000
extern rt::TableDef DeptosUnidad;          // list 200
extern rt::TableDef FabAutos;              // list 500
extern rt::TableDef TipoAutos;             // list 700
extern rt::TableDef LugFotos;              // list 1130
extern rt::TableDef Autores;               // list 1120
extern rt::TableDef ColorCarroceri;        // list 800
extern rt::TableDef ColorInteriores;       // list 800
extern rt::TableDef tipoGastos;            // list 3300
extern rt::TableDef estatusOC;             // list 3200
extern rt::TableDef motivoInfraccion;      // list 300
extern rt::TableDef TipoServicio;          // list 1700
extern rt::TableDef Vias;                  // read by no screen
extern rt::TableDef UbicacionRefacciones;  // list 1350
extern rt::TableDef UM_;                   // label "UM", list 1400 (UM names its record)

// Appends the tables in their declared order and the relations in which they
// are the parent, in registration order.
void declareCodeLists(std::vector<rt::TableDef*>& tables, std::vector<rt::RelationDef>& relations);

}  // namespace dict
