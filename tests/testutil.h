// Helpers shared by the tests.
#pragma once
#include <string>

// A fresh empty directory under the build tree for one test's files.
std::string scratchdir(const std::string& name);
// Path of a built tool executable.
std::string toolpath(const std::string& name);
