#pragma once
// The company form.

namespace people {

// Adds (RequestCode 1), changes (2), deletes (3) or shows (6) the company
// in the companias buffer; ResponseCode 1 when it was saved or deleted.
void UpdateCompanias();

}  // namespace people
