#pragma once

#include <cstddef>

namespace dravik::server {

// Raises the soft limit of open files to the hard limit; returns the limit in effect.
std::size_t raiseOpenFileLimit();
// How many descriptors the process holds now.
std::size_t openDescriptors();

} // namespace dravik::server
