#include "platform/process.h"

namespace lumivex {

void SetUpCommandLineProcess() {}

}  // namespace lumivex
