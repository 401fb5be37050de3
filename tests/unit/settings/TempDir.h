#pragma once
// A fresh directory per test, removed with everything in it afterwards, and small file helpers.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // name inside the test's directory
    std::string Path(const std::string& name) const { return dir_ + "/" + name; }
    const std::string& Dir() const { return dir_; }

private:
    std::string dir_;
};

void WriteBytes(const std::string& path, std::string_view contents);
std::string ReadBytes(const std::string& path);
// Permission bits of the file itself (not following links).
unsigned ModeOf(const std::string& path);
bool IsSymlink(const std::string& path);
// The names in a directory, sorted.
std::vector<std::string> ListDirectory(const std::string& dir);
// Root passes every permission check, so tests about refused access cannot run as root.
bool RunningAsRoot();
