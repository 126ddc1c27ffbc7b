#include "oils/registeroils.h"

#include "classlib/procframe.h"
#include "oils/browseaceites.h"
#include "oils/filtroaceites.h"
#include "oils/updateaceites.h"

namespace oils {

void RegisterOilProcedures() {
  cl::RegisterProcedure("BrowseAceites", BrowseAceites);
  cl::RegisterProcedure("Updateaceites", Updateaceites);
  cl::RegisterProcedure("filtroAceites", filtroAceites);
}

}  // namespace oils
