// The store exports, called by name in the built library as the host calls
// them. The stores live as long as the process: every test uses keys of its
// own, and the queue tests empty the queue first.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "tests/support/tessary_library_test.h"

namespace {

using Buffer = std::array<char, 1024>;

// The '#' background lets a test compare whole buffers and so notice a single byte written where
// none should be.
Buffer filled() {
  Buffer buffer;
  buffer.fill('#');
  return buffer;
}

std::string text_of(const Buffer& buffer) { return std::string(buffer.data(), strnlen(buffer.data(), buffer.size())); }

// Fixture with the store exports; the stores behind them keep their contents from one test to the
// next.
class StoreExports : public TessaryLibraryTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(library->loaded()) << library->error();
    ASSERT_TRUE(set_context && get_context && put_attr && get_attr && del_attr && set_queue && get_from_queue);
  }

  // Takes messages until the answer is 0. That can only mean an empty queue, as even a message
  // with empty value and key is one character long, the tilde.
  void empty_queue() {
    Buffer buffer;
    while (get_from_queue(buffer.data()) != 0) {
    }
  }

  decltype(&KSTR_SetContext) set_context = TESSARY_EXPORT(KSTR_SetContext);
  decltype(&KSTR_GetContext) get_context = TESSARY_EXPORT(KSTR_GetContext);
  decltype(&KSTR_PutAttr) put_attr = TESSARY_EXPORT(KSTR_PutAttr);
  decltype(&KSTR_GetAttr) get_attr = TESSARY_EXPORT(KSTR_GetAttr);
  decltype(&KSTR_DelAttr) del_attr = TESSARY_EXPORT(KSTR_DelAttr);
  decltype(&KSTR_SetQueue) set_queue = TESSARY_EXPORT(KSTR_SetQueue);
  decltype(&KSTR_GetFromQueue) get_from_queue = TESSARY_EXPORT(KSTR_GetFromQueue);
};

TEST_F(StoreExports, ContextKeepsOneValuePerKeyAndKeysAreCaseSensitive) {
  EXPECT_EQ(set_context("ctx-k", "1"), 1);
  EXPECT_EQ(set_context("ctx-k", "2"), 1);
  // These two keys differ only in case and must keep separate values.
  EXPECT_EQ(set_context("ctx-Mode", "upper"), 1);
  EXPECT_EQ(set_context("ctx-mode", "lower"), 1);
  Buffer buffer = filled();
  EXPECT_EQ(get_context("ctx-k", buffer.data()), 1);
  EXPECT_EQ(text_of(buffer), "2");
  EXPECT_EQ(get_context("ctx-Mode", buffer.data()), 5);
  EXPECT_EQ(text_of(buffer), "upper");
  EXPECT_EQ(get_context("ctx-mode", buffer.data()), 5);
  EXPECT_EQ(text_of(buffer), "lower");
}

TEST_F(StoreExports, AbsentContextKeyWritesExactlyNAAndItsNul) {
  Buffer buffer = filled();
  EXPECT_EQ(get_context("ctx-absent", buffer.data()), 2);
  Buffer expected = filled();
  // Three bytes: the two letters and the NUL. The '#' in the rest of the buffer must survive.
  std::memcpy(expected.data(), "NA", 3);
  EXPECT_EQ(buffer, expected);

  // A stored NA reads back just like an absent key, so a caller cannot tell the two apart.
  EXPECT_EQ(set_context("ctx-na", "NA"), 1);
  buffer = filled();
  EXPECT_EQ(get_context("ctx-na", buffer.data()), 2);
  EXPECT_EQ(text_of(buffer), "NA");
}

TEST_F(StoreExports, EmptyValuesZeroTheWholeBuffer) {
  EXPECT_EQ(set_context("ctx-empty", ""), 1);
  EXPECT_EQ(put_attr("attr-empty", ""), 1);
  // An empty value clears all 1024 bytes, not just the first, so the buffer is compared whole.
  const Buffer zeros{};
  Buffer buffer = filled();
  EXPECT_EQ(get_context("ctx-empty", buffer.data()), 0);
  EXPECT_EQ(buffer, zeros);
  buffer = filled();
  EXPECT_EQ(get_attr("attr-empty", buffer.data()), 0);
  EXPECT_EQ(buffer, zeros);
}

// A value length and the answers expected when it is read back from each store.
struct LengthCase {
  std::size_t length;
  int32_t context_result;  // cut at 1023
  int32_t attr_result;     // refused over 1023
};

// Adds the parameter to the existing fixture through WithParamInterface, since TestWithParam would
// bring in a second test base class.
class StoreLengths : public StoreExports, public testing::WithParamInterface<LengthCase> {};

TEST_P(StoreLengths, ContextCutsAttributesRefuse) {
  const LengthCase c = GetParam();
  // A key for each length keeps the cases apart in the stores they share.
  const std::string key = "len-" + std::to_string(c.length);
  const std::string value(c.length, 'v');
  set_context(key.c_str(), value.c_str());
  put_attr(key.c_str(), value.c_str());

  Buffer buffer = filled();
  EXPECT_EQ(get_context(key.c_str(), buffer.data()), c.context_result);
  // 1023 characters and the NUL fill the buffer exactly; for shorter values substr returns the
  // whole value.
  EXPECT_EQ(text_of(buffer), value.substr(0, 1023));

  buffer = filled();
  EXPECT_EQ(get_attr(key.c_str(), buffer.data()), c.attr_result);
  // A refused value is not written even in part.
  if (c.attr_result == -2) {
    EXPECT_EQ(buffer, filled());
  } else {
    EXPECT_EQ(text_of(buffer), value);
  }
}

// 1023 is the longest value that fits, 1024 the first that is cut or refused.
INSTANTIATE_TEST_SUITE_P(Lengths, StoreLengths,
                         testing::Values(LengthCase{1023, 1023, 1023}, LengthCase{1024, 1023, -2},
                                         LengthCase{2000, 1023, -2}));

TEST_F(StoreExports, AttributesNewestValueAnswersUntilTheKeyIsDeleted) {
  EXPECT_EQ(put_attr("attr-k", "1"), 1);
  EXPECT_EQ(put_attr("attr-k", "2"), 1);
  EXPECT_EQ(put_attr("attr-K", "upper"), 1);
  Buffer buffer = filled();
  EXPECT_EQ(get_attr("attr-k", buffer.data()), 1);
  EXPECT_EQ(text_of(buffer), "2");
  // One deletion removes both values put under this key: the older 1 must not come back in the
  // read below. The key attr-K is another key and stays.
  EXPECT_EQ(del_attr("attr-k"), 1);
  buffer = filled();
  EXPECT_EQ(get_attr("attr-k", buffer.data()), 0);
  EXPECT_EQ(buffer, filled()) << "an absent key leaves the buffer untouched";
  EXPECT_EQ(get_attr("attr-K", buffer.data()), 5);
  // Deleting a key that was never stored answers 1 as well, so the answer does not tell whether
  // anything was removed.
  EXPECT_EQ(del_attr("attr-never-stored"), 1);
}

TEST_F(StoreExports, QueueHandsOutValueTildeKeyOldestFirst) {
  empty_queue();
  struct Message {
    const char* value;
    const char* key;
    const char* text;
  };
  // The last message has a tilde inside its value and none is escaped, so a~b~c alone does not
  // show where the key begins.
  const Message messages[] = {
      {"red", "a", "red~a"}, {"blue", "b", "blue~b"}, {"", "k", "~k"}, {"", "", "~"}, {"a~b", "c", "a~b~c"}};
  // All messages go in before the first is read, so the reads below test the order as well as the
  // text.
  for (const Message& m : messages) EXPECT_EQ(set_queue(m.value, m.key), 1);
  for (const Message& m : messages) {
    Buffer buffer = filled();
    EXPECT_EQ(get_from_queue(buffer.data()), static_cast<int32_t>(std::strlen(m.text)));
    EXPECT_EQ(text_of(buffer), m.text);
  }
  Buffer buffer = filled();
  EXPECT_EQ(get_from_queue(buffer.data()), 0);
  EXPECT_EQ(buffer, filled());
}

TEST_F(StoreExports, LongQueuedMessageIsCutAndTheNextFollows) {
  empty_queue();
  // The message has 1000 + 1 + 100 = 1101 characters. The first 1023 are handed out: the value,
  // the tilde and 22 of the key's characters.
  const std::string value(1000, 'v'), key(100, 'k');
  set_queue(value.c_str(), key.c_str());
  set_queue("next", "n");
  Buffer buffer = filled();
  EXPECT_EQ(get_from_queue(buffer.data()), 1023);
  EXPECT_EQ(text_of(buffer), (value + "~" + key).substr(0, 1023));
  // The 78 characters cut off are dropped, not kept for this call, which already gives the next
  // message.
  EXPECT_EQ(get_from_queue(buffer.data()), 6);
  EXPECT_EQ(text_of(buffer), "next~n");
}

TEST_F(StoreExports, NullTextsAreEmptyTextsAndNullBuffersChangeNothing) {
  empty_queue();
  // The null key is stored as the empty key, so both spellings read back the same 8 characters
  // below.
  EXPECT_EQ(set_context(nullptr, "null-key"), 1);
  EXPECT_EQ(put_attr(nullptr, nullptr), 1);
  EXPECT_EQ(set_queue(nullptr, "q"), 1);
  EXPECT_EQ(set_queue("v", nullptr), 1);

  Buffer buffer = filled();
  EXPECT_EQ(get_context("", buffer.data()), 8);
  EXPECT_EQ(text_of(buffer), "null-key");
  EXPECT_EQ(get_context(nullptr, buffer.data()), 8);
  EXPECT_EQ(get_attr(nullptr, buffer.data()), 0);
  EXPECT_EQ(buffer, Buffer{}) << "the empty key's newest value is empty";

  EXPECT_EQ(get_context("", nullptr), -1);
  // The null buffer is answered before the absent key matters: -1, not the 2 of NA.
  EXPECT_EQ(get_context("ctx-absent", nullptr), -1);
  EXPECT_EQ(get_attr("", nullptr), -1);
  EXPECT_EQ(get_from_queue(nullptr), -1);
  EXPECT_EQ(get_from_queue(buffer.data()), 2) << "a null buffer takes nothing out of the queue";
  EXPECT_EQ(text_of(buffer), "~q");
  EXPECT_EQ(get_from_queue(buffer.data()), 2);
  EXPECT_EQ(text_of(buffer), "v~");
  EXPECT_EQ(del_attr(nullptr), 1);
  // With its value deleted, the empty key now answers 0 as an absent key.
  EXPECT_EQ(get_attr("", buffer.data()), 0);
}

}  // namespace
