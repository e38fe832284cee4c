// The stack bounds of the generated parsers, for the prologue of each
// grammar: the skeleton reads them only as array bounds and in comparisons.
#ifndef FRAME_PARSER_STACK_H
#define FRAME_PARSER_STACK_H

#include "frame/limits.h"

#define YYINITDEPTH parser_stack_initial_depth
#define YYMAXDEPTH parser_stack_max_depth

#endif  // FRAME_PARSER_STACK_H
