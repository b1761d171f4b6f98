/*
 * Checks that RkPasswordVault seals a password into an entry that opens again with the key file in
 * the same directory. Each test works in its own temporary directory, so no key passes from one
 * test to another. An empty text from protect means that nothing was stored, and no value from
 * unprotect means that nothing is remembered; most tests damage the key file or the entry and look
 * for one of these answers.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Classes/online/RkPasswordVault.h"
#include "engine/Log.h"

namespace {

// The members are public because the table's lambdas reach them through a reference to this base
// class, which protected access from a derived test would not allow.
class RkPasswordVaultTest : public ::testing::Test {
public:
    void SetUp() override {
        // mkdtemp writes the final name into its argument, so this has to be an array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/rk-vault-XXXXXX";
        const char* made = mkdtemp(tmpl);
        ASSERT_NE(made, nullptr);
        // The slash is needed because file names are appended directly.
        _dir = std::string(made) + "/";
        engine::LogCapture::setEchoToStdout(false);
        // Old lines are dropped so that a search of the log finds only what this test caused.
        engine::LogCapture::clear();
    }
    void TearDown() override { std::filesystem::remove_all(_dir); }

    std::string readKeyFile() const {
        std::ifstream in(_dir + RkPasswordVault::keyFileName(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void writeKeyFile(const std::string& bytes) const {
        std::ofstream out(_dir + RkPasswordVault::keyFileName(),
                          std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    std::string _dir;
};

TEST_F(RkPasswordVaultTest, SealedPasswordOpensAgainAndIsNeverTheTypedText) {
    RkPasswordVault vault(_dir);
    const std::string stored = vault.protect("secret_pass1");
    // An empty text would pass the search below without proving anything.
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(stored.find("secret_pass1"), std::string::npos);
    EXPECT_EQ(readKeyFile().find("secret_pass1"), std::string::npos);
    EXPECT_EQ(vault.unprotect(stored), std::optional<std::string>("secret_pass1"));
    // A second vault over the same directory (the next start) reads it too.
    EXPECT_EQ(RkPasswordVault(_dir).unprotect(stored), std::optional<std::string>("secret_pass1"));
}

TEST_F(RkPasswordVaultTest, EverySealingUsesAFreshNonceUnderOneKey) {
    RkPasswordVault vault(_dir);
    const std::string first = vault.protect("same_password");
    const std::string key = readKeyFile();
    // The key file was read between the two sealings to show that the second one reuses the key. A
    // new key would leave the first entry impossible to open.
    const std::string second = vault.protect("same_password");
    EXPECT_NE(first, second);
    EXPECT_EQ(readKeyFile(), key);
    EXPECT_EQ(vault.unprotect(first), vault.unprotect(second));
}

TEST_F(RkPasswordVaultTest, KeyFileIsReadableByTheUserOnly) {
    RkPasswordVault vault(_dir);
    ASSERT_FALSE(vault.protect("abcdef123").empty());
    struct stat st {};
    ASSERT_EQ(::stat(vault.keyPath().c_str(), &st), 0);
    // The mask is needed because st_mode also holds the file type.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(readKeyFile().size(), 32u);
}

TEST_F(RkPasswordVaultTest, EmptyPasswordStoresNothing) {
    RkPasswordVault vault(_dir);
    EXPECT_EQ(vault.protect(""), "");
    EXPECT_FALSE(std::filesystem::exists(vault.keyPath()));
    EXPECT_EQ(vault.unprotect(""), std::nullopt);
}

// Each way the remembered state can be broken ends in "nothing remembered".
TEST_F(RkPasswordVaultTest, BrokenKeyOrEntryMeansNothingIsRemembered) {
    struct Case {
        const char* what;
        // A case damages either the key file, through t, or the entry, through stored. The lambdas
        // capture nothing, as a plain function pointer requires.
        void (*breakIt)(RkPasswordVaultTest& t, std::string& stored);
    };
    // The mark "v1:" has three characters, so substr(3) takes it off and resize(3) leaves it
    // alone. Index 10 lies behind it, in the sealed part, and swapping A and B there changes the
    // text whatever it held.
    const Case cases[] = {
        {"key file removed",
         [](RkPasswordVaultTest& t, std::string&) {
             std::filesystem::remove(t._dir + RkPasswordVault::keyFileName());
         }},
        {"key file truncated", [](RkPasswordVaultTest& t,
                                  std::string&) { t.writeKeyFile(t.readKeyFile().substr(0, 10)); }},
        {"key replaced by another key",
         [](RkPasswordVaultTest& t, std::string&) { t.writeKeyFile(std::string(32, 'k')); }},
        {"key readable by others",
         [](RkPasswordVaultTest& t, std::string&) {
             ::chmod((t._dir + RkPasswordVault::keyFileName()).c_str(), 0644);
         }},
        // Opening a FIFO for reading would wait for a writer for good.
        {"key file replaced by a FIFO",
         [](RkPasswordVaultTest& t, std::string&) {
             const std::string path = t._dir + RkPasswordVault::keyFileName();
             std::filesystem::remove(path);
             // The mode 0600 is that of a good key file, so only the kind of file is left as the
             // reason to refuse it.
             ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
         }},
        {"entry without the scheme mark",
         [](RkPasswordVaultTest&, std::string& s) { s = s.substr(3); }},
        {"entry is the typed password",
         [](RkPasswordVaultTest&, std::string& s) { s = "v1:pass_word1"; }},
        {"entry cut short", [](RkPasswordVaultTest&, std::string& s) { s.resize(s.size() / 2); }},
        {"entry is the scheme mark alone",
         [](RkPasswordVaultTest&, std::string& s) { s.resize(3); }},
        {"one sealed byte flipped",
         [](RkPasswordVaultTest&, std::string& s) { s[10] = s[10] == 'A' ? 'B' : 'A'; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes what the last case left, such as a FIFO or a file with mode 0644, so that
        // protect makes a good key first.
        std::filesystem::remove(_dir + RkPasswordVault::keyFileName());
        RkPasswordVault vault(_dir);
        std::string stored = vault.protect("pass_word1");
        ASSERT_FALSE(stored.empty());
        c.breakIt(*this, stored);
        // The same vault object is asked, so it must look at the key file again and not rely on a
        // key kept from protect.
        EXPECT_EQ(vault.unprotect(stored), std::nullopt);
    }
}

TEST_F(RkPasswordVaultTest, DamagedKeyIsReplacedOnTheNextSealing) {
    // Five bytes where a key has 32.
    writeKeyFile("short");
    RkPasswordVault vault(_dir);
    const std::string stored = vault.protect("pass_word2");
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(readKeyFile().size(), 32u);
    EXPECT_EQ(vault.unprotect(stored), std::optional<std::string>("pass_word2"));
}

TEST_F(RkPasswordVaultTest, UnwritableDirectoryStoresNothing) {
    RkPasswordVault vault(_dir + "missing/");
    EXPECT_EQ(vault.protect("pass_word3"), "");
    EXPECT_TRUE(engine::LogCapture::contains("cannot be written"));
}

}  // namespace
