// Placeholder until this screen is built: returns at once.
#include "options/log_options.h"

namespace qx0z {

Next runLogOptions(System&) { return Next::logScreen; }

}  // namespace qx0z
