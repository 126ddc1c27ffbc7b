/*
 * Makes the program's procedures known by name by calling, one after another, the register
 * function of the shell and of each area. Each area declares its function in a header of its own,
 * so a new area needs both an include and a call here. The main function runs this after the
 * start-up check has passed and before a script or shell::ProgramMain starts, since a menu item
 * whose procedure is not yet registered shows disabled.
 */
#include "app/registerall.h"

#include "charts/registercharts.h"
#include "claims/registerclaims.h"
#include "expenses/registerexpenses.h"
#include "fines/registerfines.h"
#include "fuel/registerfuel.h"
#include "insurance/registerinsurance.h"
#include "logbook/registerlogbook.h"
#include "oils/registeroils.h"
#include "people/registerpeople.h"
#include "planning/registerplanning.h"
#include "purchasing/registerorders.h"
#include "purchasing/registerpurchases.h"
#include "purchasing/registerstock.h"
#include "repairs/registerrepairs.h"
#include "shell/procedures.h"
#include "trips/registertrips.h"
#include "tyres/registertyres.h"
#include "vehicles/registervehicles.h"
#include "workorders/registerworkorders.h"

namespace app {

void RegisterAllProcedures() {
  shell::RegisterShellProcedures();
  vehicles::RegisterVehicleProcedures();
  people::RegisterPeopleProcedures();
  workorders::RegisterWorkOrderProcedures();
  repairs::RegisterRepairProcedures();
  planning::RegisterPlanningProcedures();
  fuel::RegisterFuelProcedures();
  tyres::RegisterTyreProcedures();
  oils::RegisterOilProcedures();
  purchasing::RegisterPurchaseOrderProcedures();
  purchasing::RegisterPurchaseProcedures();
  purchasing::RegisterStockProcedures();
  logbook::RegisterLogbookProcedures();
  trips::RegisterTripProcedures();
  claims::RegisterClaimProcedures();
  insurance::RegisterInsuranceProcedures();
  expenses::RegisterExpenseProcedures();
  charts::RegisterChartProcedures();
  fines::RegisterFineProcedures();
}

}  // namespace app
