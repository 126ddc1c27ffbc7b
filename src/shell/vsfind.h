#pragma once
// The find window every list opens with Ctrl+F: the user picks a column and
// types a value; the window builds the match expression the list evaluates
// row by row.

#include <string>
#include <string_view>

namespace shell {

// The descriptor holds, for each searchable column, its heading, picture
// and field name, each followed by "|". The last column and value (60
// characters) are shown as the starting choice and take the user's choice;
// the value entry takes the picture of the column chosen, each time one is.
// findNext becomes 1 when the user pressed "&Siguiente". Returns
// MATCH(field,'pattern',17) for the chosen column (a text column's value
// without wildcards searched anywhere in it, quotes doubled), or an empty
// text after "Cancelar". Registered as "vsFind".
std::string vsFind(std::string_view descriptor, std::string& lastColumn, std::string& lastValue,
                   int& findNext);

}  // namespace shell
