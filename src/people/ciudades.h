#pragma once
// Cities with their map files: the list and the form of one city.

#include <string>

namespace people {

// The list of cities (no request); ResponseCode 2 when it closes.
void BrowseCiudades();

// Adds (RequestCode 1), changes (2), deletes (3) or shows (6) the city in
// the ciudades buffer; ResponseCode 1 when it was saved or deleted.
void UpdateCiudades();

// Opens a city's map file with its program; a path that names no existing
// file opens nothing and says so. True when it was handed to the program.
bool AbreUbicacion(const std::string& path);

}  // namespace people
