// Placeholder until this screen is built: returns at once.
#include "print/print_log.h"

namespace qx0z {

Next printLog(System&) { return Next::mainMenu; }

}  // namespace qx0z
