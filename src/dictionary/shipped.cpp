/*
 * Supplies fixed text rows for two tables and the means to turn them into record contents. The
 * rows are built once, on the first request, and the lookup by label and the pass over both tables
 * then read that one shared list. A caller's function receives the rows as plain text; converting
 * a row into a typed record is a separate step, which reads each value back after assigning it so
 * that a value the field altered is reported as a failure.
 */
#include "dictionary/shipped.h"

#include "dictionary/codelists.h"
#include "dictionary/shelltables.h"
#include "runtime/text.h"

namespace dict {

namespace {

// Cells are matched to fields by position alone: LoadShippedRow never looks at `columns`, so a
// change in a record's field order has to be repeated in both `columns` and every row here. Only
// the addresses of the table definitions are taken at this point; their labels are read later, in
// shippedRowsOf.
std::vector<ShippedTable> build() {
  std::vector<ShippedTable> out;
  // One row per code list: its type number and the name the code-table
  // window shows.
  out.push_back({&mtablas,
                 {"ID", "TIPO", "CONCEPTO"},
                 {{"1", "200", "Departamentos de las unidades"},
                  {"2", "300", "Motivos de infracciones"},
                  {"3", "400", "Tipos de siniestros"},
                  {"4", "500", "Fabricantes de unidades"},
                  {"5", "700", "Tipos de unidades"},
                  {"6", "750", "Modalidades de las unidades"},
                  {"7", "800", "Colores"},
                  {"8", "900", "Estatus de las unidades"},
                  {"9", "1000", "Marcas de accesorios"},
                  {"10", "1100", "Tipos de accesorios"},
                  {"11", "1110", "Tipos de documentos de las unidades"},
                  {"12", "1120", "Autores de fotografías"},
                  {"13", "1130", "Lugares de fotografías"},
                  {"14", "1200", "Marcas de refacciones"},
                  {"15", "1300", "Categorías de refacciones"},
                  {"16", "1350", "Ubicaciones de refacciones"},
                  {"17", "1400", "Unidades de medida"},
                  {"18", "1500", "Formas de pago de pólizas"},
                  {"19", "1510", "Coberturas de seguros"},
                  {"20", "1520", "Especialidades de compañías"},
                  {"21", "1530", "Motivos de egreso de choferes"},
                  {"22", "1550", "Tipos de combustible"},
                  {"23", "1600", "Tipos de reparación"},
                  {"24", "1650", "Estatus de reparaciones"},
                  {"25", "1700", "Tipos de servicio"},
                  {"26", "1800", "Marcas de llantas"},
                  {"27", "1900", "Modelos de llantas"},
                  {"28", "2000", "Medidas de llantas"},
                  {"29", "2100", "Estatus de llantas"},
                  {"30", "2200", "Tipos de llantas"},
                  {"31", "2300", "Ubicaciones de llantas"},
                  {"32", "2310", "Motivos de salida de llantas"},
                  {"33", "2510", "Estatus de choferes"},
                  {"34", "2515", "Tipos de teléfono"},
                  {"35", "2710", "Tipos de aceites y otros líquidos"},
                  {"36", "2750", "Tipos de impuesto"},
                  {"37", "3000", "Tipos de órdenes de trabajo"},
                  {"38", "3100", "Estatus de órdenes de trabajo"},
                  {"39", "3200", "Estatus de órdenes de compra"},
                  {"40", "3300", "Tipos de gastos"}}});
  // One row per option of the menus; the login reads rights by these numbers.
  out.push_back({&opciones,
                 {"NUMERO", "DESCRIPCION"},
                 {{"1", "Unidades automotrices"},
                  {"2", "Choferes"},
                  {"3", "Personal de la empresa"},
                  {"4", "Compañías"},
                  {"5", "Ciudades"},
                  {"6", "Partes automotrices"},
                  {"7", "Servicios preventivos"},
                  {"8", "Catálogo de refacciones"},
                  {"9", "Tablas de datos"},
                  {"10", "Ordenes de trabajo"},
                  {"11", "Programación de reparaciones"},
                  {"12", "Registro de reparaciones"},
                  {"13", "Programación de servicios"},
                  {"14", "Aceite y otros líquidos"},
                  {"15", "Montaje y desmontaje de llantas"},
                  {"16", "Actualizar distancias recorridas"},
                  {"17", "Calendario de viajes"},
                  {"18", "Viajes realizados"},
                  {"19", "Cargas de combustible"},
                  {"20", "Bitácora"},
                  {"21", "Infracciones"},
                  {"22", "Siniestros"},
                  {"23", "Pago de seguros"},
                  {"24", "Pago de impuestos"},
                  {"25", "Ordenes de compra"},
                  {"26", "Compras"},
                  {"27", "Gastos diversos"},
                  {"28", "Existencia de refacciones"},
                  {"29", "Otras entradas y salidas de refacciones"},
                  {"30", "Kardex de refacciones"},
                  {"31", "Cierre de inventario"},
                  {"32", "Salida de llantas del inventario"},
                  {"33", "Existencia de llantas"},
                  {"34", "Servicios programados y resumen de gastos"}}});
  return out;
}

}  // namespace

// The list is a function-local static, so it is built on the first call and not during start-up.
// It is never changed afterwards, which keeps references and pointers into it valid while the
// program runs.
const std::vector<ShippedTable>& shippedRows() {
  static const std::vector<ShippedTable> rows = build();
  return rows;
}

// The returned pointer leads into the shared list, so the caller must not delete it. The search is
// linear over two entries.
const ShippedTable* shippedRowsOf(std::string_view label) {
  for (const ShippedTable& t : shippedRows())
    if (t.table->label == label) return &t;
  return nullptr;
}

// The record is cleared before the row is checked, so its earlier contents are lost even when the
// result is false. A failure partway leaves the fields before it already assigned; on false the
// caller should discard the record.
bool LoadShippedRow(const std::vector<std::string>& row, rt::Record& into) {
  into.clear();
  const std::vector<rt::Field*>& fields = into.fields();
  // The sizes must be equal because the loop uses one index for both lists. A two-cell row offered
  // to a three-field record is refused before anything is assigned.
  if (row.size() != fields.size()) return false;
  for (std::size_t i = 0; i < row.size(); ++i) {
    rt::Field& f = *fields[i];
    if (f.isText()) {
      // The comparison uses the right-clipped source, so whatever clipRight removes does not count
      // as a difference, while a text cut to the field's width does.
      if (!f.assign(rt::Value(row[i])) || f.value().text() != rt::clipRight(row[i])) return false;
    } else {
      // An empty cell is refused for a non-text field. Otherwise the value must print back exactly
      // as written: "200" has to come back as "200".
      rt::Value v(row[i]);
      if (row[i].empty() || !f.assign(v) || f.value().toText() != row[i]) return false;
    }
  }
  return true;
}

// The rows go to `write` as text, without passing through LoadShippedRow here. `write` must hold a
// callable, since calling an empty std::function throws.
bool WriteShippedRows(
    const std::function<bool(rt::TableDef&, const std::vector<std::vector<std::string>>& rows)>&
        write) {
  // This can only change from true to false, so a later success does not hide an earlier failure.
  bool ok = true;
  for (const ShippedTable& t : shippedRows())
    if (!write(*t.table, t.rows)) ok = false;
  return ok;
}

}  // namespace dict
