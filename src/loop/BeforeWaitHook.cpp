/*
 * Registers the call with the saver's own loop if that is running and connects it to Qt's signal
 * if not; Stop undoes either and may be called again.
 */
#include "BeforeWaitHook.h"

#include <QAbstractEventDispatcher>
#include <QObject>

BeforeWaitHook::BeforeWaitHook(Call call, void* context) : context_(context) {
    if ((own_ = PollEventDispatcher::Running())) {
        own_->AddBeforeWait(call, context);
        return;
    }
    connection_ = QObject::connect(QAbstractEventDispatcher::instance(),
                                   &QAbstractEventDispatcher::aboutToBlock,
                                   [call, context] { call(context); });
}

BeforeWaitHook::~BeforeWaitHook() {
    Stop();
}

void BeforeWaitHook::Stop() {
    // A loop destroyed meanwhile is no longer Running(), and own_ must not be followed then.
    if (own_ && own_ == PollEventDispatcher::Running())
        own_->RemoveBeforeWait(context_);
    own_ = nullptr;
    QObject::disconnect(connection_);
}
