// Where the generated sample content is: the build folder.
#pragma once
#include <cstdlib>
#include <string>

#include "runtime/system.h"

namespace testing_support {

// The build folder as a path of the system, no trailing backslash. ctest names it in
// NORVALDE_BUILD; a test program started by hand lives in it.
inline std::string BuildFolder() {
  const char* bau = std::getenv("NORVALDE_BUILD");
  return bau && *bau ? rt::WinPath(bau) : rt::AppPath();
}

}  // namespace testing_support
