#pragma once
// The process-wide values the login sets (working date, company name).

#include "runtime/field.h"

namespace shell {

struct GlobalsRecord : rt::Record {
  GlobalsRecord() : rt::Record("GLO") {}
  rt::DateField FECHA{this, "FECHA"};            // the working date
  rt::StringField EMPRESA{this, "EMPRESA", 60};  // the company's name
};

extern GlobalsRecord GLO;

}  // namespace shell
