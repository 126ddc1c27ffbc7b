#pragma once
// The annual charts: one year of a cost area as twelve monthly bars, saved
// as a JPG picture, copied to the clipboard or printed.

#include <string>

namespace charts {

void graficoAnualCargas();
void GraficoInfraccionesAnual();
void GraficoSiniestrosAnual();
void graficoAnualSeguros();
void graficoAnualImpuestos();
void graficoAnualGastosDiversos();
void graficoAnualReparaciones();
void graficoAnualAceites();
void graficoAnualMontajes();

// The name a picture is saved under: a name ending in ".jpg" (any case) as
// it is, one without an extension with ".jpg" appended; empty for another
// extension of three letters (refused).
std::string pictureName(const std::string& chosen);

}  // namespace charts
