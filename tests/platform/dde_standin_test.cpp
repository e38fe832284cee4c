// The Linux DDEML stand-in with registered servers.
#include "platform/linux/dde_standin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Fills the callback parameter of DdeInitializeA. The servers here are registered functions, so
// nothing in these tests relies on its answer.
HDDEDATA CALLBACK ignore_transactions(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) { return nullptr; }

// What a server was handed in one poke. Item and data are copied, because the server sees them
// only as views during the call.
struct Poke {
  std::string item;
  std::vector<BYTE> data;
  UINT format;
};

// Pairs one client instance with servers registered in the same process. Tests call offer first,
// then connect, then poke; pokes reach the function that offer registered, which records them and
// answers as told.
class DdeStandin : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(DdeInitializeA(&instance_, ignore_transactions, APPCMD_CLIENTONLY, 0), UINT(DMLERR_NO_ERROR));
  }
  void TearDown() override {
    // Servers are registered without an instance, so ending the instance is not relied on to
    // remove them; left behind, they could answer the next test's connects.
    dde_standin::remove_servers();
    DdeUninitialize(instance_);
  }

  // A server of `service` and `topic` that records its pokes and answers
  // `accept`.
  void offer(const std::string& service, const std::string& topic, bool accept, std::vector<Poke>* pokes = nullptr) {
    // The function keeps a copy of the pointer, so the vector behind `pokes` must live as long as
    // the server can be poked.
    dde_standin::register_server(service, topic, [=](std::string_view item, std::span<const BYTE> data, UINT format) {
      if (pokes) pokes->push_back({std::string(item), {data.begin(), data.end()}, format});
      return accept;
    });
  }

  // Answers null when no server matches. Both string handles are released whether or not it
  // connects, so handle counts in the tests cover only what they create themselves.
  HCONV connect(const char* service, const char* topic) {
    HSZ service_handle = DdeCreateStringHandleA(instance_, service, CP_WINANSI);
    HSZ topic_handle = DdeCreateStringHandleA(instance_, topic, CP_WINANSI);
    HCONV conversation = DdeConnect(instance_, service_handle, topic_handle, nullptr);
    DdeFreeStringHandle(instance_, service_handle);
    DdeFreeStringHandle(instance_, topic_handle);
    return conversation;
  }

  HDDEDATA poke(HCONV conversation, const char* item, const std::string& text, DWORD* result = nullptr) {
    HSZ item_handle = DdeCreateStringHandleA(instance_, item, CP_WINANSI);
    std::vector<BYTE> bytes(text.begin(), text.end());
    // The NUL travels with the text: "abc" is sent as 4 bytes and an empty text as 1.
    bytes.push_back(0);
    HDDEDATA answer = DdeClientTransaction(bytes.data(), DWORD(bytes.size()), conversation, item_handle, CF_DIF,
                                           XTYP_POKE, 1000, result);
    DdeFreeStringHandle(instance_, item_handle);
    return answer;
  }

  DWORD instance_ = 0;
};

TEST_F(DdeStandin, ConnectsToAServerIgnoringLetterCase) {
  offer("Ledger", "Sheet1", true);
  struct Case {
    const char* service;
    const char* topic;
    bool connects;
  };
  // Case is ignored but the whole name must match: "LEDGER" connects, while "Ledge", a mere
  // beginning of the name, does not.
  const Case cases[] = {
      {"Ledger", "Sheet1", true}, {"LEDGER", "sheet1", true}, {"Ledger", "Sheet2", false}, {"Ledge", "Sheet1", false}};
  for (const Case& c : cases) {
    HCONV conversation = connect(c.service, c.topic);
    EXPECT_EQ(conversation != nullptr, c.connects) << c.service << " " << c.topic;
    if (conversation == nullptr) {
      EXPECT_EQ(DdeGetLastError(instance_), UINT(DMLERR_NO_CONV_ESTABLISHED));
    }
    // After a failed connect this passes null, which is refused without harm.
    DdeDisconnect(conversation);
  }
  // Neither successful nor failed connects may leave a string handle behind.
  EXPECT_EQ(dde_standin::string_handle_count(), 0u);
}

TEST_F(DdeStandin, PokeHandsTheServerItemBytesAndFormat) {
  std::vector<Poke> pokes;
  offer("Ledger", "Sheet1", true, &pokes);
  HCONV conversation = connect("Ledger", "Sheet1");
  ASSERT_NE(conversation, nullptr);

  DWORD result = 0;
  EXPECT_NE(poke(conversation, "R1C1", "abc", &result), nullptr);
  EXPECT_EQ(result, DWORD(DDE_FACK));
  // The result pointer is left null here, so a poke must work without one.
  EXPECT_NE(poke(conversation, "R2C1", ""), nullptr);
  ASSERT_EQ(pokes.size(), 2u);
  EXPECT_EQ(pokes[0].item, "R1C1");
  EXPECT_EQ(pokes[0].data, (std::vector<BYTE>{'a', 'b', 'c', 0}));
  EXPECT_EQ(pokes[0].format, UINT(CF_DIF));
  EXPECT_EQ(pokes[1].data, std::vector<BYTE>{0});
  EXPECT_TRUE(DdeDisconnect(conversation));
  EXPECT_EQ(poke(conversation, "R1C1", "abc"), nullptr) << "the conversation has ended";
}

TEST_F(DdeStandin, RefusedPokeAnswersZero) {
  offer("Ledger", "Sheet1", false);
  HCONV conversation = connect("Ledger", "Sheet1");
  ASSERT_NE(conversation, nullptr);
  // Starts as the value of success, so the zero checked below must have been written by the
  // refused poke.
  DWORD result = DDE_FACK;
  EXPECT_EQ(poke(conversation, "R1C1", "abc", &result), nullptr);
  EXPECT_EQ(result, 0u);
  EXPECT_EQ(DdeGetLastError(instance_), UINT(DMLERR_NOTPROCESSED));
}

TEST_F(DdeStandin, FirstRegisteredServerTakesTheConversation) {
  std::vector<Poke> first, second;
  offer("Ledger", "Sheet1", true, &first);
  // The names differ from the first server's only in case, so both match the connect and the order
  // of registration decides.
  offer("ledger", "SHEET1", true, &second);
  HCONV conversation = connect("Ledger", "Sheet1");
  poke(conversation, "R1C1", "x");
  EXPECT_EQ(first.size(), 1u);
  EXPECT_EQ(second.size(), 0u);
}

TEST_F(DdeStandin, RemovedServersTakeNoMoreConnectsOrPokes) {
  offer("Ledger", "Sheet1", true);
  HCONV conversation = connect("Ledger", "Sheet1");
  ASSERT_NE(conversation, nullptr);
  // The conversation is still open at this point; removing its server alone must make the next
  // poke fail.
  dde_standin::remove_servers();
  EXPECT_EQ(poke(conversation, "R1C1", "abc"), nullptr);
  EXPECT_EQ(connect("Ledger", "Sheet1"), nullptr);
}

TEST_F(DdeStandin, ReinitialisingKeepsTheInstanceAndUninitialisingEndsItsConversations) {
  offer("Ledger", "Sheet1", true);
  DWORD same = instance_;
  // Without APPCMD_CLIENTONLY the call is accepted for an existing instance and keeps its id. With
  // that flag it would be refused.
  EXPECT_EQ(DdeInitializeA(&same, ignore_transactions, 0, 0), UINT(DMLERR_NO_ERROR));
  EXPECT_EQ(same, instance_);
  HCONV conversation = connect("Ledger", "Sheet1");
  HSZ kept = DdeCreateStringHandleA(instance_, "R1C1", CP_WINANSI);
  EXPECT_EQ(dde_standin::instance_count(), 1u);
  EXPECT_EQ(dde_standin::conversation_count(), 1u);
  // Only `kept` is counted, as connect has released its own two handles.
  EXPECT_EQ(dde_standin::string_handle_count(), 1u);

  // Ends the instance while a conversation and a string handle are still open; both must go with
  // it, and their old values are refused afterwards. TearDown's second call then merely fails.
  EXPECT_TRUE(DdeUninitialize(instance_));
  EXPECT_EQ(dde_standin::instance_count(), 0u);
  EXPECT_EQ(dde_standin::conversation_count(), 0u);
  EXPECT_EQ(dde_standin::string_handle_count(), 0u);
  EXPECT_FALSE(DdeDisconnect(conversation));
  EXPECT_FALSE(DdeFreeStringHandle(instance_, kept));
}

TEST_F(DdeStandin, RefusesHandlesOfOtherInstancesAndOtherTransactions) {
  offer("Ledger", "Sheet1", true);
  // Zero on entry asks for a new instance beside the fixture's.
  DWORD other = 0;
  ASSERT_EQ(DdeInitializeA(&other, ignore_transactions, APPCMD_CLIENTONLY, 0), UINT(DMLERR_NO_ERROR));
  HSZ foreign = DdeCreateStringHandleA(other, "Ledger", CP_WINANSI);
  // A string handle belongs to the instance that created it, so releasing it or connecting with it
  // through another one fails.
  EXPECT_FALSE(DdeFreeStringHandle(instance_, foreign));
  EXPECT_EQ(DdeConnect(instance_, foreign, nullptr, nullptr), nullptr);
  EXPECT_EQ(DdeGetLastError(instance_), UINT(DMLERR_INVALIDPARAMETER));
  DdeUninitialize(other);

  HCONV conversation = connect("Ledger", "Sheet1");
  HSZ item = DdeCreateStringHandleA(instance_, "R1C1", CP_WINANSI);
  BYTE data[] = "abc";
  const UINT request = 0x20B0;
  // Conversation and item are valid here, so the refusal is due to the transaction type. The next
  // call has the right type but no item.
  EXPECT_EQ(DdeClientTransaction(data, 4, conversation, item, CF_TEXT, request, 1000, nullptr), nullptr);
  EXPECT_EQ(DdeClientTransaction(data, 4, conversation, nullptr, CF_TEXT, XTYP_POKE, 1000, nullptr), nullptr);
  EXPECT_EQ(DdeGetLastError(instance_), UINT(DMLERR_INVALIDPARAMETER));
}

}  // namespace
