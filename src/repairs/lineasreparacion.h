#pragma once
// The forms of one line of a repair: a spare part taken from stock, a
// vehicle part, a preventive service, a repaired tyre and labour. The repair
// form's line lists run them with request 1, 2, 3 or 6; the repair's record
// buffer holds the repair meanwhile.

namespace repairs {

void UpdateRefaccionReparacion();
void UpdateParteAutoReparacion();
void UpdateServiciosReparacion();
void UpdateLlantasReparacion();
void UpdateManoObraReparacion();

}  // namespace repairs
