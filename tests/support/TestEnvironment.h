// Paths and resets shared by every test program.
#pragma once
#include <string>

namespace testenv {

/// The folder of the small hand-made test files.
std::string fixtureDir();
/// A file inside the fixture folder.
std::string fixture(const std::string& name);
/// The generated stand-in asset pack of this build.
std::string assetDir();
/// The source tree's root.
std::string sourceDir();
/// A fresh empty folder under the system's temporary folder.
std::string makeTempDir(const std::string& prefix);

}  // namespace testenv
