/*
 * Describes rows for two parallel families, work orders and repairs, each with a header row and
 * separate tables for parts, tyres, labour and outside services. Order lines point to the order's
 * ID, and repair lines point to the repair's FOLIO. A third pair holds repair programmes and their
 * details, and a last table holds services with their time and distance schedules. The structs
 * only store values: amounts and totals are ordinary fields, so code that changes a line has to
 * bring the stored sums up to date.
 */
#pragma once
// Work-order, repair and planning tables: work orders and repairs with their
// lines and print lines, repair programmes and scheduled preventive services.

#include <vector>

#include "dictionary/declare.h"

namespace dict {

// The header row of a work order, with the sums of its lines stored beside the data of the order.
struct OtparentRecord : DictRecord {
  OtparentRecord() : DictRecord("OTP", "otp:") {}
  // This is the number that line tables keep in ORDEN or OT. FOLIO below is a second number with
  // its own automatic key; the two may differ, so do not use one in place of the other.
  rt::LongField ID{this, "ID"};
  rt::LongField FOLIO{this, "FOLIO"};
  // Holds the vehicle's CODIGO, not its numeric ID.
  rt::StringField UNIDAD{this, "UNIDAD", 10};
  rt::DateField EXPEDICION{this, "EXPEDICION"};
  rt::CStringField DESCRIPCION{this, "DESCRIPCION", 61};
  rt::DateField INICIO{this, "INICIO"};
  rt::DecimalField KILOMETRAJE{this, "KILOMETRAJE", 9, 0};
  rt::CStringField ESTATUS{this, "ESTATUS", 41};
  rt::DateField TERMINO{this, "TERMINO"};
  rt::CStringField ASIGNAR{this, "ASIGNAR", 9};
  // ASIGNADO is a number and EMPRESA a text code, each with its own key, so the order has separate
  // places for the two kinds of reference.
  rt::LongField ASIGNADO{this, "ASIGNADO"};
  rt::StringField EMPRESA{this, "EMPRESA", 10};
  rt::CStringField TIPO{this, "TIPO", 41};
  // Declared with 20 characters here but only 7 in ServiciosRecord; a text copied from an order to
  // a service may not fit.
  rt::StringField PRIORIDAD{this, "PRIORIDAD", 20};
  rt::DecimalField TOTALREFACCIONES{this, "TOTALREFACCIONES", 11, 2};
  rt::DecimalField TOTALMANOOBRA{this, "TOTALMANOOBRA", 11, 2};
  rt::DecimalField TOTALSERVICIOS{this, "TOTALSERVICIOS", 11, 2};
  // The tyre sum is called LLANTAS here and TOTALLLANTAS in ReparacionesRecord. Copying by field
  // name from one header to the other would miss it.
  rt::DecimalField LLANTAS{this, "LLANTAS", 11, 2};
  rt::DecimalField SUBTOTAL{this, "SUBTOTAL", 11, 2};
  rt::DecimalField OTROSCARGOS{this, "OTROSCARGOS", 11, 2};
  rt::DecimalField DESCUENTO{this, "DESCUENTO", 11, 2};
  rt::DecimalField SUBTOTAL2{this, "SUBTOTAL2", 11, 2};
  // The tax rate is kept beside the tax amount in IMPUESTOS; changing one does not change the
  // other.
  rt::DecimalField TASAIMPUESTOS{this, "TASAIMPUESTOS", 5, 2};
  rt::DecimalField IMPUESTOS{this, "IMPUESTOS", 11, 2};
  rt::DecimalField TOTAL{this, "TOTAL", 11, 2};
  rt::LongField AUTORIZA{this, "AUTORIZA"};
  rt::MemoField NOTAS{this, "Notas", 1000};

  rt::Key KeyId{this, kn("KeyId"), ID, kf::PrimaryAuto};
  rt::Key KeyAsignar{this, kn("KeyAsignar"), ASIGNADO, kf::DupOpt};
  rt::Key KeyAutoriza{this, kn("KeyAutoriza"), AUTORIZA, kf::DupOpt};
  rt::Key KeyEmpresa{this, kn("KeyEmpresa"), EMPRESA, kf::DupOpt};
  // FOLIO must be unique although it is not the primary key.
  rt::Key KeyFolio{this, kn("KeyFolio"), FOLIO, kf::UniqueOptAuto};
  rt::Key KeyUnidad{this, kn("KeyUnidad"), UNIDAD, kf::Dup};
  rt::Key KeyExpedicion{this, kn("KeyExpedicion"), EXPEDICION, kf::Dup};
  rt::Key KeyEstatus{this, kn("KeyEstatus"), ESTATUS, kf::Dup};
};

// A part used on an order, identified by a numeric code. Only quantity and unit price are stored,
// so a line's amount has to be worked out: 2.00 at 150.00 gives 300.00.
struct OtpartesRecord : DictRecord {
  OtpartesRecord() : DictRecord("XPA1", "xpa1:") {}
  rt::LongField ID{this, "ID"};
  rt::LongField ORDEN{this, "ORDEN"};
  rt::LongField CODIGO{this, "CODIGO"};
  rt::DecimalField CANTIDAD{this, "CANTIDAD", 9, 2};
  rt::DecimalField PRECIO{this, "PRECIO", 9, 2};

  rt::Key KeyId{this, kn("KeyId"), ID, kf::PrimaryAuto};
  rt::Key KeyOrden{this, kn("KeyOrden"), ORDEN, kf::Dup};
  rt::Key KeyCodigo{this, kn("KeyCodigo"), CODIGO, kf::Dup};
};

// A spare part on an order, identified by a 16-character text code. Unlike OtpartesRecord it also
// stores IMPORTE, which must be kept in step with CANTIDAD and PRECIO.
struct OtrefaRecord : DictRecord {
  OtrefaRecord() : DictRecord("OTR", "otr:") {}
  rt::LongField ID{this, "ID"};
  rt::LongField ORDEN{this, "ORDEN"};
  rt::StringField REFACCION{this, "REFACCION", 16};
  rt::DecimalField CANTIDAD{this, "CANTIDAD", 9, 2};
  rt::DecimalField PRECIO{this, "PRECIO", 9, 2};
  rt::DecimalField IMPORTE{this, "IMPORTE", 9, 2};

  rt::Key KeyId{this, kn("KeyId"), ID, kf::PrimaryAuto};
  rt::Key KeyOrden{this, kn("KeyOrden"), ORDEN, kf::Dup};
  rt::Key KeyRefaccion{this, kn("KeyRefaccion"), REFACCION, kf::Dup};
};

// A tyre on an order. There is no quantity: a row names one SERIE with one price, so two tyres
// take two rows.
struct OtllantasRecord : DictRecord {
  OtllantasRecord() : DictRecord("ORL", "orl:") {}
  rt::LongField ID{this, "ID"};
  rt::LongField ORDEN{this, "ORDEN"};
  rt::LongField SERIE{this, "SERIE"};
  rt::CStringField DESCRIPCION{this, "DESCRIPCION", 41};
  rt::DecimalField PRECIO{this, "PRECIO", 9, 2};

  rt::Key KeyId{this, kn("KeyId"), ID, kf::PrimaryAuto};
  rt::Key KeyOrden{this, kn("KeyOrden"), ORDEN, kf::Dup};
  rt::Key KeySerie{this, kn("KeySerie"), SERIE, kf::Dup};
};

// Labour as a description with a single amount. OtmobraRecord is the detailed form, with who did
// the work, quantity and unit price.
struct OrdenManoObraRecord : DictRecord {
  OrdenManoObraRecord() : DictRecord("OMO", "omo:") {}
  rt::LongField ID{this, "ID"};
  rt::LongField ORDEN{this, "ORDEN"};
  rt::StringField DESCRIPCION{this, "DESCRIPCION", 50};
  rt::DecimalField IMPORTE{this, "IMPORTE", 11, 2};

  rt::Key KeyId{this, kn("KeyId"), ID, kf::PrimaryAuto};
  rt::Key KeyOrden{this, kn("KeyOrden"), ORDEN, kf::Dup};
};

// A service on an order, named by a text code as wide as CODIGO in ServiciosRecord, with a single
// amount.
struct OtserviciosRecord : DictRecord {
  OtserviciosRecord() : DictRecord("ORS", "ors:") {}
  rt::LongField ID{this, "ID"};
  rt::LongField ORDEN{this, "ORDEN"};
  rt::StringField SERVICIO{this, "SERVICIO", 10};
  rt::DecimalField IMPORTE{this, "IMPORTE", 11, 2};

  rt::Key KeyId{this, kn("KeyId"), ID, kf::PrimaryAuto};
  rt::Key KeyOrden{this, kn("KeyOrden"), ORDEN, kf::Dup};
  rt::Key KeyServicio{this, kn("KeyServicio"), SERVICIO, kf::Dup};
};

// Detailed labour for an order. EMPLEADO and EMPRESA are both 10-character text codes with keys of
// their own, unlike the order header, where ASIGNADO is a number.
struct OtmobraRecord : DictRecord {
  OtmobraRecord() : DictRecord("MOB", "mob:") {}
  rt::LongField ID{this, "ID"};
  rt::LongField ORDEN{this, "ORDEN"};
  rt::CStringField HECHO{this, "HECHO", 11};
  rt::StringField EMPLEADO{this, "EMPLEADO", 10};
  rt::StringField EMPRESA{this, "EMPRESA", 10};
  rt::CStringField DESCRIPCION{this, "DESCRIPCION", 51};
  rt::DecimalField PRECIOUNITARIO{this, "PRECIOUNITARIO", 9, 2};
  rt::CStringField UM{this, "UM", 11};
  rt::DecimalField CANTIDAD{this, "CANTIDAD", 9, 2};
  rt::DecimalField IMPORTE{this, "IMPORTE", 9, 2};

  rt::Key KeyId{this, kn("KeyId"), ID, kf::PrimaryAuto};
  rt::Key KeyOrden{this, kn("KeyOrden"), ORDEN, kf::UniqueOptAuto};
  rt::Key KeyEmpleado{this, kn("KeyEmpleado"), EMPLEADO, kf::Dup};
  rt::Key KeyEmpresa{this, kn("KeyEmpresa"), EMPRESA, kf::Dup};
};

// General lines of an order, with free text in CONCEPTO in place of a code, so unlike rows can
// share one layout. Deleting code must not count on the relation to clear them, since it is
// registered without a cascade.
struct DatosotRecord : DictRecord {
  DatosotRecord() : DictRecord("DOT", "dot:") {}
  rt::LongField ID{this, "ID"};
  // Holds the order's ID, the same value that the other line tables call ORDEN.
  rt::LongField OT{this, "OT"};
  rt::StringField CONCEPTO{this, "CONCEPTO", 60};
  rt::DecimalField CANTIDAD{this, "CANTIDAD", 5, 2};
  rt::StringField UM{this, "UM", 20};
  rt::DecimalField PRECIO{this, "PRECIO", 9, 2};
  rt::DecimalField IMPORTE{this, "IMPORTE", 11, 2};

  rt::Key KeyId{this, kn("KeyId"), ID, kf::PrimaryAuto};
  rt::Key KeyOT{this, kn("KeyOT"), OT, kf::Dup};
};

// The header row of a repair. It resembles the order header, but several fields have other names
// or types, so copy between the two field by field.
struct ReparacionesRecord : DictRecord {
  ReparacionesRecord() : DictRecord("REP", "rep:") {}
  // The primary key, numbered automatically. Repair lines store it in REPARACION or FP, so
  // changing it on an existing repair would detach them.
  rt::LongField FOLIO{this, "FOLIO"};
  // declareWorkOrders registers no relation for this field, so nothing there ties the repair's
  // life to an order's.
  rt::LongField ORDEN{this, "ORDEN"};
  rt::CStringField TIPO{this, "TIPO", 41};
  rt::CStringField ESTATUS{this, "ESTATUS", 41};
  rt::DateField FECHA{this, "FECHA"};
  rt::StringField UNIDAD{this, "UNIDAD", 10};
  // New rows start with "TALLER" here, set by name in primeReparaciones; its 6 characters fit the
  // declared 9.
  rt::CStringField ASIGNAR{this, "ASIGNAR", 9};
  rt::LongField ASIGNADO{this, "ASIGNADO"};
  rt::StringField EMPRESA{this, "EMPRESA", 10};
  rt::CStringField DESCRIPCION{this, "DESCRIPCION", 61};
  rt::DecimalField TOTALREFACCIONES{this, "TOTALREFACCIONES", 11, 2};
  rt::DecimalField TOTALMANOOBRA{this, "TOTALMANOOBRA", 11, 2};
  rt::DecimalField TOTALSERVICIOS{this, "TOTALSERVICIOS", 11, 2};
  rt::DecimalField TOTALLLANTAS{this, "TOTALLLANTAS", 11, 2};
  rt::DecimalField SUBTOTAL{this, "SUBTOTAL", 11, 2};
  rt::DecimalField DESCUENTO{this, "DESCUENTO", 11, 2};
  // The extra charge has a text and an amount in the next field, where the order header has only
  // the amount OTROSCARGOS.
  rt::StringField CARGOEXTRA{this, "CARGOEXTRA", 50};
  rt::DecimalField IMPORTECARGOEXTRA{this, "IMPORTECARGOEXTRA", 11, 2};
  rt::DecimalField PORCENTAJEIMPUESTO{this, "PORCENTAJEIMPUESTO", 5, 2};
  rt::DecimalField IMPUESTOS{this, "IMPUESTOS", 11, 2};
  rt::DecimalField TOTAL{this, "TOTAL", 11, 2};
  // A 255-character text, whereas the order's NOTAS is a memo declared with 1000. Longer order
  // notes do not fit here.
  rt::StringField NOTAS{this, "NOTAS", 255};

  rt::Key KeyFolio{this, kn("KeyFolio"), FOLIO, kf::PrimaryAuto};
  rt::Key KeyFecha{this, kn("KeyFecha"), FECHA, kf::Dup};
  rt::Key KeyUnidad{this, kn("KeyUnidad"), UNIDAD, kf::Dup};
  rt::Key KeyRealiza{this, kn("KeyRealiza"), ASIGNADO, kf::DupOpt};
  rt::Key KeyOrden{this, kn("KeyOrden"), ORDEN, kf::DupOpt};
  rt::Key KeyTipo{this, kn("KeyTipo"), TIPO, kf::DupOpt};
  rt::Key KeyEstatus{this, kn("KeyEstatus"), ESTATUS, kf::DupOpt};
  // Covers the same field with the same flags as KeyRealiza; only the name differs. A change to
  // one key's field or flags probably concerns the other too.
  rt::Key KeyAsignado{this, kn("KeyAsignado"), ASIGNADO, kf::DupOpt};
  rt::Key KeyEmpresa{this, kn("KeyEmpresa"), EMPRESA, kf::DupOpt};
};

// A part used in a repair, the counterpart of OtpartesRecord. CODIGO is the value joined to the
// `partes` catalogue.
struct ParReparaRecord : DictRecord {
  ParReparaRecord() : DictRecord("PARE", "pare:") {}
  rt::LongField ID{this, "ID"};
  rt::LongField REPARACION{this, "REPARACION"};
  rt::LongField CODIGO{this, "CODIGO"};
  rt::DecimalField CANTIDAD{this, "CANTIDAD", 9, 2};
  rt::DecimalField PRECIO{this, "PRECIO", 9, 2};

  rt::Key KeyId{this, kn("KeyId"), ID, kf::PrimaryAuto};
  rt::Key KeyReparacion{this, kn("KeyReparacion"), REPARACION, kf::Dup};
  rt::Key KeyCodigo{this, kn("KeyCodigo"), CODIGO, kf::Dup};
};

// A spare part used in a repair. CODIGO is a 16-character text here but a number in
// ParReparaRecord, so the two fields of the same name are not interchangeable. No amount is
// stored, unlike in OtrefaRecord.
struct RefReparaRecord : DictRecord {
  RefReparaRecord() : DictRecord("RERE", "rere:") {}
  rt::LongField ID{this, "ID"};
  rt::LongField REPARACION{this, "REPARACION"};
  rt::StringField CODIGO{this, "CODIGO", 16};
  rt::DecimalField CANTIDAD{this, "CANTIDAD", 9, 2};
  rt::DecimalField PRECIO{this, "PRECIO", 9, 2};

  rt::Key KeyId{this, kn("KeyId"), ID, kf::PrimaryAuto};
  rt::Key KeyReparacion{this, kn("KeyReparacion"), REPARACION, kf::Dup};
  rt::Key KeyCodigo{this, kn("KeyCodigo"), CODIGO, kf::Dup};
};

// A tyre used in a repair, with the same fields as OtllantasRecord apart from the link, which is
// REPARACION instead of ORDEN.
struct LlantasReparaRecord : DictRecord {
  LlantasReparaRecord() : DictRecord("LLR", "llr:") {}
  rt::LongField ID{this, "ID"};
  rt::LongField REPARACION{this, "REPARACION"};
  rt::LongField SERIE{this, "SERIE"};
  rt::CStringField DESCRIPCION{this, "DESCRIPCION", 41};
  rt::DecimalField PRECIO{this, "PRECIO", 9, 2};

  rt::Key KeyId{this, kn("KeyId"), ID, kf::PrimaryAuto};
  rt::Key KeyReparacion{this, kn("KeyReparacion"), REPARACION, kf::Dup};
  rt::Key KeySerie{this, kn("KeySerie"), SERIE, kf::Dup};
};

// Labour of a repair, a description and an amount as in OrdenManoObraRecord.
struct MoReparaRecord : DictRecord {
  MoReparaRecord() : DictRecord("MOR", "mor:") {}
  rt::LongField ID{this, "ID"};
  rt::LongField REPARACION{this, "REPARACION"};
  rt::StringField DESCRIPCION{this, "DESCRIPCION", 50};
  rt::DecimalField IMPORTE{this, "IMPORTE", 11, 2};

  rt::Key KeyId{this, kn("KeyId"), ID, kf::PrimaryAuto};
  rt::Key KeyReparacion{this, kn("KeyReparacion"), REPARACION, kf::Dup};
};

// A service in a repair. The amount is stored on the line, so it does not follow later changes
// elsewhere.
struct SpReparaRecord : DictRecord {
  SpReparaRecord() : DictRecord("SPR", "spr:") {}
  rt::LongField ID{this, "ID"};
  rt::LongField REPARACION{this, "REPARACION"};
  rt::StringField SERVICIO{this, "SERVICIO", 10};
  rt::DecimalField IMPORTE{this, "IMPORTE", 11, 2};

  rt::Key KeyId{this, kn("KeyId"), ID, kf::PrimaryAuto};
  rt::Key KeyReparacion{this, kn("KeyReparacion"), REPARACION, kf::Dup};
  rt::Key KeyServicio{this, kn("KeyServicio"), SERVICIO, kf::Dup};
};

// General lines of a repair, laid out like DatosotRecord with FP in place of OT. These rows do not
// cascade with their repair either.
struct DatosrpRecord : DictRecord {
  DatosrpRecord() : DictRecord("DRP", "drp:") {}
  rt::LongField ID{this, "ID"};
  // Holds the FOLIO of the repair.
  rt::LongField FP{this, "FP"};
  rt::StringField CONCEPTO{this, "CONCEPTO", 60};
  rt::DecimalField CANTIDAD{this, "CANTIDAD", 5, 2};
  rt::StringField UM{this, "UM", 20};
  rt::DecimalField PRECIO{this, "PRECIO", 9, 2};
  rt::DecimalField IMPORTE{this, "IMPORTE", 11, 2};

  rt::Key KeyId{this, kn("KeyId"), ID, kf::PrimaryAuto};
  rt::Key KeyFP{this, kn("KeyFP"), FP, kf::Dup};
};

// The header of a repair programme: which vehicle, when, and who asked. The work itself is listed
// in DeprorepRecord rows that point to this row's ID.
struct ProrepRecord : DictRecord {
  ProrepRecord() : DictRecord("PRE", "pre:") {}
  rt::LongField ID{this, "ID"};
  rt::StringField UNIDAD{this, "UNIDAD", 10};
  rt::DateField FECHA{this, "FECHA"};
  // A number, indexed by KeyPersona, whose name differs from that of the field.
  rt::LongField SOLICITA{this, "SOLICITA"};

  rt::Key KeyPersona{this, kn("KeyPersona"), SOLICITA, kf::DupOpt};
  rt::Key KeyId{this, kn("KeyId"), ID, kf::PrimaryAuto};
  rt::Key KeyUnidad{this, kn("KeyUnidad"), UNIDAD, kf::Dup};
  rt::Key KeyFecha{this, kn("KeyFecha"), FECHA, kf::Dup};
};

// One item of a repair programme; it cascades with its header.
struct DeprorepRecord : DictRecord {
  DeprorepRecord() : DictRecord("DPR", "dpr:") {}
  rt::LongField ID{this, "ID"};
  // Holds the ID of the ProrepRecord header despite the name, so it must not be compared with a
  // repair's FOLIO.
  rt::LongField REPARACION{this, "REPARACION"};
  rt::CStringField DESCRIPCION{this, "DESCRIPCION", 41};
  rt::CStringField TIPO{this, "TIPO", 41};
  rt::MemoField NOTAS{this, "Notas", 1000};

  rt::Key Keyid{this, kn("Keyid"), ID, kf::PrimaryAuto};
  rt::Key KeyReparacion{this, kn("KeyReparacion"), REPARACION, kf::Dup};
};

// A service kept for one vehicle, with two independent schedules, one by time and one by distance.
// Each has a switch, an interval, a warning switch, a lead and the stored last and next values.
// primeServicios turns on both schedules and both warnings but fills in no interval, so a new row
// still needs one.
struct ServiciosRecord : DictRecord {
  ServiciosRecord() : DictRecord("SER", "") {}
  rt::LongField ID{this, "ID"};
  rt::StringField CODIGO{this, "CODIGO", 10};
  rt::StringField UNIDAD{this, "UNIDAD", 10};
  rt::CStringField DESCRIPCION{this, "DESCRIPCION", 41};
  rt::CStringField TIPO{this, "TIPO", 41};
  rt::CStringField PRIORIDAD{this, "PRIORIDAD", 7};
  rt::ByteField PROGRAMARTIEMPO{this, "PROGRAMARTIEMPO"};
  // The length of the time interval, counted in UNIDADTIEMPO: 30 with "DIAS" means 30 days.
  rt::DecimalField PERIODICIDAD{this, "PERIODICIDAD", 5, 0};
  rt::CStringField UNIDADTIEMPO{this, "UNIDADTIEMPO", 8};
  rt::ByteField AVISOTIEMPO{this, "AVISOTIEMPO"};
  // How far ahead the time warning comes; it matters only when AVISOTIEMPO is on.
  rt::DecimalField TIEMPOANTICIPACION{this, "TIEMPOANTICIPACION", 11, 0};
  rt::ByteField PROGRAMARDISTANCIA{this, "PROGRAMARDISTANCIA"};
  rt::DecimalField DISTANCIA{this, "DISTANCIA", 11, 0};
  // Not among the primed fields, although UNIDADTIEMPO is. It has the same declared size as
  // MEDICION in the vehicle record.
  rt::CStringField UNIDADDISTANCIA{this, "UNIDADDISTANCIA", 11};
  rt::ByteField AVISODISTANCIA{this, "AVISODISTANCIA"};
  rt::DecimalField DISTANCIAANTICIPACION{this, "DISTANCIAANTICIPACION", 11, 0};
  rt::DateField FECHAULTIMOSERVICIO{this, "FECHAULTIMOSERVICIO"};
  rt::DecimalField DISTANCIAULTIMOSERVICIO{this, "DISTANCIAULTIMOSERVICIO", 11, 0};
  // The next date and next distance are stored, not derived on reading. After a change to an
  // interval or to the last service they keep their old values until some code writes them again.
  rt::DateField PROXIMAFECHA{this, "PROXIMAFECHA"};
  rt::DecimalField PROXIMADISTANCIA{this, "PROXIMADISTANCIA", 11, 0};
  rt::MemoField NOTAS{this, "Notas", 1000};

  // Codes may repeat, so a code alone does not identify a row; use ID for that.
  rt::Key KeyCodigo{this, kn("KeyCodigo"), CODIGO, kf::DupOpt};
  // Spelled with a small k, in both the member and the name string.
  rt::Key keyId{this, kn("keyId"), ID, kf::PrimaryAuto};
  rt::Key KeyUnidad{this, kn("KeyUnidad"), UNIDAD, kf::Dup};
  // Orders the rows by next date, so due services can be read in sequence without visiting every
  // vehicle.
  rt::Key KeyProximafecha{this, kn("KeyProximafecha"), PROXIMAFECHA, kf::DupOpt};
  rt::Key KeyTipo{this, kn("KeyTipo"), TIPO, kf::DupOpt};
};

// One shared buffer for each layout; nested work on the same table must save the contents first,
// because there are no alias buffers here.
extern OtparentRecord OTP;
extern OtpartesRecord XPA1;
extern OtrefaRecord OTR;
extern OtllantasRecord ORL;
extern OrdenManoObraRecord OMO;
extern OtserviciosRecord ORS;
extern OtmobraRecord MOB;
extern DatosotRecord DOT;
extern ReparacionesRecord REP;
extern ParReparaRecord PARE;
extern RefReparaRecord RERE;
extern LlantasReparaRecord LLR;
extern MoReparaRecord MOR;
extern SpReparaRecord SPR;
extern DatosrpRecord DRP;
extern ProrepRecord PRE;
extern DeprorepRecord DPR;
extern ServiciosRecord SER;

// The definitions are bound to the buffers above in the source file. Their labels match the
// variable names, so a rename has to cover both.
extern rt::TableDef otparent;       // "mq000043.tps"
extern rt::TableDef otpartes;       // "mq000044.tps"
extern rt::TableDef otrefa;         // "mq000045.tps"
extern rt::TableDef otllantas;      // "mq000041.tps"
extern rt::TableDef ordenManoObra;  // "mq000040.tps"
extern rt::TableDef otservicios;    // "mq000046.tps"
extern rt::TableDef otmobra;        // "mq000042.tps"
extern rt::TableDef datosot;        // "mq000017.tps"
extern rt::TableDef reparaciones;   // "mq000056.tps"; a new repair is done by a workshop
extern rt::TableDef parRepara;      // "mq000049.tps"
extern rt::TableDef refRepara;      // "mq000055.tps"
extern rt::TableDef llantasRepara;  // "mq000034.tps"
extern rt::TableDef moRepara;       // "mq000037.tps"
extern rt::TableDef spRepara;       // "mq000062.tps"
extern rt::TableDef datosrp;        // "mq000018.tps"
extern rt::TableDef prorep;         // "mq000053.tps"
extern rt::TableDef deprorep;       // "mq000020.tps"
extern rt::TableDef servicios;      // "mq000058.tps"; a new service is scheduled and warned by time
                                    // (days) and by distance

// Appends the tables in their declared order and the relations in which they
// are the parent, in registration order.
void declareWorkOrders(std::vector<rt::TableDef*>& tables, std::vector<rt::RelationDef>& relations);

}  // namespace dict
