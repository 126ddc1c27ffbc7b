#pragma once
// The code lists: the window of the lists and their entries, and the form
// of one entry.

#include <string>

namespace people {

// The code lists above, the entries of the chosen list below (no request);
// ResponseCode 2 when it closes.
void BrowseTablas();

// Adds (RequestCode 1), changes (2), deletes (3) or shows (6) the entry in
// the chtablas buffer; `listName` names its list on the form's tab.
// ResponseCode 1 when it was saved or deleted.
void UpdateTablas(const std::string& listName);

}  // namespace people
