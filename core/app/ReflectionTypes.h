#pragma once

namespace club {

// Registers what the system reaches by name through ReflectionUtil: the app configuration's
// static settings (library "club"), as static properties. The cipher key and IV are left out, so
// that no reflective reader ever holds them. Idempotent.
void RegisterReflectionTypes();

}  // namespace club
