#include "examples/host_sim/exports.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <tuple>
#include <type_traits>

#include "examples/host_sim/callbacks.h"
#include "platform/automation.h"
#include "tessary.h"
#include "tessary_formula_record.h"
#include "vandor.h"

namespace host_sim {

namespace {

using Arguments = std::vector<Argument>;

// KSTR_query_range is told no size: the host gives it room for any answer
// that a sample sheet can produce.
constexpr std::size_t query_buffer_size = 1 << 20;

Outcome not_exported(Library library) {
  return {Outcome::Status::not_exported, std::string("not exported by ") + library_name(library)};
}

Outcome bad_arguments(std::string expected) { return {Outcome::Status::bad_arguments, "expects " + expected}; }

std::string buffer_text(const std::vector<char>& buffer) {
  return quoted(std::string_view(buffer.data(), std::find(buffer.begin(), buffer.end(), '\0') - buffer.begin()));
}

const char* text_or_null(const Argument& argument) {
  return argument.kind == Argument::Kind::null ? nullptr : argument.text.c_str();
}

bool is_text(const Argument& argument) { return argument.kind != Argument::Kind::integer; }

// A parameter that the script writes: a text (or NULL) or an integer. A
// char* parameter is the output buffer, which the simulator supplies.
template <typename P>
constexpr bool from_script = !std::is_same_v<P, char*>;

template <typename P>
std::string parameter_name() {
  if constexpr (std::is_same_v<P, const char*>)
    return "text";
  else
    return "integer";
}

template <typename... P>
std::string signature_text() {
  std::vector<std::string> names;
  ((from_script<P> ? names.push_back(parameter_name<P>()) : void()), ...);
  if (names.empty()) return "no arguments";
  std::string text = "(";
  for (std::size_t i = 0; i < names.size(); ++i) text += (i ? ", " : "") + names[i];
  return text + ")";
}

template <typename P>
bool matches(const Argument& argument) {
  if constexpr (std::is_same_v<P, const char*>)
    return is_text(argument);
  else
    return argument.kind == Argument::Kind::integer;
}

template <typename... P>
bool arguments_match(const Arguments& arguments) {
  constexpr std::size_t count = (std::size_t{0} + ... + (from_script<P> ? 1 : 0));
  if (arguments.size() != count) return false;
  std::size_t next = 0;
  return ((!from_script<P> || matches<P>(arguments[next++])) && ...);
}

template <typename P>
P bind(const Arguments& arguments, std::size_t& next, char* buffer) {
  if constexpr (std::is_same_v<P, char*>)
    return buffer;
  else if constexpr (std::is_same_v<P, const char*>)
    return text_or_null(arguments[next++]);
  else {
    static_assert(std::is_same_v<P, int32_t>, "a session passes texts, integers and output buffers only");
    return arguments[next++].integer;
  }
}

// The invoker of an export of type Function whose parameters are texts,
// integers and at most one output buffer of buffer_size bytes.
template <typename Function, std::size_t buffer_size = TESSARY_BUFFER_SIZE>
struct PlainExport;

template <std::size_t buffer_size, typename... P>
struct PlainExport<int32_t KSTR_CALL(P...), buffer_size> {
  static Outcome invoke(const DynamicLibrary* library, const char* name, const Arguments& arguments, SessionState&,
                        Library owner) {
    if (!arguments_match<P...>(arguments)) return bad_arguments(signature_text<P...>());
    auto function = library ? library->function<int32_t(KSTR_CALL*)(P...)>(name) : nullptr;
    if (!function) return not_exported(owner);
    constexpr bool has_buffer = (std::is_same_v<P, char*> || ...);
    std::vector<char> buffer(has_buffer ? buffer_size : 0, '\0');
    [[maybe_unused]] std::size_t next = 0;
    std::tuple<P...> values{bind<P>(arguments, next, buffer.data())...};
    int32_t result = std::apply(function, values);
    return {Outcome::Status::done, std::to_string(result) + (has_buffer ? " " + buffer_text(buffer) : "")};
  }
};

template <typename Function, Library owner, std::size_t buffer_size = TESSARY_BUFFER_SIZE>
Outcome plain(const DynamicLibrary* library, const char* name, const Arguments& arguments, SessionState& state) {
  return PlainExport<Function, buffer_size>::invoke(library, name, arguments, state, owner);
}

// KSTR_split_string "text"|NULL "separators": the export cuts the text in
// place and continues in it after a NULL, so the session keeps its own
// mutable copy of the last text alive between calls.
Outcome split_string(const DynamicLibrary* library, const char* name, const Arguments& arguments, SessionState& state) {
  if (arguments.size() != 2 || !is_text(arguments[0]) || !is_text(arguments[1])) return bad_arguments("(text, text)");
  auto function = library ? library->function<decltype(&KSTR_split_string)>(name) : nullptr;
  if (!function) return not_exported(Library::tessary);
  char* text = nullptr;
  if (arguments[0].kind == Argument::Kind::text) {
    state.split_text.assign(arguments[0].text.begin(), arguments[0].text.end());
    state.split_text.push_back('\0');
    text = state.split_text.data();
  }
  std::vector<char> buffer(TESSARY_BUFFER_SIZE, '\0');
  int32_t result = function(text, text_or_null(arguments[1]), buffer.data());
  return {Outcome::Status::done, std::to_string(result) + " " + buffer_text(buffer)};
}

// The elements of a split array as {"a", "b"}, after its lower bound when
// that is not 0.
std::string array_elements(SAFEARRAY* array) {
  LONG lower = 0, upper = -1;
  if (SafeArrayGetDim(array) != 1 || FAILED(SafeArrayGetLBound(array, 1, &lower)) ||
      FAILED(SafeArrayGetUBound(array, 1, &upper)))
    return "(not an array of one dimension)";
  std::string out = lower == 0 ? "{" : "(lower bound " + std::to_string(lower) + ") {";
  for (LONG i = lower; i <= upper; ++i) {
    if (i > lower) out += ", ";
    BSTR element = nullptr;
    if (FAILED(SafeArrayGetElement(array, &i, &element))) {
      out += "(unreadable)";
      continue;
    }
    out += quoted(std::string_view(reinterpret_cast<const char*>(element), SysStringByteLen(element)));
    SysFreeString(element);
  }
  return out + "}";
}

// KSTR_SplitString "text" "separators": the host has no array yet and passes
// a null array pointer; the elements of the array that the export creates
// are printed, and the host destroys it.
Outcome split_array(const DynamicLibrary* library, const char* name, const Arguments& arguments, SessionState&) {
  if (arguments.size() != 2 || !is_text(arguments[0]) || !is_text(arguments[1])) return bad_arguments("(text, text)");
  auto function = library ? library->function<decltype(&KSTR_SplitString)>(name) : nullptr;
  if (!function) return not_exported(Library::tessary);
  SAFEARRAY* array = nullptr;
  int32_t result = function(text_or_null(arguments[0]), text_or_null(arguments[1]), &array);
  std::string text = std::to_string(result);
  if (array) {
    text += " " + array_elements(array);
    SafeArrayDestroy(array);
  }
  return {Outcome::Status::done, text};
}

// KSTR_Set_GetAddress_Func and KSTR_Set_Eval_String_Func: without an
// argument they register the simulator's own callback, with NULL a null one.
template <typename Callback, Callback (*host_callback)()>
Outcome set_callback(const DynamicLibrary* library, const char* name, const Arguments& arguments, SessionState&) {
  bool null = arguments.size() == 1 && arguments[0].kind == Argument::Kind::null;
  if (!arguments.empty() && !null) return bad_arguments("no arguments (the host's callback) or NULL");
  auto function = library ? library->function<int32_t(KSTR_CALL*)(Callback)>(name) : nullptr;
  if (!function) return not_exported(Library::vandor);
  return {Outcome::Status::done, std::to_string(function(null ? nullptr : host_callback()))};
}

// A host formula record made from a session's texts: scope, definition and
// (for KSTR_LoadFormula) body; every other text absent, every integer 0. The
// record's texts are the host's, and it releases them.
class SessionRecord {
 public:
  explicit SessionRecord(const Arguments& arguments) {
    BSTR* fields[] = {&record_.scope, &record_.definition, &record_.body};
    for (std::size_t i = 0; i < arguments.size(); ++i) *fields[i] = host_text(text_or_null(arguments[i]));
  }
  ~SessionRecord() {
    for (BSTR* text : texts()) SysFreeString(*text);
  }
  SessionRecord(const SessionRecord&) = delete;
  SessionRecord& operator=(const SessionRecord&) = delete;

  FormulaRecord* get() { return &record_; }

  // The nine texts as {"scope", "definition", "body", NULL, ...}.
  std::string texts_text() {
    std::string out = "{";
    for (BSTR* text : texts()) {
      if (out.size() > 1) out += ", ";
      out += *text ? quoted(std::string_view(reinterpret_cast<const char*>(*text), SysStringByteLen(*text))) : "NULL";
    }
    return out + "}";
  }

 private:
  static BSTR host_text(const char* text) {
    return text ? SysAllocStringByteLen(text, static_cast<UINT>(std::string_view(text).size())) : nullptr;
  }
  std::array<BSTR*, 9> texts() {
    return {&record_.scope,        &record_.definition,   &record_.body,         &record_.extra1,      &record_.extra2,
            &record_.block1.text1, &record_.block1.text2, &record_.block2.text1, &record_.block2.text2};
  }

  FormulaRecord record_{};
};

// KSTR_LoadFormula "scope" "definition" "body": the host's record of the
// three texts goes to the library, which keeps its own copy.
Outcome load_formula(const DynamicLibrary* library, const char* name, const Arguments& arguments, SessionState&) {
  if (arguments.size() != 3 || !std::all_of(arguments.begin(), arguments.end(), is_text))
    return bad_arguments("(text, text, text)");
  auto function = library ? library->function<decltype(&KSTR_LoadFormula)>(name) : nullptr;
  if (!function) return not_exported(Library::tessary);
  SessionRecord record(arguments);
  return {Outcome::Status::done, std::to_string(function(record.get()))};
}

// KSTR_RetreiveFormula "scope" "definition": the host's record of the two
// texts is filled from the stored one; the texts it holds afterwards are
// printed when it was filled.
Outcome retreive_formula(const DynamicLibrary* library, const char* name, const Arguments& arguments, SessionState&) {
  if (arguments.size() != 2 || !is_text(arguments[0]) || !is_text(arguments[1])) return bad_arguments("(text, text)");
  auto function = library ? library->function<decltype(&KSTR_RetreiveFormula)>(name) : nullptr;
  if (!function) return not_exported(Library::tessary);
  SessionRecord record(arguments);
  int32_t result = function(record.get());
  return {Outcome::Status::done, std::to_string(result) + (result == 1 ? " " + record.texts_text() : "")};
}

#define KSTR_TESSARY_ENTRY(name) \
  { #name, Library::tessary, &plain < decltype(name), Library::tessary> }
#define KSTR_VANDOR_ENTRY(name) \
  { #name, Library::vandor, &plain < decltype(name), Library::vandor> }

const ExportEntry exports[] = {
    KSTR_TESSARY_ENTRY(KSTR_AddFormula),
    KSTR_TESSARY_ENTRY(KSTR_DeleteFormula),
    KSTR_TESSARY_ENTRY(KSTR_AddRangeItem),
    KSTR_TESSARY_ENTRY(KSTR_FreeRangeList),
    KSTR_TESSARY_ENTRY(KSTR_DeleteRangeItems),
    KSTR_TESSARY_ENTRY(KSTR_CheckCyclic),
    KSTR_TESSARY_ENTRY(KSTR_GetDependencyOrder),
    KSTR_TESSARY_ENTRY(KSTR_DoDependencyAnalysis),
    KSTR_TESSARY_ENTRY(KSTR_GetDependencies),
    KSTR_TESSARY_ENTRY(KSTR_ResolveFormula),
    KSTR_TESSARY_ENTRY(KSTR_IsDdeFormat),
    KSTR_TESSARY_ENTRY(KSTR_GetLinkFiles),
    {"KSTR_LoadFormula", Library::tessary, &load_formula},
    {"KSTR_RetreiveFormula", Library::tessary, &retreive_formula},
    KSTR_TESSARY_ENTRY(KSTR_IsFormulaExists),
    KSTR_TESSARY_ENTRY(KSTR_RemoveFormulae),
    KSTR_TESSARY_ENTRY(KSTR_add_range),
    KSTR_TESSARY_ENTRY(KSTR_delete_range),
    KSTR_TESSARY_ENTRY(KSTR_delete_ranges_in_workbook),
    KSTR_TESSARY_ENTRY(KSTR_change_sheet_name),
    KSTR_TESSARY_ENTRY(KSTR_delete_sheet),
    KSTR_TESSARY_ENTRY(KSTR_GetRange),
    KSTR_TESSARY_ENTRY(KSTR_GetRangeinSheet),
    KSTR_TESSARY_ENTRY(KSTR_SetContext),
    KSTR_TESSARY_ENTRY(KSTR_GetContext),
    KSTR_TESSARY_ENTRY(KSTR_PutAttr),
    KSTR_TESSARY_ENTRY(KSTR_GetAttr),
    KSTR_TESSARY_ENTRY(KSTR_DelAttr),
    KSTR_TESSARY_ENTRY(KSTR_SetQueue),
    KSTR_TESSARY_ENTRY(KSTR_GetFromQueue),
    KSTR_TESSARY_ENTRY(KSTR_DllDdeStart),
    KSTR_TESSARY_ENTRY(KSTR_DllDdePoke),
    KSTR_TESSARY_ENTRY(KSTR_DllDdeEnd),
    KSTR_TESSARY_ENTRY(KSTR_buffer_help_list),
    KSTR_TESSARY_ENTRY(KSTR_GetHtml),
    {"KSTR_split_string", Library::tessary, &split_string},
    {"KSTR_SplitString", Library::tessary, &split_array},
    {"KSTR_Set_GetAddress_Func", Library::vandor, &set_callback<KstrGetAddressFunc, &address_callback>},
    {"KSTR_Set_Eval_String_Func", Library::vandor, &set_callback<KstrEvalStringFunc, &eval_callback>},
    KSTR_VANDOR_ENTRY(KSTR_setEvalResult),
    KSTR_VANDOR_ENTRY(KSTR_setAddrResult),
    {"KSTR_query_range", Library::vandor, &plain<decltype(KSTR_query_range), Library::vandor, query_buffer_size>},
};

#undef TESSARY
#undef VANDOR

}  // namespace

const char* library_name(Library library) { return library == Library::tessary ? "Tessary" : "Vandor"; }

const ExportEntry* find_export(std::string_view name) {
  for (const ExportEntry& entry : exports)
    if (name == entry.name) return &entry;
  return nullptr;
}

}  // namespace host_sim
