/*
 * Describes the rows of orders, purchases, stock movements, policies and expenses as structs of
 * fields followed by the keys that sort on them. Headers and lines are joined by business numbers
 * rather than by ID: an order by its FOLIO, a purchase by its FOLIO and a policy by its NUMERO.
 * The structs hold data only, so totals, amounts and balances are stored values that nothing in
 * them recalculates. declarePurchasing registers the links between these records and decides which
 * child rows are deleted with their parent.
 */
#pragma once
// Purchasing, stock, insurance and expense tables: purchase orders and
// purchases with their lines, the spare-part stock and its ledger, insurance
// policies and payments, tax payments, expenses and the cost summary.

#include <vector>

#include "dictionary/declare.h"

namespace dict {

struct OrdComParentRecord : DictRecord {
  // This is the one record here with prefix arguments, because its file is opened under three
  // names: OCO uses the defaults, while OR2 and OR3 pass their own.
  explicit OrdComParentRecord(const char* prefix = "OCO", const char* keyPrefix = "oco:")
      : DictRecord(prefix, keyPrefix) {}
  rt::LongField ID{this, "ID"};
  // The number that purchases, part lines and tyre lines refer to, not ID. For an order with ID 7
  // and FOLIO 120, its lines carry 120; storing 7 there would attach them to another order or to
  // none.
  rt::LongField FOLIO{this, "FOLIO"};
  rt::DateField FECHA{this, "FECHA"};
  rt::StringField ACREEDOR{this, "ACREEDOR", 10};
  rt::LongField SOLICITA{this, "SOLICITA"};
  rt::CStringField ESTATUS{this, "ESTATUS", 41};
  // Parts and tyres are summed apart because their lines live in separate tables, ordComChild and
  // llantasOC.
  rt::DecimalField SUMAREFACCIONES{this, "SUMAREFACCIONES", 11, 2};
  rt::DecimalField SUMALLANTAS{this, "SUMALLANTAS", 11, 2};
  rt::DecimalField PORCIMPUESTOS{this, "PORCIMPUESTOS", 5, 2};
  rt::DecimalField SUBTOTAL{this, "SUBTOTAL", 11, 2};
  rt::DecimalField IMPUESTOS{this, "IMPUESTOS", 11, 2};
  rt::DecimalField TOTAL{this, "TOTAL", 11, 2};
  rt::MemoField NOTAS{this, "Notas", 1000};

  rt::Key Keyid{this, kn("Keyid"), ID, kf::PrimaryAuto};
  // Numbered automatically and unique, as ID is, but through a separate key, so the two numbers of
  // one order need not be equal.
  rt::Key KeyFolio{this, kn("KeyFolio"), FOLIO, kf::UniqueOptAuto};
  rt::Key KeyFecha{this, kn("KeyFecha"), FECHA, kf::Dup};
  rt::Key KeyAcreedor{this, kn("KeyAcreedor"), ACREEDOR, kf::Dup};
  rt::Key KeyEstatus{this, kn("KeyEstatus"), ESTATUS, kf::DupOpt};
  rt::Key KeySolicita{this, kn("KeySolicita"), SOLICITA, kf::Dup};
};

struct OrdComChildRecord : DictRecord {
  OrdComChildRecord() : DictRecord("ORR", "orr:") {}
  rt::LongField ID{this, "ID"};
  // Holds the order's FOLIO. The relation on KeyOrden deletes these lines together with their
  // order.
  rt::LongField ORDEN{this, "ORDEN"};
  // The part code is 16 characters wide in order lines, purchase lines, ensarefa and kardex alike;
  // widen them together, or a long code will not fit everywhere.
  rt::StringField REFACCION{this, "REFACCION", 16};
  rt::DecimalField CANTIDAD{this, "CANTIDAD", 11, 2};
  rt::DecimalField PRECIOUNITARIO{this, "PRECIOUNITARIO", 11, 2};
  rt::DecimalField IMPORTE{this, "IMPORTE", 11, 2};

  rt::Key KeyId{this, kn("KeyId"), ID, kf::PrimaryAuto};
  rt::Key KeyOrden{this, kn("KeyOrden"), ORDEN, kf::Dup};
  rt::Key KeyRefaccion{this, kn("KeyRefaccion"), REFACCION, kf::DupOpt};
};

struct LlantasOCRecord : DictRecord {
  LlantasOCRecord() : DictRecord("LLO", "llo:") {}
  rt::LongField ID{this, "ID"};
  // Holds the order's FOLIO, as ORDEN does in OrdComChildRecord, and these rows are likewise
  // deleted with the order.
  rt::LongField FOLIOORDEN{this, "FOLIOORDEN"};
  rt::CStringField MARCA{this, "MARCA", 41};
  rt::CStringField MEDIDA{this, "MEDIDA", 41};
  rt::CStringField TIPO{this, "TIPO", 41};
  // Declared with no decimals, since tyres are counted whole; part lines keep two decimals in
  // their CANTIDAD.
  rt::DecimalField CANTIDAD{this, "CANTIDAD", 9, 0};
  rt::DecimalField COSTO{this, "COSTO", 9, 2};
  rt::DecimalField IMPORTE{this, "IMPORTE", 7, 2};

  rt::Key KeyId{this, kn("KeyId"), ID, kf::PrimaryAuto};
  rt::Key KeyOrden{this, kn("KeyOrden"), FOLIOORDEN, kf::DupOpt};
};

// A line described by free text in CONCEPTO instead of a part code, so it has no key by part. Its
// relation with the order runs from line to order and has no cascade.
struct DatosocRecord : DictRecord {
  DatosocRecord() : DictRecord("DOCO", "doco:") {}
  rt::LongField ID{this, "ID"};
  rt::LongField OC{this, "OC"};
  rt::StringField CONCEPTO{this, "CONCEPTO", 60};
  rt::DecimalField CANTIDAD{this, "CANTIDAD", 5, 2};
  rt::StringField UM{this, "UM", 20};
  rt::DecimalField PRECIO{this, "PRECIO", 9, 2};
  rt::DecimalField IMPORTE{this, "IMPORTE", 11, 2};

  rt::Key KeyId{this, kn("KeyId"), ID, kf::PrimaryAuto};
  rt::Key KeyOC{this, kn("KeyOC"), OC, kf::Dup};
};

struct ComprasRecord : DictRecord {
  ComprasRecord() : DictRecord("COMP", "comp:") {}
  rt::LongField ID{this, "ID"};
  rt::LongField FOLIO{this, "FOLIO"};
  // Holds the FOLIO of the order this purchase came from. KeyOrden allows duplicates, so one order
  // can be met by several purchases, for example two deliveries that both carry 120.
  rt::LongField ORDENCOMPRA{this, "ORDENCOMPRA"};
  rt::DateField FECHA{this, "FECHA"};
  rt::StringField ACREEDOR{this, "ACREEDOR", 10};
  rt::DecimalField SUMAREFACCIONES{this, "SUMAREFACCIONES", 11, 2};
  rt::DecimalField SUMALLANTAS{this, "SUMALLANTAS", 11, 2};
  rt::DecimalField PORCIMPUESTOS{this, "PORCIMPUESTOS", 5, 2};
  rt::DecimalField SUBTOTAL{this, "SUBTOTAL", 11, 2};
  // Orders have no such column, so a purchase total cannot be assumed to equal that of its order
  // even when the lines match.
  rt::DecimalField DESCUENTO{this, "DESCUENTO", 11, 2};
  rt::DecimalField IMPUESTOS{this, "IMPUESTOS", 11, 2};
  rt::DecimalField TOTAL{this, "TOTAL", 11, 2};

  rt::Key Keyid{this, kn("Keyid"), ID, kf::PrimaryAuto};
  // Purchases have their own folio sequence. COMPRA in the line tables refers to this number,
  // while ORDENCOMPRA refers to an order's, so the same value in both means different documents.
  rt::Key KeyFolio{this, kn("KeyFolio"), FOLIO, kf::UniqueOptAuto};
  rt::Key KeyFecha{this, kn("KeyFecha"), FECHA, kf::Dup};
  rt::Key KeyAcreedor{this, kn("KeyAcreedor"), ACREEDOR, kf::Dup};
  rt::Key KeyOrden{this, kn("KeyOrden"), ORDENCOMPRA, kf::DupOpt};
};

struct ComprasChildRecord : DictRecord {
  ComprasChildRecord() : DictRecord("COCH", "coch:") {}
  rt::LongField ID{this, "ID"};
  // Holds the purchase's FOLIO; the lines are deleted with the purchase.
  rt::LongField COMPRA{this, "COMPRA"};
  rt::StringField REFACCION{this, "REFACCION", 16};
  rt::DecimalField CANTIDAD{this, "CANTIDAD", 11, 2};
  rt::DecimalField PRECIOUNITARIO{this, "PRECIOUNITARIO", 11, 2};
  rt::DecimalField IMPORTE{this, "IMPORTE", 11, 2};

  rt::Key KeyId{this, kn("KeyId"), ID, kf::PrimaryAuto};
  rt::Key KeyCompra{this, kn("KeyCompra"), COMPRA, kf::Dup};
  rt::Key KeyRefaccion{this, kn("KeyRefaccion"), REFACCION, kf::DupOpt};
};

// Mirrors LlantasOCRecord, with COMPRA in place of FOLIOORDEN and the extra SERIE. A change to the
// shared columns usually has to be made in both.
struct LlantasCompraRecord : DictRecord {
  LlantasCompraRecord() : DictRecord("LLC", "llc:") {}
  rt::LongField ID{this, "ID"};
  rt::LongField COMPRA{this, "COMPRA"};
  rt::LongField SERIE{this, "SERIE"};
  rt::CStringField MARCA{this, "MARCA", 41};
  rt::CStringField MEDIDA{this, "MEDIDA", 41};
  rt::CStringField TIPO{this, "TIPO", 41};
  rt::DecimalField CANTIDAD{this, "CANTIDAD", 9, 0};
  rt::DecimalField COSTO{this, "COSTO", 9, 2};
  rt::DecimalField IMPORTE{this, "IMPORTE", 7, 2};

  rt::Key KeyId{this, kn("KeyId"), ID, kf::PrimaryAuto};
  rt::Key KeyCompra{this, kn("KeyCompra"), COMPRA, kf::DupOpt};
};

// Has the same columns as DatosocRecord, with the link field pointing at a purchase folio. Unlike
// part and tyre lines, these rows are not deleted by cascade when the purchase goes.
struct DatoscomRecord : DictRecord {
  DatoscomRecord() : DictRecord("DCO", "dco:") {}
  rt::LongField ID{this, "ID"};
  rt::LongField COMPRA{this, "COMPRA"};
  rt::StringField CONCEPTO{this, "CONCEPTO", 60};
  rt::DecimalField CANTIDAD{this, "CANTIDAD", 5, 2};
  rt::StringField UM{this, "UM", 20};
  rt::DecimalField PRECIO{this, "PRECIO", 9, 2};
  rt::DecimalField IMPORTE{this, "IMPORTE", 11, 2};

  rt::Key KeyId{this, kn("KeyId"), ID, kf::PrimaryAuto};
  rt::Key KeyCompra{this, kn("KeyCompra"), COMPRA, kf::Dup};
};

// Keeps one CANTIDAD per row and a TIPO beside it, where KardexRecord has separate columns for
// what comes in and what goes out. declarePurchasing links neither table to purchases, so deleting
// a purchase does not cascade to them.
struct EnsarefaRecord : DictRecord {
  EnsarefaRecord() : DictRecord("ENS", "ens:") {}
  rt::LongField ID{this, "ID"};
  rt::StringField REFACCION{this, "REFACCION", 16};
  rt::DateField FECHA{this, "FECHA"};
  rt::StringField CONCEPTO{this, "CONCEPTO", 41};
  rt::StringField TIPO{this, "TIPO", 8};
  rt::DecimalField CANTIDAD{this, "CANTIDAD", 11, 2};
  rt::DecimalField COSTO{this, "COSTO", 11, 2};
  rt::DecimalField IMPORTE{this, "IMPORTE", 11, 2};

  rt::Key KeyId{this, kn("KeyId"), ID, kf::PrimaryAuto};
  rt::Key KeyRefaccion{this, kn("KeyRefaccion"), REFACCION, kf::Dup};
  rt::Key KeyFecha{this, kn("KeyFecha"), FECHA, kf::Dup};
};

struct KardexRecord : DictRecord {
  KardexRecord() : DictRecord("KAR", "") {}
  rt::LongField ID{this, "ID"};
  rt::DateField FECHA{this, "FECHA"};
  rt::StringField CONCEPTO{this, "CONCEPTO", 40};
  rt::StringField REFACCION{this, "REFACCION", 16};
  rt::DecimalField ENTRADA{this, "ENTRADA", 11, 2};
  rt::DecimalField SALIDA{this, "SALIDA", 11, 2};
  // The balance is stored in the row next to ENTRADA and SALIDA. With 10 in stock, an entry of 5
  // gives 15; altering an older row therefore leaves the balances after it as they were.
  rt::DecimalField EXISTENCIA{this, "EXISTENCIA", 11, 2};
  rt::DecimalField COSTO{this, "COSTO", 11, 2};
  rt::DecimalField IMPORTE{this, "IMPORTE", 11, 2};

  rt::Key KeyId{this, kn("KeyId"), ID, kf::PrimaryAuto};
  rt::Key KeyFecha{this, kn("KeyFecha"), FECHA, kf::Dup};
  // Duplicates are expected, since a part gets one row per movement. The key covers the part
  // alone, so it does not promise date order within a part.
  rt::Key KeyRefaccion{this, kn("KeyRefaccion"), REFACCION, kf::Dup};
};

struct PolizasRecord : DictRecord {
  PolizasRecord() : DictRecord("POL", "") {}
  rt::LongField ID{this, "ID"};
  rt::StringField UNIDAD{this, "UNIDAD", 10};
  rt::StringField ASEGURADORA{this, "ASEGURADORA", 10};
  // Coverages, calendar rows and payments all refer to this number, in fields of the same
  // 20-character width, and not to ID.
  rt::StringField NUMERO{this, "NUMERO", 20};
  rt::DateField INICIA{this, "INICIA"};
  rt::DateField VENCE{this, "VENCE"};
  rt::CStringField FORMAPAGO{this, "FORMAPAGO", 20};
  rt::DecimalField IMPORTE{this, "IMPORTE", 11, 2};

  // Sorts by expiry date, which lets policies due in a period be read as one run; duplicates are
  // allowed because several can expire on the same day.
  rt::Key keyVencimiento{this, kn("keyVencimiento"), VENCE, kf::DupOpt};
  rt::Key keyId{this, kn("keyId"), ID, kf::PrimaryAuto};
  rt::Key keyUnidad{this, kn("keyUnidad"), UNIDAD, kf::Dup};
  rt::Key keyAseguradora{this, kn("keyAseguradora"), ASEGURADORA, kf::Dup};
  // Not unique: several policies, for instance one per unit, can carry the same number. The
  // coverage relation names this key in sharedBy for that reason.
  rt::Key keyPoliza{this, kn("keyPoliza"), NUMERO, kf::DupOpt};
};

struct CoberturasRecord : DictRecord {
  CoberturasRecord() : DictRecord("COB", "Cob:") {}
  rt::LongField ID{this, "ID"};
  rt::StringField UNIDAD{this, "UNIDAD", 10};
  // Matches PolizasRecord::NUMERO. Since policies can share a number, a coverage belongs to the
  // number and stays until the last policy with it is deleted.
  rt::StringField POLIZA{this, "POLIZA", 20};
  rt::CStringField COBERTURA{this, "COBERTURA", 41};
  rt::DecimalField DEDUCIBLE{this, "DEDUCIBLE", 5, 2};
  rt::DecimalField LIMITEMAXIMO{this, "LIMITEMAXIMO", 11, 2};
  rt::DecimalField PRIMA{this, "PRIMA", 11, 2};

  rt::Key KeyId{this, kn("KeyId"), ID, kf::PrimaryAuto};
  rt::Key KeyUnidad{this, kn("KeyUnidad"), UNIDAD, kf::Dup};
  rt::Key KeyPoliza{this, kn("KeyPoliza"), POLIZA, kf::DupOpt};
};

struct CalendarioPolizasRecord : DictRecord {
  CalendarioPolizasRecord() : DictRecord("CAP", "cap:") {}
  rt::LongField ID{this, "ID"};
  rt::LongField UNIDAD{this, "UNIDAD"};
  rt::StringField ASEGURADORA{this, "ASEGURADORA", 10};
  // Called NUMERO here but POLIZA in coverages and payments; all three hold the policy number. The
  // cascade on keyPoliza deletes these rows when a policy is deleted.
  rt::StringField NUMERO{this, "NUMERO", 20};
  rt::DateField VENCE{this, "VENCE"};
  rt::DecimalField IMPORTE{this, "IMPORTE", 11, 2};
  // Kept beside IMPORTE so that a partly paid instalment can be shown: 1000 due with 400 paid
  // leaves 600, a difference that has no column of its own.
  rt::DecimalField IMPORTEPAGADO{this, "IMPORTEPAGADO", 11, 2};

  rt::Key keyVencimiento{this, kn("keyVencimiento"), VENCE, kf::DupOpt};
  rt::Key keyId{this, kn("keyId"), ID, kf::PrimaryAuto};
  rt::Key keyUnidad{this, kn("keyUnidad"), UNIDAD, kf::Dup};
  rt::Key keyAseguradora{this, kn("keyAseguradora"), ASEGURADORA, kf::Dup};
  rt::Key keyPoliza{this, kn("keyPoliza"), NUMERO, kf::DupOpt};
};

struct PagoSegurosRecord : DictRecord {
  PagoSegurosRecord() : DictRecord("PSE", "pse:") {}
  rt::LongField ID{this, "ID"};
  rt::DateField FECHA{this, "FECHA"};
  rt::StringField UNIDAD{this, "UNIDAD", 10};
  // Links to the policy by number without a cascade, so payment rows stay when the policy is
  // deleted.
  rt::StringField POLIZA{this, "POLIZA", 20};
  rt::StringField TIPO{this, "TIPO", 10};
  rt::DecimalField IMPORTE{this, "IMPORTE", 11, 2};

  rt::Key keyId{this, kn("keyId"), ID, kf::PrimaryAuto};
  rt::Key keyFecha{this, kn("keyFecha"), FECHA, kf::Dup};
  rt::Key keyUnidad{this, kn("keyUnidad"), UNIDAD, kf::Dup};
  rt::Key keyPoliza{this, kn("keyPoliza"), POLIZA, kf::Dup};
};

struct PagoImpuestosRecord : DictRecord {
  PagoImpuestosRecord() : DictRecord("PIM", "pim:") {}
  rt::LongField ID{this, "ID"};
  rt::DateField FECHA{this, "FECHA"};
  rt::StringField UNIDAD{this, "UNIDAD", 10};
  rt::CStringField TIPO{this, "TIPO", 41};
  rt::DecimalField IMPORTE{this, "IMPORTE", 9, 2};
  rt::StringField NOTAS{this, "NOTAS", 255};

  rt::Key keyId{this, kn("keyId"), ID, kf::PrimaryAuto};
  rt::Key keyFecha{this, kn("keyFecha"), FECHA, kf::Dup};
  rt::Key keyUnidad{this, kn("keyUnidad"), UNIDAD, kf::Dup};
  // Groups payments by the text in TIPO, so two spellings of one tax type fall in different
  // places.
  rt::Key keyTipo{this, kn("keyTipo"), TIPO, kf::Dup};
};

// Expenses carry both the unit and the creditor, each with its own key, so they can be read from
// either side. declarePurchasing registers no relation for this table.
struct GasdivRecord : DictRecord {
  GasdivRecord() : DictRecord("GDI", "gdi:") {}
  rt::LongField ID{this, "ID"};
  rt::DateField FECHA{this, "FECHA"};
  rt::StringField UNIDAD{this, "UNIDAD", 10};
  rt::CStringField FACTURA{this, "FACTURA", 11};
  rt::StringField ACREEDOR{this, "ACREEDOR", 10};
  rt::CStringField CONCEPTO{this, "CONCEPTO", 61};
  rt::CStringField TIPO{this, "TIPO", 41};
  rt::DecimalField IMPORTE{this, "IMPORTE", 9, 2};
  rt::MemoField NOTAS{this, "Notas", 1000};

  rt::Key KeyId{this, kn("KeyId"), ID, kf::PrimaryAuto};
  rt::Key KeyFecha{this, kn("KeyFecha"), FECHA, kf::Dup};
  rt::Key KeyUnidad{this, kn("KeyUnidad"), UNIDAD, kf::Dup};
  rt::Key KeyAcreedor{this, kn("KeyAcreedor"), ACREEDOR, kf::Dup};
  rt::Key KeyTipo{this, kn("KeyTipo"), TIPO, kf::DupOpt};
};

// One row per unit with a column for each kind of cost. There is no date column, so the amounts
// cannot be split by period, and no grand total, which has to be added up from the columns.
struct GralgastosRecord : DictRecord {
  GralgastosRecord() : DictRecord("GRA", "gra:") {}
  rt::LongField ID{this, "ID"};
  rt::StringField UNIDAD{this, "UNIDAD", 10};
  rt::DecimalField REPARACIONES{this, "REPARACIONES", 11, 2};
  rt::DecimalField COMBUSTIBLES{this, "COMBUSTIBLES", 11, 2};
  rt::DecimalField ACEITES{this, "ACEITES", 11, 2};
  rt::DecimalField MONTAJES{this, "MONTAJES", 11, 2};
  rt::DecimalField INFRACCIONES{this, "INFRACCIONES", 11, 2};
  rt::DecimalField SINIESTROS{this, "SINIESTROS", 11, 2};
  rt::DecimalField IMPUESTOS{this, "IMPUESTOS", 11, 2};
  rt::DecimalField SEGUROS{this, "SEGUROS", 11, 2};
  rt::DecimalField DIVERSOS{this, "DIVERSOS", 11, 2};

  rt::Key KeyId{this, kn("KeyId"), ID, kf::PrimaryAuto};
  // Unique here, while the unit keys of policies, payments and expenses allow duplicates: a second
  // summary row for the same unit would split its costs.
  rt::Key KeyUnidad{this, kn("KeyUnidad"), UNIDAD, kf::UniqueOpt};
};

// These are single shared objects defined in purchasing.cpp. Code that loads another row into one
// of them replaces what other users of that record see.
extern OrdComParentRecord OCO;
extern OrdComParentRecord OR2;
extern OrdComParentRecord OR3;
extern OrdComChildRecord ORR;
extern LlantasOCRecord LLO;
extern DatosocRecord DOCO;
extern ComprasRecord COMP;
extern ComprasChildRecord COCH;
extern LlantasCompraRecord LLC;
extern DatoscomRecord DCO;
extern EnsarefaRecord ENS;
extern KardexRecord KAR;
extern PolizasRecord POL;
extern CoberturasRecord COB;
extern CalendarioPolizasRecord CAP;
extern PagoSegurosRecord PSE;
extern PagoImpuestosRecord PIM;
extern GasdivRecord GDI;
extern GralgastosRecord GRA;

extern rt::TableDef ordComParent;       // "mq000039.tps"
extern rt::TableDef Orden2;             // alias of ordComParent
extern rt::TableDef orden3;             // alias of ordComParent
extern rt::TableDef ordComChild;        // "mq000038.tps"
extern rt::TableDef llantasOC;          // "mq000033.tps"
extern rt::TableDef datosoc;            // "mq000016.tps"
extern rt::TableDef compras;            // "mq000012.tps"
extern rt::TableDef comprasChild;       // "mq000013.tps"
extern rt::TableDef llantasCompra;      // "mq000032.tps"
extern rt::TableDef datoscom;           // "mq000015.tps"
extern rt::TableDef ensarefa;           // "mq000023.tps"
extern rt::TableDef kardex;             // "mq000030.tps"
extern rt::TableDef polizas;            // "mq000052.tps"
extern rt::TableDef coberturas;         // "mq000010.tps"
extern rt::TableDef calendarioPolizas;  // "CALENDAR"
extern rt::TableDef pagoSeguros;        // "mq000048.tps"
extern rt::TableDef pagoImpuestos;      // "mq000047.tps"
extern rt::TableDef gasdiv;             // "mq000026.tps"
extern rt::TableDef gralgastos;         // "mq000027.tps"

// Appends the tables in their declared order and the relations in which they
// are the parent, in registration order.
void declarePurchasing(std::vector<rt::TableDef*>& tables, std::vector<rt::RelationDef>& relations);

}  // namespace dict
