#pragma once
// The compositor's globals: binding one at the version both sides know, telling them by name,
// and what the saver cannot cover an output without.

#include <wayland-client.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

template <class T>
T* Bind(wl_registry* registry, uint32_t name, const wl_interface* interface, uint32_t offered,
        uint32_t wanted) {
    return static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

inline bool Is(const char* interface, const wl_interface& known) {
    return std::strcmp(interface, known.name) == 0;
}

// Surfaces, subsurfaces for the sprite, shared memory for their pixels, and a shell (either
// will do) to put a surface over an output.
inline bool EnoughToCover(bool compositor, bool subcompositor, bool shm, bool layerShell,
                          bool wmBase) {
    return compositor && subcompositor && shm && (layerShell || wmBase);
}
