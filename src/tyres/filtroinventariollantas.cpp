/*
 * Collects the criteria for a tyre inventory query and sends the matching tyres to a list window,
 * a report or a spreadsheet. The window's LOC fields are copied into a FiltroLlantasCriteria, from
 * which tyreFilter writes the condition on llantas and tyreMasterFilter the condition on the upper
 * list's table. ORDEN chooses the target in Review and Report and the sort in Export. These
 * choices are made by comparing texts, so the entries of the order drop list must stay in step
 * with the names tested here.
 */
#include "tyres/filtroinventariollantas.h"

#include <cctype>
#include <vector>

#include "classlib/registry.h"
#include "classlib/viewmanager.h"
#include "dictionary/codelists.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "runtime/text.h"
#include "shell/filterwindow.h"
#include "tyres/consultallantas.h"
#include "tyres/droplists.h"
#include "tyres/reportellantas.h"

namespace tyres {

namespace {

using dict::COM;
using dict::LLA;
using dict::UNI;
using shell::blankText;
using shell::chosen;
using shell::codeCondition;
using shell::numberCondition;
using shell::valueCondition;

constexpr int kOption = 33;
// Equal to the length of the UNIDAD1, UNIDAD2 and UNIDADE fields, so no part of a chosen code is
// cut.
constexpr int kUnitWidth = 10;
// Code-list texts whole: a size or a location cut to fewer characters
// would match no tyre.
constexpr int kTextWidth = 40;
// One more than the other texts; the MODELO field has this length too, so field and filter agree.
constexpr int kModelWidth = 41;

// A typed serial as the whole number it holds; anything else is 0.
long long serial(const std::string& typed) {
  // Blanks on either side are dropped, but one in the middle is not a digit and gives 0: "  123 "
  // is 123, while "12 3", "-5" and "12a" are 0.
  const std::string_view t = rt::clipRight(typed);
  std::size_t i = t.find_first_not_of(' ');
  if (i == std::string_view::npos) return 0;
  const std::string_view digits = t.substr(i);
  // Ten digits fit easily in a long long, so std::stoll below cannot overflow or throw; it also
  // never sees an empty text, as blanks returned above.
  if (digits.size() > 10) return 0;
  for (char ch : digits)
    if (!std::isdigit(static_cast<unsigned char>(ch))) return 0;
  const long long n = std::stoll(std::string(digits));
  // The largest signed 32-bit number is the limit: 2147483647 is kept, 2147483648 becomes 0.
  return n > 2147483647LL ? 0 : n;
}

}  // namespace

// Pure text building from the criteria: series, vehicles, sizes, then the five catalogues, in a
// fixed order. With no condition the result is empty.
std::string tyreFilter(const FiltroLlantasCriteria& c) {
  std::string f, connector;
  // Each condition given sets the word that joins the next one.
  auto add = [&f, &connector](const std::string& condition, const char* next) {
    // An empty condition changes neither the text nor the pending connector, so gaps leave no
    // stray word: conditions A, empty and B, each followed by " and ", give "A and B", with
    // nothing before A or after B.
    if (condition.empty()) return;
    f += connector + condition;
    connector = next;
  };
  add(numberCondition({"LLA:Serie >=", "lla:SERIE <=", "lla:SERIE ="}, c.series, serial(c.serie1),
                      serial(c.serie2), serial(c.serieE)),
      " and ");
  add(codeCondition("lla:unidad", c.unidades, c.unidad1, c.unidad2, c.unidadE, kUnitWidth),
      " and ");
  add(codeCondition("lla:medida", c.medidas, c.medida1, c.medida2, c.medidaE, kTextWidth), " and ");
  struct Catalogue {
    const char* field;
    const std::string& value;
    int width;
  };
  for (const Catalogue& k : {
           Catalogue{" LLA:MARCA", c.marca, kTextWidth},
           Catalogue{" LLA:UBICACION", c.ubicacion, kTextWidth},
           Catalogue{" LLA:TIPO", c.tipo, kTextWidth},
           Catalogue{" LLA:MODELO", c.modelo, kModelWidth},
           Catalogue{" LLA:ESTATUS", c.estatus, kTextWidth},
       })
    add(valueCondition(k.field, k.value, k.width), " AND ");
  return f;
}

// Narrows the upper list to the entries that the same criteria allow, so that it does not offer
// vehicles or brands outside them. Serie has no upper list and ends at the last return with an
// empty text.
std::string tyreMasterFilter(const FiltroLlantasCriteria& c) {
  // A code-list order: its entry when one was chosen, and its list's type.
  auto entry = [](const char* field, const std::string& value, int width, const char* type) {
    // With nothing chosen the type alone remains, which still keeps the other code lists out: for
    // Marca, " mal:Tipo = 1800 ". A chosen entry puts its own condition and the word "and" before
    // that.
    if (blankText(value)) return std::string(" ") + type + " ";
    return valueCondition(field, value, width) + " and " + type + " ";
  };
  if (chosen(c.orden, "Unidad"))
    return codeCondition("UNI:CODIGO", c.unidades, c.unidad1, c.unidad2, c.unidadE, kUnitWidth);
  if (chosen(c.orden, "Medida")) {
    if (chosen(c.medidas, shell::kTodas)) return " MED:TIPO = 2000";
    const std::string sizes =
        codeCondition("MED:Concepto", c.medidas, c.medida1, c.medida2, c.medidaE, kTextWidth);
    return sizes.empty() ? sizes : sizes + " AND MED:TIPO = 2000";
  }
  if (chosen(c.orden, "Marca"))
    return entry("mal:Concepto", c.marca, kTextWidth, "mal:Tipo = 1800");
  if (chosen(c.orden, "Ubicación"))
    return entry("ubl:Concepto", c.ubicacion, kTextWidth, "ubl:Tipo = 2300");
  if (chosen(c.orden, "Tipo"))
    return entry("TIP1:Concepto", c.tipo, kTextWidth, "TIP1:Tipo = 2200");
  if (chosen(c.orden, "Modelo"))
    return entry("MOL:Concepto", c.modelo, kModelWidth, "MOL:Tipo = 1900");
  if (chosen(c.orden, "Estatus"))
    return entry("esl:Concepto", c.estatus, kTextWidth, "esl:Tipo = 2100");
  return {};
}

namespace {

// The fields behind the controls. The lengths of the code and catalogue fields match the widths
// given to the condition builders, so widen both together.
struct LocRecord : rt::Record {
  LocRecord() : rt::Record("LOC") {}
  rt::StringField MENUSERIES{this, "MENUSERIES", 10};
  rt::StringField MENUUNIDADES{this, "MENUUNIDADES", 10};
  rt::StringField MENUMEDIDAS{this, "MENUMEDIDAS", 10};
  rt::StringField SERIE1{this, "SERIE1", 10};
  rt::StringField SERIE2{this, "SERIE2", 10};
  rt::StringField SERIEE{this, "SERIEE", 10};
  rt::StringField UNIDAD1{this, "UNIDAD1", 10};
  rt::StringField UNIDAD2{this, "UNIDAD2", 10};
  rt::StringField UNIDADE{this, "UNIDADE", 10};
  rt::StringField MEDIDA1{this, "MEDIDA1", kTextWidth};
  rt::StringField MEDIDA2{this, "MEDIDA2", kTextWidth};
  rt::StringField MEDIDAE{this, "MEDIDAE", kTextWidth};
  rt::StringField MARCA{this, "MARCA", kTextWidth};
  rt::StringField UBICACION{this, "UBICACION", kTextWidth};
  rt::StringField TIPO{this, "TIPO", kTextWidth};
  rt::StringField MODELO{this, "MODELO", kModelWidth};
  rt::StringField ESTATUS{this, "ESTATUS", kTextWidth};
  rt::StringField ORDEN{this, "ORDEN", 20};
};

// The series' groups: typed series, no buttons.
shell::CriterionGroups seriesGroups() {
  shell::CriterionGroups g;
  g.tab = "?TAB1";
  g.range = "?RANGOSERIES";
  g.rangeCaption = "Rango:";
  g.first = {"Serie &inicial:", "Serie inicial"};
  g.last = {"Serie &final:", "Serie final"};
  g.specific = "?SERIEESPECIFICA";
  g.specificCaption = "Específica:";
  g.one = {"Serie:", "Serie específica"};
  g.idPrefix = "?";
  return g;
}

// The vehicles' groups, drop lists.
shell::CriterionGroups vehicleGroups() {
  shell::CriterionGroups g = shell::radioVehicleGroups();
  g.kind = shell::CriterionGroups::DropLists;
  return g;
}

// The sizes' groups, drop lists.
shell::CriterionGroups sizeGroups() {
  shell::CriterionGroups g;
  g.tab = "?TAB1";
  g.range = "?RANGOMEDIDAS";
  g.rangeCaption = "Rango";
  g.first = {"Medida &inicial:", "Medida inicial"};
  g.last = {"Medida &final:", "Medida de la llanta final"};
  // This spelling is repeated in Setup's AddCriterion call; the two must stay the same for the
  // criterion to find its group.
  g.specific = "?MEDIDAEPECIFICA";
  g.specificCaption = "Específica:";
  g.one = {"&Medida:", "Medida específica"};
  g.kind = shell::CriterionGroups::DropLists;
  g.idPrefix = "?";
  return g;
}

rt::WindowDecl declaration(LocRecord& LOC) {
  rt::WindowDecl d;
  d.procedure = "filtroeInventarioLlantas";
  d.caption = "Consulta de inventario de llatas";
  std::vector<rt::ControlDecl>& c = d.controls;
  // Assigned first, since the controls added below name ?TAB1 as their parent.
  c = {rt::sheet("?SHEET1"), rt::tab("?TAB1", "Filtro").in("?SHEET1")};
  shell::add(c, shell::criterionRadios("?MENUSERIES", "Series:", LOC.MENUSERIES, "?TAB1"));
  shell::add(c, shell::criterionRadios("?MENUUNIDADES", "Unidades:", LOC.MENUUNIDADES, "?TAB1"));
  shell::add(c, shell::criterionRadios("?MENUMEDIDAS", "Medidas:", LOC.MENUMEDIDAS, "?TAB1"));
  shell::add(c, shell::criterionGroups(seriesGroups(), LOC.SERIE1, LOC.SERIE2, LOC.SERIEE));
  shell::add(c, shell::criterionGroups(vehicleGroups(), LOC.UNIDAD1, LOC.UNIDAD2, LOC.UNIDADE));
  shell::add(c, shell::criterionGroups(sizeGroups(), LOC.MEDIDA1, LOC.MEDIDA2, LOC.MEDIDAE));
  // The texts offered for ORDEN are the ones compared in tyreMasterFilter, Review, Report and
  // Export; an entry renamed here must be renamed in all four, or it opens nothing and exports
  // unsorted.
  shell::add(
      c,
      {
          rt::dropList("?LOC:MARCA", "&Marca:", LOC.MARCA).in("?TAB1").withTip("Marca de llanta"),
          rt::dropList("?LOC:TIPO", "&Tipo:", LOC.TIPO).in("?TAB1").withTip("Tipo de llanta"),
          rt::dropList("?LOC:UBICACION", "&Ubicación:", LOC.UBICACION)
              .in("?TAB1")
              .withTip("Ubicación de la llanta"),
          rt::dropList("?LOC:MODELO", "M&odelo:", LOC.MODELO)
              .in("?TAB1")
              .withTip("Modelo de la llanta"),
          rt::dropList("?LOC:ESTATUS", "&Estatus:", LOC.ESTATUS)
              .in("?TAB1")
              .withTip("Estatus actual"),
          rt::dropList("?LOC:ORDEN", "&Orden:", LOC.ORDEN)
              .in("?TAB1")
              .withFrom("Serie|Unidad|Medida|Marca|Ubicación|Tipo|Modelo|Estatus")
              .withTip("Orden de impresión "),
          rt::button("?VER", "&Consultar").withTip("Generar consulta"),
          rt::button("?REPORTE", "Im&primir").beside().withTip("Imprime el reporte"),
          rt::button("?EXCEL", "E&xcel").beside().withTip("Conversión de datos a Excel"),
          rt::button("?CANCEL", "&Cancelar").beside().withTip("Cancela la operación"),
      });
  return d;
}

// Listed before FilterWindow among the bases so that LOC is built before declaration(LOC) uses it.
struct Locals {
  LocRecord LOC;
};

class FiltroLlantas : private Locals, public shell::FilterWindow {
 public:
  FiltroLlantas() : FilterWindow("filtroeInventarioLlantas", declaration(LOC), kOption) {}

 protected:
  void Setup() override {
    OpenTable(cl::relate(dict::llantas), false);
    OpenTable(cl::relate(dict::companias), false);
    // The first, last and specific drop lists each get their own alias, so that filling or
    // positioning one does not disturb the record of another.
    for (rt::TableDef* t :
         {&dict::Unidades2, &dict::Unidades3, &dict::MedidaLlanta, &dict::medidasLlantas2,
          &dict::medidasLlantas3, &dict::marcasLlantas, &dict::TiposLlantas,
          &dict::ubicacionLlantas, &dict::modeloLlantas, &dict::estatusLlantas})
      OpenTable(cl::relate(*t), false);
    UseTable(cl::access(dict::unidades));
    // Start values: no restriction by series, vehicle or size, and the order by serial. They are
    // set before the display at the end so that it shows them.
    LOC.MENUSERIES = shell::kTodas;
    LOC.MENUUNIDADES = shell::kTodas;
    LOC.MENUMEDIDAS = shell::kTodas;
    LOC.ORDEN = "Serie";
    AddCriterion("?MENUSERIES", LOC.MENUSERIES, "?RANGOSERIES", "?SERIEESPECIFICA");
    AddCriterion("?MENUUNIDADES", LOC.MENUUNIDADES, "?RANGOUNIDADES", "?UNIDADESPECIFICA");
    AddCriterion("?MENUMEDIDAS", LOC.MENUMEDIDAS, "?RANGOMEDIDAS", "?MEDIDAEPECIFICA");
    shell::VehicleDrop(unidad1_, *this, "?UNIDAD1", LOC.UNIDAD1, dict::unidades, UNI);
    shell::VehicleDrop(unidad2_, *this, "?UNIDAD2", LOC.UNIDAD2, dict::Unidades2, dict::UNI2);
    shell::VehicleDrop(unidadE_, *this, "?UNIDADE", LOC.UNIDADE, dict::Unidades3, dict::UNI3);
    // The filter's prefix has to be the alias's own: med for MED, med2 for MED2, med3 for MED3.
    // The three show the same list, type 2000.
    CodeListDrop(medida1_, *this, "?MEDIDA1", LOC.MEDIDA1, dict::MedidaLlanta, dict::MED,
                 "med:tipo = 2000", "Medida");
    CodeListDrop(medida2_, *this, "?MEDIDA2", LOC.MEDIDA2, dict::medidasLlantas2, dict::MED2,
                 "med2:tipo = 2000", "Medida");
    CodeListDrop(medidaE_, *this, "?MEDIDAE", LOC.MEDIDAE, dict::medidasLlantas3, dict::MED3,
                 "med3:tipo = 2000", "Medida");
    CodeListDrop(marca_, *this, "?LOC:MARCA", LOC.MARCA, dict::marcasLlantas, dict::MAL,
                 "mal:tipo=1800", "Marca");
    CodeListDrop(tipo_, *this, "?LOC:TIPO", LOC.TIPO, dict::TiposLlantas, dict::TIP1,
                 "tip1:tipo=2200", "Concepto");
    CodeListDrop(ubicacion_, *this, "?LOC:UBICACION", LOC.UBICACION, dict::ubicacionLlantas,
                 dict::UBL, "ubl:tipo=2300", "Ubicación");
    CodeListDrop(modelo_, *this, "?LOC:MODELO", LOC.MODELO, dict::modeloLlantas, dict::MOL,
                 "mol:tipo=1900", "Modelo");
    CodeListDrop(estatus_, *this, "?LOC:ESTATUS", LOC.ESTATUS, dict::estatusLlantas, dict::ESL,
                 "esl:tipo=2100", "Estatus");
    firstField = control("?MENUSERIES:RADIO1");
    window().display();
  }

  void Review() override {
    const FiltroLlantasCriteria c = criteria();
    // Both filters come from the same copy, so the upper list and the tyres below it cannot follow
    // different choices.
    const std::string detail = tyreFilter(c), master = tyreMasterFilter(c);
    // Serie is a flat list and takes the detail filter alone. An order that matches no name opens
    // nothing.
    if (chosen(c.orden, "Serie"))
      browseConsultaLlantasSerie(detail);
    else if (chosen(c.orden, "Unidad"))
      browseConsultaLlantasUnidad(detail, master);
    else if (chosen(c.orden, "Medida"))
      browseConsultaLlantasMedida(detail, master);
    else if (chosen(c.orden, "Marca"))
      browseConsultaLlantasMarca(detail, master);
    else if (chosen(c.orden, "Ubicación"))
      browseConsultaLlantasUbicacion(detail, master);
    else if (chosen(c.orden, "Tipo"))
      browseConsultaLlantasTipo(detail, master);
    else if (chosen(c.orden, "Modelo"))
      browseConsultaLlantasModelo(detail, master);
    else if (chosen(c.orden, "Estatus"))
      browseConsultaLlantasEstatus(detail, master);
  }

  void Report() override {
    const FiltroLlantasCriteria c = criteria();
    const std::string detail = tyreFilter(c);
    // The same choice as in Review, but the reports take only the filter on tyres, so no master
    // filter is built.
    if (chosen(c.orden, "Serie"))
      ReporteInvLlantasSerie(detail);
    else if (chosen(c.orden, "Unidad"))
      ReporteInvLlantasUnidad(detail);
    else if (chosen(c.orden, "Medida"))
      ReporteInvLlantasMedidas(detail);
    else if (chosen(c.orden, "Marca"))
      ReporteInvLlantasMarcas(detail);
    else if (chosen(c.orden, "Ubicación"))
      ReporteInvLlantasUbica(detail);
    else if (chosen(c.orden, "Tipo"))
      ReporteInvLlantasTipos(detail);
    else if (chosen(c.orden, "Modelo"))
      reporteLlantasModelo(detail);
    else if (chosen(c.orden, "Estatus"))
      reporteLlantasEstatus(detail);
  }

  // The tyres in the chosen order (any other: record order), one row each
  // from row 5 under the headings of row 4.
  void Export() override {
    const FiltroLlantasCriteria c = criteria();
    cl::FileManager& lla = cl::access(dict::llantas);
    cl::FileManager& uni = cl::access(dict::unidades);
    cl::FileManager& com = cl::access(dict::companias);
    // Nothing has been opened yet at this point, so leaving needs no closing.
    if (lla.Open() != cl::LevelBenign) return;
    uni.Open();
    com.Open();
    cl::ViewManager view(lla);
    // The joins supply the vehicle's description and the supplier's name, which are looked up from
    // the codes in the tyre's record.
    view.AddJoin(uni, UNI.KeyCodigo, LLA.UNIDAD);
    view.AddJoin(com, COM.KeyCodigo, LLA.PROVEEDOR);
    view.AddSortOrder(nullptr);
    struct Order {
      const char* name;
      const char* fields;
    };
    // The names differ, so at most one order is added; none matching leaves the view without one.
    // Unidad sorts by the vehicle code although the sheet shows its description.
    for (Order o : {Order{"Serie", "lla:Serie"}, Order{"Unidad", "lla:Unidad"},
                    Order{"Medida", "lla:Medida"}, Order{"Marca", "lla:Marca"},
                    Order{"Ubicación", "lla:Ubicacion"}, Order{"Tipo", "lla:Tipo"},
                    Order{"Modelo", "lla:Modelo"}, Order{"Estatus", "lla:Estatus"}})
      if (chosen(c.orden, o.name)) view.AppendOrder(o.fields);
    view.SetPassReading(true);
    // The tests run left to right and stop at the first failure, so the view is opened with its
    // filter set and positioned only once open. On failure no sheet is written, yet the closing
    // calls below still run.
    if (view.SetFilter(tyreFilter(c)) == cl::LevelBenign && view.Open() == cl::LevelBenign &&
        view.Restart() == cl::LevelBenign) {
      using XW = shell::XlsWriter;
      shell::SheetLayout layout;
      layout.fileName = "inventarioLlantas.xls";
      layout.title = "Inventario de llantas";
      layout.headerRow = 4;
      // Fifteen headings in the order of the fifteen cells built below; add, remove or move both
      // together.
      layout.columns = {{"Serie", XW::AlignLeft, XW::AlignLeft},
                        {"Ubicación", XW::AlignLeft, XW::AlignLeft},
                        {"Unidad", XW::AlignLeft, XW::AlignLeft},
                        {"Marca", XW::AlignLeft, XW::AlignLeft},
                        {"Medida", XW::AlignLeft, XW::AlignLeft},
                        {"Tipo", XW::AlignLeft, XW::AlignLeft},
                        {"Modelo", XW::AlignLeft, XW::AlignLeft},
                        {"Compra", XW::AlignRight, XW::AlignRight},
                        {"Fin garantía", XW::AlignRight, XW::AlignRight},
                        {"Recorrido fin garantía", XW::AlignRight, XW::AlignRight},
                        {"Recorrido compra", XW::AlignRight, XW::AlignRight},
                        {"Recorrido actual", XW::AlignRight, XW::AlignRight},
                        {"Proveedor", XW::AlignLeft, XW::AlignLeft},
                        {"Costo", XW::AlignRight, XW::AlignRight},
                        {"Estatus", XW::AlignLeft, XW::AlignLeft}};
      layout.widths = [](XW& x) { x.SetColumnWidth(1, 15, 50); };
      // Handles one row per call: it advances the view, fills the cells from the record buffers
      // and answers false when Next gives anything but LevelBenign, be it the end or an error. The
      // view is captured by reference and so must stay open until ExportSheet returns.
      shell::ExportSheet(layout, [&view](std::vector<shell::SheetCell>& cells) {
        if (view.Next() != cl::LevelBenign) return false;
        using SC = shell::SheetCell;
        auto number = [](const rt::DecimalField& f) { return SC::ofNumber(f.get().toDouble()); };
        cells = {SC::ofNumber(LLA.SERIE.get()),     SC::ofText(LLA.UBICACION.get()),
                 SC::ofText(UNI.DESCRIPCION.get()), SC::ofText(LLA.MARCA.get()),
                 SC::ofText(LLA.MEDIDA.get()),      SC::ofText(LLA.TIPO.get()),
                 SC::ofText(LLA.MODELO.get()),      SC::ofDate(LLA.FECHACOMPRA),
                 SC::ofDate(LLA.FECHAFINGARANTIA),  number(LLA.RECORRIDOFINGARANTIA),
                 number(LLA.RECORRIDOCOMPRA),       number(LLA.RECORRIDOACTUAL),
                 SC::ofText(COM.NOMBRE.get()),      number(LLA.COSTO),
                 SC::ofText(LLA.ESTATUS.get())};
        return true;
      });
    }
    // Closed in the reverse of the opening order, the view before the files it reads.
    view.Close();
    com.Close();
    uni.Close();
    lla.Close();
  }

 private:
  // Copies the fields as they are, without checks: serial turns the typed series into numbers
  // later, and the condition builders receive each menu choice along with its values.
  FiltroLlantasCriteria criteria() const {
    FiltroLlantasCriteria c;
    c.series = LOC.MENUSERIES.get();
    c.unidades = LOC.MENUUNIDADES.get();
    c.medidas = LOC.MENUMEDIDAS.get();
    c.serie1 = LOC.SERIE1.get();
    c.serie2 = LOC.SERIE2.get();
    c.serieE = LOC.SERIEE.get();
    c.unidad1 = LOC.UNIDAD1.get();
    c.unidad2 = LOC.UNIDAD2.get();
    c.unidadE = LOC.UNIDADE.get();
    c.medida1 = LOC.MEDIDA1.get();
    c.medida2 = LOC.MEDIDA2.get();
    c.medidaE = LOC.MEDIDAE.get();
    c.marca = LOC.MARCA.get();
    c.ubicacion = LOC.UBICACION.get();
    c.tipo = LOC.TIPO.get();
    c.modelo = LOC.MODELO.get();
    c.estatus = LOC.ESTATUS.get();
    c.orden = LOC.ORDEN.get();
    return c;
  }

  // One object per drop list, kept as members because Setup hands them over by reference and they
  // are needed for as long as the window runs.
  StripedDropList unidad1_, unidad2_, unidadE_, medida1_, medida2_, medidaE_, marca_, tipo_,
      ubicacion_, modelo_, estatus_;
};

}  // namespace

void filtroeInventarioLlantas() {
  FiltroLlantas w;
  cl::ResponseCode = w.Run();
}

}  // namespace tyres
