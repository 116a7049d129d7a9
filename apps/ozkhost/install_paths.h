// Where an installed program finds what was installed with it: the module and the support folder,
// at the paths the installation puts them relative to its executable; run from the build tree, it
// takes the build's own.
#pragma once

#include <string>

// The path relative to the folder of the running executable when that exists, else built.
std::string ozkInstalledOrBuilt(const std::string& relativeToExecutable, const std::string& built);
