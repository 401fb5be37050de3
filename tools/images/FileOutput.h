#pragma once

#include "ByteSink.h"

#include <filesystem>

namespace images {

// Writes the whole file or throws std::runtime_error naming it.
void writeFile(const std::filesystem::path& path, const Bytes& bytes);

} // namespace images
