#include <gtest/gtest.h>

#include <QCoreApplication>

// Saves that find the file locked are retried on Qt's event loop, as in the resident app.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
