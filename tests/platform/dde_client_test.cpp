// DDEML client calls where no server takes part: the same expectations hold
// for the system's DDEML and for the Linux stand-in.
#include <gtest/gtest.h>

#include <string>

#include "platform/ddeml.h"

namespace {

// DdeInitializeA is given a callback; this one answers null to everything, as the tests expect no
// transactions from it.
HDDEDATA CALLBACK ignore_transactions(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) { return nullptr; }

// Gives each test a client-only instance of its own, so errors and string handles do not carry
// over from one test to the next.
class DdeClient : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(DdeInitializeA(&instance_, ignore_transactions, APPCMD_CLIENTONLY, 0), UINT(DMLERR_NO_ERROR));
    ASSERT_NE(instance_, 0u);
  }
  void TearDown() override {
    // A test that ends the instance itself sets the id to 0 to skip this.
    if (instance_ != 0) DdeUninitialize(instance_);
  }

  // The caller releases the handle; it is null when the text is refused.
  HSZ handle(const std::string& text) { return DdeCreateStringHandleA(instance_, text.c_str(), CP_WINANSI); }

  DWORD instance_ = 0;
};

TEST_F(DdeClient, ConnectWithoutServerFailsWithNoConversation) {
  HSZ service = handle("KstrNoSuchService");
  HSZ topic = handle("Topic");
  EXPECT_EQ(DdeConnect(instance_, service, topic, nullptr), nullptr);
  // This must come directly after the connect, since reading the error resets it, as the next line
  // shows.
  EXPECT_EQ(DdeGetLastError(instance_), UINT(DMLERR_NO_CONV_ESTABLISHED));
  EXPECT_EQ(DdeGetLastError(instance_), UINT(DMLERR_NO_ERROR)) << "reading the error clears it";
  EXPECT_TRUE(DdeFreeStringHandle(instance_, service));
  EXPECT_TRUE(DdeFreeStringHandle(instance_, topic));
}

TEST_F(DdeClient, StringHandlesHoldOneTo255Characters) {
  EXPECT_EQ(handle(""), nullptr);
  EXPECT_EQ(DdeCreateStringHandleA(instance_, nullptr, CP_WINANSI), nullptr);
  EXPECT_EQ(handle(std::string(256, 'n')), nullptr);
  HSZ longest = handle(std::string(255, 'n'));
  EXPECT_NE(longest, nullptr);
  EXPECT_TRUE(DdeFreeStringHandle(instance_, longest));
  // Each creation is matched by one release, so a second release of the same handle fails.
  EXPECT_FALSE(DdeFreeStringHandle(instance_, longest)) << "released already";
}

TEST_F(DdeClient, TransactionsWithoutConversationFail) {
  HSZ item = handle("R1C1");
  BYTE data[] = "abc";
  // The length 4 takes in the NUL behind "abc". The null conversation makes the call fail; item,
  // format and type are the ones a real poke would use.
  EXPECT_EQ(DdeClientTransaction(data, 4, nullptr, item, CF_DIF, XTYP_POKE, 1000, nullptr), nullptr);
  EXPECT_FALSE(DdeDisconnect(nullptr));
  DdeFreeStringHandle(instance_, item);
}

TEST_F(DdeClient, ReinitialisingAsClientOnlyIsRefusedAndKeepsTheInstance) {
  // A nonzero id on entry asks to reinitialise that instance; zero would create a new one.
  DWORD same = instance_;
  EXPECT_EQ(DdeInitializeA(&same, ignore_transactions, APPCMD_CLIENTONLY, 0), UINT(DMLERR_INVALIDPARAMETER));
  EXPECT_EQ(same, instance_);
  HSZ still_usable = handle("Service");
  EXPECT_NE(still_usable, nullptr);
  DdeFreeStringHandle(instance_, still_usable);
}

TEST_F(DdeClient, UninitialiseEndsTheInstance) {
  EXPECT_TRUE(DdeUninitialize(instance_));
  EXPECT_FALSE(DdeUninitialize(instance_));
  EXPECT_EQ(handle("Service"), nullptr);
  EXPECT_EQ(DdeGetLastError(instance_), UINT(DMLERR_INVALIDPARAMETER));
  // The ended id is not brought back by passing it in again: the call is refused as an invalid
  // parameter.
  DWORD ended = instance_;
  EXPECT_EQ(DdeInitializeA(&ended, ignore_transactions, APPCMD_CLIENTONLY, 0), UINT(DMLERR_INVALIDPARAMETER));
  EXPECT_FALSE(DdeUninitialize(0));
  // Keeps TearDown from ending the instance once more.
  instance_ = 0;
}

}  // namespace
