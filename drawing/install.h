// Installs the drawing module in the session: started with each model,
// ended at File > Exit and in the fatal wind-up.
#pragma once

namespace korvel {

void SkInstallSessionHooks();

}  // namespace korvel
