#include "LockWindowUpdate.h"

#include <QPointer>
#include <QWidget>

namespace {

QPointer<QWidget> lockedWindow;

bool RealLockWindowUpdate(THandle handle) {
    if (handle.IsNull()) {
        if (!lockedWindow)
            return false;
        lockedWindow->setUpdatesEnabled(true);
        lockedWindow = nullptr;
        return true;
    }
    // A drawing surface is not a window; only one window can be locked at a time.
    if (handle.kind != THandleKind::Window || lockedWindow)
        return false;
    lockedWindow = handle.widget;
    lockedWindow->setUpdatesEnabled(false);
    return true;
}

} // namespace

THook<LockWindowUpdateFunction> LockWindowUpdateHook;

bool LockWindowUpdate(THandle handle) {
    const LockWindowUpdateFunction replacement = LockWindowUpdateHook.Get();
    return replacement ? replacement(handle) : RealLockWindowUpdate(handle);
}
