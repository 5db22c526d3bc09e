#include <gmock/gmock.h>

#include "platform/ui/application.h"
#include "tests/support/folders.h"

/// What the system's libraries keep to the end is no leak of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:libdbus\nleak:libodbc\nleak:psqlodbc\n";
}

int main(int argc, char** argv) {
    const test::PrivateHome home;
    testing::InitGoogleMock(&argc, argv);
    const ui::Application application(argc, argv, "tests");
    return RUN_ALL_TESTS();
}
