/*
 * Registers OffMe by name as an operation for scene data.
 */
#include "progress/TextOff.h"

MS_REGISTER_TYPE(TextOff);

void TextOff::describe(platform::Type<TextOff>& t) { t.op("OffMe", &TextOff::OffMe); }
