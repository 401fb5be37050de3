#pragma once
// A reply (or an event) xcb hands over, freed with the holder.

#include <cstdlib>
#include <memory>

template <class Reply> using X11Reply = std::unique_ptr<Reply, decltype(&free)>;
