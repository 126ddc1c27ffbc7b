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

shell::FlatQuerySettings serialSettings() {
  shell::FlatQuerySettings s;
  s.list = "?BROWSE:1";
  s.sheet = "?CURRENTTAB";
  s.closeButton = "?CLOSE";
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
    b.AddField(LLA.ID);
    b.AddField(UNI.CODIGO);
  }

 private:
  cl::RealScrollStep step_;
  cl::IncrementalLocator locator_;
};

// --- Two levels -----------------------------------------------------------------

// The lower lists' columns, in this order; each member leaves out its link.
enum Col { Serie, Ubicacion, Unidad, Marca, Medida, Tipo, Modelo, Estatus, kCols };

struct LowerColumn {
  int width;  // 0: not shown
  char align = 'L';
};

struct Member {
  const char* name;
  const char* tab;
  const char* upperHeading;  // a code-list query's one column
  const char* upperTip;
  const char* lowerTip;
  rt::TableDef* upper;
  rt::Key* upperKey;
  rt::Field* upperLink;
  rt::Key* lowerKey;
  rt::Field* lowerLink;
  const char* upperFind;
  const char* lowerFind;
  const char* ubicacionHeading;
  LowerColumn columns[kCols];
  bool stripes = true;
};

rt::WindowDecl twoLevelDeclaration(const Member& m) {
  rt::WindowDecl d;
  d.procedure = m.name;
  d.caption = "Inventario de llantas";
  d.dialog = false;
  d.controls = {
      rt::list("?BROWSE:1").immediate().withTip(m.upperTip).withMsg(m.upperTip),
      rt::staticText("?STRING1", "Control - F: Buscar"),
      rt::sheet("?CURRENTTAB"),
      rt::tab("?TAB:2", m.tab).in("?CURRENTTAB"),
      rt::list("?LIST").immediate().withTip(m.lowerTip).withMsg(m.lowerTip),
      rt::button("?CLOSE", "Cerrar").withTip("Cierra la ventana"),
  };
  return d;
}

shell::TwoLevelSettings twoLevelSettings(const Member& m) {
  shell::TwoLevelSettings s;
  s.upperList = "?BROWSE:1";
  s.lowerList = "?LIST";
  s.closeButton = "?CLOSE";
  s.upperTable = m.upper;
  s.upperKey = m.upperKey;
  s.upperLink = m.upperLink;
  s.upperFind = m.upperFind;
  s.lowerTable = &dict::llantas;
  s.lowerKey = m.lowerKey;
  s.lowerFind = m.lowerFind;
  return s;
}

class TwoLevel : public shell::TwoLevelQuery {
 public:
  TwoLevel(const Member& m, std::string detail, std::string master)
      : TwoLevelQuery(m.name, twoLevelDeclaration(m), twoLevelSettings(m), std::move(detail),
                      std::move(master)),
        m_(m) {}

 protected:
  void SetupUpper(shell::ListBrowse& b) override {
    if (m_.upper == &dict::unidades) {
      b.AddField(UNI.CODIGO, {"Código", 45, "@s10", 'L', 2});
      b.AddField(UNI.DESCRIPCION, {"Descripción", 80, "@s30", 'L', 2});
      b.AddField(UNI.ID);
    } else {
      b.AddField(*m_.upperLink, {m_.upperHeading, 80, "@s40", 'L', 2});
    }
  }

  void SetupLower(shell::ListBrowse& b) override {
    struct Shown {
      const char* heading;
      rt::Field* field;
      const char* picture;
    };
    const Shown shown[kCols] = {
        {"Serie", &LLA.SERIE, "@n_10"},  {m_.ubicacionHeading, &LLA.UBICACION, "@s40"},
        {"Unidad", &LLA.UNIDAD, "@s10"}, {"Marca", &LLA.MARCA, "@s40"},
        {"Medida", &LLA.MEDIDA, "@s40"}, {"Tipo", &LLA.TIPO, "@s40"},
        {"Modelo", &LLA.MODELO, "@s40"}, {"Estatus", &LLA.ESTATUS, "@s40"}};
    for (int i = 0; i < kCols; ++i)
      if (const LowerColumn& c = m_.columns[i]; c.width)
        b.AddField(*shown[i].field,
                   {shown[i].heading, c.width, shown[i].picture, i == Serie ? 'R' : c.align, 2});
    b.AddField(LLA.ID);
    b.AddField(*m_.lowerLink);
    if (!m_.stripes) b.oddBackground = b.evenBackground = -1;
  }

 private:
  const Member& m_;
};

const Member kByModel{"browseConsultaLlantasModelo",
                      "Por modelo",
                      "Modelo",
                      "Modelos de llantas",
                      "Inventario de llantas",
                      &dict::modeloLlantas,
                      &dict::MOL.KeyConcepto,
                      &dict::MOL.CONCEPTO,
                      &LLA.keyModelo,
                      &LLA.MODELO,
                      "Modelo|@s40|mol:Concepto|",
                      "Serie|@n_10|lla:Serie|Ubicación|@s40|lla:Ubicacion|Unidad|@s10|lla:Unidad|"
                      "Marca|@s40|lla:Marca|Medida|@s40|lla:Medida|Tipo|@s40|lla:Tipo|Estatus|@s40|"
                      "lla:Estatus|",
                      "Ubicación",
                      {{47}, {165}, {47}, {165}, {165}, {165}, {0}, {165}}};

const Member kBySize{"browseConsultaLlantasMedida",
                     "Por medida",
                     "Medida",
                     "Medidas registradas",
                     "Inventario de llantas",
                     &dict::MedidaLlanta,
                     &dict::MED.KeyConcepto,
                     &dict::MED.CONCEPTO,
                     &LLA.keyMedida,
                     &LLA.MEDIDA,
                     "Medida|@s40|MED:Concepto|",
                     "Serie|@n_10|lla:Serie|Ubicacion|@s40|lla:Ubicacion|Unidad|@s10|lla:Unidad|"
                     "Marca|@s40|lla:Marca|Tipo|@s40|lla:Tipo|Modelo|@s40|lla:Modelo|Estatus|@s40|"
                     "lla:Estatus|",
                     "Ubicacion",
                     {{45}, {165}, {45}, {165}, {0}, {165}, {165}, {165}}};

// Its tyres are not striped, and its last three columns stand right.
const Member kByBrand{"browseConsultaLlantasMarca",
                      "Por marca",
                      "Marca",
                      "marcasLlantas",
                      "Inventario de llantas",
                      &dict::marcasLlantas,
                      &dict::MAL.KeyConcepto,
                      &dict::MAL.CONCEPTO,
                      &LLA.keyMarca,
                      &LLA.MARCA,
                      "Marca|@s40|mal:Concepto|",
                      "Serie|@n_10|lla:Serie|Ubicacion|@s40|lla:Ubicacion|Unidad|@s10|lla:Unidad|"
                      "Medida|@s40|lla:Medida|Tipo|@s40|lla:Tipo|Modelo|@s40|lla:Modelo|Estatus|"
                      "@s40|lla:Estatus|",
                      "Ubicacion",
                      {{43}, {160}, {47}, {0}, {160}, {160, 'R'}, {160, 'R'}, {160, 'R'}},
                      false};

const Member kByStatus{"browseConsultaLlantasEstatus",
                       "Por estatus",
                       "Estatus",
                       "Estatus de llantas",
                       "Inventario de llantas",
                       &dict::estatusLlantas,
                       &dict::ESL.KeyConcepto,
                       &dict::ESL.CONCEPTO,
                       &LLA.keyEstatus,
                       &LLA.ESTATUS,
                       "Estatus|@s40|esl:Concepto|",
                       "Serie|@n_10|lla:Serie|Ubicacion|@s40|lla:Ubicacion|Unidad|@s10|lla:Unidad|"
                       "Marca|@s40|lla:Marca|Medida|@s40|lla:Medida|Tipo|@s40|lla:Tipo|Modelo|@s40|"
                       "lla:Modelo|",
                       "Ubicacion",
                       {{48}, {165}, {43}, {165}, {165}, {165}, {165}, {0}}};

const Member kByLocation{"browseConsultaLlantasUbicacion",
                         "Por ubicación",
                         "Ubicación",
                         "Ubicación de llantas",
                         "Inventario de llantas",
                         &dict::ubicacionLlantas,
                         &dict::UBL.KeyConcepto,
                         &dict::UBL.CONCEPTO,
                         &LLA.keyUbicacion,
                         &LLA.UBICACION,
                         "Ubicación|@s40|ubl:Concepto|",
                         "Serie|@n_10|lla:Serie|Unidad|@s10|lla:Unidad|Marca|@s40|lla:Marca|Medida|"
                         "@s40|lla:Medida|Tipo|@s40|lla:Tipo|Modelo|@s40|lla:Modelo|Estatus|@s40|"
                         "lla:Estatus|",
                         "Ubicacion",
                         {{45}, {0}, {43}, {165}, {165}, {165}, {165}, {165}}};

const Member kByType{"browseConsultaLlantasTipo",
                     "Por tipo",
                     "Tipo",
                     "Tipos de llantas",
                     "Inventario de llantas",
                     &dict::TiposLlantas,
                     &dict::TIP1.KeyConcepto,
                     &dict::TIP1.CONCEPTO,
                     &LLA.keyTipo,
                     &LLA.TIPO,
                     "Tipo|@s40|TIP1:Concepto|",
                     "Serie|@n_10|lla:Serie|Ubicacion|@s40|lla:Ubicacion|Unidad|@s10|lla:Unidad|"
                     "Marca|@s40|lla:Marca|Medida|@s40|lla:Medida|Modelo|@s40|lla:Modelo|Estatus|"
                     "@s40|lla:Estatus|",
                     "Ubicacion",
                     {{47}, {165}, {40}, {165}, {165}, {0}, {165}, {165}}};

const Member kByVehicle{"browseConsultaLlantasUnidad",
                        "Por unidad",
                        nullptr,
                        "Unidades registradas",
                        "Llantas de la unidad",
                        &dict::unidades,
                        &UNI.KeyCodigo,
                        &UNI.CODIGO,
                        &LLA.keyUnidad,
                        &LLA.UNIDAD,
                        "Código|@s10|UNI:Codigo|Descripción|@s30|UNI:Descripcion|",
                        "Serie|@n_10|lla:Serie|Ubicacion|@s40|lla:Ubicacion|Marca|@s40|lla:Marca|"
                        "Medida|@s40|lla:Medida|Tipo|@s40|lla:Tipo|Modelo|@s40|lla:Modelo|Estatus|"
                        "@s40|lla:Estatus|",
                        "Ubicacion",
                        {{47}, {165}, {0}, {165}, {165}, {165}, {165}, {165}}};

void run(const Member& m, std::string detail, std::string master) {
  cl::TraceCall(m.name, detail, master);
  TwoLevel w(m, std::move(detail), std::move(master));
  cl::ResponseCode = w.Run();
}

}  // namespace

void browseConsultaLlantasSerie(std::string filter) {
  cl::TraceCall("browseConsultaLlantasSerie", filter);
  BySerial w(std::move(filter));
  cl::ResponseCode = w.Run();
}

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
void browseConsultaLlantasUnidad(std::string detail, std::string master) {
  run(kByVehicle, std::move(detail), std::move(master));
}

}  // namespace tyres
