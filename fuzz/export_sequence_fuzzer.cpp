// Fuzzes sequences of export calls of Tessary. The input is decoded into
// calls (one operation byte, then the arguments the operation draws) with
// texts at and past every length limit, and each call is checked against a
// plain model: the range registry with its enumeration, the three stores
// and both splitters must answer, and fill the caller's buffer, exactly as
// the model does, so nothing stored is lost or altered. The formula exports
// are checked for the answers their arguments allow.
//
// Every input starts from an emptied library and leaves one behind, with
// what a loaded library keeps between a host's calls left as it is: the
// tokenizer of KSTR_split_string keeps its text and position from one input
// to the next (the model follows it), and the lexers keep the last word
// that a parse error line names. A finding whose first split continues an
// earlier text therefore replays only after the inputs that ran before it.
// What an input allocated is released by its end, where libFuzzer's leak
// check looks, so that the check runs only after an input that holds on to
// memory.
// A new family of exports is one more entry of `operations`.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "formula_engine/engine_state.h"
#include "fuzz/fuzzed_text.h"
#include "host_services/host_state.h"
#include "platform/automation.h"
#include "tessary.h"
#include "tests/formula_engine/host_record.h"
#include "tests/host_services/plain_key_value_stores.h"
#include "tests/host_services/plain_range_registry.h"

namespace {

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "export sequence: %s\n", what);
  std::abort();
}

void check(bool condition, const char* what) {
  if (!condition) fail(what);
}

using Buffer = std::array<char, TESSARY_BUFFER_SIZE>;

bool same_name(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

// A formula record's contents: its nine texts (absent or the bytes of the
// string) and its 62 integers, in record order.
struct RecordContents {
  std::array<std::optional<std::string>, 9> texts;
  std::vector<int32_t> integers;
  bool operator==(const RecordContents&) const = default;
};

RecordContents contents_of(FormulaRecord& record) {
  RecordContents contents;
  const std::array<BSTR*, 9> fields = text_fields(record);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (*fields[i] != nullptr)
      contents.texts[i] = std::string(reinterpret_cast<const char*>(*fields[i]), SysStringByteLen(*fields[i]));
  }
  for (const FormulaRecordBlock* block : {&record.block1, &record.block2}) {
    contents.integers.insert(contents.integers.end(), std::begin(block->values), std::end(block->values));
    contents.integers.insert(contents.integers.end(), std::begin(block->sextet.values), std::end(block->sextet.values));
    for (const BlockTriple& triple : block->triples)
      contents.integers.insert(contents.integers.end(), std::begin(triple.values), std::end(triple.values));
  }
  return contents;
}

// The head by which records compare: the definition up to the first blank,
// tab or "(" behind a character that is none of them.
std::string record_head_of(const std::string& definition) {
  const auto separates = [](char c) { return c == ' ' || c == '\t' || c == '('; };
  for (std::size_t i = 1; i < definition.size(); ++i)
    if (separates(definition[i]) && !separates(definition[i - 1])) return definition.substr(0, i);
  return definition;
}

// Absent texts compare as the empty text.
bool same_record_key(const RecordContents& stored, const RecordContents& key) {
  const std::string head = record_head_of(stored.texts[1].value_or("")),
                    wanted = record_head_of(key.texts[1].value_or(""));
  return same_name(stored.texts[0].value_or(""), key.texts[0].value_or("")) &&
         (same_name(head, wanted) || head == "**" || wanted == "**");
}

// What copy_to_caller_buffer leaves in a buffer of n bytes: at most n-1
// characters, zeros behind them up to n.
void expect_copy(char* buffer, const std::string& text, std::size_t n) {
  std::memset(buffer, 0, n);
  std::memcpy(buffer, text.data(), std::min(text.size(), n - 1));
}

int32_t length_of(const char* buffer) { return static_cast<int32_t>(strnlen(buffer, TESSARY_BUFFER_SIZE)); }

// The tokenizer of KSTR_split_string keeps its position in the caller's
// text between calls, and between inputs: both copies of the text (the one
// the library scans and the model's) live as long as the process.
struct TokenizerModel {
  std::vector<char> library_text;
  std::string text;  // the model's copy, changed as the library changes its own
  std::optional<std::size_t> position;
};
TokenizerModel tokenizer;

class Session {
 public:
  explicit Session(FuzzedDataProvider& input) : input_(input) {
    // The caller's buffer: exactly 1024 bytes on the heap, so that a write
    // past its end is seen, and the model's buffer with the same contents.
    library_buffer_ = std::make_unique<char[]>(TESSARY_BUFFER_SIZE);
    std::memset(library_buffer_.get(), input.ConsumeIntegral<char>(), TESSARY_BUFFER_SIZE);
    std::memcpy(model_buffer_.data(), library_buffer_.get(), TESSARY_BUFFER_SIZE);
  }
  ~Session() {
    if (array_) SafeArrayDestroy(array_);
    // The record store cannot be replaced: its records leave by scope.
    for (const RecordContents& stored : records_) formula_record_list.remove_scope(stored.texts[0].value_or(""));
  }

  void run();

 private:
  using Operation = void (Session::*)();
  static const Operation operations[];

  std::string text() { return fuzzed_text(input_); }
  // A text argument that the formula exports test for null.
  std::optional<std::string> text_or_null() {
    if (input_.ConsumeIntegralInRange<int>(0, 15) == 0) return std::nullopt;
    return text();
  }
  static const char* pointer(const std::optional<std::string>& text) { return text ? text->c_str() : nullptr; }
  int32_t kind() {
    static const int32_t kinds[] = {0, 1, 2, 3, -1};
    return input_.ConsumeBool() ? kinds[input_.ConsumeIntegralInRange<int>(0, 4)] : input_.ConsumeIntegral<int32_t>();
  }
  int32_t flag() { return input_.ConsumeIntegralInRange<int32_t>(0, 2); }

  char* buffer() { return library_buffer_.get(); }
  void expect_buffer(const char* what) {
    check(std::memcmp(library_buffer_.get(), model_buffer_.data(), TESSARY_BUFFER_SIZE) == 0, what);
  }
  void expect_result(int32_t result, int32_t expected, const char* what) {
    check(result == expected, what);
    expect_buffer(what);
  }

  // Stores.
  void set_context() {
    const std::string key = text(), value = text();
    check(KSTR_SetContext(key.c_str(), value.c_str()) == 1, "KSTR_SetContext answers 1");
    context_.set_context(key, value);
  }
  void get_context() {
    const std::string key = text();
    const int32_t result = KSTR_GetContext(key.c_str(), buffer());
    if (const std::string* value = context_.find(key)) {
      expect_copy(model_buffer_.data(), *value, TESSARY_BUFFER_SIZE);
    } else {
      expect_copy(model_buffer_.data(), "NA", 3);
    }
    expect_result(result, length_of(model_buffer_.data()), "KSTR_GetContext");
  }
  void put_attr() {
    const std::string key = text(), value = text();
    check(KSTR_PutAttr(key.c_str(), value.c_str()) == 1, "KSTR_PutAttr answers 1");
    attributes_.put(key, value);
  }
  void get_attr() {
    const std::string key = text();
    const int32_t result = KSTR_GetAttr(key.c_str(), buffer());
    const std::string* value = attributes_.find(key);
    if (value == nullptr) return expect_result(result, 0, "KSTR_GetAttr of an absent key");
    if (value->size() > 1023) return expect_result(result, -2, "KSTR_GetAttr refuses a long value");
    expect_copy(model_buffer_.data(), *value, TESSARY_BUFFER_SIZE);
    expect_result(result, static_cast<int32_t>(value->size()), "KSTR_GetAttr");
  }
  void del_attr() {
    const std::string key = text();
    check(KSTR_DelAttr(key.c_str()) == 1, "KSTR_DelAttr answers 1");
    attributes_.remove(key);
  }
  void set_queue() {
    const std::string value = text(), key = text();
    check(KSTR_SetQueue(value.c_str(), key.c_str()) == 1, "KSTR_SetQueue answers 1");
    queue_.push_back(KeyValueEntry{key, value});
  }
  void get_from_queue() {
    const int32_t result = KSTR_GetFromQueue(buffer());
    if (queue_.empty()) return expect_result(result, 0, "KSTR_GetFromQueue of an empty queue");
    const std::string message = queue_.front().value + "~" + queue_.front().key;
    queue_.pop_front();
    expect_copy(model_buffer_.data(), message, TESSARY_BUFFER_SIZE);
    expect_result(result, static_cast<int32_t>(std::min<std::size_t>(message.size(), 1023)), "KSTR_GetFromQueue");
  }

  // Range registry and enumeration.
  void add_range() {
    const std::string workbook = text(), sheet = text(), range = text();
    const int32_t range_kind = kind();
    check(KSTR_add_range(workbook.c_str(), sheet.c_str(), range.c_str(), range_kind) == 1, "KSTR_add_range");
    registry_.add_range(workbook, sheet, range, range_kind);
  }
  void delete_range() {
    const std::string workbook = text(), sheet = text(), range = text();
    check(KSTR_delete_range(workbook.c_str(), sheet.c_str(), range.c_str()) == registry_.delete_range(workbook, range),
          "KSTR_delete_range");
  }
  void delete_ranges_in_workbook() {
    const std::string workbook = text();
    check(KSTR_delete_ranges_in_workbook(workbook.c_str()) == registry_.delete_ranges_in_workbook(workbook),
          "KSTR_delete_ranges_in_workbook");
  }
  void change_sheet_name() {
    const std::string workbook = text(), old_sheet = text(), new_sheet = text();
    check(KSTR_change_sheet_name(workbook.c_str(), old_sheet.c_str(), new_sheet.c_str()) ==
              registry_.change_sheet_name(workbook, old_sheet, new_sheet),
          "KSTR_change_sheet_name");
  }
  void delete_sheet() {
    const std::string workbook = text(), sheet = text();
    check(KSTR_delete_sheet(workbook.c_str(), sheet.c_str()) == registry_.delete_sheet(workbook, sheet),
          "KSTR_delete_sheet");
  }
  // Half of the enumeration calls continue ("").
  std::string workbook_or_continue() { return input_.ConsumeBool() ? std::string() : text(); }
  void get_range() {
    const std::string workbook = workbook_or_continue();
    const int32_t kind_flag = flag(), sheet_flag = flag();
    const int32_t result = KSTR_GetRange(workbook.c_str(), kind_flag, sheet_flag, buffer());
    expect_result(result, registry_.get_range(workbook, kind_flag, sheet_flag, model_buffer_.data()), "KSTR_GetRange");
  }
  void get_range_in_sheet() {
    const std::string workbook = workbook_or_continue(), sheet = text();
    const int32_t kind_flag = flag(), sheet_flag = flag();
    const int32_t result = KSTR_GetRangeinSheet(workbook.c_str(), sheet.c_str(), kind_flag, sheet_flag, buffer());
    const int32_t expected = registry_.get_range_in_sheet(workbook, sheet, kind_flag, sheet_flag, model_buffer_.data());
    expect_result(result, expected, "KSTR_GetRangeinSheet");
  }

  // Splitters.
  static bool is_separator(const std::string& separators, char c) { return separators.find(c) != std::string::npos; }
  void split_string(bool continue_text) {
    std::string separators = text();
    char* library_text = nullptr;
    if (!continue_text) {
      const std::string named = text();
      tokenizer.text = named;
      tokenizer.library_text.assign(named.begin(), named.end());
      tokenizer.library_text.push_back('\0');
      tokenizer.position = 0;
      library_text = tokenizer.library_text.data();
    }
    const int32_t result = KSTR_split_string(library_text, separators.c_str(), buffer());

    if (!tokenizer.position) return expect_result(result, -1, "KSTR_split_string continues no text");
    separators.resize(std::min<std::size_t>(separators.size(), 30));
    if (separators == " ") separators = " \t";
    std::string& model = tokenizer.text;
    std::size_t position = *tokenizer.position;
    while (position < model.size() && model[position] != '\0' && is_separator(separators, model[position])) ++position;
    const std::size_t end_of_text =
        model.find('\0', position) == std::string::npos ? model.size() : model.find('\0', position);
    if (position == end_of_text) {
      tokenizer.position = end_of_text;
      expect_result(result, 0, "KSTR_split_string at the end of the text");
    } else {
      std::size_t end = position;
      while (end < end_of_text && !is_separator(separators, model[end])) ++end;
      const std::string token = model.substr(position, end - position);
      if (end < end_of_text) {
        model[end] = '\0';
        tokenizer.position = end + 1;
      } else {
        tokenizer.position = end;
      }
      expect_copy(model_buffer_.data(), token, TESSARY_BUFFER_SIZE);
      expect_result(result, static_cast<int32_t>(std::min<std::size_t>(token.size(), 1023)), "KSTR_split_string");
    }
    check(std::memcmp(tokenizer.library_text.data(), model.data(), model.size()) == 0,
          "KSTR_split_string changes the caller's text as the model does");
  }
  void split_string_named() { split_string(false); }
  void split_string_continued() { split_string(true); }

  void split_into_array() {
    const std::optional<std::string> text_argument = text_or_null();
    const std::string separators = text();
    switch (input_.ConsumeIntegralInRange<int>(0, 2)) {
      case 0:  // a new array
        if (array_) SafeArrayDestroy(array_);
        array_ = nullptr;
        break;
      case 1:  // the array of the previous call, if any
        break;
      default: {  // an array of two dimensions is refused and stays as it was
        SAFEARRAYBOUND bounds[2] = {{2, 0}, {3, 0}};
        SAFEARRAY* two = SafeArrayCreate(VT_BSTR, 2, bounds);
        SAFEARRAY* pointer_to_two = two;
        check(KSTR_SplitString(pointer(text_argument), separators.c_str(), &pointer_to_two) == -1 &&
                  pointer_to_two == two && SafeArrayGetDim(two) == 2,
              "KSTR_SplitString refuses two dimensions");
        SafeArrayDestroy(two);
        return;
      }
    }
    SAFEARRAY* const before = array_;
    const int32_t result = KSTR_SplitString(pointer(text_argument), separators.c_str(), &array_);
    if (!text_argument) {
      check(result == -1 && array_ == before, "KSTR_SplitString of a null text");
      return;
    }
    std::vector<std::string> tokens(1);
    for (const char c : *text_argument) {
      if (is_separator(separators, c)) {
        tokens.emplace_back();
      } else {
        tokens.back() += c;
      }
    }
    if (!text_argument->empty() && is_separator(separators, text_argument->back())) tokens.pop_back();
    check(result == static_cast<int32_t>(tokens.size()), "KSTR_SplitString counts the elements");
    check(array_ != nullptr && (before == nullptr || array_ == before), "KSTR_SplitString fills the caller's array");
    LONG lower = -1, upper = -1;
    check(SafeArrayGetDim(array_) == 1 && SafeArrayGetLBound(array_, 1, &lower) == S_OK &&
              SafeArrayGetUBound(array_, 1, &upper) == S_OK && lower == 0 &&
              upper == static_cast<LONG>(tokens.size()) - 1,
          "KSTR_SplitString bounds the array");
    for (LONG index = 0; index <= upper; ++index) {
      BSTR element = nullptr;
      check(SafeArrayGetElement(array_, &index, &element) == S_OK, "KSTR_SplitString element");
      const std::string& token = tokens[static_cast<std::size_t>(index)];
      check(SysStringByteLen(element) == token.size() &&
                std::memcmp(reinterpret_cast<const char*>(element), token.data(), token.size()) == 0,
            "KSTR_SplitString stores the token's bytes");
      SysFreeString(element);
    }
  }

  // Formula table and range items: the answers their arguments allow.
  static bool generated_stem_too_long(const std::string& scope) {
    if (scope.size() <= 5) return false;
    std::string suffix = scope.substr(scope.size() - 5);
    for (char& c : suffix)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return suffix == "_GEN_" && scope.size() - 5 > 255;
  }
  void add_formula() {
    const std::optional<std::string> scope = text_or_null(), definition = text_or_null(), body = text_or_null();
    const int32_t result = KSTR_AddFormula(pointer(scope), pointer(definition), pointer(body));
    check(result == expected_registration(scope, definition, body, result), "KSTR_AddFormula");
  }
  void delete_formula() {
    const std::string scope = text(), name = text();
    check(KSTR_DeleteFormula(scope.c_str(), name.c_str()) == 1, "KSTR_DeleteFormula answers 1");
  }
  void add_range_item() {
    const std::optional<std::string> pattern = text_or_null(), fixed = text_or_null(), first = text_or_null(),
                                     last = text_or_null();
    const int32_t result = KSTR_AddRangeItem(pointer(pattern), pointer(fixed), pointer(first), pointer(last));
    check(result == (pattern && fixed && first && last ? 1 : -1), "KSTR_AddRangeItem");
    if (result == 1) range_items_empty_ = false;
  }
  void free_range_list() {
    const int32_t result = KSTR_FreeRangeList();
    check(range_items_empty_ ? result == 0 : result == 0 || result == 1, "KSTR_FreeRangeList");
    range_items_empty_ = true;
  }
  void delete_range_items() {
    check(KSTR_DeleteRangeItems() == 1, "KSTR_DeleteRangeItems answers 1");
    range_items_empty_ = true;
  }

  // Text results of the formula walks: a length with the text and zeros
  // behind it, or -2 with the buffer untouched, or -1 (a failed request,
  // which may come from any argument) with the buffer as the export left it.
  void expect_walk_text(int32_t result, bool null_argument, const char* what) {
    if (null_argument) check(result == -1, what);
    if (result >= 0) {
      check(result <= 1023 && length_of(buffer()) == result, what);
      for (int32_t i = result; i < TESSARY_BUFFER_SIZE; ++i) check(buffer()[i] == '\0', what);
    } else if (result == -2) {
      expect_buffer(what);
    } else {
      check(result == -1, what);
    }
    std::memcpy(model_buffer_.data(), buffer(), TESSARY_BUFFER_SIZE);
  }
  void check_cyclic() {
    const std::optional<std::string> scope = text_or_null(), name = text_or_null();
    const int32_t result = KSTR_CheckCyclic(pointer(scope), pointer(name));
    check(scope && name ? result == 0 || result == 1 : result == -1, "KSTR_CheckCyclic");
  }
  void get_dependency_order() {
    const std::optional<std::string> scope = text_or_null();
    expect_walk_text(KSTR_GetDependencyOrder(pointer(scope), buffer()), !scope, "KSTR_GetDependencyOrder");
  }
  void do_dependency_analysis() { check(KSTR_DoDependencyAnalysis() == 1, "KSTR_DoDependencyAnalysis answers 1"); }
  void get_dependencies() {
    const std::optional<std::string> scope = text_or_null(), call = text_or_null();
    expect_walk_text(KSTR_GetDependencies(pointer(scope), pointer(call), buffer()), !scope || !call,
                     "KSTR_GetDependencies");
  }
  void resolve_formula() {
    const std::optional<std::string> scope = text_or_null(), call = text_or_null(), position = text_or_null();
    const int32_t result = KSTR_ResolveFormula(pointer(scope), pointer(call), pointer(position), buffer());
    expect_walk_text(result, !scope || !call || !position || range_items_empty_, "KSTR_ResolveFormula");
  }
  void is_dde_format() {
    const std::optional<std::string> scope = text_or_null(), name = text_or_null();
    const int32_t result = KSTR_IsDdeFormat(pointer(scope), pointer(name));
    check(scope && name ? result == 0 || result == 1 : result == -1, "KSTR_IsDdeFormat");
  }
  void get_link_files() {
    const std::optional<std::string> scope = text_or_null();
    expect_walk_text(KSTR_GetLinkFiles(pointer(scope), buffer()), !scope, "KSTR_GetLinkFiles");
  }

  // Formula records: the store keeps a whole copy of every loaded record,
  // oldest first, and fills a host record from the oldest equal one.
  void fill_host_record(HostRecord& host) {
    // fill_rest counts up from the seed, also negated: keep it far from the ends.
    if (input_.ConsumeBool()) host.fill_rest(input_.ConsumeIntegralInRange<int32_t>(-(1 << 20), 1 << 20));
  }
  int32_t expected_registration(const std::optional<std::string>& scope, const std::optional<std::string>& definition,
                                const std::optional<std::string>& body, int32_t result) {
    if (!scope || !definition || generated_stem_too_long(*scope)) return -1;
    if (!body || body->empty()) return 0;
    return result == 1 ? 1 : 0;
  }
  void load_formula() {
    const std::optional<std::string> scope = text_or_null(), definition = text_or_null(), body = text_or_null();
    HostRecord host(pointer(scope), pointer(definition), pointer(body));
    fill_host_record(host);
    const RecordContents loaded = contents_of(host.record);
    const int32_t result = KSTR_LoadFormula(&host.record);
    check(result == expected_registration(scope, definition, body, result), "KSTR_LoadFormula registers");
    check(contents_of(host.record) == loaded, "KSTR_LoadFormula leaves the host's record as it was");
    records_.push_back(loaded);
  }
  void retreive_formula() {
    const std::optional<std::string> scope = text_or_null();
    const std::optional<std::string> definition =
        input_.ConsumeBool() ? std::optional<std::string>("**") : text_or_null();
    HostRecord host(pointer(scope), pointer(definition));
    fill_host_record(host);
    const RecordContents before = contents_of(host.record);
    const int32_t result = KSTR_RetreiveFormula(&host.record);
    for (const RecordContents& stored : records_) {
      if (!same_record_key(stored, before)) continue;
      RecordContents expected = stored;
      expected.texts[0] = before.texts[0];
      expected.texts[1] = before.texts[1];
      check(result == 1 && contents_of(host.record) == expected,
            "KSTR_RetreiveFormula fills from the oldest equal record");
      return;
    }
    check(result == 0 && contents_of(host.record) == before, "KSTR_RetreiveFormula finds no equal record");
  }
  bool record_of_scope_stored(const std::string& scope) const {
    for (const RecordContents& stored : records_)
      if (same_name(stored.texts[0].value_or(""), scope)) return true;
    return false;
  }
  void is_formula_exists() {
    const std::string scope = text();
    check(KSTR_IsFormulaExists(scope.c_str()) == (record_of_scope_stored(scope) ? 1 : 0), "KSTR_IsFormulaExists");
  }
  void remove_formulae() {
    const std::optional<std::string> scope = text_or_null();
    const int32_t result = KSTR_RemoveFormulae(pointer(scope));
    if (!scope) return check(result == -1, "KSTR_RemoveFormulae of a null scope");
    check(result == 1, "KSTR_RemoveFormulae answers 1");
    std::erase_if(records_,
                  [&](const RecordContents& stored) { return same_name(stored.texts[0].value_or(""), *scope); });
  }

  FuzzedDataProvider& input_;
  std::unique_ptr<char[]> library_buffer_;
  Buffer model_buffer_;
  PlainKeyValueList context_;
  PlainKeyValueList attributes_;
  std::deque<KeyValueEntry> queue_;
  PlainRangeRegistry registry_;
  SAFEARRAY* array_ = nullptr;
  bool range_items_empty_ = true;
  std::vector<RecordContents> records_;
};

const Session::Operation Session::operations[] = {
    &Session::set_context,
    &Session::get_context,
    &Session::put_attr,
    &Session::get_attr,
    &Session::del_attr,
    &Session::set_queue,
    &Session::get_from_queue,
    &Session::add_range,
    &Session::delete_range,
    &Session::delete_ranges_in_workbook,
    &Session::change_sheet_name,
    &Session::delete_sheet,
    &Session::get_range,
    &Session::get_range_in_sheet,
    &Session::split_string_named,
    &Session::split_string_continued,
    &Session::split_into_array,
    &Session::add_formula,
    &Session::delete_formula,
    &Session::add_range_item,
    &Session::free_range_list,
    &Session::delete_range_items,
    &Session::load_formula,
    &Session::retreive_formula,
    &Session::is_formula_exists,
    &Session::remove_formulae,
    &Session::check_cyclic,
    &Session::get_dependency_order,
    &Session::do_dependency_analysis,
    &Session::get_dependencies,
    &Session::resolve_formula,
    &Session::is_dde_format,
    &Session::get_link_files,
};

void Session::run() {
  while (input_.remaining_bytes() > 0) {
    const std::size_t operation = input_.ConsumeIntegralInRange<std::size_t>(0, std::size(operations) - 1);
    (this->*operations[operation])();
  }
}

// Empties everything the operations reach, as a freshly loaded library is.
void reset_library() {
  range_registry = RangeRegistry{};
  range_cursor = RangeCursor{};
  context_list = ContextTable{};
  attribute_list = AttributeList{};
  message_queue = MessageQueue{};
  formula_list.clear();
  range_item_list.clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  reset_library();
  {
    FuzzedDataProvider input(data, size);
    Session session(input);
    session.run();
  }
  reset_library();
  return 0;
}
