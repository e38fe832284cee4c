// The indexed context table and attribute list against plain lists searched
// from the front, on random operations over keys that differ only in case,
// the empty key and empty values; and the queue's order.
#include "host_services/key_value_stores.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/host_services/plain_key_value_stores.h"

namespace {

const std::vector<std::string> keys = {"k", "K", "Mode", "mode", "", "a~b"};
const std::vector<std::string> values = {"1", "2", "", "NA", "x~y", std::string(1500, 'v')};

// The brackets keep a stored empty value, "[]", apart from a missing key, "absent".
std::string answer(const std::string* value) { return value ? "[" + *value + "]" : "absent"; }

TEST(KeyValueStoresDifferential, IndexedStoresAnswerLikeThePlainLists) {
  // One seeded generator runs through all sequences, so the sequence and step in a failure message
  // point to the same operations on the next run.
  std::mt19937 random(7);
  auto pick = [&](const std::vector<std::string>& choices) -> const std::string& {
    return choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(random)];
  };
  for (int sequence = 0; sequence < 200; ++sequence) {
    ContextTable context;
    AttributeList attributes;
    PlainKeyValueList plain_context, plain_attributes;
    for (int step = 0; step < 200; ++step) {
      const std::string& key = pick(keys);
      const std::string& value = pick(values);
      // Two of the four draws put an attribute and one removes, so the list gathers several
      // entries under one key. That tests that the newest one answers and that a removal takes
      // them all, leaving no older value to reappear.
      switch (std::uniform_int_distribution<int>(0, 3)(random)) {
        case 0:
          context.set(key, value);
          plain_context.set_context(key, value);
          break;
        case 1:
        case 2:
          attributes.put(key, value);
          plain_attributes.put(key, value);
          break;
        default:
          attributes.remove(key);
          plain_attributes.remove(key);
          break;
      }
      // Every key is probed after each step, not just the one changed, so an operation that
      // disturbs another key fails at the step that did it.
      for (const std::string& probe : keys) {
        ASSERT_EQ(answer(context.find(probe)), answer(plain_context.find(probe)))
            << "context " << probe << ", sequence " << sequence << " step " << step;
        ASSERT_EQ(answer(attributes.newest(probe)), answer(plain_attributes.find(probe)))
            << "attribute " << probe << ", sequence " << sequence << " step " << step;
      }
    }
  }
}

TEST(MessageQueue, HandsOutTheOldestFirst) {
  MessageQueue queue;
  queue.push({"a", "red"});
  queue.push({"b", "blue"});
  const auto first = queue.take();
  // Pushed between two takes, "c" must still wait behind "b".
  queue.push({"c", "green"});
  const auto second = queue.take();
  const auto third = queue.take();
  ASSERT_TRUE(first && second && third);
  EXPECT_EQ(first->key + first->value, "ared");
  EXPECT_EQ(second->key + second->value, "bblue");
  EXPECT_EQ(third->key + third->value, "cgreen");
  // An emptied queue hands out nothing, and the result tests as false.
  EXPECT_FALSE(queue.take());
}

}  // namespace
