#pragma once
// The compositor's globals: binding one at the version both sides know, telling them by name,
// what the saver cannot cover an output without, letting go of what was bound, and how a surface
// of the saver's lies over an output on the layer shell. Nothing of Qt.

#include <wayland-client.h>
#include <wlr-layer-shell-unstable-v1-client-protocol.h>

#include <algorithm>
#include <climits>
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

// Destroys the object, when there is one, and forgets it.
template <class T> void Drop(T*& object, void (*destroy)(T*)) {
    if (object)
        destroy(object);
    object = nullptr;
}

// Releases the object where its version can (the compositor then forgets it too), else destroys
// our side of it; forgets it either way.
template <class T>
void Release(T*& object, void (*release)(T*), void (*destroy)(T*), uint32_t releaseSince) {
    if (!object)
        return;
    if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(object)) >= releaseSince)
        release(object);
    else
        destroy(object);
    object = nullptr;
}
inline void Release(wl_output*& output) {
    Release(output, wl_output_release, wl_output_destroy, WL_OUTPUT_RELEASE_SINCE_VERSION);
}
inline void Release(wl_seat*& seat) {
    Release(seat, wl_seat_release, wl_seat_destroy, WL_SEAT_RELEASE_SINCE_VERSION);
}
inline void Release(wl_pointer*& pointer) {
    Release(pointer, wl_pointer_release, wl_pointer_destroy, WL_POINTER_RELEASE_SINCE_VERSION);
}
inline void Release(wl_keyboard*& keyboard) {
    Release(keyboard, wl_keyboard_release, wl_keyboard_destroy, WL_KEYBOARD_RELEASE_SINCE_VERSION);
}

// Surfaces, subsurfaces for the sprite, shared memory for their pixels, and a shell (either
// will do) to put a surface over an output.
inline bool EnoughToCover(bool compositor, bool subcompositor, bool shm, bool layerShell,
                          bool wmBase) {
    return compositor && subcompositor && shm && (layerShell || wmBase);
}

// The highest versions bound, where both sides know more than one.
inline constexpr uint32_t kCompositorVersion = 4;
inline constexpr uint32_t kLayerShellVersion = 4;
inline constexpr uint32_t kOutputVersion = 3;
inline constexpr uint32_t kWmBaseVersion = 2;
inline constexpr uint32_t kOutputManagerVersion = 3;
inline constexpr uint32_t kSeatVersion = 5;
inline constexpr uint32_t kActivationVersion = 1;
// Since this compositor version, damage is given in buffer pixels.
inline constexpr uint32_t kDamageBufferSince = 4;

// All of a surface's buffer.
inline void DamageWhole(wl_surface* surface, uint32_t compositorVersion) {
    if (compositorVersion >= kDamageBufferSince)
        wl_surface_damage_buffer(surface, 0, 0, INT32_MAX, INT32_MAX);
    else
        wl_surface_damage(surface, 0, 0, INT32_MAX, INT32_MAX);
}

// A layer surface over the whole of `output` in the overlay layer, above other surfaces'
// exclusive zones (panels), named as a desktop's rules for the saver know it.
inline zwlr_layer_surface_v1* MakeOverlay(zwlr_layer_shell_v1* shell, wl_surface* surface,
                                          wl_output* output) {
    constexpr char kNamespace[] = "vantusav";
    constexpr uint32_t kAllEdges =
        ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
        ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT;
    constexpr int32_t kIgnoreExclusiveZones = -1;
    zwlr_layer_surface_v1* layer = zwlr_layer_shell_v1_get_layer_surface(
        shell, surface, output, ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, kNamespace);
    zwlr_layer_surface_v1_set_size(layer, 0, 0);
    zwlr_layer_surface_v1_set_anchor(layer, kAllEdges);
    zwlr_layer_surface_v1_set_exclusive_zone(layer, kIgnoreExclusiveZones);
    return layer;
}
