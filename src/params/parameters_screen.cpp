// Placeholder until this screen is built: returns at once.
#include "params/parameters_screen.h"

namespace qx0z {

Next editStationParameters(System&) { return Next::mainMenu; }

}  // namespace qx0z
