#include "TempDirTest.h"

#include "TempDirectory.h"

#include <filesystem>

namespace fs = std::filesystem;

void TempDirTest::SetUp() {
    dir_ = MakeTempDirectory("vantusav");
    ASSERT_NE(dir_, "");
}

void TempDirTest::TearDown() {
    if (dir_.empty())
        return;
    // A test may have taken away our rights to a directory; give them back before removing.
    std::error_code ignored;
    for (auto it = fs::recursive_directory_iterator(dir_, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(dir_, ignored);
}
