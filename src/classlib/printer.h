#pragma once
// Printer output of laid-out report pages: the toolkit's printer dialog
// chooses the printer (the print system's queues, or a PDF file), the
// copies and the pages; each page is drawn at the printer's resolution.
// Before a job goes to a queue the print system is asked whether the queue
// is there, running and taking jobs, and after it whether the job arrived
// (printqueue.h): the toolkit tells neither. A job that did not go out
// shows why, in a message over the window that printed.
//
// Tests answer the dialog through a responder (for example one that sends
// the job to a PDF file), or watch the real dialog and answer it as a user
// would.

#include <functional>
#include <string>

#include "classlib/reportpage.h"

class QPrintDialog;
class QPrinter;
class QWidget;

namespace cl {

enum class PrintResult { Printed, Cancelled, Failed };

// The job takes the document's job name. Failed: nothing or not all of it
// was sent; the message shown says why, and so does *error.
PrintResult printDocument(const ReportDocument& doc, QWidget* parent = nullptr,
                          std::string* error = nullptr);

// In place of the printer dialog: gets the printer (orientation and job
// name set) and answers whether to print.
using PrinterDialogResponder = std::function<bool(QPrinter&)>;
PrinterDialogResponder setPrinterDialogResponder(PrinterDialogResponder responder);

// With a watcher the real printer dialog opens (also while a test driver
// runs); the watcher is called once the dialog is on the screen and answers
// it through its controls.
using PrinterDialogWatcher = std::function<void(QPrintDialog&)>;
PrinterDialogWatcher setPrinterDialogWatcher(PrinterDialogWatcher watcher);

}  // namespace cl
