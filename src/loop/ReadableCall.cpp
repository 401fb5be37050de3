/*
 * The constructor settles which loop serves the descriptor for the object's whole life; switching
 * on and off later goes to that same one, and the destructor switches off.
 */
#include "ReadableCall.h"

#include <QObject>
#include <QSocketNotifier>

ReadableCall::ReadableCall(int fd, Call call, void* context)
    : fd_(fd), call_(call), context_(context) {
    if ((own_ = PollEventDispatcher::Running())) {
        own_->AddReadCall(fd_, &ReadableCall::Ready, this);
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated,
                     [call, context] { call(context); });
}

ReadableCall::~ReadableCall() {
    SetEnabled(false);
}

bool ReadableCall::Enabled() const {
    if (notifier_)
        return notifier_->isEnabled();
    // The pointers are compared first, so a loop that has gone is not dereferenced and the call
    // counts as off.
    return own_ == PollEventDispatcher::Running() && own_->HasReadCall(this);
}

void ReadableCall::SetEnabled(bool enabled) {
    // Keeps a second AddReadCall from registering this object twice, and leaves the destructor
    // nothing to do once the loop has dropped the descriptor.
    if (enabled == Enabled())
        return;
    if (notifier_) {
        notifier_->setEnabled(enabled);
        return;
    }
    // The own loop may have gone (its application object with it) before this.
    if (own_ != PollEventDispatcher::Running())
        return;
    if (enabled)
        own_->AddReadCall(fd_, &ReadableCall::Ready, this);
    else
        own_->RemoveReadCall(this);
}

void ReadableCall::Ready(void* self) {
    auto* readable = static_cast<ReadableCall*>(self);
    readable->call_(readable->context_);
}
