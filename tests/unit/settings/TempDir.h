#pragma once
// Small file helpers for the settings tests, which each run in a fresh directory.

#include "TempDirTest.h"

#include <string>
#include <string_view>
#include <vector>


void WriteBytes(const std::string& path, std::string_view contents);
std::string ReadBytes(const std::string& path);
// Permission bits of the file itself (not following links).
unsigned ModeOf(const std::string& path);
bool IsSymlink(const std::string& path);
// The names in a directory, sorted.
std::vector<std::string> ListDirectory(const std::string& dir);
// Root passes every permission check, so tests about refused access cannot run as root.
bool RunningAsRoot();
