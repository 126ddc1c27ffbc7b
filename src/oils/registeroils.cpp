#include "oils/registeroils.h"

#include "classlib/procframe.h"
#include "oils/browseaceites.h"
#include "oils/updateaceites.h"

namespace oils {

void RegisterOilProcedures() {
  cl::RegisterProcedure("BrowseAceites", BrowseAceites);
  cl::RegisterProcedure("Updateaceites", Updateaceites);
}

}  // namespace oils
