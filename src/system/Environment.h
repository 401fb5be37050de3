#pragma once
// The environment as the program reads it.

#include <string>

// The value of the variable `name`; empty when it is not set.
std::string EnvironmentValue(const char* name);
