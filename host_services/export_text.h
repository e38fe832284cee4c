// Text arguments of the host service exports: a null text is the empty text.
#ifndef HOST_SERVICES_EXPORT_TEXT_H
#define HOST_SERVICES_EXPORT_TEXT_H

#include <string_view>

inline std::string_view export_text(const char* text) { return text ? std::string_view(text) : std::string_view(); }

#endif  // HOST_SERVICES_EXPORT_TEXT_H
