#pragma once
// Where a write to a path really lands, and making room for it.

#include <optional>
#include <string>

// Follows a chain of symbolic links to the path that is not a link (which may not exist yet).
// Nothing for a loop, a chain that is too long, or a link that cannot be read; errno says which.
std::optional<std::string> FinalLinkTarget(const std::string& path);

// Creates the missing directories above `path`, each with mode 0700. On failure errno says why.
[[nodiscard]] bool CreateParentDirectories(const std::string& path);

// The directory part of `path` ("." when it has none).
std::string DirectoryOf(const std::string& path);
