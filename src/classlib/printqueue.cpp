#include "classlib/printqueue.h"

#include <cups/cups.h>

namespace cl {

namespace {

// The queue without its instance ("name/instance"): the print system knows
// the queue, the instance is only a set of options.
std::string queueOf(const std::string& name) { return name.substr(0, name.find('/')); }

bool failed(ipp_status_t status) { return status > IPP_STATUS_OK_EVENTS_COMPLETE; }

}  // namespace

std::string lastPrintSystemError() {
  if (!failed(cupsLastError())) return {};
  const char* text = cupsLastErrorString();
  return text && *text ? text : ippErrorString(cupsLastError());
}

QueueState queueState(const std::string& name) {
  const std::string queue = queueOf(name);
  QueueState s;
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                   "/printers/%s", queue.c_str());
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  static const char* const wanted[] = {"printer-state", "printer-is-accepting-jobs",
                                       "printer-state-message"};
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr,
                wanted);
  ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
  const ipp_status_t status = cupsLastError();
  if (!response || failed(status)) {
    ippDelete(response);
    if (status == IPP_STATUS_ERROR_NOT_FOUND) {
      // A printer found on the network has no queue until a job is sent
      // to it; the print system still knows it as a destination.
      if (cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.c_str(), nullptr)) {
        cupsFreeDests(1, dest);
        return s;
      }
      s.kind = QueueState::Kind::Missing;
    } else {
      s.kind = QueueState::Kind::Unreachable;
    }
    s.detail = lastPrintSystemError();
    return s;
  }
  if (ipp_attribute_t* a = ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT))
    if (const char* text = ippGetString(a, 0, nullptr)) s.detail = text;
  ipp_attribute_t* state = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM);
  ipp_attribute_t* accepting =
      ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
  if (accepting && !ippGetBoolean(accepting, 0))
    s.kind = QueueState::Kind::Rejecting;
  else if (state && ippGetInteger(state, 0) == IPP_PSTATE_STOPPED)
    s.kind = QueueState::Kind::Stopped;
  ippDelete(response);
  return s;
}

int lastJob(const std::string& name) {
  cups_job_t* jobs = nullptr;
  const int n =
      cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queueOf(name).c_str(), 1, CUPS_WHICHJOBS_ALL);
  int last = 0;
  for (int i = 0; i < n; ++i)
    if (jobs[i].id > last) last = jobs[i].id;
  cupsFreeJobs(n, jobs);
  return last;
}

SentJob jobAfter(const std::string& name, const std::string& title, int after) {
  cups_job_t* jobs = nullptr;
  const int n =
      cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queueOf(name).c_str(), 1, CUPS_WHICHJOBS_ALL);
  SentJob job;
  if (n < 0) job.detail = lastPrintSystemError();
  // The newest one of that title; where none has it (the print system
  // named a job without a title its own way), the newest one.
  const cups_job_t* found = nullptr;
  bool titled = false;
  for (int i = 0; i < n; ++i) {
    const cups_job_t& j = jobs[i];
    if (j.id <= after) continue;
    const bool same = j.title && title == j.title;
    if (!found || (same && !titled) || (same == titled && j.id > found->id)) {
      found = &j;
      titled = same;
    }
  }
  if (found) {
    job.id = found->id;
    job.ended = found->state == IPP_JSTATE_CANCELED || found->state == IPP_JSTATE_ABORTED;
  }
  cupsFreeJobs(n > 0 ? n : 0, jobs);
  return job;
}

}  // namespace cl
