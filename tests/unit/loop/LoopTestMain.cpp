// The loop tests run on the saver's own event loop, installed before the application object.

#include "PollEventDispatcher.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QCoreApplication::setEventDispatcher(new PollEventDispatcher);
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
