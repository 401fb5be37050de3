#pragma once
// Handles of the window and of its drawing surface. Both name the same widget; the kind
// tells a window handle from a drawing-surface (device-context) handle.

class QWidget;

enum class THandleKind { None, Window, DeviceContext };

struct THandle {
    THandleKind kind = THandleKind::None;
    QWidget* widget = nullptr;

    bool IsNull() const { return kind == THandleKind::None || widget == nullptr; }
};
