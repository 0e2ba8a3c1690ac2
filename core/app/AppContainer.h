#pragma once

#include "core/app/ManagerContainer.h"

namespace club {

// The app's one manager container, made on first use, for code below the start-up layer. Defined
// beside the app facade (AppFacade.cpp), which is that container: the linker joins the layers here.
ManagerContainer& AppContainer();
// True once the app's container exists (so callers that only look need not make one).
bool AppContainerExists();

}  // namespace club
