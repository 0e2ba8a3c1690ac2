#pragma once

namespace RecycleScrollView {

// Registers the package's component classes in the engine's type registry. Called from the
// explicit registration list of whoever links the package; safe to call again.
void RegisterListViewTypes();

}  // namespace RecycleScrollView
