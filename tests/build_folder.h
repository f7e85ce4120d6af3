// Where the generated sample content is: the build folder.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace testing_support {

// ctest says it in NORVALDE_BUILD; a test program started by hand lives in the build folder
// itself, so that is where it looks then.
inline std::string BuildFolder() {
  if (const char* bau = std::getenv("NORVALDE_BUILD"); bau && *bau) return bau;
  std::error_code ec;
  std::filesystem::path selbst = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : selbst.parent_path().string();
}

}  // namespace testing_support
