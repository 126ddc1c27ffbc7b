#pragma once
// The tyre-exit form.

namespace tyres {

// Adds (RequestCode 1) the exit in the salLantas buffer: the tyre of its
// serial leaves the stock (its row is removed) and the exit keeps its
// brand, size and type, in one transaction. A change (2) or a delete (3)
// is refused with a notice. ResponseCode 1 when an exit was saved.
void UpdatesalLantas();

}  // namespace tyres
