/*
 * Offers read-only views of the tyre stock: one flat list by serial, and seven two-level ones with
 * the tyres below a model, size, brand, status, location, type or vehicle. The flat one is a
 * window class of its own, BySerial, built like the other lists and narrowed by a filter. The
 * two-level ones are constant descriptions that differ in upper table, keys, search text and
 * columns; run() pairs one of them with a fresh twoLevelWindow() and gives both to
 * shell::RunTwoLevel. Their column functions are stored in the descriptions and add fields only
 * when called with a browse.
 */
#include "tyres/consultallantas.h"

#include <vector>

#include "classlib/locator.h"
#include "classlib/procframe.h"
#include "classlib/registry.h"
#include "classlib/scrollstep.h"
#include "dictionary/codelists.h"
#include "dictionary/operations.h"
#include "dictionary/vehicles.h"
#include "shell/flatquery.h"
#include "shell/twolevelquery.h"

namespace tyres {

namespace {

using dict::LLA;
using dict::UNI;

// --- By serial ------------------------------------------------------------------

rt::WindowDecl serialDeclaration() {
  rt::WindowDecl d;
  d.procedure = "browseConsultaLlantasSerie";
  d.caption = "Inventario de llantas";
  d.dialog = false;
  d.controls = {
      rt::list("?BROWSE:1")
          .immediate()
          .withTip("Llantas registradas")
          .withMsg("Llantas registradas"),
      rt::staticText("?STRING1", "Control - F: Buscar"),
      rt::sheet("?CURRENTTAB"),
      rt::tab("?TAB:2", "Por serie").in("?CURRENTTAB"),
      rt::button("?CLOSE", "Volver").withTip("Cierra la ventana"),
  };
  return d;
}

// The only button named is the close button: this query has no form or printout, unlike the stock
// list with the same columns.
shell::FlatQuerySettings serialSettings() {
  shell::FlatQuerySettings s;
  s.list = "?BROWSE:1";
  s.sheet = "?CURRENTTAB";
  s.closeButton = "?CLOSE";
  // Label, picture and field for the nine headed columns in SetupBrowse, in the same order. Código
  // and Descripción both concern the vehicle, but the code is read from the tyre and the
  // description from the joined record.
  s.findDescriptor =
      "Serie|@n_10|lla:Serie|Ubicación|@s40|lla:Ubicacion|Código|@s10|lla:Unidad|Descripción|@s30|"
      "UNI:Descripcion|Marca|@s40|lla:Marca|Medida|@s40|lla:Medida|Tipo|@s40|lla:Tipo|Modelo|@s40|"
      "lla:Modelo|Estatus|@s40|lla:Estatus|";
  s.evenBackground = cl::kWhite;
  s.forceOpen = false;
  return s;
}

class BySerial : public shell::FlatQuery {
 public:
  // Takes the filter by value and moves it on to the base, so a caller that passes a temporary or
  // moves its string in causes no copy of the text.
  explicit BySerial(std::string filter)
      : FlatQuery("browseConsultaLlantasSerie", serialDeclaration(), cl::relate(dict::llantas),
                  serialSettings(), std::move(filter)) {}

 protected:
  int OpenTables() override { return UseTable(cl::access(dict::unidades)); }

  // A tyre on no vehicle, or on one gone, is listed all the same.
  void SetupBrowse() override {
    shell::ListBrowse& b = browse();
    b.AddJoin(cl::access(dict::unidades), UNI.KeyCodigo, LLA.UNIDAD);
    step_.Init();
    b.AddSortOrder(&step_, &LLA.keySerie);
    locator_.Init(0, LLA.SERIE);
    b.AddLocator(&locator_);
    b.AddField(LLA.SERIE, {"Serie", 45, "@n_10", 'R', 2});
    b.AddField(LLA.UBICACION, {"Ubicación", 165, "@s40", 'L', 2});
    b.AddField(LLA.UNIDAD, {"Código", 45, "@s10", 'L', 2, true, "Unidad"});
    b.AddField(UNI.DESCRIPCION, {"Descripción", 120, "@s30", 'L', 2, true, "Unidad"});
    b.AddField(LLA.MARCA, {"Marca", 165, "@s40", 'L', 2});
    b.AddField(LLA.MEDIDA, {"Medida", 165, "@s40", 'L', 2});
    b.AddField(LLA.TIPO, {"Tipo", 165, "@s40", 'L', 2});
    b.AddField(LLA.MODELO, {"Modelo", 165, "@s40", 'L', 2});
    b.AddField(LLA.ESTATUS, {"Estatus", 160, "@s40", 'L', 2});
    // The tyre's id and the vehicle's code travel with the row but get no column.
    b.AddField(LLA.ID);
    b.AddField(UNI.CODIGO);
  }

 private:
  // Both are passed by address in SetupBrowse and so must be members. The locator is an
  // IncrementalLocator, where the stock list in the same order uses a StepLocator.
  cl::RealScrollStep step_;
  cl::IncrementalLocator locator_;
};

// --- Two levels -----------------------------------------------------------------

// The lower lists' columns, in this order; each member leaves out its link.
enum Col { Serie, Ubicacion, Unidad, Marca, Medida, Tipo, Modelo, Estatus, kCols };

// An entry left out of a width list is zero-initialised, so its column is hidden without any
// compile error. Written as {165} it is left-aligned; {160, 'R'} puts it to the right.
struct LowerColumn {
  int width;  // 0: not shown
  char align = 'L';
};

// What the members share: the tyres below the entries of a code list or
// the vehicles.
shell::TwoLevelWindow twoLevelWindow() {
  // Built anew and returned by value on each call, so what is done to one window's declaration
  // cannot reach the next.
  shell::TwoLevelWindow w;
  w.decl.caption = "Inventario de llantas";
  w.decl.dialog = false;
  w.decl.controls = {
      rt::list("?BROWSE:1").immediate(),
      rt::staticText("?STRING1", "Control - F: Buscar"),
      rt::sheet("?CURRENTTAB"),
      rt::tab("?TAB:2", "").in("?CURRENTTAB"),
      rt::list("?LIST")
          .immediate()
          .withTip("Inventario de llantas")
          .withMsg("Inventario de llantas"),
      rt::button("?CLOSE", "Cerrar").withTip("Cierra la ventana"),
  };
  // The tab has no text in the declaration above, because the text differs per member: each has
  // its own in .tab, such as "Por modelo".
  w.tab = "?TAB:2";
  w.tipsAsMessages = true;
  w.settings.upperList = "?BROWSE:1";
  w.settings.lowerList = "?LIST";
  w.settings.closeButton = "?CLOSE";
  // The lower table is the same for all seven members, so they give only the key to read it by, in
  // lowerKey.
  w.settings.lowerTable = &dict::llantas;
  return w;
}

// A code list's one column.
shell::Columns codeColumn(const char* heading, rt::Field& entry) {
  // Keeps the heading as a bare pointer and the field by reference, so both must outlive the
  // returned function. The callers in this code pass string literals and dictionary fields.
  return [heading, &entry](shell::ListBrowse& b) {
    b.AddField(entry, {heading, 80, "@s40", 'L', 2});
  };
}

// The tyres' columns of a member: their widths, the location's heading,
// and whether the rows are striped; then the id and the link.
struct TyreColumns {
  const char* ubicacionHeading;
  // Indexed by Col, so the position of a width decides its column: the fifth is Medida. A new
  // column needs an enumerator before kCols, a row in shown and a width in every member's list.
  LowerColumn columns[kCols];
  bool stripes = true;
};

// The settings are captured by value, since c is a parameter and is gone when the function is
// returned; link is captured by reference and must live on. The work is done later, each time the
// function is called with a browse.
shell::Columns tyreColumns(TyreColumns c, rt::Field& link) {
  return [c, &link](shell::ListBrowse& b) {
    struct Shown {
      const char* heading;
      rt::Field* field;
      const char* picture;
    };
    // The rows must stand in the order of Col, as the loop uses one index for this table and for
    // the widths. If two rows were swapped, a field would get the width and alignment meant for
    // the other.
    const Shown shown[kCols] = {
        {"Serie", &LLA.SERIE, "@n_10"},  {c.ubicacionHeading, &LLA.UBICACION, "@s40"},
        {"Unidad", &LLA.UNIDAD, "@s10"}, {"Marca", &LLA.MARCA, "@s40"},
        {"Medida", &LLA.MEDIDA, "@s40"}, {"Tipo", &LLA.TIPO, "@s40"},
        {"Modelo", &LLA.MODELO, "@s40"}, {"Estatus", &LLA.ESTATUS, "@s40"}};
    // Adds the columns with a width other than 0. With the widths of kByModel, 47, 165, 47, 165,
    // 165, 165, 0, 165, index 6 is skipped, which is Modelo, and seven columns remain. Serie is
    // right-aligned whatever its entry says.
    for (int i = 0; i < kCols; ++i)
      if (const LowerColumn& col = c.columns[i]; col.width)
        b.AddField(*shown[i].field, {shown[i].heading, col.width, shown[i].picture,
                                     i == Serie ? 'R' : col.align, 2});
    // Added without a column whatever the widths are. The link is the field a member hides, as its
    // value would repeat the upper entry on every row; it still has to be carried with the row.
    b.AddField(LLA.ID);
    b.AddField(link);
    // Giving both backgrounds the same value, -1, removes the difference between odd and even
    // rows. With stripes left true, the browse keeps the colours it already has.
    if (!c.stripes) b.oddBackground = b.evenBackground = -1;
  };
}

// The pattern for the other members: upperLink is the value in the upper entry, lowerKey the tyre
// key that starts the match, and the last argument of tyreColumns the tyre field that holds the
// same value. All three must speak of one thing, here the model. That field is also left out of
// lowerFind and has width 0. The initialisers must keep the order in which TwoLevelMember declares
// its fields.
const shell::TwoLevelMember kByModel{
    .name = "browseConsultaLlantasModelo",
    .tab = "Por modelo",
    .upperTip = "Modelos de llantas",
    .upper = &dict::modeloLlantas,
    .upperKey = &dict::MOL.KeyConcepto,
    .upperLink = &dict::MOL.CONCEPTO,
    .lowerKey = &LLA.keyModelo,
    .upperFind = "Modelo|@s40|mol:Concepto|",
    .lowerFind =
        "Serie|@n_10|lla:Serie|Ubicación|@s40|lla:Ubicacion|Unidad|@s10|lla:Unidad|"
        "Marca|@s40|lla:Marca|Medida|@s40|lla:Medida|Tipo|@s40|lla:Tipo|Estatus|@s40|"
        "lla:Estatus|",
    .upperColumns = codeColumn("Modelo", dict::MOL.CONCEPTO),
    .lowerColumns = tyreColumns({"Ubicación", {{47}, {165}, {47}, {165}, {165}, {165}, {0}, {165}}},
                                LLA.MODELO)};

// The 0 at index 4 hides Medida, and lowerFind goes from Marca straight to Tipo to match.
const shell::TwoLevelMember kBySize{
    .name = "browseConsultaLlantasMedida",
    .tab = "Por medida",
    .upperTip = "Medidas registradas",
    .upper = &dict::MedidaLlanta,
    .upperKey = &dict::MED.KeyConcepto,
    .upperLink = &dict::MED.CONCEPTO,
    .lowerKey = &LLA.keyMedida,
    .upperFind = "Medida|@s40|MED:Concepto|",
    .lowerFind =
        "Serie|@n_10|lla:Serie|Ubicacion|@s40|lla:Ubicacion|Unidad|@s10|lla:Unidad|"
        "Marca|@s40|lla:Marca|Tipo|@s40|lla:Tipo|Modelo|@s40|lla:Modelo|Estatus|@s40|"
        "lla:Estatus|",
    .upperColumns = codeColumn("Medida", dict::MED.CONCEPTO),
    .lowerColumns = tyreColumns({"Ubicacion", {{45}, {165}, {45}, {165}, {0}, {165}, {165}, {165}}},
                                LLA.MEDIDA)};

// Its tyres are not striped, and its last three columns stand right.
const shell::TwoLevelMember kByBrand{
    .name = "browseConsultaLlantasMarca",
    .tab = "Por marca",
    .upperTip = "marcasLlantas",
    .upper = &dict::marcasLlantas,
    .upperKey = &dict::MAL.KeyConcepto,
    .upperLink = &dict::MAL.CONCEPTO,
    .lowerKey = &LLA.keyMarca,
    .upperFind = "Marca|@s40|mal:Concepto|",
    .lowerFind =
        "Serie|@n_10|lla:Serie|Ubicacion|@s40|lla:Ubicacion|Unidad|@s10|lla:Unidad|"
        "Medida|@s40|lla:Medida|Tipo|@s40|lla:Tipo|Modelo|@s40|lla:Modelo|Estatus|"
        "@s40|lla:Estatus|",
    .upperColumns = codeColumn("Marca", dict::MAL.CONCEPTO),
    .lowerColumns = tyreColumns(
        {"Ubicacion", {{43}, {160}, {47}, {0}, {160}, {160, 'R'}, {160, 'R'}, {160, 'R'}}, false},
        LLA.MARCA)};

// Here the hidden column is the last one, Estatus at index 7, so its 0 must be written in place
// and the seven widths before it keep their positions.
const shell::TwoLevelMember kByStatus{
    .name = "browseConsultaLlantasEstatus",
    .tab = "Por estatus",
    .upperTip = "Estatus de llantas",
    .upper = &dict::estatusLlantas,
    .upperKey = &dict::ESL.KeyConcepto,
    .upperLink = &dict::ESL.CONCEPTO,
    .lowerKey = &LLA.keyEstatus,
    .upperFind = "Estatus|@s40|esl:Concepto|",
    .lowerFind =
        "Serie|@n_10|lla:Serie|Ubicacion|@s40|lla:Ubicacion|Unidad|@s10|lla:Unidad|"
        "Marca|@s40|lla:Marca|Medida|@s40|lla:Medida|Tipo|@s40|lla:Tipo|Modelo|@s40|"
        "lla:Modelo|",
    .upperColumns = codeColumn("Estatus", dict::ESL.CONCEPTO),
    .lowerColumns = tyreColumns({"Ubicacion", {{48}, {165}, {43}, {165}, {165}, {165}, {165}, {0}}},
                                LLA.ESTATUS)};

// Index 1 is hidden, so the heading "Ubicacion" given here is never shown; it only fills the first
// member of TyreColumns. The visible heading is that of the upper list.
const shell::TwoLevelMember kByLocation{
    .name = "browseConsultaLlantasUbicacion",
    .tab = "Por ubicación",
    .upperTip = "Ubicación de llantas",
    .upper = &dict::ubicacionLlantas,
    .upperKey = &dict::UBL.KeyConcepto,
    .upperLink = &dict::UBL.CONCEPTO,
    .lowerKey = &LLA.keyUbicacion,
    .upperFind = "Ubicación|@s40|ubl:Concepto|",
    .lowerFind =
        "Serie|@n_10|lla:Serie|Unidad|@s10|lla:Unidad|Marca|@s40|lla:Marca|Medida|"
        "@s40|lla:Medida|Tipo|@s40|lla:Tipo|Modelo|@s40|lla:Modelo|Estatus|@s40|"
        "lla:Estatus|",
    .upperColumns = codeColumn("Ubicación", dict::UBL.CONCEPTO),
    .lowerColumns = tyreColumns({"Ubicacion", {{45}, {0}, {43}, {165}, {165}, {165}, {165}, {165}}},
                                LLA.UBICACION)};

// The 0 at index 5 hides Tipo, which the upper list already shows.
const shell::TwoLevelMember kByType{
    .name = "browseConsultaLlantasTipo",
    .tab = "Por tipo",
    .upperTip = "Tipos de llantas",
    .upper = &dict::TiposLlantas,
    .upperKey = &dict::TIP1.KeyConcepto,
    .upperLink = &dict::TIP1.CONCEPTO,
    .lowerKey = &LLA.keyTipo,
    .upperFind = "Tipo|@s40|TIP1:Concepto|",
    .lowerFind =
        "Serie|@n_10|lla:Serie|Ubicacion|@s40|lla:Ubicacion|Unidad|@s10|lla:Unidad|"
        "Marca|@s40|lla:Marca|Medida|@s40|lla:Medida|Modelo|@s40|lla:Modelo|Estatus|"
        "@s40|lla:Estatus|",
    .upperColumns = codeColumn("Tipo", dict::TIP1.CONCEPTO),
    .lowerColumns =
        tyreColumns({"Ubicacion", {{47}, {165}, {40}, {165}, {165}, {0}, {165}, {165}}}, LLA.TIPO)};

// The one member whose upper list is no code list: the vehicles have several columns, so the
// search text and the column function come from shell instead of codeColumn. The link is the
// vehicle's code, matched by the tyre's UNIDAD, hidden at index 2. It also sets a lowerTip of its
// own.
const shell::TwoLevelMember kByVehicle{
    .name = "browseConsultaLlantasUnidad",
    .tab = "Por unidad",
    .upperTip = "Unidades registradas",
    .upper = &dict::unidades,
    .upperKey = &UNI.KeyCodigo,
    .upperLink = &UNI.CODIGO,
    .lowerKey = &LLA.keyUnidad,
    .upperFind = shell::kVehicleFind,
    .lowerFind =
        "Serie|@n_10|lla:Serie|Ubicacion|@s40|lla:Ubicacion|Marca|@s40|lla:Marca|"
        "Medida|@s40|lla:Medida|Tipo|@s40|lla:Tipo|Modelo|@s40|lla:Modelo|Estatus|"
        "@s40|lla:Estatus|",
    .upperColumns = shell::vehicleColumns(45, 80),
    .lowerColumns = tyreColumns(
        {"Ubicacion", {{47}, {165}, {0}, {165}, {165}, {165}, {165}, {165}}}, LLA.UNIDAD),
    .lowerTip = "Llantas de la unidad"};

// The strings go on in the order detail, master. Both have the same type, so the compiler would
// not notice if they were swapped here or in one of the callers below.
void run(const shell::TwoLevelMember& m, std::string detail, std::string master) {
  shell::RunTwoLevel(m, twoLevelWindow(), std::move(detail), std::move(master));
}

}  // namespace

void browseConsultaLlantasSerie(std::string filter) {
  // Must come before the next line: once the filter has been moved into the window, its content
  // here can no longer be relied on.
  cl::TraceCall("browseConsultaLlantasSerie", filter);
  BySerial w(std::move(filter));
  cl::ResponseCode = w.Run();
}

// This and the six functions after it differ only in the member they choose. The members are
// constants shared by all calls, while the window and both strings belong to one call.
void browseConsultaLlantasModelo(std::string detail, std::string master) {
  run(kByModel, std::move(detail), std::move(master));
}
void browseConsultaLlantasMedida(std::string detail, std::string master) {
  run(kBySize, std::move(detail), std::move(master));
}
void browseConsultaLlantasMarca(std::string detail, std::string master) {
  run(kByBrand, std::move(detail), std::move(master));
}
void browseConsultaLlantasEstatus(std::string detail, std::string master) {
  run(kByStatus, std::move(detail), std::move(master));
}
void browseConsultaLlantasUbicacion(std::string detail, std::string master) {
  run(kByLocation, std::move(detail), std::move(master));
}
void browseConsultaLlantasTipo(std::string detail, std::string master) {
  run(kByType, std::move(detail), std::move(master));
}
// Uses the vehicles as the upper level, so vehicles are listed here through their own table and
// not through a code list.
void browseConsultaLlantasUnidad(std::string detail, std::string master) {
  run(kByVehicle, std::move(detail), std::move(master));
}

}  // namespace tyres
