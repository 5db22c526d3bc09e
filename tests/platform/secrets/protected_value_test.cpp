#include "platform/secrets/protected_value.h"

#include <gtest/gtest.h>

#include "platform/os/file.h"

namespace secrets {
namespace {

TEST(ProtectedValue, OnlyItsUserReadsItAndOnlyUnchanged) {
    const QString stored = protect("clé-secrète");
    EXPECT_TRUE(isProtected(stored));
    EXPECT_NE(stored, protect("clé-secrète"));
    EXPECT_EQ(reveal(stored), "clé-secrète");
    EXPECT_EQ(reveal("typed in the clear"), "typed in the clear");

    QString damaged = stored;
    damaged[52] = damaged[52] == 'A' ? 'B' : 'A';
    EXPECT_EQ(reveal(damaged), std::nullopt);
    EXPECT_EQ(reveal(stored.left(20)), std::nullopt);

    const os::Path keyFile = os::configFolder() / "qrngis/protection.key";
    EXPECT_EQ(status(keyFile).permissions(), std::filesystem::perms(0600));
    os::writeFile(keyFile, std::string(32, 'k'));
    EXPECT_EQ(reveal(stored), std::nullopt);
}

}  // namespace
}  // namespace secrets
