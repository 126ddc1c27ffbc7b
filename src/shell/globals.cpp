#include "shell/globals.h"

namespace shell {

GlobalsRecord GLO;

}  // namespace shell
