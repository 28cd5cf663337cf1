// Runs the tests inside a QApplication, which widgets, fonts and images need.
#include "tests/support/testapplication.h"

#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
    testing::InitGoogleTest(&argc, argv);
    const auto app = dapplex::testing_support::MakeTestApplication(argc, argv);
    return RUN_ALL_TESTS();
}
