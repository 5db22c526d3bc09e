#include <gmock/gmock.h>

#include "tests/support/folders.h"

int main(int argc, char** argv) {
    const test::PrivateHome home;
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
