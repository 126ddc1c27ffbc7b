#pragma once
// The company list.

namespace people {

// Lists every company by code and runs the company form from its buttons;
// ResponseCode 2 when it closes.
void BrowseCias();

}  // namespace people
