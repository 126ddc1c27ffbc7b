#pragma once
// What the print system (CUPS, through libcups) says of a print queue and
// of the jobs sent to it. The toolkit sends a job to a queue without
// telling whether the queue took it; printing asks here before it sends
// (is the queue there, running and taking jobs?) and after (did a job
// arrive, and did the print system end it at once?).
//
//   QueueState q = queueState("oficina");
//   if (q.kind != QueueState::Kind::Ready) ...  // q.detail says why
//   int before = lastJob("oficina");
//   ... the toolkit sends "Cargas" ...
//   SentJob j = jobAfter("oficina", "Cargas", before);

#include <string>

namespace cl {

struct QueueState {
  enum class Kind {
    Ready,        // there, and taking jobs
    Stopped,      // held (cupsdisable): a job would wait in it
    Rejecting,    // refuses jobs (cupsreject)
    Missing,      // no queue of that name
    Unreachable,  // the print system does not answer
  };
  Kind kind = Kind::Ready;
  std::string detail;  // the queue's state message or the print system's error
};

// The queue's name as the toolkit gives it ("name" or "name/instance").
QueueState queueState(const std::string& queue);

// The highest number of this user's jobs on the queue; 0 for none or when
// the print system does not tell.
int lastJob(const std::string& queue);

struct SentJob {
  int id = 0;          // 0: no job of that title arrived
  bool ended = false;  // the print system already ended it unprinted
  std::string detail;  // why not, as the print system says it
};

// This user's newest job titled `title` on the queue, numbered above
// `after` (the newest one above it where none has that title).
SentJob jobAfter(const std::string& queue, const std::string& title, int after);

// The print system's answer to the last request made to it on this thread,
// as a text; empty when it succeeded.
std::string lastPrintSystemError();

}  // namespace cl
