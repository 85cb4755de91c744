// Helpers shared by the tests.
#pragma once
#include <string>

// A fresh empty directory for one test's files, inside a folder of this run alone that is
// removed when the run ends.
std::string scratchdir(const std::string& name);
// The whole of a file, byte for byte; empty when it cannot be read.
std::string filetext(const std::string& path);
// Path of a built tool executable.
std::string toolpath(const std::string& name);
