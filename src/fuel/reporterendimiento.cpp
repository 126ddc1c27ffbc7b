#include "fuel/reporterendimiento.h"

#include "classlib/windowmanager.h"

namespace fuel {

// Not printed yet: each answers "cancelled".
void ReporteRendimientoFecha(std::string) { cl::ResponseCode = cl::RequestCancelled; }
void ReporteRendimientoUnidad(std::string) { cl::ResponseCode = cl::RequestCancelled; }
void ReporteRendimientoEstacion(std::string) { cl::ResponseCode = cl::RequestCancelled; }
void ReporteRendimientoCombustible(std::string) { cl::ResponseCode = cl::RequestCancelled; }

}  // namespace fuel
