#pragma once
// The forms of one line of a repair: a spare part taken from stock, a
// vehicle part, a preventive service, a repaired tyre and labour. The repair
// form's line lists run them with request 1, 2, 3 or 6; the repair's record
// buffer holds the repair meanwhile.

namespace shell {
class DocumentForm;
}

namespace repairs {

void UpdateRefaccionReparacion();
void UpdateParteAutoReparacion();
void UpdateServiciosReparacion();
void UpdateLlantasReparacion();
void UpdateManoObraReparacion();

// The same forms run by the repair form: each writes its line with the
// repair's totals.
namespace linked {
void UpdateRefaccionReparacion(shell::DocumentForm& repair);
void UpdateParteAutoReparacion(shell::DocumentForm& repair);
void UpdateServiciosReparacion(shell::DocumentForm& repair);
void UpdateLlantasReparacion(shell::DocumentForm& repair);
void UpdateManoObraReparacion(shell::DocumentForm& repair);
}  // namespace linked

}  // namespace repairs
