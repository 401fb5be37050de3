// awake and aboutToBlock of the saver's own loop reach whoever still listens, however the
// others stopped listening.

#include "LoopTestSupport.h"

#include <QObject>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using looptest::Dispatcher;

namespace {

// How the first of two listeners goes.
enum class Leaving {
    Disconnected,         // its connections, one by one
    AllSignalsToReceiver, // disconnect(dispatcher, nullptr, receiver, nullptr)
    ReceiverDestroyed,
};

struct LeavingCase {
    const char* name;
    Leaving how;
};

struct Heard {
    int awake = 0;
    int aboutToBlock = 0;
};

// Fills two entries of connections, awake first. The lambdas hold heard by reference, so it must
// outlive the connections; receiver is their context object, so they end when it is destroyed.
void Listen(QObject* receiver, Heard& heard, QMetaObject::Connection* connections) {
    connections[0] = QObject::connect(Dispatcher(), &QAbstractEventDispatcher::awake, receiver,
                                      [&heard] { ++heard.awake; });
    connections[1] = QObject::connect(Dispatcher(), &QAbstractEventDispatcher::aboutToBlock,
                                      receiver, [&heard] { ++heard.aboutToBlock; });
}

// One turn that may wait, ended at once by a wake-up made beforehand.
void WaitOnce() {
    Dispatcher()->wakeUp();
    Dispatcher()->processEvents(QEventLoop::WaitForMoreEvents);
}

} // namespace

class LoopSignals : public ::testing::TestWithParam<LeavingCase> {};

TEST_P(LoopSignals, ReachTheListenerThatStays) {
    // Held by pointer so that one case can destroy it in the middle of the test.
    auto leaving = std::make_unique<QObject>();
    QObject staying;
    Heard left;
    Heard stays;
    QMetaObject::Connection leavingConnections[2];
    QMetaObject::Connection stayingConnections[2];
    // Connected first: Qt calls slots in the order of connection, so the one that goes stands
    // before the one that stays.
    Listen(leaving.get(), left, leavingConnections);
    Listen(&staying, stays, stayingConnections);
    WaitOnce();
    EXPECT_EQ(left.awake, 1);
    EXPECT_EQ(left.aboutToBlock, 1);

    switch (GetParam().how) {
    case Leaving::Disconnected:
        for (const auto& c : leavingConnections)
            QObject::disconnect(c);
        break;
    case Leaving::AllSignalsToReceiver:
        // The null signal and null method match every connection from the dispatcher to this
        // receiver, lambdas included.
        QObject::disconnect(Dispatcher(), nullptr, leaving.get(), nullptr);
        break;
    case Leaving::ReceiverDestroyed:
        // QObject's destructor removes the connections made with it as receiver.
        leaving.reset();
        break;
    }
    // A second turn: the counts of the one that left must stay at 1 while the other's go from 1 to
    // 2.
    WaitOnce();
    EXPECT_EQ(left.awake, 1);
    EXPECT_EQ(left.aboutToBlock, 1);
    EXPECT_EQ(stays.awake, 2);
    EXPECT_EQ(stays.aboutToBlock, 2);
    // The dispatcher lives on after the test, and the lambdas refer to stays, so they are cut off
    // before it goes out of scope.
    for (const auto& c : stayingConnections)
        QObject::disconnect(c);
}

INSTANTIATE_TEST_SUITE_P(
    , LoopSignals,
    ::testing::Values(LeavingCase{"Disconnected", Leaving::Disconnected},
                      LeavingCase{"AllSignalsToReceiver", Leaving::AllSignalsToReceiver},
                      LeavingCase{"ReceiverDestroyed", Leaving::ReceiverDestroyed}),
    [](const auto& info) { return std::string(info.param.name); });
