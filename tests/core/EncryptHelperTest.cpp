#include "core/EncryptHelper.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/base/LogCapture.h"

namespace fog {
namespace {

const EncryptHelper::Block kKey = {0x13, 0x34, 0x57, 0x79, 0x9B, 0xBC, 0xDF, 0xF1};
const EncryptHelper::Block kIv = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};
const EncryptHelper::Block kOtherKey = {0x0E, 0x32, 0x92, 0x32, 0xEA, 0x6D, 0x0D, 0x73};

class EncryptHelperTest : public ::testing::Test {
protected:
    void SetUp() override { EncryptHelper::SetKey(kKey, kIv); }
    void TearDown() override { EncryptHelper::ClearKey(); }
};

// Envelopes made by a standard DES-CBC/PKCS#7 implementation with the same key and IV, so our
// texts stay readable by (and compatible with) any other implementation.
TEST_F(EncryptHelperTest, MatchesStandardDesCbcWithPkcs7AndPaddedBase64) {
    struct Case {
        std::string plain;
        std::string envelope;
    };
    const Case cases[] = {
        {"雾语 fogtalk", "scvmXyBBFLNJezXNFVVjnw=="},
        {"", "oNiybPQ8MzI="},
        {"12345678", "tc1qpzvrDUvDCoS3tegSGg=="},  // a whole block gets a whole padding block
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncryptHelper::EncryptDES(c.plain), c.envelope) << c.plain;
        EXPECT_EQ(EncryptHelper::DecryptDES(c.envelope), c.plain) << c.envelope;
    }
}

TEST_F(EncryptHelperTest, RoundTripsEveryLengthAndNonAsciiText) {
    LogCapture log;
    std::string text;
    for (int length = 0; length <= 17; ++length) {
        EXPECT_EQ(EncryptHelper::DecryptDES(EncryptHelper::EncryptDES(text)), text) << length;
        text += static_cast<char>('a' + length);
    }
    const std::string chinese = "很高兴认识你们。——叶秋云 🌫️";
    EXPECT_EQ(EncryptHelper::DecryptDES(EncryptHelper::EncryptDES(chinese)), chinese);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(EncryptHelperTest, UndecipherableTextComesBackUnchangedAfterCatch) {
    const std::string wrongKeyEnvelope = [] {
        EncryptHelper::SetKey(kOtherKey, kIv);
        std::string e = EncryptHelper::EncryptDES("{\"Player\":{}}");
        EncryptHelper::SetKey(kKey, kIv);
        return e;
    }();
    const std::string cases[] = {
        "{\"Character\":{}}",  // plain JSON: not base64
        "abc",                 // base64 alphabet but incomplete
        "abcd",                // decodes to 3 bytes: not whole cipher blocks
        "",                    // nothing to decipher
        wrongKeyEnvelope,      // padding does not check out under this key
    };
    for (const auto& text : cases) {
        LogCapture log;
        EXPECT_EQ(EncryptHelper::DecryptDES(text), text);
        ASSERT_EQ(log.Lines().size(), 1u) << text;
        EXPECT_EQ(log.Lines()[0], "catch");
        EXPECT_EQ(log.Entries()[0].level, LogLevel::Info);
    }
}

// A save file that an editor ended with a line break still reads.
TEST_F(EncryptHelperTest, LineBreakAfterTheBase64IsIgnored) {
    LogCapture log;
    EXPECT_EQ(EncryptHelper::DecryptDES("scvmXyBBFLNJezXNFVVjnw==\n"), "雾语 fogtalk");
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(EncryptHelperTest, DecipheredBytesThatAreNotUtf8AreRefused) {
    std::string cipher;
    ASSERT_TRUE(EncryptHelper::EncryptBytes(std::string("\xC3\x28 ok", 5), cipher));
    const std::string envelope = EncryptHelper::Base64Encode(cipher);
    LogCapture log;
    EXPECT_EQ(EncryptHelper::DecryptDES(envelope), envelope);
    EXPECT_TRUE(log.Contains("catch"));
}

TEST(EncryptHelperNoKeyTest, WithoutAKeyEncryptReturnsTheTextSilentlyAndDecryptCatches) {
    EncryptHelper::ClearKey();
    LogCapture log;
    EXPECT_EQ(EncryptHelper::EncryptDES("{\"a\":1}"), "{\"a\":1}");
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(EncryptHelper::DecryptDES("oNiybPQ8MzI="), "oNiybPQ8MzI=");
    EXPECT_TRUE(log.Contains("catch"));
}

TEST(EncryptHelperUtf8Test, AcceptsUtf8AndRefusesMalformedSequences) {
    struct Case {
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {"plain", true},
        {"雾港", true},
        {"\xF0\x9F\x8C\xAB", true},  // outside the basic plane
        {"\xC0\xAF", false},         // overlong "/"
        {"\xED\xA0\x80", false},     // a surrogate
        {"\xE9\x9B", false},         // cut short
        {"\xFF", false},
        {"\xF4\x90\x80\x80", false},  // past U+10FFFF
    };
    for (const auto& c : cases)
        EXPECT_EQ(EncryptHelper::IsValidUtf8(c.text), c.valid) << c.text;
}

}  // namespace
}  // namespace fog
