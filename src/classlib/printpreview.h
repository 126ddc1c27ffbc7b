#pragma once
// The print preview: the laid-out pages on screen, one at a time (each read
// out of the document when it is shown), with
// page navigation, zoom and the output choice (the printer, or the file
// writers the output selector offers). Printing asks the printer dialog; a
// file output asks for its name with a save dialog that offers the report's
// title. The window's placement is kept in the INI file.
//
// It is a runtime window of the procedure "PrintPreview" (the test driver
// waits for it by that name). Controls: "?First", "?Prior", "?Next",
// "?Last" (buttons), "?PageText" (which page), "?Zoom" and "?Output" (drop
// lists), "?PAGE" (the page), "?Print" and "?Close" (buttons).

#include <string>

#include "classlib/inimanager.h"
#include "classlib/reportoutput.h"
#include "classlib/reportpage.h"

namespace cl {

class PrintPreview {
 public:
  // ZOOM: percent of the real size; 0 the whole page.
  int zoom = 100;
  bool allowUserZoom = true;  // ALLOWUSERZOOM
  bool maximize = true;       // MAXIMIZE
  // The INI section of the placement (the report's procedure) and the
  // title whose text names the output file.
  std::string procedure = "PrintPreview";
  std::string title;

  void SetIniManager(IniManager& ini) { ini_ = &ini; }
  void SetTargetSelector(OutputTargetSelector* selector) { targets_ = selector; }
  OutputTargetSelector* targets() const { return targets_; }

  // Shows the pages modally. True when they went to the printer or a file;
  // leaving without printing discards nothing of the document itself.
  bool Display(ReportDocument& doc);

  // The texts of the output choice: "Impresora" and each enabled writer.
  std::string outputChoices() const;

 private:
  IniManager* ini_ = nullptr;
  OutputTargetSelector* targets_ = nullptr;
};

}  // namespace cl
