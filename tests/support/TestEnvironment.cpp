/*
 * Gives the tests their folders: fixed ones set by macros at build time, and new temporary ones.
 */
#include "support/TestEnvironment.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace testenv {

std::string fixtureDir() { return BRIGHTFALL_FIXTURE_DIR; }
std::string fixture(const std::string& name) { return fixtureDir() + "/" + name; }
std::string assetDir() { return BRIGHTFALL_TEST_ASSET_DIR; }
std::string sourceDir() { return BRIGHTFALL_SOURCE_DIR; }

std::string makeTempDir(const std::string& prefix) {
    // mkdtemp() overwrites the six X in place, so templ ends up holding the real path. Nothing
    // here deletes the folder.
    std::string templ = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed for " + templ);
    return templ;
}

}  // namespace testenv
