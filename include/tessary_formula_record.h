/* The host's formula record, as KSTR_LoadFormula and KSTR_RetreiveFormula
 * (tessary.h) take it by reference.
 *
 * A record holds five texts (scope, definition, body and two further texts)
 * and two blocks of host data, each with two texts and 7 + 6 + 18 32-bit
 * integers. Tessary reads the scope, the definition and the body, and copies
 * everything else unchanged.
 *
 * Texts are automation strings (BSTR) holding narrow (ANSI) bytes ended by a
 * zero byte, or null for an absent text. A record handed to KSTR_LoadFormula
 * stays the caller's; KSTR_RetreiveFormula releases the nine texts the record
 * held and writes nine new ones (or null) that belong to the caller.
 *
 * Layout:
 *   32-bit Windows: 284 bytes, 4-byte texts, no gaps (block1 at 0x14,
 *                   block2 at 0x98; each block 132 bytes).
 *   Linux x86-64:   the same fields in the same order, with 8-byte texts and
 *                   natural alignment: each block 144 bytes (4 bytes of
 *                   padding at its end), the record 328 bytes.
 * Both are checked at compile time below.
 */
#ifndef TESSARY_FORMULA_RECORD_H
#define TESSARY_FORMULA_RECORD_H

#include <stddef.h>
#include <stdint.h>

#include "kstr_platform_types.h"

/* Three integers at +0, +4 and +8; the library's default is 0, 0, -4142. */
typedef struct BlockTriple {
  int32_t values[3];
} BlockTriple;

/* Six integers; the library's default is six zeros. */
typedef struct BlockSextet {
  int32_t values[6];
} BlockSextet;

typedef struct FormulaRecordBlock {
  BSTR text1;
  BSTR text2;
  int32_t values[7];
  BlockSextet sextet;
  BlockTriple triples[6];
} FormulaRecordBlock;

typedef struct FormulaRecord {
  BSTR scope;
  BSTR definition;
  BSTR body;
  BSTR extra1;
  BSTR extra2;
  FormulaRecordBlock block1;
  FormulaRecordBlock block2;
} FormulaRecord;

#ifdef __cplusplus
#define TESSARY_LAYOUT_CHECK(condition) static_assert(condition, #condition)
#else
#define TESSARY_LAYOUT_CHECK(condition) _Static_assert(condition, #condition)
#endif

#if defined(_WIN32) && !defined(_WIN64)
TESSARY_LAYOUT_CHECK(sizeof(BlockTriple) == 12);
TESSARY_LAYOUT_CHECK(sizeof(BlockSextet) == 24);
TESSARY_LAYOUT_CHECK(offsetof(FormulaRecordBlock, text1) == 0x00);
TESSARY_LAYOUT_CHECK(offsetof(FormulaRecordBlock, text2) == 0x04);
TESSARY_LAYOUT_CHECK(offsetof(FormulaRecordBlock, values) == 0x08);
TESSARY_LAYOUT_CHECK(offsetof(FormulaRecordBlock, sextet) == 0x24);
TESSARY_LAYOUT_CHECK(offsetof(FormulaRecordBlock, triples) == 0x3C);
TESSARY_LAYOUT_CHECK(offsetof(FormulaRecordBlock, triples[5]) == 0x78);
TESSARY_LAYOUT_CHECK(sizeof(FormulaRecordBlock) == 132);
TESSARY_LAYOUT_CHECK(offsetof(FormulaRecord, scope) == 0x000);
TESSARY_LAYOUT_CHECK(offsetof(FormulaRecord, definition) == 0x004);
TESSARY_LAYOUT_CHECK(offsetof(FormulaRecord, body) == 0x008);
TESSARY_LAYOUT_CHECK(offsetof(FormulaRecord, extra1) == 0x00C);
TESSARY_LAYOUT_CHECK(offsetof(FormulaRecord, extra2) == 0x010);
TESSARY_LAYOUT_CHECK(offsetof(FormulaRecord, block1) == 0x014);
TESSARY_LAYOUT_CHECK(offsetof(FormulaRecord, block2) == 0x098);
TESSARY_LAYOUT_CHECK(sizeof(FormulaRecord) == 284);
#elif defined(__x86_64__) && defined(__linux__)
TESSARY_LAYOUT_CHECK(offsetof(FormulaRecordBlock, text1) == 0);
TESSARY_LAYOUT_CHECK(offsetof(FormulaRecordBlock, text2) == 8);
TESSARY_LAYOUT_CHECK(offsetof(FormulaRecordBlock, values) == 16);
TESSARY_LAYOUT_CHECK(offsetof(FormulaRecordBlock, sextet) == 44);
TESSARY_LAYOUT_CHECK(offsetof(FormulaRecordBlock, triples) == 68);
TESSARY_LAYOUT_CHECK(sizeof(FormulaRecordBlock) == 144);
TESSARY_LAYOUT_CHECK(offsetof(FormulaRecord, block1) == 40);
TESSARY_LAYOUT_CHECK(offsetof(FormulaRecord, block2) == 184);
TESSARY_LAYOUT_CHECK(sizeof(FormulaRecord) == 328);
#endif

#undef TESSARY_LAYOUT_CHECK

#endif /* TESSARY_FORMULA_RECORD_H */
